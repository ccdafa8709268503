#pragma once

#include "model/VLActivity.h"
#include "model/VLPrepostReport.h"
#include "widgets/list/ListFormItemWidget.h"

class QLabel;

// One report of the pre-posted list: its summary over its document's name.
// The row asks for its activity, which carries the summary and the document;
// exactly one row of the list is selected at a time.
class PrepostActivityItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit PrepostActivityItemWidget(const VLPrepostReport& entry, QWidget* parent = nullptr);

    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    bool IsDeselectable() override;
    bool IsMultiSelectable() override;

    const VLPrepostReport& entry() const { return entry_; }
    const VLActivity& activity() const { return activity_; }
    QLabel* text_label() const { return text_label_; }
    QLabel* file_name_label() const { return file_name_label_; }

public slots:
    void OnGetActivityInfoRequestFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* mark_label_ = nullptr;
    QLabel* text_label_ = nullptr;
    QWidget* file_box_ = nullptr;
    QLabel* file_icon_label_ = nullptr;
    QLabel* file_name_label_ = nullptr;
    bool selected_ = false;
    VLPrepostReport entry_;
    VLActivity activity_;
};
