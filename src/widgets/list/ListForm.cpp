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
    list_form_layout_->addStretch();

    setWidget(list_form_widget_);
    setWidgetResizable(true);
    setObjectName(QStringLiteral("ListForm"));
    setStyleSheet(QStringLiteral("#ListForm{background:transparent;}"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void ListForm::AddItemWidget(ListFormItemWidget* row, int stretch, Qt::Alignment alignment)
{
    list_form_layout_->insertWidget(item_widget_list_.size(), row, stretch, alignment);
    item_widget_list_.append(row);
    connect(row, &ListFormItemWidget::clicked, this, &ListForm::OnItemWidgetClicked);
    connect(row, &ListFormItemWidget::DeletCurrentItem, this, &ListForm::OnDeletCurrentItem);
    SelectFirstStickyRow(row);
}

void ListForm::InsertItemWidget(int index, ListFormItemWidget* row, int stretch, Qt::Alignment alignment)
{
    index = qBound(0, index, item_widget_list_.size());
    list_form_layout_->insertWidget(index, row, stretch, alignment);
    item_widget_list_.insert(index, row);
    connect(row, &ListFormItemWidget::clicked, this, &ListForm::OnItemWidgetClicked);
    // Every row may ask for its own removal, however it joined the list.
    connect(row, &ListFormItemWidget::DeletCurrentItem, this, &ListForm::OnDeletCurrentItem);
    SelectFirstStickyRow(row);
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
    list_form_layout_->removeWidget(row);
    item_widget_list_.removeAll(row);
    selected_item_widget_list_.removeAll(row);
    if (latest_selected_widget_ == row) {
        latest_selected_widget_ = nullptr;
    }
    row->disconnect(this);
    row->hide();
    row->deleteLater();
}

void ListForm::RemoveItemWidget(ListFormItemWidget* row)
{
    if (!row || !item_widget_list_.contains(row)) {
        return;
    }
    DiscardRow(row);
}

void ListForm::Clear()
{
    const QList<ListFormItemWidget*> rows = item_widget_list_;
    for (ListFormItemWidget* row : rows) {
        DiscardRow(row);
    }
    item_widget_list_.clear();
    selected_item_widget_list_.clear();
    latest_selected_widget_ = nullptr;
    if (!isVisible())
        ScrollToTopWhileHidden();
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
    if (row->IsSelected()) {
        const int index = item_widget_list_.indexOf(row);
        if (index >= 0) {
            selected_item_widget_list_.append(row);
            emit currentRowChanged(index);
        }
        emit currentItemChanged(previous, row);
    }

    if (!row->IsMultiSelectable()) {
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
