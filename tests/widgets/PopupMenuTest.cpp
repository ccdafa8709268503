/*
 * Builds popup menus from pairs of action and style number and checks their geometry, style
 * sheets, click handling, closing and ownership of the actions. The helpers create the entries and
 * find the menu's buttons and separators through its widget tree, so the tests depend on child
 * widgets and on literal style sheet text. The last constructor argument selects between a menu
 * embedded in its host and a real popup window. Embedded menus are ready once the host is exposed,
 * while a popup has to be waited for itself.
 */
#include "PopupMenuTest.h"

#include "Screenshots.h"
#include "WidgetHelpers.h"
#include "widgets/VLPopupMenu.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Pairs the two lists by index, so styles needs at least as many elements as texts. The actions
// are created without a parent; the menu they are passed to becomes their owner.
QVector<QPair<QAction*, int>> MakeEntries(const QStringList& texts, const QList<int>& styles)
{
    QVector<QPair<QAction*, int>> entries;
    for (int i = 0; i < texts.size(); ++i) {
        entries.append({new QAction(texts.at(i)), styles.at(i)});
    }
    return entries;
}

// The entry buttons in order; separators are the 1-pixel widgets between them.
QList<QPushButton*> Buttons(VLPopupMenu* menu)
{
    QList<QPushButton*> buttons = menu->findChildren<QPushButton*>();
    // Sorts by screen position, which makes index 0 the topmost entry whatever the order of
    // creation. Global coordinates stay comparable even if the buttons have different parents.
    // Positions are meaningful only after layout, so callers show the menu first.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    });
    return buttons;
}

// Recognises a separator by its height and its exact style sheet text, so a change of either in
// the menu makes the count drop to 0.
int Separators(VLPopupMenu* menu)
{
    int count = 0;
    for (QWidget* child : menu->findChildren<QWidget*>()) {
        if (child->height() == 1 && child->styleSheet() == QLatin1String("background: #E5E5E5;")) {
            ++count;
        }
    }
    return count;
}

}  // namespace

void PopupMenuTest::EntriesAreStyledByPosition_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("styles");
    QTest::addColumn<QSize>("size");
    // Per button: "all", "top", "none" or "bottom" rounding, then its colour.
    QTest::addColumn<QStringList>("looks");
    QTest::newRow("one destructive entry")
        << QStringList{"删除"} << QList<int>{1} << QSize(114, 61) << QStringList{"all #BA293B"};
    QTest::newRow("one ordinary entry")
        << QStringList{"复制链接"} << QList<int>{0} << QSize(114, 61) << QStringList{"all #666666"};
    // Each entry adds 51 pixels and each separator 1, with 10 more for the frame: 153 + 2 + 10 =
    // 165. The single entries above give 51 + 10 = 61.
    QTest::newRow("three entries") << QStringList{"编辑", "置顶", "删除"} << QList<int>{0, 0, 1}
                                   << QSize(114, 3 * 51 + 2 + 10)
                                   << QStringList{"top #666666", "none #666666", "bottom #BA293B"};
    QTest::newRow("unknown style unstyled")
        << QStringList{"甲", "乙"} << QList<int>{0, 7} << QSize(114, 2 * 51 + 1 + 10)
        << QStringList{"top #666666", "unstyled"};
}

void PopupMenuTest::EntriesAreStyledByPosition()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, styles);
    QFETCH(QSize, size);
    QFETCH(QStringList, looks);

    QWidget host;
    host.resize(300, 300);
    // Declared after host and so destroyed before it; the host would otherwise try to delete a
    // child that lives on the stack.
    VLPopupMenu menu(MakeEntries(texts, styles), &host, false);
    host.show();
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QCOMPARE(menu.size(), size);
    QCOMPARE(Separators(&menu), texts.size() - 1);
    const QList<QPushButton*> buttons = Buttons(&menu);
    QCOMPARE(buttons.size(), texts.size());
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button = buttons.at(i);
        QCOMPARE(button->text(), texts.at(i));
        QCOMPARE(button->size(), QSize(104, 51));
        QCOMPARE(button->font().pixelSize(), 14);
        const QString sheet = button->styleSheet();
        // "top #666666" splits into rounding and colour, but "unstyled" has a single part. That
        // case must leave the loop body before look.at(1) is read.
        const QStringList look = looks.at(i).split(QLatin1Char(' '));
        if (look.at(0) == QLatin1String("unstyled")) {
            QVERIFY(sheet.isEmpty());
            continue;
        }
        QVERIFY2(sheet.contains(QStringLiteral("color: ") + look.at(1)), qPrintable(sheet));
        // The fragments are matched with exact spacing and order, so even an equivalent rewrite of
        // the menu's style sheet fails here.
        const bool top =
            sheet.contains(QLatin1String("border-top-left-radius: 8px;border-top-right-radius: 8px;"));
        const bool bottom =
            sheet.contains(QLatin1String("border-bottom-left-radius: 8px;border-bottom-right-radius: 8px;"));
        const bool all = sheet.contains(QLatin1String("background: transparent;border-radius: 8px;"));
        // "none" is what remains when no rounding fragment is found, which is the expected look of
        // a middle entry.
        const QString rounding = all      ? QStringLiteral("all")
                                 : top    ? QStringLiteral("top")
                                 : bottom ? QStringLiteral("bottom")
                                          : QStringLiteral("none");
        QCOMPARE(rounding, look.at(0));
    }
}

void PopupMenuTest::ClickTriggersItsActionOnly()
{
    QWidget host;
    host.resize(300, 300);
    auto entries = MakeEntries({QStringLiteral("编辑"), QStringLiteral("删除")}, {0, 1});
    // The vector still holds the action pointers after the menu is built, but the spies are
    // attached beforehand so that they also catch anything triggered during construction.
    QSignalSpy edit(entries.at(0).first, &QAction::triggered);
    QSignalSpy remove(entries.at(1).first, &QAction::triggered);
    auto* menu = new VLPopupMenu(entries, &host, false);
    host.show();
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // Index 1 is the lower button, 删除, because Buttons sorts from top to bottom.
    QTest::mouseClick(Buttons(menu).at(1), Qt::LeftButton);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(edit.count(), 0);
    // Triggering does not close the menu by itself.
    QVERIFY(menu->isVisible());
}

void PopupMenuTest::PopupClosesOnOutsideClick()
{
    QWidget host;
    host.resize(400, 400);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto* menu = new VLPopupMenu(MakeEntries({QStringLiteral("删除")}, {1}), &host, true);
    QVERIFY(menu->windowFlags() & Qt::Popup);
    menu->move(host.mapToGlobal(QPoint(20, 20)));
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Qt sends presses outside a popup to the active popup, so the menu has to hold that role
    // before the press is simulated. The press is given in menu coordinates, and (300, 300) lies
    // well beyond its 114 by 61 pixels.
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    // A press outside the popup's rectangle closes it.
    QTest::mousePress(menu, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTRY_VERIFY(!menu->isVisible());
    // Closing must hide the menu without destroying it, since it is still queried above and
    // deleted here.
    delete menu;
}

void PopupMenuTest::DeletingMenuDeletesActions()
{
    auto entries = MakeEntries({QStringLiteral("a"), QStringLiteral("b")}, {0, 0});
    // QPointer becomes null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<QAction> first = entries.at(0).first;
    QPointer<QAction> second = entries.at(1).first;
    auto* menu = new VLPopupMenu(entries, nullptr, true);
    QCOMPARE(first->parent(), menu);
    delete menu;
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
}

// Opaque, with what lies beneath around its box: no black margins without a
// compositor.
void PopupMenuTest::PopupShowsWhatIsBeneath()
{
    QWidget host;
    host.resize(200, 200);
    VLPopupMenu menu(MakeEntries({QStringLiteral("删除")}, {1}), &host, true);
    QVERIFY(!menu.testAttribute(Qt::WA_TranslucentBackground));
    // An empty string means the check passed; otherwise the text becomes the failure message.
    const QString missed = vltest::CornerMissesWhatIsBeneath(&menu);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

void PopupMenuTest::Screenshot()
{
    QWidget host;
    host.setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    host.resize(300, 260);
    auto* one = new VLPopupMenu(MakeEntries({QStringLiteral("删除")}, {1}), &host, false);
    one->move(24, 24);
    auto* three = new VLPopupMenu(
        MakeEntries({QStringLiteral("编辑"), QStringLiteral("置顶"), QStringLiteral("删除")}, {0, 0, 1}),
        &host, false);
    // The first menu ends at x = 24 + 114 = 138, which leaves a gap of 22 pixels between the two.
    three->move(160, 24);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::mouseMove(three->findChildren<QPushButton*>().value(1));
    QVERIFY(!SaveScreenshot(&host, QStringLiteral("popup_menu")).isEmpty());
}
