#pragma once

#include "widgets/list/ListFormItemWidget.h"

// A row that only shows content: it is always "selected", so a click simply
// makes it the current row. Paints its style-sheet background, so subclasses
// can be styled by object name.
class ListFormCustomWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit ListFormCustomWidget(QWidget* parent = nullptr);

    bool IsSelected() const override { return true; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
