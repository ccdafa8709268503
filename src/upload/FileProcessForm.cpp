/*
 * Shows one file's upload as a card and, when asked to, runs that upload. UploadFile hashes the
 * file and asks for a ticket; the reply leads to StartUploadTask, which hands a self-contained
 * UploadTask to the global thread pool. The pool thread reports only through the task's relay,
 * whose signals come back to the card's thread. There the result becomes UploadSucceed or
 * UploadFailed, which the card's own slots also hear to change its look. The flags finished_ and
 * cancelled_ decide what a late reply or result may still do.
 */
#include "FileProcessForm.h"

#include "QiniuUploadHelper.h"
#include "UploadTaskRelay.h"
#include "common/AliveGuard.h"
#include "common/FileChecksum.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>

#include <climits>

namespace {

// The selector names the object, so the border stays off the child labels and buttons. It must
// match the object name set in the constructor.
const QString kNormalStyle =
    QStringLiteral("#FileProcessForm{background: white;border: 1px solid #CCCCCC;border-radius: 8px;}");
const QString kFailedStyle =
    QStringLiteral("#FileProcessForm{background: white;border: 1px solid #D0021B;border-radius: 8px;}");
const QString kProgressBarStyle = QStringLiteral(
    "QProgressBar{background: #FFFFFF;border-radius:4px;border:1px solid #216AE9;}"
    "QProgressBar::chunk {border-radius:3px;border: none;background: #216AE9;}");

const QString kTextRetry = QStringLiteral("重试");
const QString kTextCancel = QStringLiteral("取消");
const QString kTextDelete = QStringLiteral("删除");
const QString kTextUploadFailed = QStringLiteral("上传失败");
const QString kTextFileInUse = QStringLiteral("已在其他应用中打开");
const QString kTextAskDelete = QStringLiteral("删除文件？");
const QString kTextAskCancel = QStringLiteral("取消上传？");

struct ModeSizes {
    QSize card;
    QSize progress_bar;
    // Equals the progress bar's width in both modes (106 and 220): the error text replaces the
    // bar, and the layout keeps its shape.
    int error_width;
};

QPushButton* MakeLinkButton(const QString& text, const QString& color, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(32, 21);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px;font-family: ") + kUiFontFamily +
                          QStringLiteral(";font-size:16px;color:") + color +
                          QStringLiteral(";text-decoration: underline;}"));
    return button;
}

}  // namespace

// What an upload task takes to the pool: its own copies, and shares of what
// it reports through, never the card itself.
struct FileProcessForm::UploadTask {
    // Held by share, so the pool thread can still emit through it after the card is deleted.
    std::shared_ptr<UploadTaskRelay> relay;
    // Read-only view of the card's flag; the share keeps it readable when the card is gone.
    std::shared_ptr<const std::atomic_bool> cancelled;
    QString path;
    QiniuUploadParameter parameter;
    // Must be the shift used for the bar's maximum, or values and range would be in different
    // units.
    int progress_shift = 0;
};

FileProcessForm::FileProcessForm(int mode, QWidget* parent) : QWidget(parent), mode_(mode)
{
    setObjectName(QStringLiteral("FileProcessForm"));
    setStyleSheet(kNormalStyle);

    icon_label_ = new QLabel(this);
    icon_label_->setObjectName(QStringLiteral("icon_label_"));
    icon_label_->setFixedSize(27, 30);
    icon_label_->setScaledContents(true);

    name_label_ = new QLabel(this);
    name_label_->setObjectName(QStringLiteral("name_label_"));
    // A file name that looks like markup is shown literally.
    name_label_->setTextFormat(Qt::PlainText);
    name_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 18px;color: #333333;text-align: left;background: "
                                              "transparent;"));

    size_label_ = new QLabel(this);
    size_label_->setObjectName(QStringLiteral("size_label_"));
    size_label_->setTextFormat(Qt::PlainText);
    size_label_->setFixedWidth(88);
    size_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 16px;color: #999999;text-align:left;background: "
                                              "transparent;"));

    progress_bar_ = new QProgressBar(this);
    progress_bar_->setObjectName(QStringLiteral("progress_bar_"));
    progress_bar_->setTextVisible(false);
    progress_bar_->setMinimum(0);
    progress_bar_->setValue(0);
    progress_bar_->setStyleSheet(kProgressBarStyle);

    error_label_ = new QLabel(this);
    error_label_->setObjectName(QStringLiteral("error_label_"));
    error_label_->setTextFormat(Qt::PlainText);
    error_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";font-size:16px;color:#D0021B;"));
    error_label_->hide();

    retry_button_ = MakeLinkButton(kTextRetry, QStringLiteral("#216AE9"), this);
    retry_button_->setObjectName(QStringLiteral("retry_button_"));
    retry_button_->hide();
    connect(retry_button_, &QPushButton::clicked, this, &FileProcessForm::OnRetryButtonClicked);

    cancel_button_ = MakeLinkButton(kTextCancel, QStringLiteral("#D0021B"), this);
    cancel_button_->setObjectName(QStringLiteral("cancel_button_"));
    connect(cancel_button_, &QPushButton::clicked, this, &FileProcessForm::OnCancelButtonClicked);

    if (mode_ == 0 || mode_ == 1) {
        const ModeSizes sizes = mode_ == 0 ? ModeSizes{QSize(464, 64), QSize(106, 8), 106}
                                           : ModeSizes{QSize(578, 64), QSize(220, 8), 220};
        setFixedSize(sizes.card);
        // Mode 0 only caps the width here, as SetFileInfo later shrinks the label to its text;
        // mode 1 keeps a fixed column.
        if (mode_ == 0)
            name_label_->setMaximumWidth(name_width_);
        else
            name_label_->setFixedWidth(name_width_);
        progress_bar_->setFixedSize(sizes.progress_bar);
        error_label_->setFixedWidth(sizes.error_width);
    }

    layout_ = new QHBoxLayout(this);
    layout_->setSpacing(0);
    layout_->setContentsMargins(24, 0, 16, 0);
    layout_->addWidget(icon_label_);
    layout_->addSpacing(8);
    layout_->addWidget(name_label_);
    layout_->addSpacing(8);
    layout_->addWidget(size_label_);
    layout_->addWidget(progress_bar_);
    layout_->addWidget(error_label_);
    layout_->addStretch();
    layout_->addWidget(retry_button_);
    layout_->addSpacing(16);
    layout_->addWidget(cancel_button_);

    // The card listens to its own signals, so whoever emits them also updates its look. These
    // connections are made before an owner can add its own, so the card has changed by the time
    // the owner's directly connected slots run.
    connect(this, &FileProcessForm::UploadSucceed, this, &FileProcessForm::OnUploadSucceed);
    connect(this, &FileProcessForm::UploadFailed, this, &FileProcessForm::OnUploadFailed);
    connect(this, &FileProcessForm::UpdateProgressBarValue, this,
            &FileProcessForm::OnUpdateFileProcessProgress);
}

FileProcessForm::~FileProcessForm()
{
    // A ticket nobody waits for any more: the request road releases it.
    if (ticket_reply_ && ticket_reply_->isRunning()) {
        // abort() emits finished before it returns. Still connected, the slot would run inside
        // this destructor and could emit UploadFailed.
        disconnect(ticket_reply_, nullptr, this, nullptr);
        ticket_reply_->abort();
    }
}

void FileProcessForm::Cancel()
{
    // Set before the abort below, which runs the finished slot at once: that slot must already see
    // the flag, or it would emit UploadFailed instead of deleting the card.
    cancelled_ = true;
    // Nobody waits for the ticket: the request ends now, and its failure
    // deletes the card, rather than running on, perhaps to the program's
    // exit, when Qt's HTTP thread can no longer wind it up (its connection,
    // thread and proxies stayed behind).
    if (ticket_reply_ && ticket_reply_->isRunning())
        ticket_reply_->abort();
}

void FileProcessForm::SetFileInfo(const QString& path)
{
    const QFileInfo info(path);
    icon_label_->setPixmap(GetFileTypeIcon(info.fileName()));
    // The style sheet sets the font: measure with it.
    name_label_->ensurePolished();
    const QFontMetrics metrics(name_label_->font());
    const QString elided = metrics.elidedText(info.fileName(), Qt::ElideRight, name_width_);
    name_label_->setText(elided);
    // With name_width_ at 123, a name 80 pixels wide gets an 80-pixel label and the size follows
    // closely; a longer name is elided and gets the full 123.
    if (mode_ == 0) {
        name_label_->setFixedWidth(elided == info.fileName() ? metrics.horizontalAdvance(elided)
                                                             : name_width_);
    }
    size_label_->setText(QStringLiteral("(") + GetFileSizeText(info.size()) + QStringLiteral(")"));
}

// Resets the look only: it starts no upload and leaves the flags and the stored path alone.
void FileProcessForm::StartProcess()
{
    progress_bar_->setValue(0);
    progress_bar_->show();
    cancel_button_->setText(kTextCancel);
}

VLFile FileProcessForm::UploadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return VLFile();
    // A checksum of part of the file would name another file.
    const QString checksum = Md5HexOfDevice(file);
    // Both early returns come before any member changes and emit nothing, so the caller must check
    // for the empty record. Hashing runs on the calling thread and blocks it until the file is
    // read.
    if (checksum.isEmpty())
        return VLFile();
    file_path_ = path;
    file_checksum_ = checksum;

    VLFile record;
    record.name = QFileInfo(path).fileName();
    record.size = file.size();
    record.checksum = file_checksum_;
    file.close();

    // QProgressBar counts in int. A file of 3221225472 bytes exceeds INT_MAX, so the shift is 10
    // and the maximum becomes 3145728; smaller files count single bytes. The shifted size fits an
    // int up to about 2 TiB.
    progress_shift_ = record.size > INT_MAX ? 10 : 0;
    // A range of 0 would show a busy bar instead of an empty one.
    SetProgressMaximumValue(qMax(1, int(record.size >> progress_shift_)));

    QNetworkReply* reply = NetworkManager::instance()->GetQiniuUploadParameter(
        file_checksum_, QStringLiteral("files"), QString());
    ticket_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this,
            &FileProcessForm::OnGetQiniuUploadParameterRequestFinished);
    return record;
}

void FileProcessForm::OnGetQiniuUploadParameterRequestFinished()
{
    // The reply is taken from sender(), so this slot is meant to be reached through the reply's
    // finished signal, not by a direct call.
    const ReplyRelease reply = TakeReply(sender());
    if (!reply)
        return;
    // A later UploadFile call may have stored a newer reply, which must stay reachable for Cancel
    // and the destructor.
    if (reply.get() == ticket_reply_)
        ticket_reply_ = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        if (cancelled_) {
            // Deferred because this can run inside Cancel(), from its abort(); deleting at once
            // would pull the card from under that call.
            deleteLater();
            return;
        }
        finished_ = true;
        // No upload has run yet, so there is no storage code to pass and 0 goes out.
        emit UploadFailed(file_path_, file_checksum_, 0);
        return;
    }
    const QiniuUploadParameter parameter =
        ParseQiniuUploadParameter(QJsonDocument::fromJson(reply->readAll()).object());
    // Runs even for a cancelled card; the cancellation shows when it ends.
    StartUploadTask(parameter);
}

void FileProcessForm::StartUploadTask(const QiniuUploadParameter& parameter)
{
    // Kept for UploadSucceed, which hands it to the listeners once the task has ended.
    upload_parameter_ = parameter;
    UploadTask task{UploadTaskRelay::Create(), cancelled_.Share(), file_path_, parameter, progress_shift_};
    // Connected before the task starts, so no signal is missed. The card lives on another thread
    // than the one that emits, so both signals are queued: the slots run on the card's thread,
    // progress before the end.
    connect(task.relay.get(), &UploadTaskRelay::Progress, this, &FileProcessForm::OnUploadTaskProgress);
    connect(task.relay.get(), &UploadTaskRelay::Ended, this, &FileProcessForm::OnUploadTaskEnded);
    // The lambda owns a copy of the task, which keeps the shares alive while it waits for a free
    // pool thread and while it runs.
    QThreadPool::globalInstance()->start([task]() { RunUploadTask(task); });
}

void FileProcessForm::RunUploadTask(const UploadTask& task)
{
    // The library wants a plain void pointer, hence the const_cast; OnUploadProgress casts back to
    // const. The call blocks until it has a result code, so the task outlives its use as receiver.
    const int code = QiniuUploadHelper::UploadFile(task.path, task.parameter, const_cast<UploadTask*>(&task),
                                                   OnUploadProgress, OnUploadBlockError);
    // Sent for every code and also after a cancellation, because OnUploadTaskEnded is what deletes
    // a cancelled card.
    emit task.relay->Ended(code);
}

int FileProcessForm::OnUploadProgress(void* receiver, int block_index, int block_size,
                                      Qiniu_Rio_BlkputRet* progress)
{
    const auto* task = static_cast<const UploadTask*>(receiver);
    if (task && progress && !task->cancelled->load()) {
        // The position in the file, widened before multiplying so large files don't overflow int.
        // With blocks of 4194304 bytes, index 2 and offset 1048576 give 9437184, or 9216 after a
        // shift of 10.
        const qint64 stored = qint64(block_index) * block_size + progress->offset;
        emit task->relay->Progress(int(stored >> task->progress_shift));
    }
    // Cancelling only silences the progress: the callback returns the same 0 either way and does
    // not end the transfer.
    return 0;
}

int FileProcessForm::OnUploadBlockError(void* receiver, int block_index, int block_size, Qiniu_Error error)
{
    // Only logged: the outcome depends on the code that the whole upload returns.
    Qiniu_Stderr_Info("%s", error.message);
    return 0;
}

void FileProcessForm::OnUploadTaskProgress(int value)
{
    // Checked again here, since progress queued before the cancellation can still arrive after it.
    if (!cancelled_)
        emit UpdateProgressBarValue(value);
}

void FileProcessForm::OnUploadTaskEnded(int code)
{
    // Decided here, on the thread where the owner cancels: a card is either
    // cancelled before this point (and says nothing) or finished after it.
    if (cancelled_) {
        deleteLater();
        return;
    }
    // Set before emitting, so that slots run by the signal already see a finished card.
    finished_ = true;
    if (QiniuUploadHelper::IsStored(code))
        emit UploadSucceed(file_path_, file_checksum_, upload_parameter_);
    else
        emit UploadFailed(file_path_, file_checksum_, code);
}

// Changes the look only. The default arguments let an owner call it directly, without upload data.
void FileProcessForm::OnUploadSucceed(QString file_path, QString file_checksum,
                                      QiniuUploadParameter upload_parameter)
{
    progress_bar_->hide();
    cancel_button_->setText(kTextDelete);
}

void FileProcessForm::OnUploadFailed(QString file_path, QString file_checksum, int error_code)
{
    qCDebug(lcUpload) << "FileProcessForm::OnUploadFailed" << file_path;
    setStyleSheet(kFailedStyle);
    progress_bar_->hide();
    cancel_button_->setText(kTextDelete);
    const QString text = error_code == Qiniu_Code_File_In_Use ? kTextFileInUse : kTextUploadFailed;
    error_label_->setText(text);
    qCDebug(lcUpload).noquote() << "FileProcessForm::OnUploadFailed" << text;
    error_label_->show();
    retry_button_->show();
}

// Restores the running look and emits UploadRetry; the upload itself must be started by the
// listener. The path is filled only by UploadFile, so it is empty on a card where that never
// succeeded.
void FileProcessForm::OnRetryButtonClicked()
{
    setStyleSheet(kNormalStyle);
    finished_ = false;
    progress_bar_->setValue(0);
    progress_bar_->show();
    error_label_->hide();
    retry_button_->hide();
    cancel_button_->setText(kTextCancel);
    emit UploadRetry(file_path_);
}

// The question is chosen before the dialog opens and does not change if the upload ends meanwhile.
// cancelled_ is read only after a yes, as the card may be gone otherwise. Removing or cancelling
// the card is left to the owner.
void FileProcessForm::OnCancelButtonClicked()
{
    // The card may go while it asks (the composer's list, deleted by a post
    // that ended meanwhile), or its owner may let it go: neither hears more.
    if (MessageBoxForm::Ask(finished_ ? kTextAskDelete : kTextAskCancel, {this}) && !cancelled_)
        emit CancelFileProcess();
}

void FileProcessForm::SetLocked(bool locked)
{
    retry_button_->setEnabled(!locked);
    cancel_button_->setEnabled(!locked);
}

void FileProcessForm::SetProgressMaximumValue(int value)
{
    progress_bar_->setMaximum(value);
}

// QProgressBar ignores a value outside its range, so the maximum has to be set first.
void FileProcessForm::OnUpdateFileProcessProgress(int value)
{
    progress_bar_->setValue(value);
}

void FileProcessForm::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet's background and border by itself; without
    // this the red border of a failed card would not show.
    PaintStyledBackground(this);
}
