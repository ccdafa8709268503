/*
 * Shows one picture at a time out of a list and lets the user step through it, save or close. A
 * nonzero activity_id_ selects the remote pictures in images_, zero the local files in
 * image_path_list_. Each change of position goes through ShowCurrentImage, which shows a picture
 * at once if it is at hand and otherwise clears the view and loads it in the background by way of
 * DecodeAndShow and OnDecoded. Late results are matched by key against CurrentKey, so a slow
 * picture cannot replace a newer one. Decoded remote pictures go into QPixmapCache, from which
 * saving takes them.
 */
#include "ImageBrowserWidget.h"

#include "ImageBrowserSizing.h"
#include "activities/ActivityAddresses.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/constants/ResourcePaths.h"
#include "network/ReplyRelease.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/download/SavedPicture.h"
#include "widgets/image/ImageDecoding.h"
#include "widgets/image/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtConcurrent>

namespace {

// Carries the requested address on the reply, because the current image may be another one by the
// time the download ends.
const char* const kImageKeyProperty = "image_key";

const QString kHorizontalBarStyle = QStringLiteral(
    "QScrollBar:horizontal{border: none;padding:0px;margin: 0px;max-height: 2px;background: rgba(0, 0, 0, "
    "0.5);}QScrollBar::handle:horizontal{background: rgba(255, 255, 255, "
    "0.5);}QScrollBar::add-line:horizontal, "
    "QScrollBar::sub-line:horizontal {border: none;background: none;}QScrollBar::add-page:horizontal, "
    "QScrollBar::sub-page:horizontal {background: none;}");
const QString kVerticalBarStyle = QStringLiteral(
    "QScrollBar:vertical{border: none;padding:0px;margin: 0px;max-width: 2px;background: rgba(0, 0, 0, "
    "0.5);}QScrollBar::handle:vertical{background: rgba(255, 255, 255, 0.5);}QScrollBar::add-line:vertical, "
    "QScrollBar::sub-line:vertical {border: none;background: none;}QScrollBar::add-page:vertical, "
    "QScrollBar::sub-page:vertical {background: none;}");

// The file an image is saved as: its address's last part and ".jpg", as a
// bare name inside the folder.
QString SavedImagePath(const QString& folder, const QString& image_key)
{
    // The key "a/b7" gives "b7.jpg". Without a slash lastIndexOf returns -1, so mid(0) takes the
    // whole key.
    const QString name = image_key.mid(image_key.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".jpg");
    return QDir(folder).filePath(QFileInfo(name).fileName());
}

}  // namespace

ImageBrowserWidget::ImageBrowserWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageBrowserWidget"));
    setFixedSize(772, 680);
    setStyleSheet(QStringLiteral("background: transparent;"));

    image_scroll_area_ = new QScrollArea(this);
    image_scroll_area_->setObjectName(QStringLiteral("image_scroll_area_"));
    image_scroll_area_->setGeometry(66, 20, kImageAreaSize, kImageAreaSize);
    image_scroll_area_->setAlignment(Qt::AlignCenter);
    image_scroll_area_->setFrameShape(QFrame::NoFrame);
    image_scroll_area_->horizontalScrollBar()->setStyleSheet(kHorizontalBarStyle);
    image_scroll_area_->verticalScrollBar()->setStyleSheet(kVerticalBarStyle);

    image_label_ = new QLabel;
    image_label_->setObjectName(QStringLiteral("image_label_"));
    image_label_->setAlignment(Qt::AlignCenter);
    image_label_->setFrameShape(QFrame::NoFrame);
    // The label was created without a parent; the scroll area takes ownership of it here.
    image_scroll_area_->setWidget(image_label_);

    // The buttons are created after the scroll area and therefore lie above it wherever they
    // overlap.
    close_button_ = NewButton("close_button_", kImgCloseVideo, QRect(686, 0, 40, 40));
    previous_button_ = NewButton("previous_button_", kImgPrevious, QRect(0, 220, 42, 64));
    next_button_ = NewButton("next_button_", kImgNext, QRect(730, 220, 42, 64));
    save_button_ = NewButton("save_button_", kImgDownload, QRect(650, 612, 40, 32));

    connect(close_button_, &QPushButton::clicked, this, &ImageBrowserWidget::OnCloseButtonClicked);
    connect(previous_button_, &QPushButton::clicked, this, &ImageBrowserWidget::OnPreviousButtonClicked);
    connect(next_button_, &QPushButton::clicked, this, &ImageBrowserWidget::OnNextButtonClicked);
    connect(save_button_, &QPushButton::clicked, this, &ImageBrowserWidget::OnSaveButtonClicked);
}

ImageBrowserWidget::~ImageBrowserWidget() = default;

QPushButton* ImageBrowserWidget::NewButton(const char* name, const QString& icon, const QRect& geometry)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(icon));
    button->setIconSize(geometry.size());
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The id must not be 0, since 0 selects the local list. The index needs no check by the caller, as
// ShowCurrentImage clamps it.
void ImageBrowserWidget::BrowseActivityImages(int activity_id, QVector<VLImage> images,
                                              int initial_image_index)
{
    activity_id_ = activity_id;
    images_ = images;
    current_image_index_ = initial_image_index;
    ShowCurrentImage();
}

void ImageBrowserWidget::BrowseLocalImages(QStringList image_path_list, int initial_image_index)
{
    // Zero switches every lookup to image_path_list_; pictures left in images_ are then ignored.
    activity_id_ = 0;
    image_path_list_ = image_path_list;
    current_image_index_ = initial_image_index;
    ShowCurrentImage();
}

int ImageBrowserWidget::ImageCount() const
{
    return activity_id_ != 0 ? images_.size() : image_path_list_.size();
}

QString ImageBrowserWidget::CurrentImageKey() const
{
    if (activity_id_ == 0 || current_image_index_ < 0 || current_image_index_ >= images_.size())
        return QString();
    return images_.at(current_image_index_).url_qc;
}

// The download, the cache and the save button all use this form of the address as their key; a
// lookup with the raw url_qc could miss a cached picture.
QString ImageBrowserWidget::CurrentImageAddress() const
{
    return activity_address::Secure(CurrentImageKey());
}

// The identity of the picture that should be visible now: the address for an activity, the path
// for a local file. It must take the same form as the keys handed to DecodeAndShow, or OnDecoded
// drops the result.
QString ImageBrowserWidget::CurrentKey() const
{
    if (activity_id_ != 0)
        return CurrentImageAddress();
    if (current_image_index_ < 0 || current_image_index_ >= image_path_list_.size())
        return QString();
    return image_path_list_.at(current_image_index_);
}

void ImageBrowserWidget::ShowCurrentImage()
{
    // An index from outside the list shows its nearest end.
    current_image_index_ = qBound(0, current_image_index_, qMax(0, ImageCount() - 1));
    previous_button_->setVisible(current_image_index_ > 0);
    next_button_->setVisible(current_image_index_ < ImageCount() - 1);
    // Saving looks the picture up by its activity address, which local files do not have.
    save_button_->setVisible(activity_id_ != 0);
    if (ImageCount() == 0) {
        ClearImage();
        return;
    }

    if (activity_id_ == 0) {
        // Cleared before decoding starts, so the previous picture is not left standing under the
        // new position, even if decoding fails.
        ClearImage();
        const QString path = image_path_list_.at(current_image_index_);
        // The path serves both as the key to compare later and as the file to read; the bytes stay
        // empty because the worker reads them.
        DecodeAndShow(path, QByteArray(), path);
        return;
    }
    const QString key = CurrentImageKey();
    // An activity just posted, whose images still upload, shows the user's
    // own pictures.
    ActivityImageUploadWorkManager* uploads = ActivityImageUploadWorkManager::instance();
    QPixmap pixmap;
    if (uploads->ContainsWork(activity_id_))
        pixmap = uploads->GetLocalImage(key);
    // Fetched and cached under its address over https: the preview of a
    // just-posted activity names its images over http.
    const QString address = CurrentImageAddress();
    // The user's own picture wins over the cache. If it is null, the cache is searched, and a miss
    // leaves the pixmap null and leads on to the download.
    if (!pixmap.isNull() || QPixmapCache::find(address, &pixmap)) {
        ShowPixmap(pixmap);
        return;
    }
    ClearImage();
    // Stepping on does not cancel this request. Several may run at once, and each result is still
    // cached when it arrives.
    QNetworkReply* reply = ImageLoader::instance()->GetImage(address, QSize());
    // Ends with the browser; the slot releases it otherwise.
    reply->setParent(this);
    reply->setProperty(kImageKeyProperty, address);
    connect(reply, &QNetworkReply::finished, this, &ImageBrowserWidget::OnDownloadImageRequestFinished);
}

// The scroll bars are switched off too, since a tall or wide picture shown before may have forced
// one on.
void ImageBrowserWidget::ClearImage()
{
    image_label_->clear();
    image_scroll_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    image_scroll_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Sizes the label first and then scales the picture into it, which also enlarges small pictures. A
// 300 x 1200 picture has the ratio 0.25: its label is the area's width less 20, four times as high
// (at most 16384), and the vertical bar is on.
void ImageBrowserWidget::ShowPixmap(const QPixmap& pixmap)
{
    const ImageLayout layout = LayOutBrowsedImage(pixmap.size(), QSize(kImageAreaSize, kImageAreaSize));
    image_scroll_area_->setHorizontalScrollBarPolicy(layout.horizontal);
    image_scroll_area_->setVerticalScrollBarPolicy(layout.vertical);
    image_label_->setFixedSize(layout.label);
    image_label_->setPixmap(pixmap.isNull()
                                ? pixmap
                                : pixmap.scaled(layout.label, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// A failed download ends here without a message; the view stays as ShowCurrentImage cleared it.
void ImageBrowserWidget::OnDownloadImageRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    const QString key = reply->property(kImageKeyProperty).toString();
    // The empty path marks the bytes as remote, so that OnDecoded caches the picture.
    if (!key.isEmpty())
        DecodeAndShow(key, reply->readAll(), QString());
}

void ImageBrowserWidget::DecodeAndShow(const QString& key, const QByteArray& data, const QString& local_path)
{
    // A small file can describe a huge picture: the header is read first and
    // a picture beyond the loader's bounds is refused, never decoded here.
    auto* watcher = new QFutureWatcher<QImage>(this);
    const bool remote = local_path.isEmpty();
    // Connected before setFuture, so that the end of a very quick job is not missed.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key, remote] {
        // The watcher is still emitting its signal, so it may only be deleted later; its result
        // can still be read below.
        watcher->deleteLater();
        OnDecoded(key, remote, watcher->result());
    });
    // Runs on a thread of the global pool. It captures copies of the bytes and the path and not
    // the browser, which may be gone before the work ends.
    watcher->setFuture(QtConcurrent::run([data, local_path] {
        QByteArray bytes = data;
        if (!local_path.isEmpty()) {
            QFile file(local_path);
            if (!file.open(QIODevice::ReadOnly))
                return QImage();
            bytes = file.readAll();
        }
        return DecodeShapedImage(bytes, ImageShaping());
    }));
}

void ImageBrowserWidget::OnDecoded(const QString& key, bool remote, const QImage& image)
{
    if (image.isNull())
        return;
    // The worker delivers a QImage, and the pixmap is made here because QPixmap belongs to the GUI
    // thread.
    const QPixmap pixmap = QPixmap::fromImage(image);
    // Cached before the check below, so a picture the user has already passed is ready when they
    // step back to it.
    if (remote)
        QPixmapCache::insert(key, pixmap);
    // The user may have moved on, or closed the browser, meanwhile.
    if (key == CurrentKey())
        ShowPixmap(pixmap);
}

// Empties the active list and resets the position before the signal goes out, so a decode that
// ends later no longer matches CurrentKey. The widget does not hide itself; that is left to the
// receiver of CloseImageBrowser.
void ImageBrowserWidget::OnCloseButtonClicked()
{
    if (activity_id_ != 0) {
        images_.clear();
        activity_id_ = 0;
    } else {
        image_path_list_.clear();
    }
    current_image_index_ = 0;
    image_label_->clear();
    emit CloseImageBrowser();
}

void ImageBrowserWidget::OnPreviousButtonClicked()
{
    // The index is not checked here: the button is hidden on the first image, and ShowCurrentImage
    // clamps the value anyway. The same holds for the next button at the other end.
    --current_image_index_;
    ShowCurrentImage();
}

void ImageBrowserWidget::OnNextButtonClicked()
{
    ++current_image_index_;
    ShowCurrentImage();
}

void ImageBrowserWidget::OnSaveButtonClicked()
{
    const QString key = CurrentImageAddress();
    QPixmap pixmap;
    // Takes the picture from the cache at its decoded size, not from the label, which holds a
    // scaled copy. If the cache does not have it, the click does nothing.
    if (key.isEmpty() || !QPixmapCache::find(key, &pixmap))
        return;
    // Events are still handled while the folder dialog is open, so the browser may be deleted
    // meanwhile. The key and pixmap are local copies, so the picture chosen at the click is the
    // one saved.
    const AliveGuard guard{this};
    const QString folder = FileDialogHelper::GetExistingDirectory(this, QStringLiteral("选择下载位置"));
    if (!guard || folder.isEmpty())
        return;
    // A file of the user's own under that name stays; the picture takes the
    // first free name beside it.
    const bool saved = !SavePictureAsJpeg(pixmap, SavedImagePath(folder, key)).isEmpty();
    if (!saved)
        qCWarning(lcMedia) << "ImageBrowserWidget: could not save the image in the chosen folder";
    MessageBoxForm::PostToast(saved ? QStringLiteral("保存成功")
                                    : QStringLiteral("保存失败，请检查网络后重试"));
}
