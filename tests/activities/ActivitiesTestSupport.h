#pragma once

#include "FakePlatform.h"
#include "model/VLActivity.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class ActivityItemWidget;
class ListForm;

namespace activitytest {

// The demo circle that holds activities of every kind (高一年级组), whose
// owner is another user, and a circle the demo user owns (教研室).
constexpr int kKindsCircle = 302;
constexpr int kOwnCircle = 301;
constexpr int kDemoUser = 1001;
constexpr int kMainWindowWidth = 1920;

// Start-up's configuration, one local platform with the demo data set for
// the whole program, logged in as the demo user, and a main window of
// kMainWindowWidth for the cards to take their widths from. Null when the
// platform did not start.
vltest::FakePlatform* Prepare();

// The main window the cards read their width from.
QWidget* MainWindow();

// An activity as the platform serves it; an empty record on failure.
VLActivity FetchActivity(int activity_id);
// Every page of a circle's feed, in feed order.
QVector<VLActivity> FetchFeed(int group);

// A record built from JSON as the platform would send it.
VLActivity ActivityFrom(const QJsonObject& json);

// A shown window holding a feed list as wide as the circle page's feed
// (the main window's width less 744), cards added as the page adds them.
class FeedWindow {
public:
    explicit FeedWindow(int height = 1000);
    ~FeedWindow();
    // The user's role in the circle decides the menu; the author decides
    // ownership. `made` sees the card as its constructor left it, before any
    // event (a picture that came, say) is handled.
    ActivityItemWidget* Add(const VLActivity& activity, int role = 3,
                            const std::function<void(ActivityItemWidget*)>& made = {});
    QWidget* window() const { return window_.get(); }
    ListForm* list() const { return list_; }

private:
    std::unique_ptr<QWidget> window_;
    ListForm* list_ = nullptr;
};

// Waits until every reply the widget's parts own has been handled.
bool WaitForReplies(QWidget* widget);

// Waits until the image loader has fetched and decoded every picture asked
// for (cards ask for theirs when they are made).
bool WaitForImages();

// Saves a picture as <build tree>/screenshots/activities/<name>.png, with
// "_scale_<factor>" added when QT_SCALE_FACTOR is set. Its path, empty on failure.
QString SaveScreenshot(QWidget* widget, const QString& name);

// Makes a WAV tone of that length with ffmpeg under the sandbox; its path,
// empty when ffmpeg failed.
QString ToneClip(const QString& name, double seconds, int frequency);

// There is no sound card on the test machine: the one audio player writes
// to mpv's null output.
void UseNullAudio();

}  // namespace activitytest
