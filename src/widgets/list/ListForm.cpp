/*
 * Shows a scrollable column of rows and tracks which are selected. item_widget_list_ holds the
 * logical order, while on screen a row sits either straight in list_form_layout_ or in a box that
 * InsertItemWidgets made for a batch; BoxOf and LayoutAt translate between the two. The rows of a
 * box stay next to each other in the list, which LayoutAt and Clear rely on. Rows report clicks
 * and removal requests by signal, and the slots find the row through sender(), so a direct call to
 * them does nothing useful.
 */
#include "widgets/list/ListForm.h"

#include "common/Logging.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QScrollBar>
#include <QVBoxLayout>

ListForm::ListForm(QWidget* parent) : QScrollArea(parent)
{
    list_form_widget_ = new QWidget(this);
    list_form_widget_->setObjectName(QStringLiteral("list_form_widget_"));
    list_form_widget_->setStyleSheet(QStringLiteral("#list_form_widget_{background:transparent;}"));
    list_form_layout_ = new QVBoxLayout(list_form_widget_);
    list_form_layout_->setContentsMargins(0, 0, 0, 0);
    list_form_layout_->setSpacing(0);
    // The stretch stays last, after the rows, and pushes a short list to the top.
    list_form_layout_->addStretch();

    setWidget(list_form_widget_);
    setWidgetResizable(true);
    setObjectName(QStringLiteral("ListForm"));
    setStyleSheet(QStringLiteral("#ListForm{background:transparent;}"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void ListForm::AddItemWidget(ListFormItemWidget* row, int stretch, Qt::Alignment alignment)
{
    InsertItemWidget(item_widget_list_.size(), row, stretch, alignment);
}

void ListForm::InsertItemWidget(int index, ListFormItemWidget* row, int stretch, Qt::Alignment alignment)
{
    // An index of -1 becomes 0 and one past the end appends. LayoutAt works on the list as it is
    // before the new row, so it must run before the insert below.
    index = qBound(0, index, item_widget_list_.size());
    int position = index;
    QBoxLayout* layout = LayoutAt(index, &position);
    layout->insertWidget(position, row, stretch, alignment);
    item_widget_list_.insert(index, row);
    ConnectRow(row);
    SelectFirstStickyRow(row);
}

void ListForm::InsertItemWidgets(int index, const QList<ListFormItemWidget*>& rows, Qt::Alignment alignment)
{
    if (rows.isEmpty()) {
        return;
    }
    index = qBound(0, index, item_widget_list_.size());
    int position = index;
    if (LayoutAt(index, &position) != list_form_layout_) {
        // Within another box: one at a time.
        for (int i = 0; i < rows.size(); ++i) {
            // The row that was at index moves down by one each time and stays in its box, so index
            // + i again leads LayoutAt to that box.
            InsertItemWidget(index + i, rows.at(i), 0, alignment);
        }
        return;
    }
    // Filled while hidden, then shown once with all its rows: a row shown on
    // its own would make Qt look for the widget under the pointer each time.
    auto* box = new QWidget(list_form_widget_);
    box->setObjectName(QStringLiteral("list_form_row_box_"));
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(0, 0, 0, 0);
    // The same spacing as outside, so box edges don't show as uneven gaps.
    box_layout->setSpacing(list_form_layout_->spacing());
    for (ListFormItemWidget* row : rows) {
        box_layout->addWidget(row, 0, alignment);
        ConnectRow(row);
    }
    list_form_layout_->insertWidget(position, box);
    ++row_boxes_;
    QList<ListFormItemWidget*> listed = item_widget_list_.mid(0, index);
    listed.append(rows);
    listed.append(item_widget_list_.mid(index));
    item_widget_list_.swap(listed);
    // Has an effect only when the batch was a single row put into an empty list.
    SelectFirstStickyRow(rows.first());
    box->show();
}

void ListForm::ConnectRow(ListFormItemWidget* row)
{
    connect(row, &ListFormItemWidget::clicked, this, &ListForm::OnItemWidgetClicked);
    // Every row may ask for its own removal, however it joined the list.
    connect(row, &ListFormItemWidget::DeletCurrentItem, this, &ListForm::OnDeletCurrentItem);
}

QWidget* ListForm::BoxOf(const ListFormItemWidget* row) const
{
    QWidget* parent = row->parentWidget();
    // A row straight in the list has list_form_widget_ as its parent; another parent is a box.
    return parent && parent != list_form_widget_ ? parent : nullptr;
}

QBoxLayout* ListForm::LayoutAt(int index, int* position) const
{
    // Without boxes a row's place in the layout is its place in the list
    // (an owner may have put a widget of its own before the rows).
    if (row_boxes_ == 0) {
        *position = index;
        return list_form_layout_;
    }
    if (index < item_widget_list_.size()) {
        const ListFormItemWidget* row = item_widget_list_.at(index);
        if (QWidget* box = BoxOf(row)) {
            auto* layout = static_cast<QBoxLayout*>(box->layout());
            *position = layout->indexOf(const_cast<ListFormItemWidget*>(row));
            return layout;
        }
    }
    // Each box before the index takes one place however many rows it holds.
    int place = index;
    const QWidget* last_box = nullptr;
    for (int i = 0; i < index; ++i) {
        const QWidget* box = BoxOf(item_widget_list_.at(i));
        if (box) {
            // Rows a, a box of b, c, d, then e: index 4 starts at 4, c and d take off one each,
            // and e is at place 2, behind a and the box. Comparing with the last box is enough
            // because a box's rows are adjacent.
            place -= box == last_box ? 1 : 0;
            last_box = box;
        }
    }
    *position = place;
    return list_form_layout_;
}

void ListForm::SelectFirstStickyRow(ListFormItemWidget* row)
{
    // A sticky single-selection list always keeps one selected row.
    if (!row->IsDeselectable() && item_widget_list_.size() == 1) {
        row->SetSelected(true);
        latest_selected_widget_ = row;
        emit HaveSelected();
    }
}

void ListForm::DiscardRow(ListFormItemWidget* row)
{
    if (QWidget* box = BoxOf(row)) {
        box->layout()->removeWidget(row);
        if (box->layout()->count() == 0) {
            list_form_layout_->removeWidget(box);
            // At zero, LayoutAt and Clear go back to their short paths.
            --row_boxes_;
            box->hide();
            box->deleteLater();
        }
    } else {
        list_form_layout_->removeWidget(row);
    }
    item_widget_list_.removeAll(row);
    selected_item_widget_list_.removeAll(row);
    if (latest_selected_widget_ == row) {
        latest_selected_widget_ = nullptr;
    }
    // The row lives on until the event loop deletes it, as it may be the sender of the signal
    // being handled. Until then it must neither show nor reach the slots here.
    row->disconnect(this);
    row->hide();
    row->deleteLater();
}

void ListForm::RemoveItemWidget(ListFormItemWidget* row)
{
    // contains() compares pointers and doesn't follow them, so a row that has left the list is
    // turned away untouched.
    if (!row || !item_widget_list_.contains(row)) {
        return;
    }
    DiscardRow(row);
}

void ListForm::Clear()
{
    // A copy, since DiscardRow takes rows out of item_widget_list_ during the loop.
    const QList<ListFormItemWidget*> rows = item_widget_list_;
    if (row_boxes_ == 0) {
        for (ListFormItemWidget* row : rows) {
            DiscardRow(row);
        }
    } else {
        // Rows in boxes go with their boxes, all at once.
        QList<QWidget*> boxes;
        for (ListFormItemWidget* row : rows) {
            row->disconnect(this);
            if (QWidget* box = BoxOf(row)) {
                // Rows of a box come one after another, so a look at the last entry keeps boxes
                // free of duplicates.
                if (boxes.isEmpty() || boxes.last() != box) {
                    boxes.append(box);
                }
            } else {
                list_form_layout_->removeWidget(row);
                row->hide();
                row->deleteLater();
            }
        }
        for (QWidget* box : qAsConst(boxes)) {
            list_form_layout_->removeWidget(box);
            box->hide();
            box->deleteLater();
        }
        row_boxes_ = 0;
    }
    item_widget_list_.clear();
    selected_item_widget_list_.clear();
    latest_selected_widget_ = nullptr;
    if (!isVisible())
        ScrollToTopWhileHidden();
    // Sent even when nothing was selected or the list was empty.
    emit NoneSelected();
}

void ListForm::ScrollToTopWhileHidden()
{
    // A hidden list lays nothing out until it shows again, so its scroll range
    // and position would outlive its rows: it would reopen where the old rows
    // ended, and a scroll to the end there would change no value.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    list_form_widget_->resize(list_form_widget_->width(), 0);
}

void ListForm::SetCurrentRow(int row)
{
    qCDebug(lcWidgets) << "set to row " << row;
    if (row == -1) {
        if (latest_selected_widget_) {
            latest_selected_widget_->SetSelected(false);
        }
        return;
    }
    if (row < 0 || row >= item_widget_list_.size()) {
        return;
    }
    ListFormItemWidget* current = item_widget_list_.at(row);
    current->SetSelected(true);
    qCDebug(lcWidgets) << "current_widget" << current;
    if (latest_selected_widget_) {
        qCDebug(lcWidgets) << "latest_selected_widget_" << latest_selected_widget_;
    } else {
        qCDebug(lcWidgets) << "latest_selected_widget_: No widget";
    }
    ListFormItemWidget* previous = latest_selected_widget_;
    // With row 2 latest, a call for row 5 ticks 5, unticks 2 and reports 5 with 2 as previous. A
    // second call for 5 leaves it ticked and sends both signals again, now with 5 as its own
    // previous.
    if (current->IsDeselectable() || (previous && previous != current)) {
        // Making the current row current again must not untick it.
        if (previous && previous != current) {
            previous->SetSelected(false);
        } else if (!previous) {
            emit HaveSelected();
        }
    }
    latest_selected_widget_ = current;
    emit currentRowChanged(row);
    emit currentItemChanged(previous, current);
}

void ListForm::OnItemWidgetClicked()
{
    auto* row = qobject_cast<ListFormItemWidget*>(sender());
    if (!row) {
        return;
    }
    ListFormItemWidget* previous = latest_selected_widget_;
    // IsSelected is taken as the state after the click. latest_selected_widget_ still holds the
    // old row while these two signals are handled.
    if (row->IsSelected()) {
        const int index = item_widget_list_.indexOf(row);
        if (index >= 0) {
            selected_item_widget_list_.append(row);
            emit currentRowChanged(index);
        }
        emit currentItemChanged(previous, row);
    }

    if (!row->IsMultiSelectable()) {
        // Emptied on single selection, so the list of selected rows carries over only between
        // clicks on multi-selectable rows.
        selected_item_widget_list_.clear();
        if (row->IsSelected()) {
            if (row->IsDeselectable() || (previous && previous != row)) {
                if (previous) {
                    previous->SetSelected(false);
                } else {
                    emit HaveSelected();
                }
            }
            latest_selected_widget_ = row;
        } else {
            latest_selected_widget_ = nullptr;
            selected_item_widget_list_.clear();
            emit NoneSelected();
        }
        qCDebug(lcWidgets) << "ListForm::OnItemWidgetClicked" << latest_selected_widget_;
        return;
    }

    if (row->IsSelected()) {
        latest_selected_widget_ = row;
        emit ConfirmSelectItem(row);
        return;
    }
    // The list is in click order: with a, b, c ticked in turn, unticking c makes b the latest, and
    // unticking a after that leaves b. removeAll also takes repeated entries of the row.
    selected_item_widget_list_.removeAll(row);
    if (!selected_item_widget_list_.isEmpty()) {
        latest_selected_widget_ = selected_item_widget_list_.last();
        emit CancelSelectItem(row);
    } else {
        latest_selected_widget_ = nullptr;
        emit NoneSelected();
        emit CancelSelectItem(row);
    }
}

void ListForm::OnDeletCurrentItem()
{
    auto* row = qobject_cast<ListFormItemWidget*>(sender());
    if (!row || !item_widget_list_.contains(row)) {
        return;
    }
    qCDebug(lcWidgets) << "ListForm::OnDeletCurrentItem" << row;
    DiscardRow(row);
    // The signal follows the removal, so a listener sees the list without the row, which itself is
    // deleted later.
    emit DeleteItemSucceed();
}

void ListForm::enterEvent(QEvent* event)
{
    emit MouseEnter();
    QScrollArea::enterEvent(event);
}

void ListForm::hideEvent(QHideEvent* event)
{
    // Emptied just before it hides (a visit that ends as it closes), the list
    // has not laid out since; rows added before it shows again are new ones.
    if (item_widget_list_.isEmpty())
        ScrollToTopWhileHidden();
    QScrollArea::hideEvent(event);
}

void ListForm::leaveEvent(QEvent* event)
{
    emit MouseLeave();
    QScrollArea::leaveEvent(event);
}
