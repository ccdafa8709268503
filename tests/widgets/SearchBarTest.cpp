/*
 * Tests a search bar made of a line edit and an icon label: its geometry for several constructor
 * parameter sets, its text and focus signals, and its two looks. The geometry cases place the bar
 * in a layout without margins, so its width can be derived from the window's. The focus test needs
 * an active window and runs as one sequence in which each step starts from the focus state the
 * previous one left. Looks are checked by searching the style sheets for colours and icon names.
 */
#include "SearchBarTest.h"

#include "OwnScreen.h"
#include "Screenshots.h"
#include "widgets/SearchBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

void SearchBarTest::LineEditFollowsBar_data()
{
    QTest::addColumn<int>("font_px");
    // A width of 0 lets the bar fill its layout; another number is kept as a fixed width.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("icon_margin");
    QTest::addColumn<QString>("background");
    // The parameter sets the client's forms use.
    QTest::newRow("top bar") << 18 << 0 << 48 << 24 << "#F5F5F5";
    QTest::newRow("member lists") << 16 << 0 << 48 << 24 << "#F5F5F5";
    QTest::newRow("member import") << 16 << 0 << 40 << 8 << "#F0F0F0";
    QTest::newRow("organisation rows") << 16 << 162 << 40 << 8 << "#F5F5F5";
}

void SearchBarTest::LineEditFollowsBar()
{
    QFETCH(int, font_px);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, icon_margin);
    QFETCH(QString, background);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new SearchBar(font_px, width, height, icon_margin, background, &window);
    layout->addWidget(bar);
    window.resize(500, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(bar->height(), height);
    QCOMPARE(bar->width(), width == 0 ? 500 : width);
    // A 48-pixel bar puts the 24-pixel line edit at y = 12, a 40-pixel bar at y = 8. With the bar
    // 500 pixels wide, the edit is 496.
    QLineEdit* edit = bar->line_edit();
    // The line edit covers the bar but for a 2-pixel rim, centred vertically.
    QCOMPARE(edit->geometry(), QRect(2, (height - 24) / 2, bar->width() - 4, 24));
    QCOMPARE(edit->font().pixelSize(), font_px);
    QCOMPARE(edit->maxLength(), 128);
    QVERIFY(bar->styleSheet().contains(background));

    // Bars of fixed width would not follow the window, so resizing is checked for the stretching
    // ones alone.
    if (width == 0) {
        window.resize(320, 100);
        QTRY_COMPARE(bar->width(), 320);
        QCOMPARE(edit->width(), 316);
    }

    // At most 128 characters.
    QTest::keyClicks(edit, QString(140, QLatin1Char('a')));
    // The last 12 of the 140 typed characters are dropped.
    QCOMPARE(edit->text().size(), 128);
}

void SearchBarTest::TextAndFocusAreReported()
{
    // The focus moves in and out of the bar only while its window is active.
    VL_KEEP_X_SERVER_TO_ITSELF("SearchBarTest", "TextAndFocusAreReported");
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Gives the focus a place to start from outside the bar.
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* bar = new SearchBar(18, 0, 48, 24, QStringLiteral("#F5F5F5"), &window);
    layout->addWidget(before);
    layout->addWidget(bar);
    window.resize(600, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // The window system grants activation asynchronously, and without it the line edit could not
    // gain focus.
    QTRY_VERIFY(window.isActiveWindow());

    QSignalSpy texts(bar, &SearchBar::textChanged);
    // Connected after activation, so focus changes from showing the window do not disturb the
    // counts below.
    QSignalSpy focus(bar, &SearchBar::FocusStateChanged);

    // Tab never moves the focus into the bar.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(!bar->line_edit()->hasFocus());
    QCOMPARE(focus.count(), 0);

    // A click on the bar focuses it: the focused look and the signal together.
    QTest::mouseClick(bar->line_edit(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 12));
    QTRY_VERIFY(bar->line_edit()->hasFocus());
    QCOMPARE(focus.count(), 1);
    QCOMPARE(focus.at(0).at(0).toBool(), true);
    QVERIFY(bar->styleSheet().contains(QLatin1String("#E5E5E5;border: 1px solid #CCCCCC")));
    QVERIFY(bar->findChild<QLabel*>()->styleSheet().contains(QLatin1String("glass_sele.png")));
    const QString focused = SaveScreenshot(&window, QStringLiteral("search_bar_focused"));
    QVERIFY(!focused.isEmpty());

    // Text arrives in both ways, by program and by keyboard. The spy should see 教研, then 教研a, 教研ab
    // and, after clear(), an empty string.
    bar->line_edit()->insert(QStringLiteral("教研"));
    QTest::keyClicks(bar->line_edit(), QStringLiteral("ab"));
    bar->line_edit()->clear();
    QStringList seen;
    for (const QList<QVariant>& args : texts) {
        seen << args.at(0).toString();
    }
    // Every change, also a programmatic clear.
    QCOMPARE(seen.last(), QString());
    QVERIFY(seen.contains(QStringLiteral("教研ab")));

    bar->line_edit()->clearFocus();
    // Losing the focus must send a second signal, this time with false, and bring back the resting
    // colours and icon.
    QTRY_COMPARE(focus.count(), 2);
    QCOMPARE(focus.at(1).at(0).toBool(), false);
    QVERIFY(bar->styleSheet().contains(QLatin1String("#F5F5F5;border: 1px solid #E5E5E5")));
    QVERIFY(bar->findChild<QLabel*>()->styleSheet().contains(QLatin1String("glass.png")));
}

void SearchBarTest::Screenshot()
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    // The three bars use the parameter sets "top bar", "member import" and "organisation rows"
    // from the table above, so the picture shows both heights and the fixed width.
    auto* empty = new SearchBar(18, 0, 48, 24, QStringLiteral("#F5F5F5"), &window);
    empty->line_edit()->setPlaceholderText(QStringLiteral("搜索圈子、成员"));
    auto* filled = new SearchBar(16, 0, 40, 8, QStringLiteral("#F0F0F0"), &window);
    filled->line_edit()->setText(QStringLiteral("教研组 2024"));
    auto* narrow = new SearchBar(16, 162, 40, 8, QStringLiteral("#F5F5F5"), &window);
    narrow->line_edit()->setPlaceholderText(QStringLiteral("搜索成员"));
    layout->addWidget(empty);
    layout->addWidget(filled);
    layout->addWidget(narrow);
    window.resize(480, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!SaveScreenshot(&window, QStringLiteral("search_bar")).isEmpty());
}
