#include "mainwindow/MainFormStressForm.h"

#include "common/SignalForwarder.h"
#include "media/ImageBrowserWidget.h"
#include "media/VideoPlayerWidget.h"

#include <QVBoxLayout>

// The video page (a new player for every video, deleted when it closes) and
// the image page (one browser for the window's lifetime), both over a dark
// veil.

void MainFormStressForm::BuildVideoPage()
{
    video_page_ = new QWidget;
    video_page_->setObjectName(QStringLiteral("video_player_container_"));
    video_page_->setStyleSheet(QStringLiteral("#video_player_container_{background: rgba(0, 0, 0, 0.70);}"));
    new QVBoxLayout(video_page_);
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, qOverload<VLMultimedia>(&SignalForwarder::PlayVideo), this,
            qOverload<VLMultimedia>(&MainFormStressForm::PlayVideo));
    connect(hub, qOverload<QString>(&SignalForwarder::PlayVideo), this,
            qOverload<QString>(&MainFormStressForm::PlayVideo));
    addWidget(video_page_);
}

void MainFormStressForm::BuildImagePage()
{
    image_page_ = new QWidget;
    image_page_->setObjectName(QStringLiteral("image_browser_container_"));
    image_page_->setStyleSheet(QStringLiteral("#image_browser_container_{background: rgba(0, 0, 0, 0.70);}"));
    auto* layout = new QVBoxLayout(image_page_);
    image_browser_widget_ = new ImageBrowserWidget;
    layout->addWidget(image_browser_widget_, 0, Qt::AlignCenter);
    connect(image_browser_widget_, &ImageBrowserWidget::CloseImageBrowser, this,
            &MainFormStressForm::CloseCurrentStickForm);
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, qOverload<int, QVector<VLImage>, int>(&SignalForwarder::BrowseImages), this,
            qOverload<int, QVector<VLImage>, int>(&MainFormStressForm::BrowseImages));
    connect(hub, qOverload<QStringList, int>(&SignalForwarder::BrowseImages), this,
            qOverload<QStringList, int>(&MainFormStressForm::BrowseImages));
    addWidget(image_page_);
}

void MainFormStressForm::PlayVideo(VLMultimedia video)
{
    OpenVideoPlayer(0, video, QUrl());
}

void MainFormStressForm::PlayVideo(QString local_file_path)
{
    OpenVideoPlayer(1, VLMultimedia(), QUrl::fromLocalFile(local_file_path));
}

void MainFormStressForm::OpenVideoPlayer(int source_type, const VLMultimedia& video,
                                         const QUrl& local_file_url)
{
    // A second request while a video plays replaces its player; the page
    // is on the stack already.
    const bool replacing = video_player_widget_ != nullptr;
    delete video_player_widget_;
    video_player_widget_ = new VideoPlayerWidget;
    video_page_->layout()->addWidget(video_player_widget_);
    video_page_->layout()->setAlignment(video_player_widget_, Qt::AlignCenter);
    connect(video_player_widget_, &VideoPlayerWidget::CloseVideoPlayer, this,
            &MainFormStressForm::OnCloseVideoPlayer);
    video_player_widget_->source_type = source_type;
    video_player_widget_->video = video;
    video_player_widget_->local_file_url = local_file_url;
    if (replacing)
        setCurrentWidget(video_page_);
    else
        OpenPage(video_page_);
}

void MainFormStressForm::OnCloseVideoPlayer()
{
    if (video_player_widget_) {
        video_page_->layout()->removeWidget(video_player_widget_);
        // At once: the player asked for this as the last thing it does.
        delete video_player_widget_;
        video_player_widget_ = nullptr;
    }
    CloseCurrentStickForm();
}

void MainFormStressForm::BrowseImages(int activity_id, QVector<VLImage> images, int initial_image_index)
{
    image_browser_widget_->BrowseActivityImages(activity_id, images, initial_image_index);
    OpenPage(image_page_);
}

void MainFormStressForm::BrowseImages(QStringList image_path_list, int initial_image_index)
{
    image_browser_widget_->BrowseLocalImages(image_path_list, initial_image_index);
    OpenPage(image_page_);
}
