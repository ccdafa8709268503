/*
 * Serves two lists that show stored notices page by page. A scroll handler can combine the 90 %
 * test with the page request, which only emits a signal to the store, so no rows come back from
 * the call itself. The other functions give a list its flat look and build its closing row.
 */
#include "NoticeLists.h"

#include "NoticeTexts.h"
#include "common/constants/AppConstants.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormCustomWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

bool ReachesNextPage(int value, int maximum)
{
    // The maximum is tested first, because a range of 0 would divide by zero. With a maximum of
    // 200, a value of 180 gives 0.9 and qualifies, while 179 gives 0.895 and does not.
    return maximum > 0 && double(value) / double(maximum) >= 0.9;
}

void RequestNoticePage(int page_index)
{
    emit DatabaseManager::instance()->LoadAllNoticeMessageSignal(GetCurrentUserInfo().id, page_index,
                                                                 kNoticePageSize);
}

void SetUpNoticeList(ListForm* list)
{
    list->setFrameShape(QFrame::NoFrame);
    list->list_form_layout_->setSpacing(0);
    list->list_form_layout_->setContentsMargins(0, 0, 0, 0);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    SetSuspendedScrollBar(list);
}

ListFormCustomWidget* NewEndOfListRow()
{
    // Created without a parent, so the caller has to take ownership; the label becomes the row's
    // child through the layout.
    auto* row = new ListFormCustomWidget;
    row->setObjectName(QStringLiteral("end_of_list_row_"));
    // White like the rows above it; a list row otherwise takes the button colour.
    row->setStyleSheet(QStringLiteral("#end_of_list_row_{background:#FFFFFF;}"));
    row->setFixedHeight(67);
    auto* label = new QLabel(kTextNoMoreNotices);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                         QStringLiteral(";font-size: 14px;color: #999999;"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    return row;
}
