// The composer's attachments: picking, adding and removing images, files
// and the video, and what their uploads tell the publish button.
#include "activities/ContentSettingWidget.h"
#include "activities/PostActivityFileUploadWidget.h"
#include "activities/PostActivityForm.h"
#include "activities/PostActivityImageUploadWidget.h"
#include "activities/PostActivityVideoUploadWidget.h"
#include "common/AliveGuard.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString kTextTooManyImages = QStringLiteral("最多上传9张图片！");
const QString kTextTooManyFiles = QStringLiteral("最多上传9个文件！");
const QString kTextFileTooLarge = QStringLiteral("文件大小不能超过500MB！");

// Takes nothing but the parent, like PickFiles, so that either can be passed to PickMore as
// `pick`.
QStringList PickImages(QWidget* parent)
{
    return FileDialogHelper::GetOpenFileNames(parent, QStringLiteral("选择图片"),
                                              QStringLiteral("图片文件(*.png *.jpg *.jpeg)"));
}

QStringList PickFiles(QWidget* parent)
{
    return FileDialogHelper::GetOpenFileNames(parent, QStringLiteral("选择文档"),
                                              QStringLiteral("所有文件(*.*)"));
}

// More files for the attachment the form holds in `attachment`, picked with
// `pick`; nothing when the form or that attachment went, or another took its
// place, while the dialog was open.
template <typename Attachment>
QStringList PickMore(QWidget* form, Attachment* const& attachment, QStringList (*pick)(QWidget*))
{
    // `attachment` is a reference to the form's member and may change while the dialog is open;
    // this copy keeps the value from before to compare with.
    Attachment* const asked_for = attachment;
    const AliveGuard guard{form, asked_for};
    const QStringList picked = pick(form);
    // The guard is tested first: once the form is gone, `attachment` refers to a destroyed member
    // and must not be read.
    return guard && attachment == asked_for ? picked : QStringList();
}

}  // namespace

QStringList PostActivityForm::FilterNewPaths(const QStringList& picked, const QStringList& present)
{
    QStringList fresh;
    for (const QString& path : picked) {
        // Looking in `fresh` as well drops doubles within one pick: a, b, a with b present gives
        // just a. The order of picking is kept, and paths that differ only in case count as
        // different.
        if (!present.contains(path, Qt::CaseSensitive) && !fresh.contains(path, Qt::CaseSensitive))
            fresh.append(path);
    }
    return fresh;
}

bool PostActivityForm::HasOversizedFile(const QStringList& paths)
{
    for (const QString& path : paths) {
        // The limit itself is already too much: 524288000 bytes are refused, 524287999 pass. A
        // path that does not exist has size 0 and is not caught here.
        if (QFileInfo(path).size() >= kFileSizeLimit)
            return true;
    }
    return false;
}

void PostActivityForm::OnSelectImageButtonClicked()
{
    // The dialog lets events run, so the form may be destroyed before it returns. The guard has to
    // be checked before any member is used.
    const AliveGuard guard{this};
    const QStringList paths = PickImages(this);
    if (!guard || paths.isEmpty())
        return;
    // Refuses the whole pick instead of cutting it to nine. Nothing has been changed yet, so the
    // composer stays as it was.
    if (paths.size() > PostActivityImageUploadWidget::kMaxImages) {
        MessageBoxForm::ShowToast(kTextTooManyImages);
        return;
    }
    SetAttachmentButtonsVisible(false);
    // Images can go without text.
    publish_button_->setEnabled(true);
    // There is nothing to compare with yet; the call only removes doubles within the pick.
    image_paths_ = FilterNewPaths(paths, QStringList());
    image_grid_ = new PostActivityImageUploadWidget(image_paths_);
    connect(image_grid_, &PostActivityImageUploadWidget::AddImages, this,
            &PostActivityForm::OnAddUploadImages);
    connect(image_grid_, &PostActivityImageUploadWidget::DeleteImage, this,
            &PostActivityForm::UpdateImagePathList);
    PlaceAttachment(image_grid_);
    FitHeight();
}

void PostActivityForm::OnAddUploadImages()
{
    const QStringList picked = PickMore(this, image_grid_, PickImages);
    if (picked.isEmpty())
        return;
    // Known paths go before the count is checked. With 7 images present, a pick of 3 with 1 known
    // adds 2 and makes exactly 9, which is accepted.
    const QStringList fresh = FilterNewPaths(picked, image_paths_);
    if (fresh.isEmpty())
        return;
    if (fresh.size() + image_paths_.size() > PostActivityImageUploadWidget::kMaxImages) {
        MessageBoxForm::ShowToast(kTextTooManyImages);
        return;
    }
    image_paths_ += fresh;
    image_grid_->AppendImagePaths(fresh);
    FitHeight();
}

void PostActivityForm::UpdateImagePathList()
{
    // The grid's own list is taken over as a whole, so the two cannot drift apart. When the last
    // image is gone the grid goes too, and the three attachment buttons return.
    image_paths_ = image_grid_->image_paths();
    if (image_paths_.isEmpty()) {
        RemoveImageUploadWidget();
        return;
    }
    FitHeight();
}

void PostActivityForm::OnSelectDocumentButtonClicked()
{
    const AliveGuard guard{this};
    const QStringList paths = PickFiles(this);
    if (!guard || paths.isEmpty())
        return;
    if (paths.size() > PostActivityFileUploadWidget::kMaxFiles) {
        MessageBoxForm::ShowToast(kTextTooManyFiles);
        return;
    }
    if (HasOversizedFile(paths)) {
        MessageBoxForm::ShowToast(kTextFileTooLarge);
        return;
    }
    // Set before FitHeight, which asks HasAttachment. The list gets the same paths in the same
    // order, which OnRemoveFile relies on.
    file_paths_ = FilterNewPaths(paths, QStringList());
    SetAttachmentButtonsVisible(false);
    // Text typed earlier may have enabled the button; now it waits for OnAllFilesUploadSucceed.
    publish_button_->setEnabled(false);
    file_list_ = new PostActivityFileUploadWidget;
    file_list_->AddFiles(file_paths_);
    connect(file_list_->add_button(), &QPushButton::clicked, this,
            &PostActivityForm::OnAddUploadFilePushButtonClicked);
    connect(file_list_, &PostActivityFileUploadWidget::RemoveFile, this, &PostActivityForm::OnRemoveFile);
    connect(file_list_, &PostActivityFileUploadWidget::AllFilesUploadSucceed, this,
            &PostActivityForm::OnAllFilesUploadSucceed);
    PlaceAttachment(file_list_);
    FitHeight();
}

void PostActivityForm::OnAddUploadFilePushButtonClicked()
{
    const QStringList picked = PickMore(this, file_list_, PickFiles);
    if (picked.isEmpty())
        return;
    const QStringList fresh = FilterNewPaths(picked, file_paths_);
    if (fresh.isEmpty())
        return;
    if (fresh.size() + file_paths_.size() > PostActivityFileUploadWidget::kMaxFiles) {
        MessageBoxForm::ShowToast(kTextTooManyFiles);
        return;
    }
    if (HasOversizedFile(fresh)) {
        MessageBoxForm::ShowToast(kTextFileTooLarge);
        return;
    }
    // The records in activity_.files no longer cover all files. The button goes off before the
    // uploads start, so the signal that enables it again can only come afterwards.
    publish_button_->setEnabled(false);
    file_paths_ += fresh;
    file_list_->AddFiles(fresh);
    FitHeight();
}

void PostActivityForm::OnRemoveFile(int index)
{
    // The index is the file's position before its card was removed, and this list still has that
    // entry.
    if (index >= 0 && index < file_paths_.size())
        file_paths_.removeAt(index);
    // The publish button needs no care here: if the removed file was the last unfinished one, the
    // list has already sent AllFilesUploadSucceed before this signal.
    if (file_paths_.isEmpty()) {
        RemoveFileUploadWidget();
        return;
    }
    FitHeight();
}

void PostActivityForm::OnAllFilesUploadSucceed(QVector<VLFile> file_list)
{
    // Replaced as a whole, since the list sends all records again after each later addition or
    // removal that leaves it complete.
    activity_.files = file_list;
    publish_button_->setEnabled(true);
}

void PostActivityForm::OnSelectVideoButtonClicked()
{
    const AliveGuard guard{this};
    const QString path = FileDialogHelper::GetOpenFileName(this, QStringLiteral("选择视频"),
                                                           QStringLiteral("视频文件(*.mp4)"));
    if (!guard || path.isEmpty())
        return;
    video_path_ = path;
    SetAttachmentButtonsVisible(false);
    // Off until OnVideoUploadSucceed, even if there is text.
    publish_button_->setEnabled(false);
    video_widget_ = new PostActivityVideoUploadWidget(video_path_);
    video_widget_->StartUpload();
    connect(video_widget_, &PostActivityVideoUploadWidget::UploadSucceed, this,
            &PostActivityForm::OnVideoUploadSucceed);
    connect(video_widget_->delete_button(), &QPushButton::clicked, this,
            &PostActivityForm::OnDeleteVideoPushButtonClicked);
    PlaceAttachment(video_widget_);
    FitHeight();
}

void PostActivityForm::OnVideoUploadSucceed(VLMultimedia video)
{
    // The length in this record may still be missing; publishing asks the widget for it once more.
    activity_.video = video;
    publish_button_->setEnabled(true);
}

void PostActivityForm::OnDeleteVideoPushButtonClicked()
{
    // Remembered to tell, after the question, whether the form still holds the same video.
    const PostActivityVideoUploadWidget* video = video_widget_;
    if (!video)
        return;
    // The video may be gone when the question returns (a post that ended
    // meanwhile resets the composer): only the one asked about goes.
    if (MessageBoxForm::Ask(QStringLiteral("删除视频？"), {this, video}) && video_widget_ == video)
        RemoveVideoUploadWidget();
}

void PostActivityForm::RemoveFileUploadWidget()
{
    TakeAttachment(file_list_);
    // The list may be in the middle of its own removal signal.
    file_list_->hide();
    file_list_->deleteLater();
    // Cleared at once although the widget lives until the event loop deletes it: PickMore and
    // SetPosting go by this pointer.
    file_list_ = nullptr;
    file_paths_.clear();
    activity_.files.clear();
    // With the attachment gone, the text alone decides whether there is something to post.
    publish_button_->setEnabled(HasText());
    SetAttachmentButtonsVisible(true);
    FitHeight();
}

void PostActivityForm::RemoveImageUploadWidget()
{
    TakeAttachment(image_grid_);
    // The grid may be in the middle of its own deletion signal.
    image_grid_->hide();
    image_grid_->deleteLater();
    image_grid_ = nullptr;
    // Must be empty before FitHeight below, which would otherwise size the form as if images were
    // attached.
    image_paths_.clear();
    activity_.images.clear();
    publish_button_->setEnabled(HasText());
    SetAttachmentButtonsVisible(true);
    FitHeight();
}

void PostActivityForm::RemoveVideoUploadWidget()
{
    video_path_.clear();
    // Keeps the removed video's record out of the next post.
    activity_.video = VLMultimedia();
    TakeAttachment(video_widget_);
    // After its upload has ended nothing else would delete the widget, so it is done here; a
    // running one is left to its upload.
    if (video_widget_->upload_finished_) {
        video_widget_->hide();
        video_widget_->deleteLater();
    } else {
        // Its upload deletes it when it ends, and says nothing.
        video_widget_->setParent(nullptr);
        video_widget_->delete_when_finished_ = true;
        video_widget_->hide();
    }
    // The pointer is dropped in both cases, so the destructor does not handle a detached widget a
    // second time.
    video_widget_ = nullptr;
    publish_button_->setEnabled(HasText());
    SetAttachmentButtonsVisible(true);
    FitHeight();
}
