#pragma once

#include "widgets/list/ListFormItemWidget.h"

// The row a list shows instead of content. Type 0: empty list; type 2: the
// voice discussion's empty list of requests to speak; any other type (callers
// use 1): loading failed, with a reload button.
class ContentExceptionWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit ContentExceptionWidget(int type, QWidget* parent = nullptr);

    bool IsSelected() const override { return true; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

    int type() const { return type_; }

signals:
    void ReloadContent();

public slots:
    void OnReloadButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int type_ = 0;
};
