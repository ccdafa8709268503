/*
 * Runs a VideoBaseForm on an mpv player and checks its slider, time text and signals. ShownForm
 * fills in the form before it is shown, because show() opens the file; spies are attached in
 * between, so the first load is counted too. One test calls the report slots by hand on a form
 * that is not shown, which gives exact values with no file open. The others wait on mpv's own time
 * and pause state.
 */
#include "VideoBaseFormTest.h"

#include "MediaFixtures.h"
#include "media/MpvObject.h"
#include "media/VideoBaseForm.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {
// Milliseconds, as an upper limit: the QTRY macros go on as soon as their condition holds, so a
// long limit costs time only when a test fails.
constexpr int kWait = 20000;

// A form as its owners set it up, in a window of its own.
struct ShownForm {
    ShownForm(const QString& clip, bool auto_play)
    {
        mediatest::UseNullAudio(*form.mpv_object_);
        form.source_type = 1;
        form.url = QUrl::fromLocalFile(clip);
        form.auto_play = auto_play;
        form.resize(640, 360);
    }
    // Asks mpv and not the form, so fractions of a second are seen that the label and slider round
    // away.
    double Time() { return form.mpv_object_->getMpvPropertyVariant(QStringLiteral("time-pos")).toDouble(); }
    bool Paused() { return form.mpv_object_->getMpvPropertyVariant(QStringLiteral("pause")).toBool(); }
    QSlider* slider() { return form.findChild<QSlider*>(QStringLiteral("progress_slider_")); }
    QLabel* time() { return form.findChild<QLabel*>(QStringLiteral("time_label_")); }

    VideoBaseForm form;
};

}  // namespace

void VideoBaseFormTest::initTestCase()
{
    // Long enough that no test plays to the end by itself. The odd 0.4 checks the rounding: 125.4
    // shows as 125 on the slider and as 02:05 in the text.
    long_clip_ = mediatest::PatternClipOfLength(QStringLiteral("long.mkv"), 125.4);
    QVERIFY(!long_clip_.isEmpty());
}

void VideoBaseFormTest::ReportsMoveSliderAndText()
{
    // The player's reports as they come before and after a duration.
    VideoBaseForm form;
    auto* slider = form.findChild<QSlider*>(QStringLiteral("progress_slider_"));
    auto* time = form.findChild<QLabel*>(QStringLiteral("time_label_"));
    slider->setRange(0, 200);
    form.OnPositionChanged(30.4);
    QCOMPARE(slider->value(), 30);
    QCOMPARE(form.current_position, 30);
    // The slider moves before a duration is known, but the text waits for one.
    QCOMPARE(time->text(), QStringLiteral("00:00/00:00"));
    form.OnDurationChanged(3725.4);
    QCOMPARE(slider->maximum(), 3725);
    // A duration report rewrites the total and leaves the position half alone, so it still reads
    // 00:00 with the slider at 30. Minutes do not roll over into hours: 3725 = 62 * 60 + 5.
    QCOMPARE(time->text(), QStringLiteral("00:00/62:05"));
    form.OnPositionChanged(59.5);
    // Rounded to whole seconds before it is split: 59.5 becomes 60 and so 01:00, not 00:60.
    QCOMPARE(time->text(), QStringLiteral("01:00/62:05"));
    // Negative reports must change nothing, neither the text nor the slider's range.
    form.OnPositionChanged(-1);
    form.OnDurationChanged(-1);
    QCOMPARE(time->text(), QStringLiteral("01:00/62:05"));
    QCOMPARE(slider->maximum(), 3725);
    // Past the range the slider clamps, and the position follows the slider.
    form.OnPositionChanged(4000);
    QCOMPARE(form.current_position, 3725);
}

void VideoBaseFormTest::ShowPlaysOrWaits_data()
{
    QTest::addColumn<bool>("auto_play");
    QTest::newRow("plays") << true;
    QTest::newRow("waits paused") << false;
}

void VideoBaseFormTest::ShowPlaysOrWaits()
{
    QFETCH(bool, auto_play);
    ShownForm shown(long_clip_, auto_play);
    QSignalSpy state(&shown.form, &VideoBaseForm::VideoPlayStateChanged);
    shown.form.show();
    QTRY_COMPARE_WITH_TIMEOUT(shown.slider()->maximum(), 125, kWait);
    // The signal's argument is true for paused, so the row with auto_play true needs a last report
    // of false. Earlier reports may differ while the file loads.
    QTRY_VERIFY_WITH_TIMEOUT(!state.isEmpty() && state.last().at(0).toBool() == !auto_play, kWait);
    if (auto_play)
        QTRY_VERIFY_WITH_TIMEOUT(shown.Time() > 0.3, kWait);
    else
        QVERIFY(!QTest::qWaitFor([&] { return shown.Time() > 0.2; }, 800));
    // The picture fills the form and the bar lies over its bottom.
    QWidget* bar = shown.form.play_control_container_;
    // For a form of 640 x 360 this is a bar at y = 328, 32 high and 640 wide.
    QCOMPARE(bar->geometry(), QRect(0, shown.form.height() - 32, shown.form.width(), 32));
    QCOMPARE(shown.form.findChild<QWidget*>(QStringLiteral("play_area_button_"))->size(), shown.form.size());
}

void VideoBaseFormTest::SliderDragPastTheEnd()
{
    ShownForm shown(long_clip_, true);
    QSignalSpy moved(&shown.form, &VideoBaseForm::VideoProgressMoved);
    QSignalSpy finished(&shown.form, &VideoBaseForm::VideoFinished);
    shown.form.show();
    QTRY_COMPARE_WITH_TIMEOUT(shown.slider()->maximum(), 125, kWait);
    // A position the length does not reach: the seek stops at the end.
    shown.form.OnSliderMoved(500);
    // The request is passed on at once and unclamped: the signal and current_position both carry
    // 500, though the slider ends at 125.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().at(0).toInt(), 500);
    QCOMPARE(shown.form.current_position, 500);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWait);
    // Rewound and paused at the start.
    QTRY_VERIFY_WITH_TIMEOUT(shown.Paused() && shown.Time() < 0.05, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(shown.slider()->value(), 0, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(shown.time()->text(), QStringLiteral("00:00/02:05"), kWait);
}

void VideoBaseFormTest::ShowingAgainStartsOver()
{
    ShownForm shown(long_clip_, true);
    QSignalSpy loading(shown.form.mpv_object_, &MpvObject::playbackLoading);
    QSignalSpy finished(&shown.form, &VideoBaseForm::VideoFinished);
    shown.form.show();
    // Playing past 1.0 first gives the later check its meaning: a time below 1.0 can then come
    // only from a fresh start.
    QTRY_VERIFY_WITH_TIMEOUT(shown.Time() > 1.0, kWait);
    shown.form.hide();
    shown.form.show();
    QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(shown.Time() > 0.1 && shown.Time() < 1.0, kWait);
    // The replaced file's end is not the end of the video: it plays on.
    QVERIFY(!shown.Paused());
    QCOMPARE(finished.count(), 0);

    // A stop while hidden, as owners do before they close: not reopened.
    shown.form.hide();
    shown.form.mpv_object_->stop();
    // The count is 2 from the two shows above; a third load within the second would mean that the
    // stopped file was opened again.
    QVERIFY(!QTest::qWaitFor([&] { return loading.count() > 2; }, 1000));
}

void VideoBaseFormTest::FirstShowStartsAtTheGivenPosition()
{
    ShownForm shown(long_clip_, true);
    // Set before the first show, the position serves as the starting point in seconds.
    shown.form.current_position = 60;
    shown.form.show();
    QTRY_VERIFY_WITH_TIMEOUT(shown.Time() > 60.0, kWait);
    // Bounded above as well, with room for what plays between the start and the poll.
    QVERIFY(shown.Time() < 62.0);
}

void VideoBaseFormTest::UnloadableFileIsNotRetried()
{
    ShownForm shown(QDir::temp().filePath(QStringLiteral("no-such-report-video.mkv")), true);
    QSignalSpy loading(shown.form.mpv_object_, &MpvObject::playbackLoading);
    QSignalSpy ended(shown.form.mpv_object_, &MpvObject::playbackFinished);
    shown.form.show();
    // A file that fails to load still reports its end, once, and that report must not set off
    // another load.
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, kWait);
    QVERIFY(!QTest::qWaitFor([&] { return loading.count() > 1; }, 1500));
}
