/*
 * Opens the video full-screen form by itself, without the report player around it, and checks its
 * picture, its exit tip and the signals it sends for keys and clicks. Each test takes a form from
 * NewForm, sends it to a screen and waits until it fills that screen before looking further,
 * because size and placement settle only then. The forms have no parent, so each test closes or
 * deletes its own.
 */
#include "VideoFullScreenFormTest.h"

#include "../MediaFixtures.h"
#include "ScreenProbeSupport.h"
#include "media/FullScreenOverlay.h"
#include "media/MpvObject.h"
#include "media/VideoBaseForm.h"
#include "media/VideoFullScreenForm.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr int kWait = 10000;

// The form has no parent and belongs to the caller, who deletes it or closes it, which deletes it
// too. By default it does not start playing.
VideoFullScreenForm* NewForm(const QString& clip, bool playing = false)
{
    auto* form = new VideoFullScreenForm(1, QUrl::fromLocalFile(clip), playing, 0, nullptr);
    mediatest::UseNullAudio(*form->video_base_form_->mpv_object_);
    return form;
}

// Looks at direct children only and takes the first label, so the text label inside the tip is not
// mistaken for the tip. Null means that the form has no tip.
QLabel* Tip(VideoFullScreenForm* form)
{
    for (QObject* child : form->children()) {
        auto* box = qobject_cast<QLabel*>(child);
        if (box)
            return box;
    }
    return nullptr;
}

}  // namespace

void VideoFullScreenFormTest::initTestCase()
{
    clip_ = mediatest::PatternClipOfLength(QStringLiteral("full.mkv"), 20.0);
    QVERIFY(!clip_.isEmpty());
}

void VideoFullScreenFormTest::TipOnEachScreen_data()
{
    QTest::addColumn<int>("screen");
    // The rows come from the running layout, so the same test covers one screen or four.
    for (int i = 0; i < screenprobe::ScreenCount(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("screen %1").arg(i))) << i;
}

void VideoFullScreenFormTest::TipOnEachScreen()
{
    QFETCH(int, screen);
    QPointer<VideoFullScreenForm> form = NewForm(clip_, true);
    form->ShowFullScreenOn(screen);
    // Asked for when the form may not have its final size yet, so the tip also has to follow the
    // resize to pass below.
    form->ShowTip();
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, screen), kWait);
    const QSize size = screenprobe::ScreenGeometry(screen).size();
    // The picture fills the screen, without its control bar.
    QTRY_COMPARE(form->video_base_form_->size(), size);
    QVERIFY(!form->video_base_form_->play_control_container_->isVisible());
    QLabel* tip = Tip(form);
    QVERIFY(tip && tip->isVisible());
    // This compares with the same placement function the sources offer; the fixed rectangles below
    // check the function's own numbers on two screen sizes.
    QTRY_COMPARE(tip->geometry(), ExitTipPlacement(size).rect);
    const QLabel* text = tip->findChild<QLabel*>();
    QCOMPARE(text->text(), QStringLiteral("ESC退出全屏"));
    QCOMPARE(text->size(), tip->size());
    if (size == QSize(1650, 930))
        QCOMPARE(tip->geometry(), QRect(445, 410, 815, 110));
    if (size == QSize(1366, 768)) {
        // The corner radius is half the tip's height, 90 / 2 = 45, which makes its ends round.
        QCOMPARE(tip->geometry(), QRect(368, 338, 674, 90));
        QVERIFY(text->styleSheet().contains(QStringLiteral("border-radius: 45px;font-size:60px;")));
    }
    // Waits for the clip to run before the picture is taken; the form was created as playing, so
    // nothing has to start it.
    QTRY_VERIFY_WITH_TIMEOUT(
        form->video_base_form_->mpv_object_->getMpvPropertyVariant(QStringLiteral("time-pos")).toDouble() >
            0.3,
        kWait);
    QVERIFY(screenprobe::SaveScreen(screen, QStringLiteral("video-full-screen")));
    // The tip has to go by itself, with no key or click, within four seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), 4000);
    // Closing is enough to delete the form; the QPointer shows it.
    form->close();
    QTRY_VERIFY(!form);
}

void VideoFullScreenFormTest::NoTipUnlessAsked()
{
    VideoFullScreenForm* form = NewForm(clip_);
    form->ShowFullScreenOn(screenprobe::ScreenCount() - 1);
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, screenprobe::ScreenCount() - 1), kWait);
    // No tip label exists at all, which is more than a hidden one.
    QVERIFY(!Tip(form));
    delete form;
}

// The signal column holds labels that the test matches, not Qt signal names. An empty one means
// that neither signal may be sent, as for the paging keys.
void VideoFullScreenFormTest::KeysAndClicksGoUp_data()
{
    QTest::addColumn<int>("key");  // 0: a click on the picture
    QTest::addColumn<QString>("signal");
    QTest::newRow("click") << 0 << QStringLiteral("clicked");
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral("clicked");
    QTest::newRow("return") << int(Qt::Key_Return) << QStringLiteral("clicked");
    QTest::newRow("enter") << int(Qt::Key_Enter) << QStringLiteral("clicked");
    QTest::newRow("escape") << int(Qt::Key_Escape) << QStringLiteral("close");
    QTest::newRow("right") << int(Qt::Key_Right) << QString();
    QTest::newRow("left") << int(Qt::Key_Left) << QString();
    QTest::newRow("page down") << int(Qt::Key_PageDown) << QString();
    QTest::newRow("page up") << int(Qt::Key_PageUp) << QString();
}

void VideoFullScreenFormTest::KeysAndClicksGoUp()
{
    QFETCH(int, key);
    QFETCH(QString, signal);
    VideoFullScreenForm* form = NewForm(clip_);
    QSignalSpy clicked(form, &VideoFullScreenForm::VideoScreenClicked);
    QSignalSpy close(form, &VideoFullScreenForm::TryCloseMainFullScreenForm);
    form->ShowFullScreenOn(0);
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, 0), kWait);
    if (key == 0)
        QTest::mouseClick(form->video_base_form_->findChild<QWidget*>(QStringLiteral("play_area_button_")),
                          Qt::LeftButton);
    else
        QTest::keyClick(form, Qt::Key(key));
    // Both signals are counted in each row, so a key that sends the wrong one besides the right
    // one fails: Escape must give 0 clicks and 1 close.
    QCOMPARE(clicked.count(), signal == QLatin1String("clicked") ? 1 : 0);
    QCOMPARE(close.count(), signal == QLatin1String("close") ? 1 : 0);
    // The form decides nothing itself: still open.
    QVERIFY(form->isVisible());
    // Nothing has closed the form, so it is deleted here.
    delete form;
}
