#include "mainwindow/MainFormStressForm.h"

#include "media/ImageBrowserWidget.h"
#include "media/VideoPlayerWidget.h"

#include <QVBoxLayout>

// The video page (a new player for every video, deleted when it closes) and
// the image page (one browser for the window's lifetime), both over a dark
// veil.

QWidget* MainFormStressForm::BuildVideoPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("video_player_container_"));
    page->setStyleSheet(QStringLiteral("#video_player_container_{background: rgba(0, 0, 0, 0.70);}"));
    new QVBoxLayout(page);
    return page;
}

QWidget* MainFormStressForm::BuildImagePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("image_browser_container_"));
    page->setStyleSheet(QStringLiteral("#image_browser_container_{background: rgba(0, 0, 0, 0.70);}"));
    auto* layout = new QVBoxLayout(page);
    image_browser_widget_ = new ImageBrowserWidget;
    layout->addWidget(image_browser_widget_, 0, Qt::AlignCenter);
    connect(image_browser_widget_, &ImageBrowserWidget::CloseImageBrowser, this,
            &MainFormStressForm::CloseCurrentStickForm);
    return page;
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
    QWidget* video_page = EnsurePage(Page::kVideo);
    video_player_widget_ = new VideoPlayerWidget;
    video_page->layout()->addWidget(video_player_widget_);
    video_page->layout()->setAlignment(video_player_widget_, Qt::AlignCenter);
    connect(video_player_widget_, &VideoPlayerWidget::CloseVideoPlayer, this,
            &MainFormStressForm::OnCloseVideoPlayer);
    video_player_widget_->source_type = source_type;
    video_player_widget_->video = video;
    video_player_widget_->local_file_url = local_file_url;
    if (replacing)
        setCurrentWidget(video_page);
    else
        OpenPage(video_page);
}

void MainFormStressForm::OnCloseVideoPlayer()
{
    if (video_player_widget_) {
        // A player lies on the video page, built with it.
        EnsurePage(Page::kVideo)->layout()->removeWidget(video_player_widget_);
        // At once: the player asked for this as the last thing it does.
        delete video_player_widget_;
        video_player_widget_ = nullptr;
    }
    CloseCurrentStickForm();
}

void MainFormStressForm::BrowseImages(int activity_id, QVector<VLImage> images, int initial_image_index)
{
    QWidget* page = EnsurePage(Page::kImage);
    image_browser_widget_->BrowseActivityImages(activity_id, images, initial_image_index);
    OpenPage(page);
}

void MainFormStressForm::BrowseImages(QStringList image_path_list, int initial_image_index)
{
    QWidget* page = EnsurePage(Page::kImage);
    image_browser_widget_->BrowseLocalImages(image_path_list, initial_image_index);
    OpenPage(page);
}
