// The circle page's information panel: the circle's detail and role,
// unfollowing, the search popup, sharing and finished downloads.
#include "circles/GroupContentForm.h"
#include "circles/SearchResultsPopupWidget.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MenuForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/download/VLFileDownloadPopupWidget.h"
#include "widgets/image/ImageLoader.h"

#include <QFontMetrics>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QVariant>

namespace {

constexpr int kNameMaximumWidth = 180;
// Where the popup lies under the top bar's search field, with and without
// the back button before it, and the width it leaves on the right.
constexpr int kPopupX = 466;
constexpr int kPopupXAfterBackButton = 546;
constexpr int kPopupRightMargin = 486;

// The followed entry an unfollow request is about, carried by its reply.
const char kFavoIdProperty[] = "vl_favo_id";

}  // namespace

// Order matters here. The popup goes first because it was built for the circle that is leaving,
// and the keyword is cleared before RefreshActivityList, which restarts paging with whatever favo_
// and search_keyword_ hold at that moment. Role, detail and feed are then fetched independently,
// so their replies may arrive in any order.
void GroupContentForm::LoadFavoContent(const VLFavo& favo)
{
    CloseSearchPopup();
    if (search_mode_) {
        emit SignalForwarder::instance()->SelectFavo(favo);
    }
    // The refresh button and a previewed post pass favo_ itself, so the same circle may be
    // assigned to itself here and is simply loaded anew.
    favo_ = favo;
    search_keyword_.clear();

    NetworkManager* network = NetworkManager::instance();
    // Issuing a ticket makes this the latest role request, so a reply still under way for the
    // previous circle no longer answers it. Without a reply object no ticket is issued.
    if (QNetworkReply* role = network->GetMyGroupRole(favo_.entity.id)) {
        SetRequestTicket(role, role_request_.Issue());
        connect(role, &QNetworkReply::finished, this, &GroupContentForm::OnGetMyGroupRoleRequestFinished);
    }
    if (QNetworkReply* detail = network->GetGroupDetailInfo(favo_.entity.id)) {
        SetRequestTicket(detail, detail_request_.Issue());
        connect(detail, &QNetworkReply::finished, this,
                &GroupContentForm::OnGetGroupDetailInfoRequestFinishied);
    }
    RefreshActivityList();
}

// A failed or superseded reply leaves role_ as it was. AddActivityItem hands role_ to each card at
// the time it builds the card.
void GroupContentForm::OnGetMyGroupRoleRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || !role_request_.Answers(RequestTicketOf(reply.get())) ||
        reply->error() != QNetworkReply::NoError) {
        return;
    }
    // A body that is no JSON object, or one without a numeric "role", gives 0.
    role_ = QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("role")).toInt(0);
}

// Accepts only the latest detail reply, and only if it describes the circle on screen. A member
// gets the panel filled in, while a detail that says the user is no member is reported as a lost
// circle through QuitGroupSuccess.
void GroupContentForm::OnGetGroupDetailInfoRequestFinishied()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || !detail_request_.Answers(RequestTicketOf(reply.get())) ||
        reply->error() != QNetworkReply::NoError) {
        return;
    }
    const VLFavoGroupDetail detail(QJsonDocument::fromJson(reply->readAll()).object());
    if (detail.id != favo_.entity.id) {
        qCDebug(lcCircles).noquote() << "group not matched, cancel process." << detail.name
                                     << favo_.entity.name;
        return;
    }
    if (detail.is_member) {
        DisplayGroupDetail(detail);
        // favo_ takes over the detail before the signal, so receivers get an entry that agrees
        // with the detail sent beside it.
        favo_.SetGroupDetail(detail);
        emit CurrentGroupInfoUpdated(favo_, detail);
        return;
    }
    // The user left the circle elsewhere, or its owner deleted it. The toast
    // runs a loop in which another circle may come on screen: the entry that
    // is gone is the one read now.
    const VLFavo gone = favo_;
    // When the user owned the circle, its disappearance means a deletion, otherwise an unfollow;
    // only the wording of the toast differs.
    if (detail.owner.id == GetCurrentUserInfo().id) {
        MessageBoxForm::ShowToast(gone.entity.name + QStringLiteral(" 已被您删除"));
        qCDebug(lcCircles).noquote() << "This group was deleted!" << gone.entity.name;
    } else {
        MessageBoxForm::ShowToast(QStringLiteral("您已取消关注 ") + gone.entity.name);
        qCDebug(lcCircles).noquote() << "You already quit this group!" << gone.entity.name;
    }
    // The signal carries the id of the followed entry, as OnQuitGroupRequestFinished does, and not
    // the circle's entity.id used for the role and detail requests.
    emit SignalForwarder::instance()->QuitGroupSuccess(gone.id);
}

void GroupContentForm::DisplayGroupDetail(const VLFavoGroupDetail& detail)
{
    // Kept as a copy because the activity count is adjusted below and again after deletions; the
    // caller's detail, which goes out with CurrentGroupInfoUpdated, keeps the server's number.
    favo_group_detail_ = detail;
    // The default picture goes up first, so the previous circle's portrait is not left standing
    // while the new one loads or when there is none.
    portrait_label_->setPixmap(QPixmap(kImgGroupDefaultAvatar));
    if (!detail.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadImage(portrait_label_, detail.portrait_qc, true,
                                           portrait_label_->size());
    }
    name_label_->setText(detail.name);
    // Two pixels are added to the measured text: a name 95 pixels wide gets a label of 97, one of
    // 240 is held at 180.
    const int text_width = QFontMetrics(name_label_->font()).horizontalAdvance(detail.name) + 2;
    // A longer name wraps within the widest label.
    name_label_->setFixedWidth(qMin(text_width, kNameMaximumWidth));
    organization_label_->setText(detail.organization.id != 0 ? detail.organization.name_abbr
                                                             : QStringLiteral("非机构圈"));
    introduction_label_->setText(detail.description.isEmpty() ? QStringLiteral("暂无简介")
                                                              : detail.description);
    // A post whose images still upload counts already.
    favo_group_detail_.activity_count += pending_posts_.CountForGroup(detail.id);
    // With 12 activities from the server and 2 pending posts the button shows 14.
    ShowActivityCount();
    member_count_button_->setText(QString::number(detail.member_count));
}

void GroupContentForm::ShowActivityCount()
{
    activity_count_button_->setText(QString::number(favo_group_detail_.activity_count));
}

void GroupContentForm::OnUpdateOrgInfo(VLOrganization org)
{
    // Id 0 stands for a circle without an organisation, so it must not match an update that also
    // carries 0.
    if (org.id != 0 && org.id == favo_group_detail_.organization.id) {
        organization_label_->setText(org.name_abbr);
    }
}

void GroupContentForm::OnGroupShareButtonClicked()
{
    emit SignalForwarder::instance()->ShowGroupShareForm();
}

// Owners are turned away before any question or request. For others the circle leaves the page
// only after the server has agreed, in OnQuitGroupRequestFinished.
void GroupContentForm::OnQuitGroupActionTriggered()
{
    quit_group_menu_->hide();
    if (favo_.entity.owner == GetCurrentUserInfo().id) {
        MessageBoxForm::ShowToast(QStringLiteral("不能取消关注自己创建的圈！"));
        return;
    }
    // While the question is open an earlier unfollow's answer may drop this
    // circle and put another one on screen: the question was about this one.
    const int favo_id = favo_.id;
    // Ask runs first and favo_.id is read only after a yes, so the comparison sees the circle that
    // is on screen once the question has closed.
    if (!MessageBoxForm::Ask(QStringLiteral("取消关注？(成功后你将退出该圈)"), {this}) ||
        favo_.id != favo_id) {
        return;
    }
    QNetworkReply* reply = NetworkManager::instance()->QuitGroup(favo_id);
    if (!reply) {
        return;
    }
    // The id travels with the reply because favo_ may have changed by the time it finishes.
    reply->setProperty(kFavoIdProperty, favo_id);
    connect(reply, &QNetworkReply::finished, this, &GroupContentForm::OnQuitGroupRequestFinished);
}

void GroupContentForm::OnQuitGroupRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("取消关注失败，请检查网络后重试！"));
        return;
    }
    // The entry that was unfollowed, even when another circle is on screen by now.
    emit SignalForwarder::instance()->QuitGroupSuccess(reply->property(kFavoIdProperty).toInt());
}

// The popup is made on the first non-empty keyword and reused for later ones until it closes. An
// empty keyword opens nothing, but is passed on to a popup that is already open.
void GroupContentForm::Search(QString keyword, bool is_return_button_hidden)
{
    if (!search_popup_) {
        if (keyword.isEmpty()) {
            return;
        }
        QWidget* window = WidgetAccessHelper::instance()->GetMainForm();
        QWidget* content =
            window ? window->findChild<QWidget*>(QStringLiteral("MainFormContentWidget")) : nullptr;
        // Without a main window or its content widget, the popup is laid over the top-level window
        // that holds this page.
        if (!content) {
            content = this->window();
            window = content;
        }
        // The followed circles are read once, when the popup is made; an unset source gives an
        // empty list.
        const QVector<VLFavo> favos = followed_favo_source_ ? followed_favo_source_() : QVector<VLFavo>();
        search_popup_ = new SearchResultsPopupWidget(favos, favo_.entity, content);
        search_popup_->setObjectName(QStringLiteral("search_results_popup_"));
        const int x = is_return_button_hidden ? kPopupX : kPopupXAfterBackButton;
        search_popup_->move(x, 0);
        // In a window 1400 wide the popup gets 1400 - 466 - 486 = 448 pixels, or 368 when the back
        // button is shown.
        search_popup_->setFixedWidth(window->width() - x - kPopupRightMargin);
        // Forgotten as it closes: a closed popup takes no keyword.
        connect(search_popup_, &SearchResultsPopupWidget::Closed, this,
                [this]() { search_popup_ = nullptr; });
        search_popup_->show();
        search_popup_->raise();
    }
    search_popup_->Search(keyword);
}

void GroupContentForm::CloseSearchPopup()
{
    if (search_popup_) {
        SearchResultsPopupWidget* popup = search_popup_;
        // Emptied before close(), so code that closing sets off finds no popup; the Closed handler
        // then only writes null again.
        search_popup_ = nullptr;
        popup->close();
    }
}

void GroupContentForm::OnCancelSearch()
{
    CloseSearchPopup();
}

void GroupContentForm::OnShowActivitySearchResults(QString search_text)
{
    emit SignalForwarder::instance()->HideGroupSearchResultListForm();
    // Must be set before the refresh, which passes it to the paging; a non-empty keyword makes
    // RequestActivityPage search and turn search_mode_ on.
    search_keyword_ = search_text;
    RefreshActivityList();
}

void GroupContentForm::OnSelectFavo()
{
    emit SignalForwarder::instance()->HideGroupSearchResultListForm();
}

// Only resets the state and leaves the cards alone. With the keyword left in place the next
// refresh would repeat the search, and with the mode left on LoadFavoContent would emit SelectFavo
// again.
void GroupContentForm::QuitSearchActivityMode()
{
    search_mode_ = false;
    search_keyword_.clear();
}

// One popup gathers the finished downloads: the first creates and places it, later ones add a row
// to it.
void GroupContentForm::OnFileDownloadSuccess(VLFile file, QString download_path)
{
    if (!file_download_popup_) {
        file_download_popup_ = new VLFileDownloadPopupWidget(this);
        file_download_popup_->setObjectName(QStringLiteral("file_download_popup_"));
        // Tied to destruction, so the pointer is cleared however the popup goes, and the next
        // download makes a new one.
        connect(file_download_popup_, &QObject::destroyed, this,
                &GroupContentForm::OnFileDownloadPopupClosed);
        PlaceFileDownloadPopup();
        file_download_popup_->show();
        file_download_popup_->raise();
    }
    file_download_popup_->AddFileInfoWidget(file, download_path);
    emit SignalForwarder::instance()->ShowFileOpenTipForm();
}

void GroupContentForm::OnFileDownloadPopupClosed()
{
    file_download_popup_ = nullptr;
}
