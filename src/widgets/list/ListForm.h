#pragma once

#include <QList>
#include <QScrollArea>

class QBoxLayout;
class QVBoxLayout;
class ListFormItemWidget;

// The vertical list under most lists of the client: a scroll area of rows with
// current-row tracking. Single or multiple selection follows from the four
// hooks of each row. The list owns its rows; a removed row is deleted.
class ListForm : public QScrollArea {
    Q_OBJECT

public:
    explicit ListForm(QWidget* parent = nullptr);

    void AddItemWidget(ListFormItemWidget* row, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    void InsertItemWidget(int index, ListFormItemWidget* row, int stretch = 0,
                          Qt::Alignment alignment = Qt::Alignment());
    // Inserts rows at `index` in one go, for lists of thousands: they share
    // a box of their own, laid out and shown once, so that what adding them
    // costs does not grow with the rows already listed.
    void InsertItemWidgets(int index, const QList<ListFormItemWidget*>& rows,
                           Qt::Alignment alignment = Qt::Alignment());
    void RemoveItemWidget(ListFormItemWidget* row);
    void Clear();
    // -1 deselects the current row silently (it stays recorded).
    void SetCurrentRow(int row);

    // Reachable by the form that owns the list.
    QWidget* list_form_widget_ = nullptr;
    QVBoxLayout* list_form_layout_ = nullptr;
    QList<ListFormItemWidget*> item_widget_list_;
    // The ticked rows of a check list, in the order they were ticked.
    QList<ListFormItemWidget*> selected_item_widget_list_;
    // The current row, null when none.
    ListFormItemWidget* latest_selected_widget_ = nullptr;
    // Not used by the list; the owning form may keep a value here.
    int extra_flag_ = 0;

signals:
    void HaveSelected();
    void NoneSelected();
    void currentRowChanged(int row);
    void currentItemChanged(ListFormItemWidget* previous, ListFormItemWidget* current);
    void ConfirmSelectItem(ListFormItemWidget* row);
    void CancelSelectItem(ListFormItemWidget* row);
    void DeleteItemSucceed();
    void MouseEnter();
    void MouseLeave();

public slots:
    void OnItemWidgetClicked();
    void OnDeletCurrentItem();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A list emptied while hidden opens at its top.
    void ScrollToTopWhileHidden();
    void SelectFirstStickyRow(ListFormItemWidget* row);
    void ConnectRow(ListFormItemWidget* row);
    // Where a row inserted at `index` goes: the box of the row now there
    // when that row shares one, else the list's own layout.
    QBoxLayout* LayoutAt(int index, int* position) const;
    // The box a row shares with others, or null.
    QWidget* BoxOf(const ListFormItemWidget* row) const;
    // Takes the row out of the layout and both lists, forgets it as current
    // row and deletes it once control is back in the event loop, so a row may
    // ask for its own removal from one of its handlers.
    void DiscardRow(ListFormItemWidget* row);

    // How many boxes of rows the list holds.
    int row_boxes_ = 0;
};
