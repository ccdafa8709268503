/*
 * Previews one video and uploads it in a chain where the end of one step starts the next:
 * StartUpload has the file hashed on the pool, OnChecksumReady asks for a ticket, the ticket reply
 * starts the upload task, and OnUploadTaskEnded settles the result. The constructor only builds
 * the view, so the owner has to call StartUpload. The pool task works on its own copies and
 * reports through the signals of a shared relay. The preview runs apart from this chain and adds
 * only the duration to the record in video_.
 */
#include "activities/PostActivityVideoUploadWidget.h"

#include "common/FileChecksum.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "media/MpvGlWidget.h"
#include "media/MpvObject.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "upload/QiniuUploadHelper.h"
#include "upload/UploadTaskRelay.h"
#include "widgets/WidgetUtilities.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>
#include <cmath>

namespace {

// What the upload takes to the pool: copies, a share of the let-go flag and
// the relay back, never the widget.
struct VideoUploadTask {
    // Shared, so the task can emit on it until its last line, whatever becomes of the widget.
    std::shared_ptr<UploadTaskRelay> relay;
    // Read on a pool thread while the GUI thread may set it, hence atomic; the task can only read
    // it.
    std::shared_ptr<const std::atomic_bool> let_go;
    QString path;
    QiniuUploadParameter ticket;
    // The same shift as the progress bar's maximum, so values and maximum are in one unit.
    int progress_shift = 0;
};

// Runs within UploadFile, off the GUI thread, with the VideoUploadTask as receiver. The position
// is the start of the block plus the offset in it: block 2 of 4194304-byte blocks at offset
// 1048576 gives 9437184, sent as it is with shift 0 and as 9216 with shift 10.
int OnUploadProgress(void* receiver, int block_index, int block_size, Qiniu_Rio_BlkputRet* progress)
{
    const auto* task = static_cast<const VideoUploadTask*>(receiver);
    if (task && progress && !task->let_go->load()) {
        // Widened before the multiplication, as the product of two ints would overflow in files
        // past 2 GiB.
        const qint64 stored = qint64(block_index) * block_size + progress->offset;
        emit task->relay->Progress(int(stored >> task->progress_shift));
    }
    return 0;
}

// Only writes the message down; the outcome is judged by the code that UploadFile returns.
int OnUploadBlockError(void*, int, int, Qiniu_Error error)
{
    Qiniu_Stderr_Info("%s", error.message);
    return 0;
}

}  // namespace

PostActivityVideoUploadWidget::PostActivityVideoUploadWidget(const QString& video_path, QWidget* parent)
    : QWidget(parent), video_path_(video_path)
{
    setFixedHeight(120);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(0, 0, 0, 0);

    player_ = new MpvObject(this, QString());
    player_->setMute(true);
    connect(player_, &MpvObject::playLengthChanged, this, &PostActivityVideoUploadWidget::OnDurationChanged);
    connect(player_, &MpvObject::playbackStarted, this, &PostActivityVideoUploadWidget::OnPlaybackStarted);
    QWidget* video_widget = player_->mpvWidget();
    video_widget->setObjectName(QStringLiteral("video_preview_widget_"));
    video_widget->setFixedSize(160, 120);
    video_widget->setStyleSheet(QStringLiteral("background: black;"));
    layout->addWidget(video_widget);

    // Not in the layout but laid over the preview by hand: the zero margins put the preview at 0,
    // 0 with the same 160 by 120 size. It is created after the preview has joined the layout,
    // which stacks it on top.
    play_button_ = new QPushButton(this);
    play_button_->setObjectName(QStringLiteral("video_play_button_"));
    play_button_->setGeometry(0, 0, 160, 120);
    play_button_->setCursor(Qt::PointingHandCursor);
    play_button_->setIcon(QIcon(kImgPlay));
    play_button_->setIconSize(QSize(32, 32));
    play_button_->setStyleSheet(QStringLiteral("border: 0px;"));
    connect(play_button_, &QPushButton::clicked, this, &PostActivityVideoUploadWidget::OnPlayButtonClicked);

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("right_widget"));
    right->setStyleSheet(QStringLiteral("#right_widget{border: 1px solid #CCCCCC;border-radius: 8px;}"));
    layout->addWidget(right);

    name_label_ = new QLabel(right);
    name_label_->setObjectName(QStringLiteral("video_name_label_"));
    // Keeps a file name that contains markup from being rendered as rich text.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setGeometry(16, 24, 302, 21);
    name_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size:16px;color: #333333;"));

    size_label_ = new QLabel(right);
    size_label_->setObjectName(QStringLiteral("video_size_label_"));
    size_label_->setGeometry(16, 53, 80, 19);
    size_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 14px;color: #999999;"));

    progress_bar_ = new QProgressBar(right);
    progress_bar_->setObjectName(QStringLiteral("video_progress_bar_"));
    progress_bar_->setGeometry(16, 82, 302, 8);
    progress_bar_->setTextVisible(false);
    // Stands in until StartUpload knows the size. A range of 0 to 0 would make Qt show a busy
    // indicator.
    progress_bar_->setRange(0, 1);
    progress_bar_->setValue(0);
    progress_bar_->setStyleSheet(
        QStringLiteral("QProgressBar{background: #FFFFFF;border-radius:4px;border:1px solid #216AE9;}"
                       "QProgressBar::chunk {border-radius:3px;border: none;background: #216AE9;}"));

    delete_button_ = new QPushButton(QStringLiteral("取消"), right);
    delete_button_->setObjectName(QStringLiteral("video_delete_button_"));
    delete_button_->setGeometry(345, 75, 32, 21);
    delete_button_->setCursor(Qt::PointingHandCursor);
    delete_button_->setStyleSheet(
        QStringLiteral("QPushButton{border:0px;font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size:16px;color:#216AE9;text-decoration: underline;}"));

    connect(this, &PostActivityVideoUploadWidget::UpdateProgressBarValue, this,
            &PostActivityVideoUploadWidget::OnUpdateProgressBarValue);
    // Connected to the widget's own slot here, before an owner can connect, so with direct
    // connections the view has changed by the time the owner's slot runs.
    connect(this, &PostActivityVideoUploadWidget::UploadSucceed, this,
            &PostActivityVideoUploadWidget::OnUploadSucceed);
}

PostActivityVideoUploadWidget::~PostActivityVideoUploadWidget() = default;

void PostActivityVideoUploadWidget::StartUpload()
{
    const QFileInfo info(video_path_);
    size_label_->setText(GetFileSizeText(info.size()));
    // Applies the style sheet's font first; otherwise the name would be shortened to fit the
    // metrics of another font.
    name_label_->ensurePolished();
    name_label_->setText(
        name_label_->fontMetrics().elidedText(info.fileName(), Qt::ElideMiddle, name_label_->width()));

    video_.size = info.size();
    // The bar takes ints. A file of 3221225472 bytes is past INT_MAX, so it counts in KiB with a
    // maximum of 3145728. The lower limit of 1 below keeps an empty file from turning the bar into
    // a busy indicator.
    progress_shift_ = video_.size > INT_MAX ? 10 : 0;
    progress_bar_->setMaximum(qMax(1, int(video_.size >> progress_shift_)));

    // Checksummed off the GUI thread: a video may be large. The watcher goes
    // with the widget, and with it the answer.
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher]() {
        // Deferred deletion, so the result can still be read on the next line.
        watcher->deleteLater();
        OnChecksumReady(watcher->result());
    });
    // Set after the connection, so that a quick checksum cannot finish unnoticed.
    watcher->setFuture(QtConcurrent::run(Md5HexOfFile, video_path_));
}

void PostActivityVideoUploadWidget::OnChecksumReady(const QString& checksum)
{
    if (checksum.isEmpty()) {
        // Not readable: nothing starts, and a delete removes the widget at once.
        qCWarning(lcActivities) << "PostActivityVideoUploadWidget: cannot read" << video_path_;
        EndWork();
        return;
    }
    // No work is running between checksum and ticket, so a widget let go by now can leave without
    // asking for one.
    if (delete_when_finished_) {
        deleteLater();
        return;
    }
    video_.checksum = checksum;
    QNetworkReply* reply =
        NetworkManager::instance()->GetQiniuUploadParameter(checksum, QStringLiteral("video"), QString());
    ConnectOwnedReply(reply, this, &PostActivityVideoUploadWidget::OnGetQiniuUploadParameterRequestFinished);
}

void PostActivityVideoUploadWidget::OnGetQiniuUploadParameterRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        EndWork();
        return;
    }
    video_.upload_parameter = ParseQiniuUploadParameter(QJsonDocument::fromJson(reply->readAll()).object());
    VideoUploadTask task{UploadTaskRelay::Create(), delete_when_finished_.Share(), video_path_,
                         video_.upload_parameter, progress_shift_};
    // Both connections are made before the task starts, so no signal is lost. The relay emits from
    // a pool thread and the widget lives in the GUI thread, so Qt queues the calls and the slots
    // run there.
    connect(task.relay.get(), &UploadTaskRelay::Progress, this,
            &PostActivityVideoUploadWidget::UpdateProgressBarValue);
    connect(task.relay.get(), &UploadTaskRelay::Ended, this,
            &PostActivityVideoUploadWidget::OnUploadTaskEnded);
    // The lambda's own copy of the task keeps the relay and the flag alive until Ended is out, and
    // its address stays valid for the whole UploadFile call. That copy is const, hence the cast
    // for the void pointer; OnUploadProgress turns it back into a const task.
    QThreadPool::globalInstance()->start([task]() {
        const int code =
            QiniuUploadHelper::UploadFile(task.path, task.ticket, const_cast<VideoUploadTask*>(&task),
                                          OnUploadProgress, OnUploadBlockError);
        emit task.relay->Ended(code);
    });
}

// A caller with something left to report must stop on true. The error paths ignore the result
// because they return right afterwards.
bool PostActivityVideoUploadWidget::EndWork()
{
    if (delete_when_finished_) {
        deleteLater();
        return true;
    }
    upload_finished_ = true;
    return false;
}

void PostActivityVideoUploadWidget::OnUploadTaskEnded(int code)
{
    // Decided here, where the composer lets go: a let-go widget says nothing.
    if (EndWork())
        return;
    // upload_finished_ is already set here, so a slot on UploadSucceed sees the upload as ended.
    if (QiniuUploadHelper::IsStored(code))
        emit UploadSucceed(video_);
    else
        qCWarning(lcActivities) << "PostActivityVideoUploadWidget: upload failed with" << code;
}

// The pool side checks the flag too, but a value queued before the widget was let go can still
// arrive.
void PostActivityVideoUploadWidget::OnUpdateProgressBarValue(int value)
{
    if (!delete_when_finished_)
        progress_bar_->setValue(value);
}

// Nothing is left to cancel, so the same button now offers to delete.
void PostActivityVideoUploadWidget::OnUploadSucceed()
{
    progress_bar_->hide();
    delete_button_->setText(QStringLiteral("删除"));
}

// Ignores zero and negative lengths and rounds the others to whole seconds, 12.6 to 13.
// UploadSucceed carries the value known when it is emitted.
void PostActivityVideoUploadWidget::OnDurationChanged(double duration)
{
    if (duration > 0)
        video_.time_len = int(std::lround(duration));
}

// Stops the preview as soon as playback begins, which leaves a still picture. It relies on
// showEvent to start playback.
void PostActivityVideoUploadWidget::OnPlaybackStarted()
{
    player_->setPaused(true);
}

void PostActivityVideoUploadWidget::OnPlayButtonClicked()
{
    emit SignalForwarder::instance()->PlayVideo(video_path_);
}

// Each show opens the file again and lets it run; OnPlaybackStarted then pauses it.
void PostActivityVideoUploadWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    player_->fileOpen(video_path_);
    player_->setPaused(false);
}
