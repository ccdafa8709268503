#include "FullScreenOverlayTest.h"

#include "media/FullScreenOverlay.h"

#include <QTest>

void FullScreenOverlayTest::Tips_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("exit");
    QTest::addColumn<int>("exit_font");
    QTest::addColumn<int>("exit_radius");
    QTest::addColumn<QRect>("end");
    QTest::addColumn<int>("end_font");
    QTest::addColumn<int>("end_radius");
    QTest::newRow("design canvas") << QSize(1650, 930) << QRect(445, 410, 815, 110) << 73 << 55
                                   << QRect(317, 845, 412, 55) << 36 << 27;
    QTest::newRow("full HD") << QSize(1920, 1080) << QRect(517, 476, 948, 127) << 84 << 63
                             << QRect(368, 981, 479, 63) << 42 << 31;
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QRect(368, 338, 674, 90) << 60 << 45
                                << QRect(262, 697, 341, 45) << 30 << 22;
    // Twice the canvas: every length doubles exactly, none is cut short.
    QTest::newRow("twice the canvas") << QSize(3300, 1860) << QRect(890, 820, 1630, 220) << 146 << 110
                                      << QRect(634, 1690, 824, 110) << 73 << 55;
}

void FullScreenOverlayTest::Tips()
{
    QFETCH(QSize, screen);
    QFETCH(QRect, exit);
    QFETCH(int, exit_font);
    QFETCH(int, exit_radius);
    QFETCH(QRect, end);
    QFETCH(int, end_font);
    QFETCH(int, end_radius);
    const OverlayPlacement exit_tip = ExitTipPlacement(screen);
    QCOMPARE(exit_tip.rect, exit);
    QCOMPARE(exit_tip.font_size, exit_font);
    QCOMPARE(exit_tip.radius, exit_radius);
    const OverlayPlacement end_tip = EndTipPlacement(screen);
    QCOMPARE(end_tip.rect, end);
    QCOMPARE(end_tip.font_size, end_font);
    QCOMPARE(end_tip.radius, end_radius);
}

void FullScreenOverlayTest::Corner_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QRect>("count_box");
    // On 1650 x 930: the box ends 30 px from the right edge and grows leftwards.
    QTest::newRow("nobody") << 0 << QRect(1488, 880, 132, 30);
    QTest::newRow("8") << 8 << QRect(1488, 880, 132, 30);
    QTest::newRow("9") << 9 << QRect(1476, 880, 144, 30);
    QTest::newRow("99") << 99 << QRect(1464, 880, 156, 30);
    QTest::newRow("12345") << 12345 << QRect(1440, 880, 180, 30);
}

void FullScreenOverlayTest::Corner()
{
    QFETCH(int, count);
    QFETCH(QRect, count_box);
    const QSize screen(1650, 930);
    const OverlayPlacement placement = OnlineCountPlacement(screen, count);
    QCOMPARE(placement.rect, count_box);
    QCOMPARE(placement.font_size, 20);
    QCOMPARE(placement.radius, 15);
    const OverlayPlacement bullet_switch = BulletSwitchPlacement(screen);
    QCOMPARE(bullet_switch.rect, QRect(1488, 840, 80, 30));
}

void FullScreenOverlayTest::LabelStyle()
{
    QCOMPARE(
        OverlayLabelStyle(55, 73),
        QStringLiteral("background-color:rgba(0,0,0,75);border-radius: 55px;font-size:73px;color:#FFFFFF;"));
}
