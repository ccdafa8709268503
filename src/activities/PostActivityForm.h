#pragma once

#include "model/VLActivity.h"
#include "model/VLFavo.h"
#include "network/RequestTicket.h"
#include "widgets/AtMemberInfoListTaker.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

class ContentSettingWidget;
class PostActivityFileUploadWidget;
class PostActivityImageUploadWidget;
class PostActivityVideoUploadWidget;
class QLabel;
class QNetworkReply;
class QPushButton;

// The pane in which the user posts a new activity to the current circle:
// text with mentions and one kind of attachment, up to nine images, up to
// nine files under 500 MiB each, or one mp4 video. Files and the video
// upload while the user composes and publishing waits for them; images go
// up after the post was accepted, in the background, while the new activity
// already heads the circle's feed. Built once by the overlay host and
// reused for every post; it keeps nothing of a post it let go.
//
// While a post is on its way, what it carries is locked (the text, the
// mention button, the attachment kinds, the attachments' add and delete
// buttons) until its answer came.
// Cancelling meanwhile ends the post's run: the platform may still take the
// post, but its answer changes nothing here (no preview, no uploads, no
// message).
class PostActivityForm : public QWidget, public AtMemberInfoListTaker {
    Q_OBJECT

public:
    static constexpr int kCharacterCap = 20000;
    static constexpr qint64 kFileSizeLimit = 524288000;  // 500 MiB

    explicit PostActivityForm(QWidget* parent = nullptr);
    ~PostActivityForm() override;

    void SetFavoGroup(const VLFavoGroup& group);
    void SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list, QList<int> at_member_id_list,
                             bool at_all) override;

    // The paths of `picked` that are not among `present` (exact comparison).
    static QStringList FilterNewPaths(const QStringList& picked, const QStringList& present);
    // Whether any of the files is at least the size limit.
    static bool HasOversizedFile(const QStringList& paths);

    ContentSettingWidget* editor() const { return editor_; }
    QPushButton* publish_button() const { return publish_button_; }
    QLabel* title_label() const { return title_label_; }
    PostActivityFileUploadWidget* file_list() const { return file_list_; }
    PostActivityVideoUploadWidget* video_widget() const { return video_widget_; }
    PostActivityImageUploadWidget* image_grid() const { return image_grid_; }
    const VLActivity& activity() const { return activity_; }

signals:
    void CancelPostActivity();
    void PostActivitySuccess();

public slots:
    void OnCancelPostActivityPushButtonClicked();
    void OnActivityTextChanged();
    void OnSelectAtMemberButtonClicked();
    void OnSelectDocumentButtonClicked();
    void OnSelectVideoButtonClicked();
    void OnSelectImageButtonClicked();
    void OnAddUploadFilePushButtonClicked();
    void OnRemoveFile(int index);
    void OnAllFilesUploadSucceed(QVector<VLFile> file_list);
    void OnAddUploadImages();
    void UpdateImagePathList();
    void OnPostActivityFinished();
    void OnPostImageActivityRequestFinished();
    void OnDeleteVideoPushButtonClicked();
    void OnVideoUploadSucceed(VLMultimedia video);
    void OnConfirmPostActivityPushButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool HasAttachment() const;
    bool HasText() const;
    // Nothing to post: no text, no attachment, no mention.
    bool IsEmpty() const;
    // The editor's three attachment buttons.
    void SetAttachmentButtonsVisible(bool visible);
    // Puts the attachment widget in the placeholder's place.
    void PlaceAttachment(QWidget* attachment);
    // Puts the placeholder back in the attachment's place.
    void TakeAttachment(QWidget* attachment);
    // The height the content needs; without an attachment 24 less.
    void FitHeight();
    void RemoveFileUploadWidget();
    void RemoveImageUploadWidget();
    void RemoveVideoUploadWidget();
    void ResetContent();
    // Sends the post and ties its answer to this run.
    template <typename Slot>
    void SendPost(QNetworkReply* reply, Slot slot);
    // Whether the reply answers the post in flight (then no longer on its
    // way); false for the answer of a run that ended.
    bool TakePostAnswer(const QNetworkReply* reply);
    // Locks or unlocks what the post in flight carries.
    void SetPosting(bool posting);
    // Ends the post's run: an answer still coming is dropped.
    void EndPost();
    // Ends a post request that failed: the content stays for another try.
    void ShowPostFailed();

    QLabel* title_label_ = nullptr;
    QPushButton* close_button_ = nullptr;
    ContentSettingWidget* editor_ = nullptr;
    int character_cap_ = kCharacterCap;
    QWidget* attachment_placeholder_ = nullptr;
    QPushButton* publish_button_ = nullptr;
    PostActivityFileUploadWidget* file_list_ = nullptr;
    PostActivityVideoUploadWidget* video_widget_ = nullptr;
    PostActivityImageUploadWidget* image_grid_ = nullptr;
    QVBoxLayout layout_;
    VLFavoGroup group_;
    VLActivity activity_;
    qint64 file_size_limit_ = kFileSizeLimit;
    QStringList file_paths_;
    QString video_path_;
    QStringList image_paths_;
    // The post in flight, and the image bytes it went with.
    LatestRequest post_request_;
    bool posting_ = false;
    QVector<QByteArray> posted_image_data_;
};
