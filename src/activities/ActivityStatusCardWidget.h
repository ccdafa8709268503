#pragma once

#include "widgets/list/ListFormCustomWidget.h"

class QLabel;
class QPushButton;

// The 320 x 336 card of an activity that announces a meeting or a report:
// a 320 x 240 picture area with the view button and a tag in its corner,
// the name below it and a status badge that reads "加载中" until the server
// answered. A click anywhere on the card acts as the view button; the card
// lifts with a shadow under the pointer.
class ActivityStatusCardWidget : public ListFormCustomWidget {
    Q_OBJECT

public:
    ~ActivityStatusCardWidget() override;

    QPushButton* view_button() const { return view_button_; }
    QLabel* tag_label() const { return tag_label_; }
    QLabel* name_label() const { return name_label_; }
    QLabel* status_label() const { return status_label_; }

public slots:
    // Clicks the view button; a disabled one ignores it.
    void click();

protected:
    ActivityStatusCardWidget(const QString& object_name, const QString& tag, const QString& view_icon,
                             QWidget* parent);

    // The name shown under the picture, elided to the label on every show.
    void SetName(const QString& name);

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* view_button_ = nullptr;
    QLabel* tag_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* status_label_ = nullptr;
    QString name_;
};
