/*
 * Drives the report video player with real mpv players on the screens of the current layout and
 * checks that the presenter's player, the audience copies and the presenter's own full screen
 * play, pause, seek and close together. Each test builds a ReportScene, which shows a main window
 * on one screen, puts the player in it and opens the copies. The tests then click buttons or emit
 * the forms' signals and poll the mpv properties until the players agree. Players change state
 * some time after a call, so most checks wait with a timeout, and the play button is checked only
 * after the player's own pause report.
 */
#include "ReportVideoPlayerWidgetTest.h"

#include "../MediaFixtures.h"
#include "ScreenProbeSupport.h"
#include "media/MpvObject.h"
#include "media/ReportVideoPlayerWidget.h"
#include "media/VideoBaseForm.h"
#include "media/VideoFullScreenForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
// Milliseconds, as an upper bound: a wait ends as soon as its condition holds, so a larger value
// slows down failing tests only.
constexpr int kWait = 15000;

QVariant Property(MpvObject* player, const char* name)
{
    return player->getMpvPropertyVariant(QLatin1String(name));
}

// A variant that holds no number converts to 0, so a check for a time greater than some value also
// waits for the position to become known.
double Time(MpvObject* player)
{
    return Property(player, "time-pos").toDouble();
}

// A variant that holds no bool reads as false, which looks the same as playing.
bool Paused(MpvObject* player)
{
    return Property(player, "pause").toBool();
}

MpvObject* PlayerOf(VideoFullScreenForm* form)
{
    return form->video_base_form_->mpv_object_;
}

// Waits for the player's own report that it is paused or plays, which is
// what sets the play button: a click toggles the button at once, and a
// pause that follows a play before the player reported it leaves the player
// nothing to report. `reports` spies on MpvObject::pausedChanged.
bool ReportsPaused(const QSignalSpy& reports, bool paused)
{
    // Only the last report counts, so an older report of the same state followed by its opposite
    // does not end the wait. With an empty spy it keeps waiting even if the player already is in
    // the wanted state, so the spy must exist before the action that changes it.
    return QTest::qWaitFor([&] { return !reports.isEmpty() && reports.last().at(0).toBool() == paused; },
                           kWait);
}

// The main window on one screen, with the report's video player inside, as
// the report control form sets it up.
struct ReportScene {
    // The main window stands on its screen and is registered before the copies open, because the
    // copies are expected on screens it does not occupy. The source, the address and auto_play are
    // set before ShowFullScreenForms for the same reason of order: the copies show the same clip
    // and have to wait paused.
    ReportScene(int main_screen, const QString& clip)
    {
        screenprobe::ShowOnScreen(&main_window, main_screen);
        WidgetAccessHelper::instance()->SetMainForm(&main_window);
        auto* layout = new QVBoxLayout(&main_window);
        player = new ReportVideoPlayerWidget;
        mediatest::UseNullAudio(*embedded());
        player->video_base_form_->source_type = 1;
        player->video_base_form_->url = QUrl::fromLocalFile(clip);
        player->video_base_form_->auto_play = false;
        player->ShowFullScreenForms();
        for (VideoFullScreenForm* form : player->full_screen_forms())
            mediatest::UseNullAudio(*PlayerOf(form));
        // The layout makes main_window the parent of the player, so the window deletes it and the
        // scene must not.
        layout->addWidget(player);
    }
    // The body runs before the member main_window is destroyed, so the helper does not keep a
    // pointer to a dead window.
    ~ReportScene() { WidgetAccessHelper::instance()->SetMainForm(nullptr); }

    MpvObject* embedded() const { return player->video_base_form_->mpv_object_; }
    QPushButton* play_button() const
    {
        // Found by object name, so renaming the button in the player makes this return null.
        return player->findChild<QPushButton*>(QStringLiteral("play_button_"));
    }
    // Read anew on each call, because the player's list of forms empties when it returns to live.
    // The presenter's own full-screen form is not in that list.
    QVector<MpvObject*> copies() const
    {
        QVector<MpvObject*> players;
        for (VideoFullScreenForm* form : player->full_screen_forms())
            players.append(PlayerOf(form));
        return players;
    }
    // With one screen there are no copies and the embedded player alone decides. The presenter's
    // full-screen form is not looked at, so its test asks that player directly.
    bool AllPaused(bool paused) const
    {
        if (Paused(embedded()) != paused)
            return false;
        for (MpvObject* copy : copies()) {
            if (Paused(copy) != paused)
                return false;
        }
        return true;
    }

    QWidget main_window;
    ReportVideoPlayerWidget* player = nullptr;
};

}  // namespace

void ReportVideoPlayerWidgetTest::initTestCase()
{
    // The long clip leaves room for the jump to 90 s; the short one reaches its end well within
    // kWait.
    clip_ = mediatest::PatternClipOfLength(QStringLiteral("report.mkv"), 125.4);
    short_clip_ = mediatest::PatternClipOfLength(QStringLiteral("report-short.mkv"), 3.0);
    QVERIFY(!clip_.isEmpty() && !short_clip_.isEmpty());
}

// Runs after each test, a failed one too, so that no main window stays registered for the next.
void ReportVideoPlayerWidgetTest::cleanup()
{
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}

// Each row names the number of screens, the presenter's screen and the screens expected to carry
// copies. In these rows copies go to the first two screens, less the presenter's own: with three
// screens and the presenter on the second, only screen 0 gets one and screen 2 stays free.
void ReportVideoPlayerWidgetTest::CopiesOnTheOtherScreens_data()
{
    QTest::addColumn<int>("screens");
    QTest::addColumn<int>("main_screen");
    QTest::addColumn<QList<int>>("copies");
    QTest::newRow("one screen") << 1 << 0 << QList<int>{};
    QTest::newRow("two, presenter on the first") << 2 << 0 << QList<int>{1};
    QTest::newRow("two, presenter on the second") << 2 << 1 << QList<int>{0};
    QTest::newRow("three, presenter on the third") << 3 << 2 << QList<int>{0, 1};
    QTest::newRow("three, presenter on the second") << 3 << 1 << QList<int>{0};
    QTest::newRow("four, presenter on the fourth") << 4 << 3 << QList<int>{0, 1};
    QTest::newRow("four, presenter on the first") << 4 << 0 << QList<int>{1};
}

void ReportVideoPlayerWidgetTest::CopiesOnTheOtherScreens()
{
    QFETCH(int, screens);
    QFETCH(int, main_screen);
    QFETCH(QList<int>, copies);
    // One run of the program sees one layout, so rows for another number of screens are skipped
    // and do not fail.
    if (screens != screenprobe::ScreenCount())
        QSKIP("another layout");
    ReportScene scene(main_screen, clip_);
    const QVector<VideoFullScreenForm*> forms = scene.player->full_screen_forms();
    QCOMPARE(forms.size(), copies.size());
    // Form i is compared with screen i of the row, so the order of full_screen_forms() is checked
    // along with the places.
    for (int i = 0; i < copies.size(); ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(forms.at(i), copies.at(i)), kWait);
        // One sound for the room: the copies are muted.
        QTRY_VERIFY_WITH_TIMEOUT(Property(PlayerOf(forms.at(i)), "mute").toBool(), kWait);
    }
    QVERIFY(!Property(scene.embedded(), "mute").toBool());
    // All wait paused on the first frame until the presenter plays.
    QTRY_VERIFY_WITH_TIMEOUT(!scene.play_button()->isChecked(), kWait);
    QVERIFY(scene.AllPaused(true));

    // The spy is set before the click, or the report of the start could be missed.
    QSignalSpy reports(scene.embedded(), &MpvObject::pausedChanged);
    QTest::mouseClick(scene.play_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(scene.AllPaused(false), kWait);
    // The pause property can change before the player's report has been handled, and the button
    // follows the report, so the button is looked at only afterwards.
    QVERIFY(ReportsPaused(reports, false));
    QVERIFY(scene.play_button()->isChecked());
    // A click on a copy's picture pauses them all.
    if (!forms.isEmpty())
        emit forms.first()->VideoScreenClicked();
    else
        emit scene.player->video_base_form_->VideoScreenClicked();
    QTRY_VERIFY_WITH_TIMEOUT(scene.AllPaused(true), kWait);
    QVERIFY(ReportsPaused(reports, true));
    QVERIFY(!scene.play_button()->isChecked());

    // The presenter drags the slider to 90 s: the audience copies follow.
    scene.player->video_base_form_->OnSliderMoved(90);
    // The players are paused by now, so the position stays where the jump landed. Half a second of
    // slack is allowed: 89.6 passes, 89.4 does not.
    for (MpvObject* copy : scene.copies())
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(Time(copy) - 90) < 0.5, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(Time(scene.embedded()) - 90) < 0.5, kWait);
    // The form keeps this position itself, apart from the player's time-pos, so it is compared
    // exactly.
    for (VideoFullScreenForm* form : forms)
        QCOMPARE(form->video_base_form_->current_position, 90);
    QTest::qWait(200);
    QVERIFY(screenprobe::SaveScreens(QStringLiteral("report-video-presenter-on-%1").arg(main_screen)));
}

void ReportVideoPlayerWidgetTest::PresenterFullScreenReplacesTheLastOne()
{
    // By the rows above, the last screen gives the most copies a layout can have: none with one
    // screen, one with two, two from three screens on.
    const int main_screen = screenprobe::ScreenCount() - 1;
    ReportScene scene(main_screen, clip_);
    QTRY_VERIFY_WITH_TIMEOUT(!scene.play_button()->isChecked(), kWait);
    QTest::mouseClick(scene.play_button(), Qt::LeftButton);
    // Plays past 3 s first, so that the form opened next has a position other than the start to
    // take over.
    QTRY_VERIFY_WITH_TIMEOUT(Time(scene.embedded()) > 3.0, kWait);

    scene.player->ShowMainFullScreenWidget();
    // A QPointer turns null when the form is deleted, which tells a deleted form from a hidden
    // one.
    QPointer<VideoFullScreenForm> first = scene.player->main_full_screen_form();
    QVERIFY(first);
    mediatest::UseNullAudio(*PlayerOf(first));
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(first, main_screen), kWait);
    // It shows what the presenter's player shows, where it is, without a second sound.
    QTRY_VERIFY_WITH_TIMEOUT(Time(PlayerOf(first)) > 2.5, kWait);
    QVERIFY(!Paused(PlayerOf(first)));
    QVERIFY(Property(PlayerOf(first), "mute").toBool());
    QVERIFY(screenprobe::SaveScreen(main_screen, QStringLiteral("report-video-presenter-full-screen")));

    // Its picture pauses everything, itself included.
    emit first->VideoScreenClicked();
    QTRY_VERIFY_WITH_TIMEOUT(Paused(scene.embedded()) && Paused(PlayerOf(first)), kWait);

    scene.player->ShowMainFullScreenWidget();
    QPointer<VideoFullScreenForm> second = scene.player->main_full_screen_form();
    // The new form has to be the current one at once, while the old one may need the event loop to
    // go, so only its end is waited for.
    QVERIFY(second && second != first);
    QTRY_VERIFY(!first);
    QCOMPARE(scene.player->main_full_screen_form(), second.data());
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(second, main_screen), kWait);

    // Escape in an audience copy closes the presenter's full screen only.
    const QVector<VideoFullScreenForm*> audience = scene.player->full_screen_forms();
    // On a single screen there is no audience copy, so the key goes to the presenter's form
    // itself.
    if (!audience.isEmpty())
        QTest::keyClick(audience.first(), Qt::Key_Escape);
    else
        QTest::keyClick(second, Qt::Key_Escape);
    QTRY_VERIFY(!second);
    QVERIFY(!scene.player->main_full_screen_form());
    QCOMPARE(scene.player->full_screen_forms(), audience);
    for (VideoFullScreenForm* form : audience)
        QVERIFY(form->isVisible());
    // With none open, Escape changes nothing.
    scene.player->OnTryCloseMainFullScreenForm();
    QCOMPARE(scene.player->full_screen_forms(), audience);
}

void ReportVideoPlayerWidgetTest::ReturnToLiveClosesEverything()
{
    ReportScene scene(0, clip_);
    QSignalSpy returned(scene.player, &ReportVideoPlayerWidget::ReturnLive);
    // The scene's own opening of the clip may still be reported to this spy, so one report is
    // allowed below and a second one means the clip was opened again.
    QSignalSpy reopened(scene.embedded(), &MpvObject::playbackLoading);
    QTRY_VERIFY_WITH_TIMEOUT(!scene.play_button()->isChecked(), kWait);
    QTest::mouseClick(scene.play_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Time(scene.embedded()) > 0.5, kWait);
    scene.player->ShowMainFullScreenWidget();
    // Collected before the click, because afterwards the widget no longer hands these forms out
    // and their deletion could not be checked.
    QList<QPointer<VideoFullScreenForm>> forms{scene.player->main_full_screen_form()};
    for (VideoFullScreenForm* form : scene.player->full_screen_forms())
        forms.append(form);
    // Set only once the video is running, so that the report of the start is not taken for the
    // first one checked below.
    QSignalSpy paused(scene.embedded(), &MpvObject::pausedChanged);

    QTest::mouseClick(scene.player->return_live_button_, Qt::LeftButton);
    QCOMPARE(returned.count(), 1);
    QVERIFY(scene.player->full_screen_forms().isEmpty());
    QVERIFY(!scene.player->main_full_screen_form());
    for (const QPointer<VideoFullScreenForm>& form : forms)
        QTRY_VERIFY(!form);
    QVERIFY(!scene.player->video_base_form_->isVisible());
    // Paused first, then stopped; the hidden player does not open the video again.
    QTRY_VERIFY_WITH_TIMEOUT(!paused.isEmpty(), kWait);
    QCOMPARE(paused.first().at(0).toBool(), true);
    // qWaitFor returns early only if a second opening is seen, so a passing test spends the full
    // second here.
    QVERIFY(!QTest::qWaitFor([&] { return reopened.count() > 1; }, 1000));
    QCOMPARE(returned.count(), 1);
}

void ReportVideoPlayerWidgetTest::EndOfVideoRewindsEveryCopy()
{
    ReportScene scene(0, short_clip_);
    QTRY_VERIFY_WITH_TIMEOUT(!scene.play_button()->isChecked(), kWait);
    QSignalSpy reports(scene.embedded(), &MpvObject::pausedChanged);
    QTest::mouseClick(scene.play_button(), Qt::LeftButton);
    // The start has to be reported first. Nothing is clicked after it, so the pause awaited next
    // can come only from the end of the clip.
    QVERIFY(ReportsPaused(reports, false));
    QVERIFY(scene.play_button()->isChecked());
    // Played to the end, everything waits paused at the start.
    QVERIFY(ReportsPaused(reports, true));
    QVERIFY(!scene.play_button()->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(scene.AllPaused(true), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(Time(scene.embedded()) < 0.05, kWait);
    for (MpvObject* copy : scene.copies())
        QTRY_VERIFY_WITH_TIMEOUT(Time(copy) < 0.05, kWait);
    // And plays again together.
    QTest::mouseClick(scene.play_button(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(scene.AllPaused(false), kWait);
}
