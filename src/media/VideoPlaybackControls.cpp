/*
 * Turns times and sources into text and keeps two records for the video forms. PlayProgress
 * mirrors reported durations and positions in a slider and a label; PlayedFile counts opened files
 * to tell what an end report is about. Its owner has to pass on each start and end report, or the
 * count goes wrong.
 */
#include "VideoPlaybackControls.h"

#include "MpvObject.h"

#include <QLabel>
#include <QSlider>
#include <QUrl>

#include <algorithm>

const QString kVideoProgressSliderStyle = QStringLiteral(
    "QSlider::groove:horizontal{height: 4px;border: 0px;}"
    "QSlider::handle:horizontal{width: 12px;height: 12px;margin: -4px 0px -4px 0px;border-radius: 6px;"
    "border: 0px;background: white;}"
    "QSlider::add-page:horizontal{background: #999999;border: 0px;}"
    "QSlider::sub-page:horizontal{background: #216AE9;border: 0px;}");

const QString kPlayControlBarStyle =
    QStringLiteral("#play_control_container_{background: rgba(0,0,0,0.50);}");

QString FormatPlayTime(double seconds)
{
    // Rounded before the split, so 59.6 s becomes 60 and reads "01:00", not "00:60".
    const int whole = qRound(seconds);
    return QStringLiteral("%1:%2")
        .arg(whole / 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString PlayerSourceText(int source_type, const QUrl& url)
{
    switch (source_type) {
        case 0:
            return QUrl::fromPercentEncoding(url.toEncoded(QUrl::FullyEncoded));
        case 1:
            return url.toLocalFile();
        default:
            return QString();
    }
}

PlayProgress::PlayProgress(QSlider* slider, QLabel* time_label) : slider_(slider), time_label_(time_label) {}

bool PlayProgress::ShowDuration(double seconds)
{
    if (seconds < 0)
        return false;
    slider_->setRange(0, qRound(seconds));
    duration_text_ = FormatPlayTime(seconds);
    time_label_->setText(QStringLiteral("00:00/") + duration_text_);
    return true;
}

bool PlayProgress::ShowPosition(double seconds)
{
    if (seconds < 0)
        return false;
    slider_->setValue(qRound(seconds));
    if (!duration_text_.isEmpty())
        time_label_->setText(FormatPlayTime(seconds) + QLatin1Char('/') + duration_text_);
    return true;
}

double PlayProgress::SeekTarget(const MpvObject& player, int position)
{
    // The slider's maximum is rounded: a video of 95.6 s has the end position 96, and the seek
    // then goes to 95.6.
    return std::min(player.playLength(), double(position));
}

void PlayedFile::Open(int source_type, const QUrl& url)
{
    source_ = PlayerSourceText(source_type, url);
    OpenLast();
}

void PlayedFile::OpenPausedAtStart()
{
    OpenLast();
    player_->setTime(0);
    player_->setPaused(true);
}

void PlayedFile::OpenLast()
{
    // Leaves the count alone, since no end report will come for a file that was never handed over.
    if (source_.isEmpty())
        return;
    player_->fileOpen(source_);
    ++open_files_;
    loaded_ = false;
}

PlayedFile::End PlayedFile::Ended()
{
    // Two opens in a row make the count 2: the first end report belongs to the older file and
    // lowers it to 1. loaded_ is kept, as it describes the newest file.
    if (open_files_ > 1) {
        --open_files_;
        return End::Replaced;
    }
    open_files_ = 0;
    const bool had_loaded = loaded_;
    loaded_ = false;
    return had_loaded ? End::Finished : End::FailedToLoad;
}
