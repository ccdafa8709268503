/*
 * Builds a row at once from the notice and whatever the display cache already holds, then lets
 * network answers correct it. Each answer arrives in a slot of its own, which takes the reply from
 * sender(), has LookupRecord check it, and only then touches the labels. User, activity and group
 * answers also update the cache, so rows built later start with the newer values. The widgets have
 * to exist before the requests go out, because the slots write to most of them without a null
 * check. The portrait address and nickname on show are kept apart from the cache to decide whether
 * a repaint is needed.
 */
#include "MessageItemWidget.h"

#include "NoticeDisplayCache.h"
#include "NoticeTexts.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "model/VLActivity.h"
#include "model/VLComment.h"
#include "model/VLFavoGroupDetail.h"
#include "model/VLUserInfo.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "realtime/store/DatabaseManager.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// `rest` has to begin with a semicolon: it is joined straight onto the font family, and without
// one the next property would be read as part of the family's value.
QString LabelStyle(const char* rest)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + QLatin1String(rest);
}

// An unknown type gives an empty text, so such a row still appears, with no action beside the
// nickname.
QString ActionText(int message_type)
{
    switch (message_type) {
        case 0:
            return kTextNoticeComment;
        case 1:
            return kTextNoticeLike;
        case 2:
            return kTextNoticeMention;
        case 3:
            return kTextNoticeReward;
        default:
            return QString();
    }
}

// The record a look-up answered for `id`; none when the look-up failed, or
// answered what is not a record of that id (not JSON, cut short, an error
// page, another record). The failure is reported.
std::optional<QJsonObject> LookupRecord(QNetworkReply* reply, int id)
{
    // A missing or non-numeric id reads as 0, so for id 42 a JSON object without an id is refused
    // just like the record of id 43. Both end in the failure report below.
    if (reply->error() == QNetworkReply::NoError) {
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        const QJsonObject record = document.object();
        if (document.isObject() && record.value(QStringLiteral("id")).toInt() == id)
            return record;
    }
    notice_lookup::ReportFailure();
    return std::nullopt;
}

// The notice text the chat channel never stores: a row for it looks up the
// comment instead of the activity.
bool WantsCommentLookup(const VLNoticeMessage& notice)
{
    // Only a text of exactly one null character counts. An empty text or an ordinary one-letter
    // text takes the activity look-up.
    return notice.message_text.size() == 1 && notice.message_text.at(0) == QChar(0);
}

}  // namespace

MessageItemWidget::MessageItemWidget(const VLNoticeMessage& notice_message, QWidget* parent)
    : ListFormItemWidget(parent), notice_message_(notice_message)
{
    setFixedWidth(406);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("MessageItemWidget"));
    setStyleSheet(QStringLiteral("#MessageItemWidget{background: #FFFFFF;}"));

    // Both parts are built without a parent; adding them to the row's layout below makes the row
    // their owner.
    BuildPortrait();
    BuildContent();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 0);
    layout->setSpacing(0);
    layout->addWidget(portrait_widget_, 0, Qt::AlignTop);
    layout->addWidget(content_widget_);

    SendRequests();
    connect(this, &QPushButton::clicked, this, &MessageItemWidget::click);
}

// Text exactly max_width wide stays whole: with a limit of 127, a name of 127 px is returned
// unchanged and one of 128 px is cut, the ellipsis counting towards the 127. The font is the one
// the label has at the time of the call.
QString MessageItemWidget::ElideText(const QLabel* label, const QString& text, int max_width)
{
    const QFontMetrics metrics(label->font());
    if (metrics.horizontalAdvance(text) > max_width)
        return metrics.elidedText(text, Qt::ElideRight, max_width);
    return text;
}

void MessageItemWidget::BuildPortrait()
{
    portrait_widget_ = new QWidget;
    portrait_widget_->setObjectName(QStringLiteral("portrait_widget_"));
    portrait_widget_->setFixedSize(48, 48);

    portrait_label_ = new QLabel(portrait_widget_);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(40, 40);
    portrait_label_->move(0, 8);
    portrait_label_->setScaledContents(true);
    portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    // The default picture set above stays until a cached address, or later the user look-up,
    // supplies another one.
    shown_portrait_ = notice_cache::Read(notice_cache::kUserPortrait, notice_message_.message_from);
    if (!shown_portrait_.isEmpty())
        ImageLoader::instance()->LoadRoundedImage(portrait_label_, shown_portrait_, 8,
                                                  portrait_label_->size());

    unread_button_ = new QPushButton(portrait_widget_);
    unread_button_->setObjectName(QStringLiteral("unread_button_"));
    unread_button_->setFixedSize(16, 16);
    // The mark covers x 32 to 48 and y 0 to 16, while the portrait covers x 0 to 40 and y 8 to 48,
    // so the mark is centred on the portrait's top right corner. It is created after the portrait
    // label and therefore lies above it.
    unread_button_->move(32, 0);
    unread_button_->setCheckable(true);
    // Checked means unread, the reverse of the notice's flag. The button is disabled so that only
    // the row's code changes the mark.
    unread_button_->setChecked(!notice_message_.read);
    unread_button_->setEnabled(false);
    unread_button_->setStyleSheet(
        QStringLiteral("QPushButton{border:0px;}QPushButton:checked{border-image:url(") + kImgUnreadState +
        QStringLiteral(");}"));
}

void MessageItemWidget::BuildHeader()
{
    header_widget_ = new QWidget;
    header_widget_->setObjectName(QStringLiteral("header_widget_"));

    nickname_label_ = new QLabel;
    nickname_label_->setObjectName(QStringLiteral("nickname_label_"));
    // Nicknames are written by users: as plain text, a name such as <b>x</b> appears as typed
    // instead of being rendered as markup.
    nickname_label_->setTextFormat(Qt::PlainText);
    nickname_label_->setFixedHeight(21);
    nickname_label_->setStyleSheet(LabelStyle(";font-size: 16px;color: #526C98;"));
    // The full name is remembered because the label may hold a shortened one, which could not be
    // compared with the name in a later answer.
    shown_nickname_ = notice_cache::Read(notice_cache::kUserNickname, notice_message_.message_from);
    if (!shown_nickname_.isEmpty())
        nickname_label_->setText(ElideText(nickname_label_, shown_nickname_, nickname_max_width_));

    action_label_ = new QLabel(ActionText(notice_message_.message_type));
    action_label_->setObjectName(QStringLiteral("action_label_"));
    action_label_->setFixedHeight(21);
    action_label_->setStyleSheet(LabelStyle(";font-size: 16px;color: #666666;"));

    // Worked out once, against the day the row is built; no later step in the row refreshes it.
    time_label_ = new QLabel(NoticeTimeText(notice_message_.send_date, QDate::currentDate()));
    time_label_->setObjectName(QStringLiteral("time_label_"));
    time_label_->setFixedHeight(19);
    time_label_->setStyleSheet(LabelStyle(";font-size: 14px;color: #738DBA;text-align: left;"));

    auto* layout = new QHBoxLayout(header_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(nickname_label_);
    layout->addSpacing(8);
    layout->addWidget(action_label_);
    layout->addStretch();
    layout->addWidget(time_label_);
}

void MessageItemWidget::BuildContent()
{
    BuildHeader();
    content_widget_ = new QWidget;
    content_widget_->setObjectName(QStringLiteral("content_widget_"));
    auto* layout = new QVBoxLayout(content_widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Matches the 8 px by which the portrait sits below the top of its own widget, so header and
    // portrait start at the same height.
    layout->addSpacing(8);
    layout->addWidget(header_widget_);

    // Without a text the label is not created and message_text_label_ stays null, which later
    // users of the pointer have to check.
    if (!notice_message_.message_text.isEmpty()) {
        message_text_label_ = new QLabel;
        message_text_label_->setObjectName(QStringLiteral("message_text_label_"));
        message_text_label_->setTextFormat(Qt::PlainText);
        message_text_label_->setWordWrap(true);
        message_text_label_->setStyleSheet(LabelStyle(";font-size: 16px;color: #333333;"));
        // simplified() turns line breaks and runs of spaces into single spaces, so the width is
        // measured on one line. The content is 406 - 24 - 24 - 48 = 310 px wide, so the limit of
        // 560 px lets the wrapped text fill about two lines.
        message_text_label_->setText(
            ElideText(message_text_label_, notice_message_.message_text.simplified(), text_max_width_));
        layout->addSpacing(8);
        layout->addWidget(message_text_label_);
    }

    activity_text_label_ = new QLabel;
    activity_text_label_->setObjectName(QStringLiteral("activity_text_label_"));
    activity_text_label_->setTextFormat(Qt::PlainText);
    activity_text_label_->setWordWrap(true);
    activity_text_label_->setStyleSheet(LabelStyle(";font-size: 14px;color: #7D7D7D;"));
    const QString activity_text =
        notice_cache::Read(notice_cache::kActivityText, notice_message_.activity_id);
    // The cached line was elided and tagged before it was stored, so it is shown as it is. When
    // nothing is cached, the space keeps the height of one line free until the answer comes.
    activity_text_label_->setText(activity_text.isEmpty() ? QStringLiteral(" ") : activity_text);
    layout->addSpacing(8);
    layout->addWidget(activity_text_label_);

    group_widget_ = new QWidget;
    group_widget_->setObjectName(QStringLiteral("group_widget_"));
    group_prefix_label_ = new QLabel(kTextNoticeFrom);
    group_prefix_label_->setObjectName(QStringLiteral("group_prefix_label_"));
    group_prefix_label_->setStyleSheet(LabelStyle(";font-size: 14px;color: #B9B9B9;"));
    group_name_button_ = new QPushButton;
    group_name_button_->setObjectName(QStringLiteral("group_name_button_"));
    group_name_button_->setStyleSheet(QStringLiteral("border:0px;font-family: ") + kUiFontFamily +
                                      QStringLiteral(";font-size: 14px;color: #738DBA;"));
    const QString group_name = notice_cache::Read(notice_cache::kGroupName, notice_message_.group_id);
    if (!group_name.isEmpty())
        group_name_button_->setText(group_name);
    auto* group_layout = new QHBoxLayout(group_widget_);
    group_layout->setContentsMargins(0, 0, 0, 0);
    group_layout->setSpacing(0);
    group_layout->addWidget(group_prefix_label_);
    group_layout->addSpacing(4);
    group_layout->addWidget(group_name_button_);
    group_layout->addStretch();
    layout->addSpacing(2);
    layout->addWidget(group_widget_);

    separator_widget_ = new QWidget;
    separator_widget_->setObjectName(QStringLiteral("separator_widget_"));
    separator_widget_->setFixedHeight(1);
    separator_widget_->setStyleSheet(QStringLiteral("background:#D8D8D8;"));
    layout->addSpacing(24);
    layout->addWidget(separator_widget_);
}

void MessageItemWidget::SendRequests()
{
    NetworkManager* network = NetworkManager::instance();
    // Each reply belongs to the row: a row deleted before its answers ends
    // them, and no answer reaches a row that is gone.
    QNetworkReply* reply = network->GetUserInfo(notice_message_.message_from);
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, &MessageItemWidget::OnGetUserInfoRequestFinished);
    // The comment and activity look-ups exclude each other, since both answers write to
    // activity_text_label_. The comment is asked for by message_id, the activity by activity_id.
    if (WantsCommentLookup(notice_message_)) {
        reply = network->GetCommentInfo(notice_message_.message_id);
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, &MessageItemWidget::OnGetCommentInfoRequestFinished);
    } else {
        reply = network->GetActivityInfo(notice_message_.activity_id);
        reply->setParent(this);
        connect(reply, &QNetworkReply::finished, this, &MessageItemWidget::OnGetActivityInfoRequestFinished);
    }
    reply = network->GetGroupDetailInfo(notice_message_.group_id);
    reply->setParent(this);
    connect(reply, &QNetworkReply::finished, this, &MessageItemWidget::OnGetGroupDetailInfoRequestFinishied);
}

void MessageItemWidget::OnGetUserInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    const std::optional<QJsonObject> record = LookupRecord(reply.get(), notice_message_.message_from);
    if (!record)
        return;
    const VLUserInfo user(*record);
    // Compared with what this row shows, not with the cache: a row of the
    // same page may have filled the cache after this row was built.
    if (!user.portrait_qc.isEmpty()) {
        // An empty address in the answer skips this block, so it neither replaces the picture on
        // show nor overwrites the cached address.
        notice_cache::WriteIfChanged(notice_cache::kUserPortrait, user.id, user.portrait_qc);
        if (user.portrait_qc != shown_portrait_) {
            shown_portrait_ = user.portrait_qc;
            ImageLoader::instance()->LoadRoundedImage(portrait_label_, user.portrait_qc, 8,
                                                      portrait_label_->size());
        }
    }
    notice_cache::WriteIfChanged(notice_cache::kUserNickname, user.id, user.nickname);
    // An unchanged name leaves the label alone. The comparison uses full names, and only the text
    // put on the label is shortened.
    if (user.nickname != shown_nickname_) {
        shown_nickname_ = user.nickname;
        nickname_label_->setText(ElideText(nickname_label_, user.nickname, nickname_max_width_));
    }
}

void MessageItemWidget::OnGetCommentInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    const std::optional<QJsonObject> record = LookupRecord(reply.get(), notice_message_.message_id);
    if (!record)
        return;
    const VLComment comment(*record);
    if (message_text_label_ && !notice_message_.message_text.isEmpty())
        message_text_label_->setText(
            ElideText(message_text_label_, notice_message_.message_text.simplified(), text_max_width_));
    // The comment takes the place of the activity's words for this row only. It is not written to
    // the cache, whose entry for the activity other rows read.
    activity_text_label_->setText(
        ElideText(activity_text_label_, comment.comment.simplified(), text_max_width_));
}

void MessageItemWidget::OnGetActivityInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    // Checked before LookupRecord, which would treat the 404 as a failed look-up and report it to
    // the user. A deleted activity is a valid answer with a text of its own, and the cached line
    // is left unchanged.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 404) {
        activity_text_label_->setText(kTextNoticeActivityDeleted);
        return;
    }
    const std::optional<QJsonObject> record = LookupRecord(reply.get(), notice_message_.activity_id);
    if (!record)
        return;
    const VLActivity activity(*record);
    const QString tag = NoticeMediaTag(activity.type);
    // The tag's width is set aside first, so that only the words are shortened and the tag stays
    // readable. With a tag 40 px wide, the words may take 560 - 40 = 520 px.
    const int tag_width = QFontMetrics(activity_text_label_->font()).horizontalAdvance(tag);
    const QString line =
        ElideText(activity_text_label_, activity.words.simplified(), text_max_width_ - tag_width) + tag;
    // The finished line is cached, tag and ellipsis included, so a change to the width or the tag
    // reaches cached rows only once a new answer has come.
    notice_cache::WriteIfChanged(notice_cache::kActivityText, activity.id, line);
    activity_text_label_->setText(line);
}

void MessageItemWidget::OnGetGroupDetailInfoRequestFinishied()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    const std::optional<QJsonObject> record = LookupRecord(reply.get(), notice_message_.group_id);
    if (!record)
        return;
    const VLFavoGroupDetail group(*record);
    notice_cache::WriteIfChanged(notice_cache::kGroupName, group.id, group.name);
    // Circle names are not elided, so the button's own text serves as the record of what is shown
    // and no separate field is needed.
    if (group.name != group_name_button_->text())
        group_name_button_->setText(group.name);
}

void MessageItemWidget::click()
{
    qCDebug(lcRealtime) << "show activty about this message " << this << notice_message_.id;
    emit ShowMessageDetail(notice_message_);
    // The check mark remembers whether the store was told: the first click on an unread row clears
    // it and sends the id, and later clicks only announce the notice again.
    if (unread_button_->isChecked()) {
        unread_button_->setChecked(false);
        emit DatabaseManager::instance()->SetNoticeMessageReadSignal(notice_message_.id);
    }
}

// The base class is not called, so the row gets its background but not the usual button face.
void MessageItemWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
