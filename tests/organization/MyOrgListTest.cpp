/*
 * Drives MyOrgListForm with mouse clicks and judges the outcome by the rows' widgets, by the
 * signals that reach SignalForwarder and by the requests the platform received. One platform
 * serves the whole class, and init restarts the demo before a test so that a switch made earlier
 * does not carry over. Rows come from a reply, so a test waits for the row count before it touches
 * a row. The tests that set a reply of their own clear it as their last step.
 */
#include "MyOrgListTest.h"

#include "OrgTestSupport.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "organization/MyOrgListForm.h"
#include "organization/OrganizationItemWidget.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace orgtest;
using vltest::Child;

namespace {

// Null for an index past the end, as value() does not assert, and null for a row of another type.
OrganizationItemWidget* Row(const MyOrgListForm& form, int index)
{
    return qobject_cast<OrganizationItemWidget*>(
        Child<ListForm>(&form, "org_list_form_")->item_widget_list_.value(index));
}

int RowCount(const MyOrgListForm& form)
{
    return Child<ListForm>(&form, "org_list_form_")->item_widget_list_.size();
}

}  // namespace

void MyOrgListTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

void MyOrgListTest::init()
{
    MessageBoxForm::ResetSeam();
    QVERIFY(RestartDemo(platform_.get()));
    // The expected order of the rows and the switch to kXinghe both rest on this start.
    QCOMPARE(GetCurrentUserInfo().organization.id, kQinghe);
}

void MyOrgListTest::CurrentFirstThenSwitch()
{
    MyOrgListForm form;
    form.show();
    QTRY_COMPARE(RowCount(form), 2);
    QCOMPARE(Row(form, 0)->organization().id, kQinghe);
    QVERIFY(Row(form, 0)->IsSelected());
    QTRY_VERIFY(Child<QLabel>(Row(form, 0), "tag_label_")->isVisible());
    QVERIFY(!Child<QLabel>(Row(form, 1), "tag_label_")->isVisible());
    QPushButton* switch_button = vltest::Button(&form, "switch_button_");
    QVERIFY(!switch_button->isEnabled());

    // The button is enabled only while the chosen row differs from the current organisation: row 1
    // enables it, row 0 disables it, and the last click leaves row 1 chosen for the switch.
    QTest::mouseClick(Row(form, 1), Qt::LeftButton);
    QVERIFY(switch_button->isEnabled());
    QVERIFY(!Row(form, 0)->IsSelected());
    QTest::mouseClick(Row(form, 0), Qt::LeftButton);
    QVERIFY(!switch_button->isEnabled());
    QTest::mouseClick(Row(form, 1), Qt::LeftButton);

    QStringList announced;
    SignalForwarder* hub = SignalForwarder::instance();
    QMetaObject::Connection switched =
        connect(hub, &SignalForwarder::SwitchCurrentOrganization, this,
                [&](VLOrgMember member, VLOrganization organization) {
                    announced << QStringLiteral("switch %1 %2").arg(member.id).arg(organization.id);
                });
    QMetaObject::Connection hidden = connect(hub, &SignalForwarder::HideMyOrgListForm, this,
                                             [&]() { announced << QStringLiteral("hide"); });
    platform_->ClearRequests();
    QTest::mouseClick(switch_button, Qt::LeftButton);
    // Nothing is waited for before this, so the click itself has to send both signals. The lambdas
    // hold a reference to a local list and must be cut before it goes.
    disconnect(switched);
    disconnect(hidden);

    QCOMPARE(announced, (QStringList{QStringLiteral("switch 5101 202"), QStringLiteral("hide")}));
    QCOMPARE(GetCurrentUserInfo().organization.id, kXinghe);
    QCOMPARE(GetCurrentUserInfo().org_member.id, 5101);
    QCOMPARE(GetCurrentUserInfo().org_member.type, 2);
    // The path carries the member's id, 5101, and not the organisation's, 202.
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqorg-mine-organization/5101/")).size(), 1);
    const vltest::ReceivedRequest access =
        platform_->Requests(QStringLiteral("/kqorg-mine-organization/5101/")).first();
    QCOMPARE(access.method, QStringLiteral("PUT"));
    // A missing last_access reads as an empty string and gives an invalid date, so one check
    // covers both presence and format.
    QVERIFY(QDateTime::fromString(
                QJsonDocument::fromJson(access.body).object().value(QStringLiteral("last_access")).toString(),
                Qt::ISODate)
                .isValid());

    // The next showing starts from the new current organisation.
    form.hide();
    // Hiding empties the list at once, so the two rows after the next showing must come from a new
    // load.
    QCOMPARE(RowCount(form), 0);
    form.show();
    QTRY_COMPARE(RowCount(form), 2);
    QCOMPARE(Row(form, 0)->organization().id, kXinghe);
    QTRY_VERIFY(Child<QLabel>(Row(form, 0), "tag_label_")->isVisible());
}

void MyOrgListTest::OneOrganizationShowsTheSessionsCopy()
{
    const QJsonArray reply{
        QJsonObject{{QStringLiteral("id"), 5001},
                    {QStringLiteral("type"), 1},
                    {QStringLiteral("organization"),
                     QJsonObject{{QStringLiteral("id"), kQinghe},
                                 {QStringLiteral("name"), QStringLiteral("改过名字的机构")}}}}};
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-mine-organization/"), 200, reply);
    MyOrgListForm form;
    form.show();
    QTRY_COMPARE(RowCount(form), 1);
    // The reply gives the same id under another name, which tells the session's copy from the
    // platform's.
    QCOMPARE(Child<QLabel>(Row(form, 0), "name_label_")->text(), GetCurrentUserInfo().organization.name);
    QVERIFY(Row(form, 0)->IsSelected());
    QTRY_VERIFY(Child<QLabel>(Row(form, 0), "tag_label_")->isVisible());
    QVERIFY(!vltest::Button(&form, "switch_button_")->isEnabled());
    platform_->ClearReplies();
}

void MyOrgListTest::FailedListShowsNoRow()
{
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqorg-mine-organization/"), 500, "{}");
    MyOrgListForm form;
    form.show();
    // Waiting for the message first matters: the list also has no rows before any answer has come.
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("机构列表加载失败，请检查网络")});
    QCOMPARE(RowCount(form), 0);
    platform_->ClearReplies();
}
