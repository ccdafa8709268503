/*
 * Builds the composer, sends its content as one of four kinds of post and deals with the answer.
 * The attachment chosen decides the request; files and video were uploaded before, while an image
 * post gets its upload tickets in the answer and passes them with the bytes to a background work.
 * Each request carries a ticket, and an answer whose run has ended is dropped before it can change
 * anything. A failed post leaves the content for another try; a successful or cancelled one goes
 * through ResetContent, after which activity_ is replaced by a fresh one.
 */
#include "activities/PostActivityForm.h"

#include "activities/ActivityImageUploadWork.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "activities/ContentSettingWidget.h"
#include "activities/PostActivityFileUploadWidget.h"
#include "activities/PostActivityImageUploadWidget.h"
#include "activities/PostActivityVideoUploadWidget.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString kTextPostFailed = QStringLiteral("发布失败，请检查网络后重试!");

}  // namespace

PostActivityForm::PostActivityForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PostActivityForm"));
    setFixedSize(786, 581);
    setStyleSheet(QStringLiteral("#PostActivityForm{background: white;border-radius: 8px;}"));
    // The layout is a member held by value. It is destroyed before the QWidget base, which then
    // deletes the child widgets.
    setLayout(&layout_);
    layout_.setSpacing(24);
    layout_.setContentsMargins(104, 48, 104, 96);

    auto* title_bar = new QWidget;
    title_bar->setFixedHeight(29);
    auto* title_layout = new QHBoxLayout(title_bar);
    title_layout->setSpacing(0);
    title_layout->setContentsMargins(0, 0, 0, 0);
    title_label_ = new QLabel;
    title_label_->setObjectName(QStringLiteral("post_activity_title_label_"));
    // A circle's name is shown as typed; with automatic detection, markup in it would be rendered.
    title_label_->setTextFormat(Qt::PlainText);
    // The same 484 is the width SetFavoGroup shortens the name to; change both together.
    title_label_->setMaximumWidth(484);
    title_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";font-size: 22px;color: #333333;"));
    close_button_ = new QPushButton;
    close_button_->setObjectName(QStringLiteral("post_activity_close_button_"));
    close_button_->setFixedSize(24, 24);
    close_button_->setCursor(Qt::PointingHandCursor);
    close_button_->setIcon(QIcon(kImgClose));
    close_button_->setIconSize(QSize(24, 24));
    close_button_->setStyleSheet(QStringLiteral("border: 0px;"));
    connect(close_button_, &QPushButton::clicked, this,
            &PostActivityForm::OnCancelPostActivityPushButtonClicked);
    // Balances the 24 wide close button at the other end, so the title sits in the middle of the
    // bar.
    title_layout->addSpacing(24);
    title_layout->addStretch();
    title_layout->addWidget(title_label_);
    title_layout->addStretch();
    title_layout->addWidget(close_button_);
    layout_.addWidget(title_bar);

    layout_.addSpacing(24);
    editor_ = new ContentSettingWidget(1);
    editor_->character_cap_ = character_cap_;
    editor_->setFixedHeight(240);
    editor_->text_edit()->setPlaceholderText(QStringLiteral("请输入您要发布的内容"));
    connect(editor_, &ContentSettingWidget::SelectAtMemberButtonClicked, this,
            &PostActivityForm::OnSelectAtMemberButtonClicked);
    connect(editor_, &ContentSettingWidget::textChanged, this, &PostActivityForm::OnActivityTextChanged);
    connect(editor_, &ContentSettingWidget::SelectFileButtonClicked, this,
            &PostActivityForm::OnSelectDocumentButtonClicked);
    connect(editor_, &ContentSettingWidget::SelectVideoButtonClicked, this,
            &PostActivityForm::OnSelectVideoButtonClicked);
    connect(editor_, &ContentSettingWidget::SelectImageButtonClicked, this,
            &PostActivityForm::OnSelectImageButtonClicked);
    layout_.addWidget(editor_);

    // An empty widget of height 0 holds the attachment's slot between editor and publish button.
    // PlaceAttachment and TakeAttachment swap it with the real widget, so the slot's position need
    // not be known.
    attachment_placeholder_ = new QWidget;
    attachment_placeholder_->setFixedHeight(0);
    layout_.addWidget(attachment_placeholder_);
    layout_.addSpacing(24);

    publish_button_ = new QPushButton(QStringLiteral("发布动态"));
    publish_button_->setObjectName(QStringLiteral("post_activity_publish_button_"));
    publish_button_->setEnabled(false);
    publish_button_->setFixedHeight(72);
    publish_button_->setCursor(Qt::PointingHandCursor);
    publish_button_->setStyleSheet(kPrimaryButtonStyle);
    connect(publish_button_, &QPushButton::clicked, this,
            &PostActivityForm::OnConfirmPostActivityPushButtonClicked);
    layout_.addWidget(publish_button_);
}

PostActivityForm::~PostActivityForm()
{
    // A video upload still running deletes its widget when it ends.
    if (video_widget_ && !video_widget_->upload_finished_) {
        layout_.removeWidget(video_widget_);
        video_widget_->setParent(nullptr);
        video_widget_->delete_when_finished_ = true;
        video_widget_->hide();
    }
    // Cards with a running upload must leave the list before the QWidget base deletes it together
    // with its children.
    if (file_list_)
        file_list_->CancelUnfinishedUploads();
}

void PostActivityForm::SetFavoGroup(const VLFavoGroup& group)
{
    group_ = group;
    // Applies the style sheet's font first; otherwise the name would be measured in the default
    // font and cut at the wrong place.
    title_label_->ensurePolished();
    title_label_->setText(title_label_->fontMetrics().elidedText(group.name, Qt::ElideRight, 484));
}

bool PostActivityForm::HasAttachment() const
{
    // Goes by the paths, not by the widgets. Code that adds or removes an attachment must
    // therefore update the paths before it calls FitHeight.
    return !file_paths_.isEmpty() || !video_path_.isEmpty() || !image_paths_.isEmpty();
}

bool PostActivityForm::HasText() const
{
    // The text is not trimmed, so a single space counts as text.
    return !editor_->text_edit()->toPlainText().isEmpty();
}

void PostActivityForm::SetAttachmentButtonsVisible(bool visible)
{
    editor_->file_button()->setVisible(visible);
    editor_->video_button()->setVisible(visible);
    editor_->image_button()->setVisible(visible);
}

void PostActivityForm::PlaceAttachment(QWidget* attachment)
{
    // The layout hands back the item it replaced; it is ours to delete.
    delete layout_.replaceWidget(attachment_placeholder_, attachment);
    attachment_placeholder_->hide();
    attachment->show();
}

void PostActivityForm::TakeAttachment(QWidget* attachment)
{
    // The attachment is only taken out of the layout and remains a child of the form; the caller
    // has to hide it and delete or detach it.
    delete layout_.replaceWidget(attachment, attachment_placeholder_);
    attachment_placeholder_->show();
}

void PostActivityForm::FitHeight()
{
    // Drops the cached size hint, so a height an attachment has just changed is counted now and
    // not after a later layout event.
    layout_.invalidate();
    const int height = layout_.sizeHint().height();
    // The visible placeholder has no height but still brings one more spacing of 24. Without an
    // attachment the margins (144), the contents and fixed gaps (29 + 24 + 240 + 24 + 72 = 389)
    // and three spacings (72) make 605; less 24 that is 581, the height set in the constructor.
    setFixedHeight(HasAttachment() ? height : height - 24);
}

// With an attachment the text has no say: files and video wait for their uploads, and images may
// go without words.
void PostActivityForm::OnActivityTextChanged()
{
    // A post on its way keeps the button until its answer.
    if (!HasAttachment() && !posting_)
        publish_button_->setEnabled(HasText());
}

void PostActivityForm::OnSelectAtMemberButtonClicked()
{
    qCDebug(lcActivities) << "OnSelectAtMemberButtonClicked";
    emit SignalForwarder::instance()->SelectAtMember(this, group_.id, activity_.at_list, activity_.at_all);
}

void PostActivityForm::SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list,
                                           QList<int> at_member_id_list, bool at_all)
{
    // Both are reset first, so a choice of everyone leaves no single ids behind from an earlier
    // choice.
    activity_.at_list.clear();
    activity_.at_all = false;
    editor_->SetAtMemberInfoList(at_member_info_list, at_member_id_list, at_all);
    if (at_all)
        activity_.at_all = true;
    else
        activity_.at_list = QVector<int>(at_member_id_list.cbegin(), at_member_id_list.cend());
}

void PostActivityForm::OnConfirmPostActivityPushButtonClicked()
{
    // Switched off before sending, so a second click cannot post twice. ShowPostFailed switches it
    // on again; after a success it stays off until there is new content.
    publish_button_->setEnabled(false);
    activity_.group = group_.id;
    activity_.words = editor_->text_edit()->toPlainText();
    NetworkManager* network = NetworkManager::instance();
    // At most one of the three kinds is set, because choosing one hides the buttons of the others.
    // The order of the branches therefore does not matter.
    if (!file_paths_.isEmpty()) {
        // The stored records are already in activity_.files: with files attached, the button is
        // enabled only once OnAllFilesUploadSucceed has put them there.
        SendPost(network->PostFileActivity(activity_), &PostActivityForm::OnPostActivityFinished);
    } else if (!video_path_.isEmpty()) {
        // The preview may learn the length after the upload has ended.
        if (video_widget_ && video_widget_->video().time_len > 0)
            activity_.video.time_len = video_widget_->video().time_len;
        SendPost(network->PostVideoActivity(activity_), &PostActivityForm::OnPostActivityFinished);
    } else if (!image_paths_.isEmpty()) {
        activity_.images = image_grid_->CollectImages();
        // An image could not be read: the grid said so, nothing goes out.
        if (activity_.images.isEmpty())
            return;
        // The answer's tickets are for these bytes, whatever the grid shows then.
        posted_image_data_ = image_grid_->image_data();
        SendPost(network->PostImageActivity(activity_),
                 &PostActivityForm::OnPostImageActivityRequestFinished);
    } else {
        SendPost(network->PostDefaultActivity(activity_), &PostActivityForm::OnPostActivityFinished);
    }
}

template <typename Slot>
void PostActivityForm::SendPost(QNetworkReply* reply, Slot slot)
{
    // The ticket travels on the reply itself, so TakePostAnswer can later tell this post's answer
    // from that of a cancelled one.
    SetRequestTicket(reply, post_request_.Issue());
    ConnectOwnedReply(reply, this, slot);
    SetPosting(true);
}

bool PostActivityForm::TakePostAnswer(const QNetworkReply* reply)
{
    // Handlers must ask this before they touch anything. A refused answer leaves the lock alone,
    // since a newer post may be on its way by then.
    if (!reply || !post_request_.Answers(RequestTicketOf(reply)))
        return false;
    SetPosting(false);
    return true;
}

void PostActivityForm::SetPosting(bool posting)
{
    posting_ = posting;
    // The words and mentions went with the post: what is typed or picked
    // now would be lost with the reset that follows its success.
    editor_->text_edit()->setReadOnly(posting);
    editor_->at_member_button()->setEnabled(!posting);
    for (QPushButton* kind : {editor_->file_button(), editor_->video_button(), editor_->image_button()})
        kind->setEnabled(!posting);
    // At most one of the three attachment widgets exists at a time, hence the separate null
    // checks.
    if (image_grid_)
        image_grid_->SetLocked(posting);
    if (file_list_)
        file_list_->SetLocked(posting);
    if (video_widget_)
        video_widget_->delete_button()->setEnabled(!posting);
}

void PostActivityForm::EndPost()
{
    // The request is not aborted; without its ticket the answer is refused by TakePostAnswer when
    // it comes.
    post_request_.Forget();
    posted_image_data_.clear();
    SetPosting(false);
}

void PostActivityForm::ShowPostFailed()
{
    // No check of the content is needed: it was fit to send when the post left and has been locked
    // since.
    publish_button_->setEnabled(true);
    MessageBoxForm::PostToast(kTextPostFailed);
}

void PostActivityForm::OnPostActivityFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!TakePostAnswer(reply.get()))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        ShowPostFailed();
        return;
    }
    emit PostActivitySuccess();
    ResetContent();
    // ResetContent leaves the mentions in activity_. Without a fresh one IsEmpty would still see
    // them, and the next post would carry them.
    activity_ = VLActivity();
}

void PostActivityForm::OnPostImageActivityRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!TakePostAnswer(reply.get()))
        return;
    if (reply->error() != QNetworkReply::NoError) {
        ShowPostFailed();
        return;
    }
    // A body that is not a JSON object ends up as an empty array here, so it fails the count check
    // below like any other wrong number of tickets.
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonArray metas = object.value(QStringLiteral("images_meta")).toArray();
    const QVector<QByteArray> image_data = posted_image_data_;
    // Every picked image needs its own ticket; a reply that does not give
    // exactly that fails the post here instead of uploading the wrong bytes.
    if (metas.size() != image_data.size()) {
        qCWarning(lcActivities) << "PostActivityForm: tickets for" << metas.size() << "of"
                                << image_data.size() << "images";
        ShowPostFailed();
        return;
    }
    // The copy keeps the circle and the mentions of the post; id and words are then taken from the
    // answer, and the author from the local user.
    VLActivity activity = activity_;
    activity.id = object.value(QStringLiteral("id")).toInt();
    activity.words = object.value(QStringLiteral("words")).toString();
    activity.type = VLActivity::kImages;
    // Taken from this machine's clock, not from the answer.
    activity.timestamp = QDateTime::currentDateTime().toString(Qt::ISODate);
    const VLUserInfo user = GetCurrentUserInfo();
    activity.author.id = user.id;
    activity.author.name = user.nickname;
    activity.author.alias = user.nickname;
    activity.author.nickname = user.nickname;
    activity.author.portrait_qc = user.portrait_qc;
    activity.author.portrait.clear();

    QVector<QiniuUploadParameter> tickets;
    // The collected images are replaced by records that point to where the tickets will store
    // them.
    activity.images.clear();
    for (int i = 0; i < metas.size(); ++i) {
        // Position ties everything together: ticket i, sequence i and the bytes at i belong to the
        // same image, so no entry may be skipped or reordered.
        const QiniuUploadParameter ticket = ParseQiniuUploadParameter(metas.at(i).toObject());
        tickets.append(ticket);
        VLImage image;
        image.url_qc = QStringLiteral("http://") + ticket.domain + QLatin1Char('/') + ticket.key;
        image.sequence = i;
        activity.images.append(image);
    }
    // The work and the preview both get the local activity, because activity_ and the grid are
    // emptied right after. The preview can therefore show images whose upload is still running.
    ActivityImageUploadWorkManager::instance()->AddWork(
        new ActivityImageUploadWork(activity, tickets, image_data));
    emit SignalForwarder::instance()->PostPreviewActivity(activity);
    ResetContent();
    activity_ = VLActivity();
}

void PostActivityForm::ResetContent()
{
    // Comes first, so that the editor and the attachment are unlocked again before they are
    // emptied.
    EndPost();
    editor_->ClearContent();
    if (!file_paths_.isEmpty()) {
        file_paths_.clear();
        // Running uploads must be detached before the list is removed, or their cards would be
        // deleted with it.
        file_list_->CancelUnfinishedUploads();
        RemoveFileUploadWidget();
    } else if (!video_path_.isEmpty()) {
        RemoveVideoUploadWidget();
    } else if (!image_paths_.isEmpty()) {
        image_paths_.clear();
        RemoveImageUploadWidget();
    }
    // A post of text alone goes through none of the branches above, so the button is switched off
    // here for every case.
    publish_button_->setEnabled(false);
}

bool PostActivityForm::IsEmpty() const
{
    return !HasText() && !HasAttachment() && !activity_.at_all && activity_.at_list.isEmpty();
}

void PostActivityForm::OnCancelPostActivityPushButtonClicked()
{
    // An untouched composer closes without a question.
    if (IsEmpty()) {
        emit CancelPostActivity();
        return;
    }
    if (!MessageBoxForm::Ask(QStringLiteral("取消发布？（已编辑的内容将不会保存）"), {this}))
        return;
    // A post that went through while the question was open emptied the
    // composer and closed it: nothing is left to cancel.
    if (IsEmpty())
        return;
    // A post still on its way ends here; its answer is dropped.
    ResetContent();
    activity_ = VLActivity();
    emit CancelPostActivity();
}

void PostActivityForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void PostActivityForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The form is reused, so the focus is set on each showing and the user can type at once.
    editor_->text_edit()->setFocus(Qt::OtherFocusReason);
}
