/*
 * Builds the search bar and the list that member pickers share, styled but without a parent, so
 * the caller has to place them in a layout that adopts them.
 */
#include "widgets/memberpicker/MemberListParts.h"

#include "widgets/SearchBar.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

SearchBar* NewMemberSearchBar()
{
    auto* search_bar = new SearchBar(16, 0, 48, 24, QStringLiteral("#F5F5F5"));
    search_bar->line_edit()->setPlaceholderText(QStringLiteral("请输入姓名搜索"));
    return search_bar;
}

ListForm* NewMemberList()
{
    auto* list = new ListForm;
    list->setObjectName(QStringLiteral("member_list_"));
    list->setFrameShape(QFrame::NoFrame);
    list->list_form_layout_->setSpacing(0);
    list->list_form_layout_->setContentsMargins(0, 0, 44, 0);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    // White like the card, also below the last row.
    list->list_form_widget_->setStyleSheet(QStringLiteral("#list_form_widget_{background: #FFFFFF;}"));
    SetSuspendedScrollBar(list);
    return list;
}
