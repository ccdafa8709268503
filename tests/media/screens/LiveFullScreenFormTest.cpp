/*
 * Tests the full-screen page view of a live report on real screens, both as the presenter's form
 * with its tips, count and bullet switch and as a bare mirror. TestVoiceReportForm stands in for
 * the report: it opens the forms, counts the page and close requests they send and keeps the
 * bullet choice between forms. Geometry is compared with the placement functions and, at chosen
 * points, with fixed numbers. Since the window system sets the full-screen size late, tests that
 * check positions first wait until the form fills its screen.
 */
#include "LiveFullScreenFormTest.h"

#include "ScreenProbeSupport.h"
#include "media/FullScreenOverlay.h"
#include "media/LiveFullScreenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {
constexpr int kWait = 10000;

// The boxes of a presenter's form, in the order ShowFullScreen makes them.
QList<QLabel*> Boxes(LiveFullScreenForm* form)
{
    QList<QLabel*> boxes;
    // Goes through direct children, because a recursive search would also return the text label
    // inside each box.
    for (QObject* child : form->children()) {
        auto* box = qobject_cast<QLabel*>(child);
        // The page itself is a QLabel too and is left out by its name.
        if (box && box->objectName() != QLatin1String("page_label_"))
            boxes.append(box);
    }
    return boxes;
}

// Finds a box by the start of the text in its inner label, so the count box is found whatever
// number follows. Gives null when no box matches, as on a mirror, which has none.
QLabel* BoxWithText(LiveFullScreenForm* form, const QString& text)
{
    for (QLabel* box : Boxes(form)) {
        const QLabel* label = box->findChild<QLabel*>();
        if (label && label->text().startsWith(text))
            return box;
    }
    return nullptr;
}

QLabel* PageLabel(LiveFullScreenForm* form)
{
    return form->findChild<QLabel*>(QStringLiteral("page_label_"));
}

// The screens in the rows of a test; one row per screen of the layout.
void AddScreenRows()
{
    QTest::addColumn<int>("screen");
    // The row's value is the index that the screenprobe functions take, from 0 to ScreenCount() -
    // 1.
    for (int i = 0; i < screenprobe::ScreenCount(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("screen %1").arg(i))) << i;
}

}  // namespace

void LiveFullScreenFormTest::PresenterFormOnEachScreen_data()
{
    AddScreenRows();
}

void LiveFullScreenFormTest::PresenterFormOnEachScreen()
{
    QFETCH(int, screen);
    TestVoiceReportForm report;
    // The last argument is the number of people online, which the count box must show as 8 further
    // down.
    LiveFullScreenForm* form = report.OpenPresenterForm(screen, screenprobe::Page(QSize(1600, 900), 1), 8);
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, screen), kWait);
    const QSize size = screenprobe::ScreenGeometry(screen).size();

    QLabel* exit_tip = BoxWithText(form, QStringLiteral("ESC退出全屏"));
    QLabel* end_tip = BoxWithText(form, QStringLiteral("报告结束请关闭直播"));
    QLabel* count = BoxWithText(form, QStringLiteral("在线人数："));
    QVERIFY(exit_tip && end_tip && count);
    // Waits, because the tips are placed anew when the form gets its final size; once this one is
    // right the others are checked directly.
    QTRY_COMPARE(exit_tip->geometry(), ExitTipPlacement(size).rect);
    QCOMPARE(end_tip->geometry(), EndTipPlacement(size).rect);
    QCOMPARE(exit_tip->findChild<QLabel*>()->size(), exit_tip->size());
    // Fixed numbers for one screen size, so that an error in the placement functions themselves is
    // noticed too. The corner radius is half the box's height: 110 / 2 = 55.
    if (size == QSize(1650, 930)) {
        QCOMPARE(exit_tip->geometry(), QRect(445, 410, 815, 110));
        QVERIFY(exit_tip->findChild<QLabel*>()->styleSheet().contains(QStringLiteral("font-size:73px;")));
        QVERIFY(
            exit_tip->findChild<QLabel*>()->styleSheet().contains(QStringLiteral("border-radius: 55px;")));
    }
    // Leaves 30 pixels to the right (162 - 132) and 20 below (50 - 30). On a screen of 1650 x 930
    // the box starts at 1488, 880.
    QCOMPARE(count->geometry(), QRect(size.width() - 162, size.height() - 50, 132, 30));
    QCOMPARE(count->findChild<QLabel*>()->text(), QStringLiteral("在线人数：8"));
    auto* bullet_switch = form->findChild<QCheckBox*>(QStringLiteral("bullet_check_box_"));
    QVERIFY(bullet_switch->isVisible());
    QCOMPARE(bullet_switch->text(), QStringLiteral("弹幕"));
    QVERIFY(exit_tip->isVisible() && end_tip->isVisible());
    // The page fills the screen one way.
    const QSize page = QSize(1600, 900).scaled(size, Qt::KeepAspectRatio);
    QCOMPARE(PageLabel(form)->size(), page);
    QCOMPARE(PageLabel(form)->geometry().center(), form->rect().center());
    QVERIFY(screenprobe::SaveScreen(screen, QStringLiteral("live-presenter")));

    // The tips go after two seconds; the switch and the count stay.
    QTRY_VERIFY_WITH_TIMEOUT(!exit_tip->isVisible() && !end_tip->isVisible(), 4000);
    QVERIFY(count->isVisible());
    QVERIFY(bullet_switch->isVisible());
}

void LiveFullScreenFormTest::OverlaysFollowTheFinalSize()
{
    // The window system gives the form its full-screen size only after the
    // tips were asked for: they move to where that size puts them.
    TestVoiceReportForm report;
    auto* form = new LiveFullScreenForm(&report);
    // A small size on purpose, so that the first placement differs clearly from the full-screen
    // one.
    form->resize(400, 300);
    form->SetPagePixmap(screenprobe::Page(QSize(1600, 900), 1));
    form->ShowFullScreen();
    QLabel* exit_tip = BoxWithText(form, QStringLiteral("ESC退出全屏"));
    // Already placed for 400 x 300, before the form is sent to a screen; the checks after the wait
    // must show new positions.
    QCOMPARE(exit_tip->geometry(), ExitTipPlacement(QSize(400, 300)).rect);
    form->ShowFullScreenOn(0);
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, 0), kWait);
    const QSize size = screenprobe::ScreenGeometry(0).size();
    QTRY_COMPARE(exit_tip->geometry(), ExitTipPlacement(size).rect);
    // No count was set on this form, so the box is placed as for 0.
    QCOMPARE(BoxWithText(form, QStringLiteral("在线人数："))->geometry(), OnlineCountPlacement(size, 0).rect);
    QCOMPARE(PageLabel(form)->size(), QSize(1600, 900).scaled(size, Qt::KeepAspectRatio));
    form->close();
}

void LiveFullScreenFormTest::CountBoxGrowsWithTheCount_data()
{
    // The distance from the right edge is the width plus a margin of 30, as in 132 + 30 = 162, so
    // the box grows to the left. The width is already larger at 9 than at 8, and larger again at
    // 99.
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("from_right");
    QTest::newRow("8") << 8 << 132 << 162;
    QTest::newRow("9") << 9 << 144 << 174;
    QTest::newRow("99") << 99 << 156 << 186;
}

void LiveFullScreenFormTest::CountBoxGrowsWithTheCount()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, from_right);
    TestVoiceReportForm report;
    // Starts from a count of 0, so the sizes below come from the signal and not from the opening.
    LiveFullScreenForm* form = report.OpenPresenterForm(0, screenprobe::Page(QSize(800, 600), 1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, 0), kWait);
    // From the control panel, as each count of the report arrives.
    emit report.FullScreenUserCountChange(count);
    QLabel* box = BoxWithText(form, QStringLiteral("在线人数："));
    // Checked without waiting: the form has to take over the count while the signal is being sent.
    QCOMPARE(form->online_user_count, count);
    QCOMPARE(box->width(), width);
    QCOMPARE(box->x(), form->width() - from_right);
    QCOMPARE(box->y(), form->height() - 50);
    QCOMPARE(box->findChild<QLabel*>()->size(), box->size());
    QCOMPARE(box->findChild<QLabel*>()->text(), QStringLiteral("在线人数：%1").arg(count));
    form->close();
}

// Pairs a key with the request the report should get; an empty text stands for a key that must ask
// for nothing.
void LiveFullScreenFormTest::KeysTurnPages_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("asks");
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral("next");
    QTest::newRow("return") << int(Qt::Key_Return) << QStringLiteral("next");
    QTest::newRow("enter") << int(Qt::Key_Enter) << QStringLiteral("next");
    QTest::newRow("right") << int(Qt::Key_Right) << QStringLiteral("next");
    QTest::newRow("down") << int(Qt::Key_Down) << QStringLiteral("next");
    QTest::newRow("page down") << int(Qt::Key_PageDown) << QStringLiteral("next");
    QTest::newRow("left") << int(Qt::Key_Left) << QStringLiteral("previous");
    QTest::newRow("up") << int(Qt::Key_Up) << QStringLiteral("previous");
    QTest::newRow("page up") << int(Qt::Key_PageUp) << QStringLiteral("previous");
    QTest::newRow("escape") << int(Qt::Key_Escape) << QStringLiteral("close");
    QTest::newRow("home") << int(Qt::Key_Home) << QString();
    QTest::newRow("a letter") << int(Qt::Key_A) << QString();
}

void LiveFullScreenFormTest::KeysTurnPages()
{
    QFETCH(int, key);
    QFETCH(QString, asks);
    // The same from the presenter's form and from a mirror on the last screen.
    TestVoiceReportForm report;
    LiveFullScreenForm* presenter = report.OpenPresenterForm(0, screenprobe::Page(QSize(800, 600), 1), 3);
    LiveFullScreenForm* mirror =
        report.OpenMirror(screenprobe::ScreenCount() - 1, screenprobe::Page(QSize(800, 600), 1));
    // Both forms send their requests to the same report, so one set of counters serves for the
    // two.
    for (LiveFullScreenForm* form : {mirror, presenter}) {
        QTest::keyClick(form, Qt::Key(key));
        QString asked;
        if (report.next_pages)
            asked = QStringLiteral("next");
        else if (report.previous_pages)
            asked = QStringLiteral("previous");
        else if (report.close_requests)
            asked = QStringLiteral("close");
        QCOMPARE(asked, asks);
        // The chain above names the first request it finds; the sum makes sure that there was no
        // second one, such as a key that turns two pages.
        QCOMPARE(report.next_pages + report.previous_pages + report.close_requests, asks.isEmpty() ? 0 : 1);
        // Cleared so that the next form's key is counted alone.
        report.next_pages = report.previous_pages = report.close_requests = 0;
    }
    // Escape closes the presenter's form, not the mirror it came from.
    if (asks == QLatin1String("close")) {
        // The report's pointer to the form becomes empty when the form is gone, which may take a
        // turn of the event loop.
        QTRY_VERIFY(!report.presenter_form);
        QVERIFY(mirror->isVisible());
    }
}

void LiveFullScreenFormTest::ClicksOnThePageTurnIt()
{
    TestVoiceReportForm report;
    // A page narrower than the screen: black bars left and right.
    LiveFullScreenForm* form = report.OpenPresenterForm(0, screenprobe::Page(QSize(600, 800), 1), 1);
    QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(form, 0), kWait);
    const QRect page = PageLabel(form)->geometry();
    // The next click needs a bar to land in; without one it would hit the page.
    QVERIFY(page.left() > 10);
    // Halfway into the left bar: a click outside the page must not turn it.
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, QPoint(page.left() / 2, form->height() / 2));
    QCOMPARE(report.next_pages, 0);
    // On the page but with the wrong button, so the count stays at zero.
    QTest::mouseClick(form, Qt::RightButton, Qt::NoModifier, page.center());
    QCOMPARE(report.next_pages, 0);
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, page.center());
    QCOMPARE(report.next_pages, 1);
    QCOMPARE(report.previous_pages, 0);
    form->close();
}

void LiveFullScreenFormTest::BulletSwitchOutlivesTheForm()
{
    TestVoiceReportForm report;
    // The choice is kept in the report and not in the form, which is why it can outlive the form.
    report.show_bullet = true;
    LiveFullScreenForm* form = report.OpenPresenterForm(0, screenprobe::Page(QSize(800, 600), 1), 1);
    auto* bullet_switch = form->findChild<QCheckBox*>(QStringLiteral("bullet_check_box_"));
    QVERIFY(bullet_switch->isChecked());
    // With focus, the check box would take the space key to toggle itself, and the key would no
    // longer turn the page.
    QCOMPARE(bullet_switch->focusPolicy(), Qt::NoFocus);
    // With the switch on a bullet flies over the form's screen.
    const auto flying = [] {
        int labels = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            labels += window->objectName() == QLatin1String("flying_bullet_label_") ? 1 : 0;
        return labels;
    };
    // Compared as a difference, so bullets still flying from elsewhere do not matter.
    const int flying_before = flying();
    VLBullet bullet;
    bullet.nickname = QStringLiteral("王芳");
    bullet.content = QStringLiteral("讲得好");
    form->OnReceiveBullet(bullet);
    QCOMPARE(flying(), flying_before + 1);
    QTest::mouseClick(bullet_switch, Qt::LeftButton);
    // The click writes the choice back to the report at once, where the next form will find it.
    QVERIFY(!report.show_bullet);
    // A bullet that arrives now is dropped.
    form->OnReceiveBullet(bullet);
    QCOMPARE(flying(), flying_before + 1);
    form->close();
    // The old form must be gone before the report opens another, or the checks below could meet
    // the old one.
    QTRY_VERIFY(!report.presenter_form);

    // The next presenter's form starts with the last choice.
    form = report.OpenPresenterForm(0, screenprobe::Page(QSize(800, 600), 1), 1);
    QVERIFY(!form->findChild<QCheckBox*>(QStringLiteral("bullet_check_box_"))->isChecked());
    form->close();
}

void LiveFullScreenFormTest::MirrorsOnTheOtherScreens()
{
    // The report form on the last screen mirrors the page on all the others.
    const int own = screenprobe::ScreenCount() - 1;
    TestVoiceReportForm report;
    screenprobe::ShowOnScreen(&report, own);
    QList<LiveFullScreenForm*> mirrors;
    for (int i = 0; i < screenprobe::ScreenCount(); ++i) {
        if (i != own)
            mirrors.append(report.OpenMirror(i, screenprobe::Page(QSize(1600, 900), 1)));
    }
    for (int i = 0; i < mirrors.size(); ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(screenprobe::IsFullScreenOn(mirrors.at(i), i), kWait);
        const QSize size = screenprobe::ScreenGeometry(i).size();
        QCOMPARE(PageLabel(mirrors.at(i))->size(), QSize(1600, 900).scaled(size, Qt::KeepAspectRatio));
        // A mirror shows the page and nothing else.
        QCOMPARE(Boxes(mirrors.at(i)).size(), 0);
    }
    // The next page reaches every mirror.
    for (LiveFullScreenForm* mirror : mirrors)
        mirror->SetPagePixmap(screenprobe::Page(QSize(1600, 900), 2));
    // Gives the windows time to draw page 2 before the picture is taken.
    QTest::qWait(200);
    QVERIFY(screenprobe::SaveScreens(QStringLiteral("live-mirrors")));
    for (LiveFullScreenForm* mirror : mirrors) {
        // Asks for a copy of the pixmap the label really shows, already scaled, and not the page
        // that was handed in.
        const QImage shown = PageLabel(mirror)->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), PageLabel(mirror)->size());
        // Compared pixel by pixel, so the form has to scale with the fast transformation as well;
        // smooth scaling would blend neighbouring pixels and fail here.
        QCOMPARE(shown, screenprobe::Page(QSize(1600, 900), 2)
                            .scaled(mirror->size(), Qt::KeepAspectRatio, Qt::FastTransformation)
                            .toImage());
    }
    // The mirrors are deleted while the report they send to still exists.
    qDeleteAll(mirrors);
}
