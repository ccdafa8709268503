/*
 * Builds the row widgets and the member menu directly, without a platform or a main window, and
 * checks them by style sheet, label text, signals and the pixels they draw. Member data comes from
 * one small factory, and hover is imitated by events sent straight to the widget. The import rows
 * paint their own check box, so its state is read by counting pixels of known colours in a grab of
 * the row. Those pixel checks hold only for rows 64 pixels high, the height the tests give them.
 */
#include "OrgRowsTest.h"

#include "WidgetHelpers.h"
#include "common/constants/ResourcePaths.h"
#include "organization/ImportMemberItemWidget.h"
#include "organization/MemberItemWidget.h"
#include "organization/MemberManagementItemWidget.h"
#include "organization/OrganizationItemWidget.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MenuForm.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using vltest::Child;

namespace {

// The role texts expected below give the meaning of the type: 1 is the super administrator, 2 an
// administrator and 3 an ordinary member without a role text.
VLOrgMember Member(int id, int type, const QString& name = QStringLiteral("王芳"))
{
    VLOrgMember member(QStringLiteral("13800138002"), name, QString());
    member.id = id;
    member.type = type;
    return member;
}

// sendEvent delivers before it returns, so the style sheet can be compared on the next line,
// wherever the real pointer is.
void Hover(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// QPixmap has no comparison by content, so both sides are turned into images, which do.
bool SameImage(const QPixmap& a, const QString& resource)
{
    return a.toImage() == QPixmap(resource).toImage();
}

// The colours of the check box's pictures (16 by 16, a filled circle of
// 117 blue or 120 white pixels) and of the grey dot.
const QColor kCheckedBlue(0x21, 0x6A, 0xE9);
const QColor kUncheckedWhite(0xFF, 0xFF, 0xFF);
const QColor kDotGrey(0xA8, 0xB7, 0xD1);

// The pixels of that colour where an import row wide enough draws its box:
// the 16 pixels before the last 32, across the middle of the row.
int BoxPixels(QWidget& row, const QColor& colour)
{
    // In a row of 600 by 64 this is the square from x 552 to 567 and y 24 to 39.
    return vltest::CountPixels(row.grab().toImage(), colour, QRect(row.width() - 48, 24, 16, 16));
}

}  // namespace

void OrgRowsTest::MemberRowColours()
{
    // The second argument is the row's number and sets the resting colour: 1 and 3 are white, 2 is
    // grey. The third is the type of the viewer.
    MemberManagementItemWidget first(Member(1, 3), 1, 1);
    MemberManagementItemWidget second(Member(2, 3), 2, 1);
    MemberManagementItemWidget third(Member(3, 3), 3, 1);
    MemberManagementItemWidget title(1);
    const QString white = QStringLiteral("#MemberManagementItemWidget{background: #FFFFFF;}");
    const QString grey = QStringLiteral("#MemberManagementItemWidget{background: #F5F5F5;}");
    QCOMPARE(first.styleSheet(), white);
    QCOMPARE(second.styleSheet(), grey);
    QCOMPARE(third.styleSheet(), white);
    Hover(&second, QEvent::Enter);
    QCOMPARE(second.styleSheet(), QStringLiteral("#MemberManagementItemWidget{background: #E5E5E5;}"));
    Hover(&second, QEvent::Leave);
    QCOMPARE(second.styleSheet(), grey);
    // The title row does not answer to the pointer: it keeps the grey that a member row changes on
    // entering.
    Hover(&title, QEvent::Enter);
    QCOMPARE(title.styleSheet(), grey);
    QCOMPARE(Child<QLabel>(&title, "phone_label_")->text(), QStringLiteral("手机"));
    QCOMPARE(Child<QLabel>(&title, "role_label_")->text(), QStringLiteral("权限"));
    // A title has no button at all rather than a hidden one, so code that walks the rows must
    // allow for null.
    QVERIFY(!title.menu_button());
}

void OrgRowsTest::MemberRowMenuButton_data()
{
    QTest::addColumn<int>("viewer");
    QTest::addColumn<int>("member");
    QTest::addColumn<bool>("button");
    QTest::addColumn<QString>("role");
    // The cases fit one rule: the button shows when the viewer's type is a smaller number than the
    // member's. So 2 on 3 and 1 on 2 have it, 2 on 2 and 2 on 1 do not, and 4 on 5 has it although
    // neither number has a role text.
    QTest::newRow("administrator on a member") << 2 << 3 << true << QString();
    QTest::newRow("administrator on an administrator") << 2 << 2 << false << QStringLiteral("管理员");
    QTest::newRow("administrator on the super administrator")
        << 2 << 1 << false << QStringLiteral("超级管理员");
    QTest::newRow("super administrator on an administrator") << 1 << 2 << true << QStringLiteral("管理员");
    QTest::newRow("super administrator on themselves") << 1 << 1 << false << QStringLiteral("超级管理员");
    QTest::newRow("member on a member") << 3 << 3 << false << QString();
    QTest::newRow("any viewer on type 5") << 4 << 5 << true << QString();
}

void OrgRowsTest::MemberRowMenuButton()
{
    QFETCH(int, viewer);
    QFETCH(int, member);
    QFETCH(bool, button);
    QFETCH(QString, role);
    MemberManagementItemWidget row(Member(7, member), 1, viewer);
    // isVisible is false for a child of a window that is not shown, so without this the button
    // would seem hidden in all the cases.
    row.show();
    QCOMPARE(row.menu_button()->isVisible(), button);
    QCOMPARE(Child<QLabel>(&row, "role_label_")->text(), role);
    if (button) {
        QSignalSpy asked(&row, &MemberManagementItemWidget::ShowMemberMenu);
        QTest::mouseClick(row.menu_button(), Qt::LeftButton);
        QCOMPARE(asked.count(), 1);
    }
}

void OrgRowsTest::MemberRowSetType()
{
    MemberManagementItemWidget row(Member(7, 3), 1, 2);
    row.show();
    QVERIFY(row.menu_button()->isVisible());
    // The viewer is of type 2, so raising the member from 3 to 2 takes the button away, and going
    // back to 3 returns it. Text, button and the stored member must change together.
    row.SetType(2);
    QCOMPARE(Child<QLabel>(&row, "role_label_")->text(), QStringLiteral("管理员"));
    QVERIFY(!row.menu_button()->isVisible());
    QCOMPARE(row.member().type, 2);
    row.SetType(3);
    QCOMPARE(Child<QLabel>(&row, "role_label_")->text(), QString());
    QVERIFY(row.menu_button()->isVisible());
}

void OrgRowsTest::MemberMenu_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QSize>("size");
    // The second entry adds 43 pixels to the height: 99 for one, 142 for two.
    QTest::newRow("one red entry") << 1 << QSize(188, 99);
    QTest::newRow("two entries") << 2 << QSize(188, 142);
}

void OrgRowsTest::MemberMenu()
{
    QFETCH(int, entries);
    QFETCH(QSize, size);
    QList<QPair<QAction*, int>> list;
    QList<QSignalSpy*> spies;
    for (int i = 0; i < entries; ++i) {
        auto* action = new QAction(QStringLiteral("entry %1").arg(i));
        spies.append(new QSignalSpy(action, &QAction::triggered));
        // The second value marks the red entry, here the last one: with two entries they get 0 and
        // 1, and a single entry gets 1.
        list.append(qMakePair(action, i == entries - 1 ? 1 : 0));
    }
    MenuForm menu(list);
    QCOMPARE(menu.size(), size);
    // Found in the order they were created, so last() is the button of the last action.
    const QList<QPushButton*> buttons = menu.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), entries);
    QVERIFY(buttons.last()->styleSheet().contains(QStringLiteral("#BA293B")));
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
    QCOMPARE(spies.last()->count(), 1);
    // With one entry the loop does not run; with two it checks that the click left entry 0 alone.
    for (int i = 0; i + 1 < entries; ++i) {
        QCOMPARE(spies.at(i)->count(), 0);
    }
    // Choosing leaves the menu to its owner.
    QVERIFY(menu.isVisible());
    // Opaque, with what lies beneath around its box: no black margins
    // without a compositor.
    QVERIFY(!menu.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(menu.grab().toImage().pixelColor(2, 2).alpha(), 255);
    // A QSignalSpy cannot be copied into a list, so the spies live on the heap and are deleted
    // here.
    qDeleteAll(spies);
}

void OrgRowsTest::OrganizationRow()
{
    VLOrganization organization;
    organization.id = 5;
    organization.name = QStringLiteral("一个名字很长很长很长很长很长很长很长很长很长很长很长的机构");
    // The flag decides whether the tag shows; the long name must end in an ellipsis.
    OrganizationItemWidget main(organization, true);
    OrganizationItemWidget other(VLOrganization(), false);
    main.show();
    other.show();
    QVERIFY(Child<QLabel>(&main, "name_label_")->text().endsWith(QChar(0x2026)));
    QVERIFY(Child<QLabel>(&main, "tag_label_")->isVisible());
    QVERIFY(!Child<QLabel>(&other, "tag_label_")->isVisible());
    QVERIFY(SameImage(Child<QLabel>(&other, "portrait_label_")->pixmap(Qt::ReturnByValue),
                      kImgGroupDefaultAvatar));
    QVERIFY(!other.IsDeselectable());
    // Selection wins over hover: a selected row stays at #F2F2F3 when the pointer enters, while an
    // unselected one turns #F9F9F9.
    other.SetSelected(true);
    Hover(&other, QEvent::Enter);
    QCOMPARE(other.styleSheet(),
             QStringLiteral("#OrganizationItemWidget{border-radius:8px;background: #F2F2F3;}"));
    // Code can still take the selection away, although the row says it is not deselectable.
    other.SetSelected(false);
    Hover(&other, QEvent::Enter);
    QCOMPARE(other.styleSheet(),
             QStringLiteral("#OrganizationItemWidget{border-radius:8px;background: #F9F9F9;}"));
    Hover(&other, QEvent::Leave);
    QCOMPARE(other.styleSheet(), QStringLiteral("#OrganizationItemWidget{background: transparent}"));
}

void OrgRowsTest::DisabledImportRowStaysUnchecked()
{
    // The first flag says whether the row can be chosen, the second whether it starts chosen.
    ImportMemberItemWidget row(Member(0, 3), false, false);
    row.resize(600, 64);
    row.show();
    // The grey dot where the box would be, and no box.
    QVERIFY(BoxPixels(row, kDotGrey) > 100);
    QCOMPARE(BoxPixels(row, kCheckedBlue), 0);
    QCOMPARE(BoxPixels(row, kUncheckedWhite), 0);
    QCOMPARE(row.TextColour(), QColor(QStringLiteral("#738DBA")));
    // The row is not disabled in Qt's sense, as it still emits clicked. A slot must therefore ask
    // IsSelected and not take the signal as a change of choice.
    QSignalSpy clicked(&row, &QPushButton::clicked);
    // An odd number of clicks, so a row that did toggle would end up checked and be caught.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(&row, Qt::LeftButton);
    }
    QCOMPARE(clicked.count(), 3);
    QVERIFY(!row.IsSelected());
    QCOMPARE(BoxPixels(row, kCheckedBlue), 0);
}

void OrgRowsTest::ImportRowTogglesOnPress()
{
    ImportMemberItemWidget row(Member(0, 3), true, true);
    row.resize(600, 64);
    row.show();
    // The checked box has 117 pixels of this blue, so the limit of 100 leaves a little slack.
    QVERIFY(BoxPixels(row, kCheckedBlue) > 100);
    QSignalSpy clicked(&row, &QPushButton::clicked);
    // No release is sent: the press alone must emit clicked and toggle, unlike a plain push
    // button, which clicks on release.
    QTest::mousePress(&row, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!row.IsSelected());
    QCOMPARE(BoxPixels(row, kCheckedBlue), 0);
    QVERIFY(BoxPixels(row, kUncheckedWhite) > 100);
    QTest::mousePress(&row, Qt::LeftButton);
    QVERIFY(row.IsSelected());
    QVERIFY(BoxPixels(row, kCheckedBlue) > 100);
    QCOMPARE(row.TextColour(), QColor(QStringLiteral("#216AE9")));
}

void OrgRowsTest::ChosenRowHidesPhoneWhenNarrow()
{
    MemberItemWidget row(Member(0, 3), true);
    row.resize(400, 64);
    row.show();
    QVERIFY(row.ShowsPhone());
    row.resize(150, 64);
    // The phone's visibility need not follow the resize at once, so both changes of width are
    // waited for.
    QTRY_VERIFY(!row.ShowsPhone());
    row.resize(400, 64);
    QTRY_VERIFY(row.ShowsPhone());
    // Without the flag the phone stays away even at 400 pixels, the width at which the row above
    // shows it.
    MemberItemWidget current(Member(0, 3), false);
    current.resize(400, 64);
    current.show();
    QVERIFY(!current.ShowsPhone());
}

void OrgRowsTest::UpdateMemberChangesNameOnly()
{
    MemberItemWidget chosen(Member(0, 3, QStringLiteral("用户8002")), true);
    ImportMemberItemWidget listed(Member(0, 3, QStringLiteral("用户8002")), true, false);
    const VLOrgMember named(QStringLiteral("13800138002"), QStringLiteral("王芳"), QString());
    chosen.UpdateMember(named);
    listed.UpdateMember(named);
    for (PersonRowWidget* row :
         {static_cast<PersonRowWidget*>(&chosen), static_cast<PersonRowWidget*>(&listed)}) {
        // A name is shortened to the room it has, so the rows get enough width for ShownName to
        // return it whole.
        row->resize(400, 64);
        QCOMPARE(row->ShownName(), QStringLiteral("王芳"));
        QVERIFY(SameImage(row->Portrait(), kImgUserDefaultAvatar));
        QCOMPARE(row->member().phone, QStringLiteral("13800138002"));
    }
    // The update must leave the choice as it was, on the chosen row as well as on the one not
    // chosen.
    QVERIFY(chosen.IsSelected());
    QVERIFY(!listed.IsSelected());
}

void OrgRowsTest::ImportRowNameTakesItsRoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    // The narrowest row of the window at its least size, 269 pixels, and wider.
    QTest::newRow("two characters, narrowest") << 269 << QStringLiteral("张三");
    QTest::newRow("three characters, a little wider") << 280 << QStringLiteral("欧阳明");
    QTest::newRow("five characters, wide") << 600 << QStringLiteral("欧阳明月光");
    QTest::newRow("too long for the room") << 269 << QStringLiteral("欧阳明月光照大地");
}

void OrgRowsTest::ImportRowNameTakesItsRoom()
{
    QFETCH(int, width);
    QFETCH(QString, name);
    ImportMemberItemWidget row(Member(0, 3, name), true, false);
    row.resize(width, 64);
    row.show();
    // The room is the row's width less the phone's column less 110 pixels.
    const int phone_width = row.fontMetrics().horizontalAdvance(QStringLiteral("00000000000")) + 4;
    // With a phone column of 108 pixels, a width of 269 leaves 269 - 108 - 110 = 51 for the name,
    // and 600 leaves 382. A wider font widens the column and shrinks the room.
    const int room = width - qMax(108, phone_width) - 110;
    // Measured with the row's own font, so the test does not fix which names fit and holds on
    // systems with other fonts.
    const bool fits = row.fontMetrics().horizontalAdvance(name) <= room;
    QCOMPARE(row.ShownName() == name, fits);
    QVERIFY(row.fontMetrics().horizontalAdvance(row.ShownName()) <= room);
    if (!fits) {
        QVERIFY(row.ShownName().endsWith(QChar(0x2026)));
    }
    // Whatever the name, the whole box stays inside the row, 14 pixels or
    // more from its edge.
    QCOMPARE(vltest::CountPixels(row.grab().toImage(), kUncheckedWhite, QRect(width - 48, 24, 34, 16)), 120);
}
