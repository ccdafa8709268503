/*
 * Drives the member picker with clicks and key strokes against canned server replies and checks
 * the answer it sends through SignalForwarder. A test usually goes through Open(), which sends the
 * request and waits for rows, then changes the selection with ClickRow() or the search box, and
 * ends in Confirm(), which catches the signal. The replies are shared state on the platform
 * object, so init() puts them back before a test. The last test takes the longer road, from the
 * composer's @ button through the overlay's page stack and back.
 */
#include "MentionPickerTest.h"

#include "ActivitiesTestSupport.h"
#include "activities/AtMemberItemWidget.h"
#include "activities/ContentSettingWidget.h"
#include "activities/PostActivityForm.h"
#include "activities/SelectAtMemberForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/SearchBar.h"
#include "widgets/list/ListForm.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Only an upper bound: the waits return as soon as their condition holds, so the full 20 seconds
// pass only on a failure.
constexpr int kWaitMs = 20000;
constexpr int kCircle = 302;

// Callers use the result without looking at it, so initTestCase() checks it once; when that check
// fails, Qt Test runs none of the tests.
vltest::FakePlatform* platform()
{
    return activitytest::Prepare();
}

QJsonObject Member(int id, const QString& alias)
{
    return QJsonObject{{QStringLiteral("member"), id},
                       {QStringLiteral("alias"), alias},
                       {QStringLiteral("portrait_qc"), QString()}};
}

// The server's list: the user among them, in an order of the server's own.
void SetMemberList()
{
    // Six entries but five rows, since the user gets none; hence the 5 handed to Open(). "Lily"
    // and "lily" differ only in case, and neither ids nor names are sorted, so a picker that
    // sorted its rows would be noticed.
    platform()->SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqactivity-at-list/"), 200,
        QJsonArray{Member(2005, QStringLiteral("Tom")), Member(2002, QStringLiteral("Lily")),
                   Member(activitytest::kDemoUser, QStringLiteral("我")),
                   Member(2003, QStringLiteral("Li Lei")), Member(2004, QStringLiteral("lily")),
                   Member(2001, QStringLiteral("Anna"))});
}

// Reads the list's own rows, so a name that the search excludes has to leave item_widget_list_,
// not just become invisible. The cast is unchecked: the picker's list may hold AtMemberItemWidget
// rows only.
QStringList ShownNames(SelectAtMemberForm& picker)
{
    QStringList names;
    for (ListFormItemWidget* row : picker.member_list()->item_widget_list_)
        names << static_cast<AtMemberItemWidget*>(row)->info().alias;
    return names;
}

QStringList SelectedNames(SelectAtMemberForm& picker)
{
    // Covers the rows in the list at this moment. A selected member whom the search excludes is
    // missing here, though still selected, and comes back once the search text is cleared.
    QStringList names;
    for (ListFormItemWidget* row : picker.member_list()->item_widget_list_) {
        if (row->IsSelected())
            names << static_cast<AtMemberItemWidget*>(row)->info().alias;
    }
    return names;
}

// A click toggles, so a second call for the same name undoes the first. The name must match
// exactly, case included. The loop keeps walking the list after a click, so a click must not add
// or remove rows.
void ClickRow(SelectAtMemberForm& picker, const QString& alias)
{
    for (ListFormItemWidget* row : picker.member_list()->item_widget_list_) {
        if (static_cast<AtMemberItemWidget*>(row)->info().alias == alias)
            QTest::mouseClick(row, Qt::LeftButton);
    }
}

bool Open(SelectAtMemberForm& picker, QWidget* asker, QVector<int> ids, bool at_all, int rows)
{
    // Waits for an exact row count, so the list has to be empty beforehand; rows left from an
    // earlier request would end the wait before the new reply came. Confirm() leaves it empty,
    // which lets a test open the same picker twice.
    picker.ShowSelectAtMemberWidget(asker, kCircle, ids, at_all);
    return QTest::qWaitFor([&]() { return picker.member_list()->item_widget_list_.size() == rows; }, kWaitMs);
}

// These defaults are what a test gets when the signal did not come exactly once, so Confirm() does
// not read arguments that are not there.
struct Answer {
    QWidget* asker = nullptr;
    QStringList names;
    QList<int> ids;
    bool at_all = false;
};

Answer Confirm(SelectAtMemberForm& picker)
{
    // The spy records from its creation on, so it has to stand before the click. The count is read
    // straight after the click without a wait: the picker must answer within it.
    QSignalSpy answers(SignalForwarder::instance(), &SignalForwarder::ConfirmSelectAtMemberIdList);
    QTest::mouseClick(picker.confirm_button(), Qt::LeftButton);
    Answer answer;
    if (answers.size() != 1)
        return answer;
    answer.asker = answers.at(0).at(0).value<QWidget*>();
    for (const VLAtMemberInfo& info : answers.at(0).at(1).value<QList<VLAtMemberInfo>>())
        answer.names << info.alias;
    answer.ids = answers.at(0).at(2).value<QList<int>>();
    // Tests compare the ids as a set, so they are sorted here; the names stay as they came,
    // because their order is itself checked.
    std::sort(answer.ids.begin(), answer.ids.end());
    answer.at_all = answers.at(0).at(3).toBool();
    return answer;
}

}  // namespace

void MentionPickerTest::initTestCase()
{
    QVERIFY(platform());
    // QSignalSpy keeps signal arguments as QVariants, so both list types have to be registered
    // before the first spy is made.
    qRegisterMetaType<QList<VLAtMemberInfo>>();
    qRegisterMetaType<QList<int>>();
}

void MentionPickerTest::init()
{
    // Clearing comes first, or it would drop the list just set. This runs before each data row
    // too, so a failing reply set by one row does not reach the next.
    platform()->ClearReplies();
    SetMemberList();
}

void MentionPickerTest::ListsMembersButNotTheUserInServerOrder()
{
    SelectAtMemberForm picker;
    picker.show();
    QWidget asker;
    // Handed-in ids of people not listed (the user) are dropped.
    QVERIFY(Open(picker, &asker, {activitytest::kDemoUser, 2003}, false, 5));
    QCOMPARE(ShownNames(picker),
             QStringList({QStringLiteral("Tom"), QStringLiteral("Lily"), QStringLiteral("Li Lei"),
                          QStringLiteral("lily"), QStringLiteral("Anna")}));
    // Of the two ids handed in, only 2003 has a row to select.
    QCOMPARE(SelectedNames(picker), QStringList{QStringLiteral("Li Lei")});
    ClickRow(picker, QStringLiteral("Anna"));
    ClickRow(picker, QStringLiteral("Tom"));
    const Answer answer = Confirm(picker);
    QCOMPARE(answer.asker, &asker);
    // The server's order, not the order of clicking.
    QCOMPARE(answer.names,
             QStringList({QStringLiteral("Tom"), QStringLiteral("Li Lei"), QStringLiteral("Anna")}));
    // 2003 was handed in, 2001 and 2005 were clicked; the user's own id, also handed in, is gone
    // from the answer.
    QCOMPARE(answer.ids, QList<int>({2001, 2003, 2005}));
    QVERIFY(!answer.at_all);
    // Empty for the next request.
    QVERIFY(picker.member_list()->item_widget_list_.isEmpty());
}

void MentionPickerTest::FiltersByCaseSensitiveName()
{
    SelectAtMemberForm picker;
    picker.show();
    QVERIFY(Open(picker, nullptr, {2004}, false, 5));
    ClickRow(picker, QStringLiteral("Lily"));
    // "Li" fits "Lily" and "Li Lei" but not "lily"; a search blind to case would show three rows.
    // The rows are read with no wait, so the search has to act on the key stroke itself.
    QTest::keyClicks(picker.search_bar()->line_edit(), QStringLiteral("Li"));
    QCOMPARE(ShownNames(picker), QStringList({QStringLiteral("Lily"), QStringLiteral("Li Lei")}));
    QCOMPARE(SelectedNames(picker), QStringList{QStringLiteral("Lily")});
    // The keys are added to the text already there, making "Lizz", which nobody's name contains.
    QTest::keyClicks(picker.search_bar()->line_edit(), QStringLiteral("zz"));
    QVERIFY(ShownNames(picker).isEmpty());
    QVERIFY(!picker.select_all_box()->isEnabled());
    picker.search_bar()->line_edit()->clear();
    QCOMPARE(ShownNames(picker).size(), 5);
    // Both selections outlived the search: "lily" was out of the list from the first letters on,
    // "Lily" only under "Lizz".
    QCOMPARE(SelectedNames(picker), QStringList({QStringLiteral("Lily"), QStringLiteral("lily")}));
    QVERIFY(picker.select_all_box()->isEnabled());
}

void MentionPickerTest::SelectsAllShownOnly()
{
    SelectAtMemberForm picker;
    picker.show();
    QVERIFY(Open(picker, nullptr, {}, false, 5));
    QTest::keyClicks(picker.search_bar()->line_edit(), QStringLiteral("Li"));
    QTest::mouseClick(picker.select_all_box(), Qt::LeftButton);
    QVERIFY(picker.select_all_box()->isChecked());
    // Confirmed with the search still on: the box is checked, yet it stands for two of five
    // members, so the answer must not claim everybody.
    Answer answer = Confirm(picker);
    QCOMPARE(answer.names, QStringList({QStringLiteral("Lily"), QStringLiteral("Li Lei")}));
    QVERIFY(!answer.at_all);

    // The test does not clear the search text, so getting five rows also shows that "Li" no longer
    // narrows the new request.
    QVERIFY(Open(picker, nullptr, {}, false, 5));
    QTest::mouseClick(picker.select_all_box(), Qt::LeftButton);
    // One row less unchecks the box, and back again.
    ClickRow(picker, QStringLiteral("Tom"));
    QVERIFY(!picker.select_all_box()->isChecked());
    ClickRow(picker, QStringLiteral("Tom"));
    QVERIFY(picker.select_all_box()->isChecked());
    answer = Confirm(picker);
    QCOMPARE(answer.names.size(), 5);
    QVERIFY(answer.at_all);
}

void MentionPickerTest::OpensWithEverybodySelected()
{
    SelectAtMemberForm picker;
    picker.show();
    // The flag for everybody outweighs the single id handed in with it: five rows are selected,
    // not one.
    QVERIFY(Open(picker, nullptr, {2002}, true, 5));
    QCOMPARE(SelectedNames(picker).size(), 5);
    QVERIFY(picker.select_all_box()->isChecked());
    QVERIFY(Confirm(picker).at_all);
}

void MentionPickerTest::KeepsTheHandedInIdsWithoutMembers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVector<int>>("handed_in");
    const QVector<int> some{2002, 2005};
    QTest::newRow("failed request") << 500 << QByteArray("{\"detail\":\"error\"}") << some;
    QTest::newRow("empty list") << 200 << QByteArray("[]") << some;
    QTest::newRow("not a list") << 200 << QByteArray("{\"results\":[]}") << some;
    QTest::newRow("failed request, nobody mentioned")
        << 500 << QByteArray("{\"detail\":\"error\"}") << QVector<int>();
}

// The asking form keeps the mentions it had; nobody becomes everybody.
void MentionPickerTest::KeepsTheHandedInIdsWithoutMembers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QVector<int>, handed_in);
    platform()->SetReply(QStringLiteral("GET"), QStringLiteral("/kqactivity-at-list/"), status, body);
    SelectAtMemberForm picker;
    picker.show();
    picker.ShowSelectAtMemberWidget(nullptr, kCircle, handed_in, false);
    // No row will come, so Open()'s row count cannot tell when the reply is in; the test waits for
    // the reply itself before confirming.
    QVERIFY(activitytest::WaitForReplies(&picker));
    const Answer answer = Confirm(picker);
    QVERIFY(answer.names.isEmpty());
    // Confirm() sorts the ids it returns, so the data rows have to list theirs in ascending order,
    // as 2002, 2005.
    QCOMPARE(answer.ids, QList<int>(handed_in.cbegin(), handed_in.cend()));
    QVERIFY(!answer.at_all);
}

void MentionPickerTest::ForgetsAnAskerThatWent()
{
    SelectAtMemberForm picker;
    picker.show();
    // On the heap, so it can be deleted while the picker is still open on its behalf. The answer
    // must then carry a null asker instead of a dangling pointer, and still bring the names.
    auto* asker = new QWidget;
    QVERIFY(Open(picker, asker, {}, false, 5));
    delete asker;
    ClickRow(picker, QStringLiteral("Anna"));
    const Answer answer = Confirm(picker);
    QCOMPARE(answer.asker, nullptr);
    QCOMPARE(answer.names, QStringList{QStringLiteral("Anna")});
}

void MentionPickerTest::AnswerReachesTheComposer()
{
    QWidget window;
    window.resize(1600, 1000);
    auto* overlay = new MainFormStressForm(&window);
    window.show();
    VLFavo favo;
    favo.entity.id = kCircle;
    favo.entity.name = QStringLiteral("高一年级组");
    // The circle is set before the composer opens, because the composer takes its title from it.
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    overlay->OnPostActivityPushButtonClicked();
    PostActivityForm* composer = overlay->post_activity_form();
    QCOMPARE(composer->title_label()->text(), QStringLiteral("高一年级组"));
    QTest::mouseClick(composer->editor()->at_member_button(), Qt::LeftButton);
    SelectAtMemberForm* picker = overlay->select_at_member_form();
    QCOMPARE(overlay->PageStack().size(), 2);
    // The button only starts the request, so the rows have to be waited for before they can be
    // clicked.
    QTRY_COMPARE_WITH_TIMEOUT(picker->member_list()->item_widget_list_.size(), 5, kWaitMs);
    ClickRow(*picker, QStringLiteral("Lily"));
    ClickRow(*picker, QStringLiteral("Anna"));
    QVERIFY(!activitytest::SaveScreenshot(&window, QStringLiteral("composer_picker")).isEmpty());
    QTest::mouseClick(picker->confirm_button(), Qt::LeftButton);
    // The picker closed over the composer, which shows and keeps the choice.
    QCOMPARE(overlay->PageStack().size(), 1);
    // The button names one of the chosen members and the label gives the total, her included: Lily
    // and Anna make 2.
    QCOMPARE(composer->editor()->at_member_button()->text(), QStringLiteral("@ Lily"));
    QCOMPARE(composer->editor()->at_member_count_label()->text(), QStringLiteral("等2人"));
    QList<int> ids(composer->activity().at_list.cbegin(), composer->activity().at_list.cend());
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, QList<int>({2001, 2002}));

    // Opening again starts from that choice; closing changes nothing.
    QTest::mouseClick(composer->editor()->at_member_button(), Qt::LeftButton);
    // Waits for the selection and not for five rows, since the selection is what the reopened
    // picker has to restore. Anna comes second because rows keep the server's order.
    QTRY_COMPARE_WITH_TIMEOUT(SelectedNames(*picker),
                              QStringList({QStringLiteral("Lily"), QStringLiteral("Anna")}), kWaitMs);
    QTest::mouseClick(picker->close_button(), Qt::LeftButton);
    QCOMPARE(overlay->PageStack().size(), 1);
    QCOMPARE(composer->activity().at_list.size(), 2);
}
