#pragma once

#include "model/VLMediaRecords.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The video of an activity: its first frame as a 320 x 240 thumbnail with a
// play button in the middle. A click opens the video player.
class ActivityVideoWidget : public QWidget {
    Q_OBJECT

public:
    ActivityVideoWidget(QWidget* parent, VLMultimedia video);
    ~ActivityVideoWidget() override;

    QLabel* thumbnail_label() const { return thumbnail_label_; }
    QPushButton* play_button() const { return play_button_; }

public slots:
    void OnPlayButtonClicked();

private:
    QPushButton* play_button_ = nullptr;
    QLabel* thumbnail_label_ = nullptr;
    VLMultimedia video_;
};
