/*
 * Checks the failure banner on its own, without a post behind it: what its two buttons announce,
 * where its parts lie, and the colours it paints. The clicks are watched through signal spies,
 * while the painting is read from a grabbed picture.
 */
#include "FailureBannerTest.h"

#include "activities/PostActivityFailureWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

void FailureBannerTest::ReportsTheChoiceAndStays()
{
    QWidget page;
    page.resize(800, 600);
    auto* banner = new PostActivityFailureWidget(&page);
    banner->setGeometry(0, 0, 600, 48);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy retries(banner, &PostActivityFailureWidget::RetryPost);
    QSignalSpy cancels(banner, &PostActivityFailureWidget::CancelPost);

    QTest::mouseClick(banner->close_button(), Qt::LeftButton);
    QCOMPARE(cancels.size(), 1);
    // Both counters are read after each click, so a button that sent the other's signal as well
    // would be noticed.
    QCOMPARE(retries.size(), 0);
    // Neither click hides the banner. It only reports the choice, and taking it away is left to
    // whoever listens.
    QVERIFY(banner->isVisible());
    QTest::mouseClick(banner->retry_button(), Qt::LeftButton);
    QCOMPARE(retries.size(), 1);
    QCOMPARE(cancels.size(), 1);
    QVERIFY(banner->isVisible());

    QCOMPARE(banner->message_label()->text(), QString::fromUtf8("动态发送失败"));
    QCOMPARE(banner->retry_button()->text(), QString::fromUtf8("重新发送"));
    QCOMPARE(banner->retry_button()->size(), QSize(80, 28));
    QCOMPARE(banner->close_button()->size(), QSize(24, 24));
    // The close button 24 px from the right edge, the retry button 48 px after the message.
    QCOMPARE(banner->close_button()->geometry().right() + 1, 600 - 24);
    // right() is the label's last column, so the gap is x - right - 1: a label ending at column
    // 199 would put the button at 248.
    QCOMPARE(banner->retry_button()->x() - banner->message_label()->geometry().right() - 1, 48);
}

void FailureBannerTest::PaintsItsRedStrip()
{
    PostActivityFailureWidget banner;
    banner.resize(600, 48);
    const QImage picture = banner.grab().toImage();
    // On a scaled screen the grab has more pixels than the widget has units: at a ratio of 2 it is
    // 1200 x 96.
    QCOMPARE(picture.size(), QSize(600, 48) * banner.devicePixelRatioF());
    const QColor red(QStringLiteral("#F3223C"));
    const int w = picture.width() - 1;
    const int h = picture.height() - 1;
    // The four corners show that the strip has no rounding or border there, and the fifth point
    // tests the inside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(w / 4, h / 2)})
        QCOMPARE(picture.pixelColor(corner), red);
    // The white message lies on it.
    bool white = false;
    const QRect message = banner.message_label()->geometry();
    // Walks along the message's middle line until a light pixel turns up. The red has a lightness
    // of about 138, so a value over 200 can only come from the text.
    for (int x = message.left(); x <= message.right() && !white; ++x)
        white = picture.pixelColor(QPoint(x, message.center().y()) * banner.devicePixelRatioF()).lightness() >
                200;
    QVERIFY(white);
}
