/*
 * Drives real row, header and banner widgets and checks what a user would meet: label texts,
 * grabbed pixels and the signals sent. Each _data method fills a table that QFETCH reads in the
 * test of the same name, so column names and types have to agree in both. The helpers in the
 * unnamed namespace build a circle from JSON and read colours off a row. Announcements of a
 * selected circle go through the one shared SignalForwarder, so a test makes its spy right before
 * the steps it counts.
 */
#include "CircleRowsTest.h"

#include "MainWindowTestSupport.h"
#include "WidgetHelpers.h"
#include "circles/FavoGroupItemWidget.h"
#include "circles/GroupMessageNoticeWidget.h"
#include "common/SignalForwarder.h"
#include "organization/GroupHeaderWidget.h"
#include "widgets/list/ListForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using vltest::Child;

namespace {

VLFavo MakeFavo(int favo_id, int group_id, const QString& name, const QString& description)
{
    QJsonObject json = mwtest::Favo(favo_id, group_id, 7, name);
    // toObject() returns a copy, so the entity with the new description has to be inserted again
    // below, otherwise the change is lost.
    QJsonObject entity = json.value(QStringLiteral("entity")).toObject();
    entity.insert(QStringLiteral("description"), description);
    json.insert(QStringLiteral("entity"), entity);
    return VLFavo(json);
}

// The row's background where no label lies, and its selection marker.
QColor Background(QWidget* row)
{
    // The point lies in the grabbed image, so the row has to be wider than 300 and higher than 80
    // pixels. Outside the image pixelColor returns an invalid colour and the comparison fails.
    return row->grab().toImage().pixelColor(300, 80);
}

// Samples close to the left edge. On an unselected row this pixel has the colour of the
// background, so the marker does not stand out.
QColor Marker(QWidget* row)
{
    return row->grab().toImage().pixelColor(3, 44);
}

// Asks the palette instead of the picture, since the smoothed edges of glyphs blend text and
// background colours.
QColor TextColour(QWidget* row, const char* label)
{
    const QLabel* text = Child<QLabel>(row, label);
    return text->palette().color(text->foregroundRole());
}

}  // namespace

void CircleRowsTest::initTestCase()
{
    mwtest::StartClientServices();
}

void CircleRowsTest::UnreadBadge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << false << QString();
    QTest::newRow("one") << 1 << true << QStringLiteral("1");
    // 99 and 100 lie on both sides of the cap: 99 is still written as a number, while 100 and 250
    // both give three middle dots.
    QTest::newRow("largest number") << 99 << true << QStringLiteral("99");
    QTest::newRow("first dotted") << 100 << true << QString::fromUtf8("\u00B7\u00B7\u00B7");
    QTest::newRow("many") << 250 << true << QString::fromUtf8("\u00B7\u00B7\u00B7");
}

void CircleRowsTest::UnreadBadge()
{
    QFETCH(int, count);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    FavoGroupItemWidget row(MakeFavo(1, 11, QStringLiteral("圈"), QString()));
    row.show();
    // Starting at 7 means that the zero case has to hide a badge already in use. The spy comes
    // after this call, so it does not count it.
    row.SetGroupMessageCount(7);
    QSignalSpy updated(&row, &FavoGroupItemWidget::GroupMessageCountUpdated);

    row.SetGroupMessageCount(count);
    QLabel* badge = Child<QLabel>(&row, "badge_label_");
    QCOMPARE(badge->isVisible(), shown);
    if (shown) {
        QCOMPARE(badge->text(), text);
    }
    // The row keeps the real number whatever the badge shows: at 250 the badge has dots, but the
    // count is still 250.
    QCOMPARE(row.GroupMessageCount(), count);
    // Reported every time, also when the count stays.
    row.SetGroupMessageCount(count);
    QCOMPARE(updated.count(), 2);
    QCOMPARE(updated.at(1).at(0).toInt(), count);
}

void CircleRowsTest::RowTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown_description");
    QTest::newRow("plain") << QStringLiteral("读书会") << QStringLiteral("每月共读一本书")
                           << QStringLiteral("每月共读一本书");
    QTest::newRow("no introduction") << QStringLiteral("读书会") << QString() << QStringLiteral("暂无简介");
    QTest::newRow("markup stays text")
        << QStringLiteral("<b>粗体</b>") << QStringLiteral("<i>x</i>") << QStringLiteral("<i>x</i>");
    QTest::newRow("long") << QStringLiteral("这是一个名字非常非常非常非常非常非常非常长的圈子") << QString()
                          << QStringLiteral("暂无简介");
}

void CircleRowsTest::RowTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, shown_description);
    FavoGroupItemWidget row(MakeFavo(1, 11, name, description));
    // The row gets its own entity once more, so the checks below read what SetFavoGroup leaves,
    // not just what the constructor wrote.
    row.SetFavoGroup(row.favo_.entity);
    QLabel* name_label = Child<QLabel>(&row, "name_label_");
    QLabel* introduction = Child<QLabel>(&row, "introduction_label_");
    // With the default automatic format a QLabel would take <b> in a circle's name for markup and
    // hide the tags.
    QCOMPARE(name_label->textFormat(), Qt::PlainText);
    QCOMPARE(introduction->text(), shown_description);
    const QFontMetrics metrics(name_label->font());
    // Text widths depend on the installed font, so the test measures whether the name fits and
    // picks the expectation from that. A name that does not fit must end in an ellipsis (U+2026)
    // and stay within 232 pixels.
    if (metrics.horizontalAdvance(name) <= name_label->width()) {
        QCOMPARE(name_label->text(), name);
    } else {
        QVERIFY(name_label->text().endsWith(QChar(0x2026)));
        QVERIFY(metrics.horizontalAdvance(name_label->text()) <= 232);
    }
}

void CircleRowsTest::SelectionIsStickyAndAnnounced()
{
    ListForm list;
    auto* header = new GroupHeaderWidget;
    list.AddItemWidget(header, 0, Qt::AlignTop);
    auto* first = new FavoGroupItemWidget(MakeFavo(1, 11, QStringLiteral("甲"), QString()));
    auto* second = new FavoGroupItemWidget(MakeFavo(2, 12, QStringLiteral("乙"), QString()));
    list.AddItemWidget(first, 0, Qt::AlignTop);
    list.AddItemWidget(second, 0, Qt::AlignTop);
    list.resize(400, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The spies start after the rows are added, so a selection made while the list fills is not
    // counted.
    QSignalSpy announced(SignalForwarder::instance(), &SignalForwarder::ChangeCurrentGroup);
    QSignalSpy clicked(second, &QPushButton::clicked);
    QSignalSpy current(&list, &ListForm::currentRowChanged);

    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(200, 40));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toInt(), 12);
    QVERIFY(second->IsSelected());
    // Row numbers include the header: 0 is the header, 1 the first circle, 2 the second.
    // SetCurrentRow(1) further down therefore picks the first circle, with group 11.
    QCOMPARE(current.last().at(0).toInt(), 2);

    // A second click keeps the row selected and announces nothing more.
    QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(200, 40));
    QVERIFY(second->IsSelected());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(clicked.count(), 2);
    // The second click carries checked = false while the row stays selected, so a listener must
    // not read the selection from this argument.
    QCOMPARE(clicked.at(1).at(0).toBool(), false);

    // Selecting through the list announces too, and deselects the other row.
    list.SetCurrentRow(1);
    QCOMPARE(announced.count(), 2);
    QCOMPARE(announced.at(1).at(0).toInt(), 11);
    QVERIFY(!second->IsSelected());
    QCOMPARE(Background(second), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(Marker(second), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(TextColour(second, "name_label_"), QColor(0x33, 0x33, 0x33));
    QCOMPARE(TextColour(second, "introduction_label_"), QColor(0x99, 0x99, 0x99));
    QCOMPARE(Background(first), QColor(0xF9, 0xF9, 0xF9));
    QCOMPARE(Marker(first), QColor(0x21, 0x6A, 0xE9));
    QCOMPARE(TextColour(first, "name_label_"), QColor(0x21, 0x6A, 0xE9));
    QCOMPARE(TextColour(first, "introduction_label_"), QColor(0x73, 0x8D, 0xBA));

    // The pointer over a row lightens it, and leaving the selected row keeps its look.
    QEvent enter(QEvent::Enter);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the new look can be checked on the next line, wherever the real pointer is.
    QCoreApplication::sendEvent(second, &enter);
    QCOMPARE(Background(second), QColor(0xF9, 0xF9, 0xF9));
    QCOMPARE(Marker(second), QColor(0xF9, 0xF9, 0xF9));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(second, &leave);
    QCOMPARE(Background(second), QColor(0xFF, 0xFF, 0xFF));
    QCoreApplication::sendEvent(first, &leave);
    QCOMPARE(Background(first), QColor(0xF9, 0xF9, 0xF9));
}

// The list is neither shown nor clicked here: adding the row is enough to select it and to
// announce group 13 exactly once.
void CircleRowsTest::FirstRowOfAnEmptyListIsSelected()
{
    ListForm list;
    QSignalSpy announced(SignalForwarder::instance(), &SignalForwarder::ChangeCurrentGroup);
    auto* row = new FavoGroupItemWidget(MakeFavo(3, 13, QStringLiteral("丙"), QString()));
    list.AddItemWidget(row, 0, Qt::AlignTop);
    QVERIFY(row->IsSelected());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toInt(), 13);
}

void CircleRowsTest::HeaderButtons_data()
{
    QTest::addColumn<bool>("is_org_group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button_text");
    QTest::newRow("organisation") << true << QStringLiteral("青禾教育研究院")
                                  << QStringLiteral("青禾教育研究院");
    // A single ampersand in button text marks a shortcut key and is not drawn. It has to be
    // doubled for the user to read A&B.
    QTest::newRow("ampersand stays text") << true << QStringLiteral("A&B") << QStringLiteral("A&&B");
    QTest::newRow("no organisation") << false << QStringLiteral("ignored") << QStringLiteral("非机构圈");
}

void CircleRowsTest::HeaderButtons()
{
    QFETCH(bool, is_org_group);
    QFETCH(QString, name);
    QFETCH(QString, button_text);
    VLOrganization organization;
    organization.id = 7;
    organization.name = name;
    GroupHeaderWidget header;
    header.resize(400, 56);
    header.SetOrganization(is_org_group, organization);
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    auto* name_button = header.findChild<QPushButton*>(QStringLiteral("organization_name_button_"));
    auto* create_button = header.findChild<QPushButton*>(QStringLiteral("create_group_button_"));
    QCOMPARE(name_button->text(), button_text);
    QCOMPARE(name_button->isVisible(), is_org_group);
    QCOMPARE(name_button->isEnabled(), is_org_group);
    QCOMPARE(header.height(), 56);

    // Both signals write into one list because two separate spies could not tell which came first.
    // For organisation 7 the list must read view:7, then clicked.
    QStringList order;
    connect(&header, &GroupHeaderWidget::ShowOrganizationViewForm, this,
            [&order](VLOrganization shown) { order << QStringLiteral("view:%1").arg(shown.id); });
    connect(&header, &QPushButton::clicked, this, [&order]() { order << QStringLiteral("clicked"); });
    QSignalSpy create(&header, &GroupHeaderWidget::CreateGroupClicked);

    if (is_org_group) {
        QTest::mouseClick(name_button, Qt::LeftButton);
        QCOMPARE(order, QStringList({QStringLiteral("view:7"), QStringLiteral("clicked")}));
    } else {
        // The name button is hidden in this case and cannot be hit with the mouse, so the slot is
        // called directly. Even then it must send neither signal.
        header.OnOrganizationNameButtonClicked();
        QVERIFY(order.isEmpty());
    }
    QTest::mouseClick(create_button, Qt::LeftButton);
    QCOMPARE(create.count(), 1);
    // The create button works in both sections. The organisation, id 7, is passed along even when
    // the flag is false, so a receiver has to look at the flag before using it.
    QCOMPARE(create.at(0).at(0).toBool(), is_org_group);
    QCOMPARE(create.at(0).at(1).value<VLOrganization>().id, 7);
}

void CircleRowsTest::Banner_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden at zero") << 0 << false;
    QTest::newRow("one") << 1 << true;
    // Unlike the row's badge, which turns to dots from 100 on, the banner writes 120 out in full.
    QTest::newRow("no cap") << 120 << true;
}

void CircleRowsTest::Banner()
{
    QFETCH(int, count);
    QFETCH(bool, shown);
    GroupMessageNoticeWidget banner;
    banner.resize(800, 48);
    // There is no show() in this test: SetMessageCount itself has to make the banner visible for a
    // count above zero.
    banner.SetMessageCount(count);
    QCOMPARE(banner.isVisible(), shown);
    if (shown) {
        QCOMPARE(banner.notice_label_.text(), QStringLiteral("有%1条新动态").arg(count));
    }
    QSignalSpy clicked(&banner, &GroupMessageNoticeWidget::Clicked);
    // click() needs an enabled button, not a visible one, so the signal is also checked for the
    // banner hidden at zero.
    banner.check_button_.click();
    QCOMPARE(clicked.count(), 1);
}
