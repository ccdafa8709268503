#include "CreateGroupTest.h"

#include "CirclesTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ScopedIdleBound.h"
#include "WidgetHelpers.h"
#include "circles/CreateGroupForm.h"
#include "circles/FavoGroupItemWidget.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/OrgGroupListCache.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QJsonObject Body(const vltest::ReceivedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

VLOrganization Qinghe()
{
    VLOrganization organization;
    organization.id = 201;
    organization.name = QStringLiteral("青禾教育研究院");
    return organization;
}

}  // namespace

void CreateGroupTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
}

void CreateGroupTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void CreateGroupTest::cleanupTestCase()
{
    platform_.reset();
}

void CreateGroupTest::Creates_data()
{
    QTest::addColumn<bool>("organization");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("review");
    QTest::newRow("of no organisation, neither option") << false << false << false;
    QTest::newRow("of no organisation, public with review") << false << true << true;
    QTest::newRow("of the organisation, public") << true << true << false;
}

void CreateGroupTest::Creates()
{
    QFETCH(bool, organization);
    QFETCH(bool, visible);
    QFETCH(bool, review);
    CreateGroupForm form;
    form.resize(1100, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetCreateMode(organization, Qinghe());
    QCOMPARE(form.title_label()->text(),
             organization ? QStringLiteral("创建机构圈-青禾教育研究院") : QStringLiteral("创建非机构圈"));
    QVERIFY(!form.create_button()->isEnabled());
    vltest::Type(form.name_edit(), QStringLiteral("教研新圈"));
    QVERIFY(form.create_button()->isEnabled());
    form.description_edit()->setPlainText(QStringLiteral("新学期的交流"));
    if (visible) {
        QTest::mouseClick(form.public_button(), Qt::LeftButton);
    }
    if (review) {
        QTest::mouseClick(form.join_review_button(), Qt::LeftButton);
    }
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QSignalSpy hide(SignalForwarder::instance(), &SignalForwarder::HideCreateGroupForm);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    QVERIFY(!form.create_button()->isEnabled());
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(hide.count(), 1);

    const QString path =
        organization ? QStringLiteral("/kqorg-group-edit/") : QStringLiteral("/kqgroup-edit/");
    QCOMPARE(platform_->Requests(path).size(), 1);
    const vltest::ReceivedRequest request = platform_->Requests(path).at(0);
    QCOMPARE(request.method, QStringLiteral("POST"));
    QVERIFY(
        request.headers.value(QStringLiteral("content-type")).startsWith(QLatin1String("application/json")));
    const QJsonObject body = Body(request);
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("教研新圈"));
    QCOMPARE(body.value(QStringLiteral("description")).toString(), QStringLiteral("新学期的交流"));
    QCOMPARE(body.value(QStringLiteral("visible")), QJsonValue(visible));
    QCOMPARE(body.value(QStringLiteral("join_mode")), QJsonValue(review ? 1 : 0));
    if (organization) {
        QCOMPARE(body.value(QStringLiteral("organization")).toInt(), 201);
        QVERIFY(!body.contains(QStringLiteral("type")));
        QVERIFY(!body.contains(QStringLiteral("mode")));
    } else {
        QCOMPARE(body.value(QStringLiteral("type")).toString(), QStringLiteral("default"));
        QCOMPARE(body.value(QStringLiteral("mode")), QJsonValue(2));
        QVERIFY(!body.contains(QStringLiteral("organization")));
    }
    // The new circle's id, and fields empty for the next one.
    QVERIFY(created.at(0).at(0).toInt() > 0);
    QVERIFY(form.name_edit()->text().isEmpty());
    QVERIFY(form.description_edit()->toPlainText().isEmpty());
    QVERIFY(!form.public_button()->isChecked() && !form.join_review_button()->isChecked());
    QVERIFY(!form.create_button()->isEnabled());
}

void CreateGroupTest::NewCircleAppearsInTheLists()
{
    mwtest::ClearListCache();
    MainFormContentWidget content;
    content.resize(1600, 900);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    auto* lists = content.findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    QTRY_VERIFY(mwtest::RowTexts(lists).size() > 2);
    // The first circle opened and asked for its feed.
    QTRY_VERIFY(!platform_->Requests(QStringLiteral("/kqactivity-list/")).isEmpty());
    CreateGroupForm* form = content.create_group_form();
    QVERIFY(!form->isVisible());

    // The create button of the organisation's header opens the form over the feed.
    QSignalSpy shown(SignalForwarder::instance(), &SignalForwarder::ShowCreateGroupForm);
    QTest::mouseClick(
        lists->item_widget_list_.at(0)->findChild<QPushButton*>(QStringLiteral("create_group_button_")),
        Qt::LeftButton);
    QCOMPARE(shown.count(), 1);
    QVERIFY(form->isVisible());
    QCOMPARE(form->title_label()->text(), QStringLiteral("创建机构圈-青禾教育研究院"));
    QCOMPARE(form->geometry(), QRect(402, 0, 1600 - 400 - 340 - 4, 900));
    // Under the form the refresh reloads nothing.
    platform_->ClearRequests();
    content.OnRefreshButtonClicked();
    QVERIFY(!QTest::qWaitFor(
        [&]() { return !platform_->Requests(QStringLiteral("/kqactivity-list/")).isEmpty(); }, 300));

    vltest::Type(form->name_edit(), QStringLiteral("新建的圈"));
    QSignalSpy created(form, &CreateGroupForm::CreateGroupSuccess);
    QTest::mouseClick(form->create_button(), Qt::LeftButton);
    QTRY_COMPARE(created.count(), 1);
    const int group_id = created.at(0).at(0).toInt();
    QTRY_VERIFY(!form->isVisible());
    // The lists are asked again; the new circle is listed and opens.
    QTRY_VERIFY(mwtest::RowTexts(lists).contains(QString::number(group_id)));
    QTRY_COMPARE(content.OpenFavo().entity.id, group_id);
    QCOMPARE(content.OpenFavo().entity.name, QStringLiteral("新建的圈"));

    // A circle the user no longer belongs to leaves the lists when it opens.
    const VLFavo gone = circlestest::DemoFavo(302);
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqgroup/302/"), 200,
                            QJsonObject{{QStringLiteral("id"), 302},
                                        {QStringLiteral("name"), QStringLiteral("高一年级组")},
                                        {QStringLiteral("owner"), QJsonObject{{QStringLiteral("id"), 1003}}},
                                        {QStringLiteral("is_member"), false}});
    emit SignalForwarder::instance()->SelectFavo(gone);
    QTRY_VERIFY(!mwtest::RowTexts(lists).contains(QStringLiteral("302")));
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("您已取消关注 高一年级组"));
}

void CreateGroupTest::FailureEnablesTheButtonAgain_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent past the idle bound") << true;
}

void CreateGroupTest::FailureEnablesTheButtonAgain()
{
    QFETCH(bool, silent);
    const vltest::ScopedIdleBound bound(1000);
    if (silent) {
        platform_->SetHangingReply(QStringLiteral("POST"), QStringLiteral("/kqgroup-edit/"));
    } else {
        platform_->SetJsonReply(QStringLiteral("POST"), QStringLiteral("/kqgroup-edit/"), 500, QJsonObject{});
    }
    CreateGroupForm form;
    form.show();
    form.SetCreateMode(false, VLOrganization());
    vltest::Type(form.name_edit(), QStringLiteral("失败的圈"));
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("创建圈失败，请检查网络后重试！"));
    QVERIFY(form.create_button()->isEnabled());
    QCOMPARE(form.name_edit()->text(), QStringLiteral("失败的圈"));
    QCOMPARE(created.count(), 0);
    // A second try is a second request.
    platform_->ClearReplies();
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    QTRY_COMPARE(created.count(), 1);
    QCOMPARE(platform_->Requests(QStringLiteral("/kqgroup-edit/")).size(), 2);
}

void CreateGroupTest::AnswerAfterTheFormClosed_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("reopened and filled in, created") << true << true;
    QTest::newRow("reopened and filled in, refused") << true << false;
    QTest::newRow("left closed, created") << false << true;
}

void CreateGroupTest::AnswerAfterTheFormClosed()
{
    QFETCH(bool, reopened);
    QFETCH(bool, succeeds);
    const QString path = QStringLiteral("/kqgroup-edit/");
    // The reply comes late: the user closed the form meanwhile.
    platform_->SetReply(QStringLiteral("POST"), path, succeeds ? 200 : 500,
                        succeeds ? QByteArray("{\"id\":4711}") : QByteArray("{}"), {}, 1200);
    CreateGroupForm form;
    form.show();
    form.SetCreateMode(false, VLOrganization());
    vltest::Type(form.name_edit(), QStringLiteral("先建的圈"));
    QSignalSpy created(&form, &CreateGroupForm::CreateGroupSuccess);
    QSignalSpy hide(SignalForwarder::instance(), &SignalForwarder::HideCreateGroupForm);
    QTest::mouseClick(form.create_button(), Qt::LeftButton);
    QTRY_COMPARE(platform_->Requests(path).size(), 1);
    form.close();
    if (reopened) {
        form.show();
        vltest::Type(form.name_edit(), QStringLiteral("后建的圈"));
    }
    if (reopened) {
        // Nothing touches the new creation, well past the late answer.
        QVERIFY(!QTest::qWaitFor(
            [&] {
                return hide.count() > 0 || created.count() > 0 || !form.isVisible() ||
                       form.name_edit()->text() != QStringLiteral("后建的圈");
            },
            2500));
        // The new creation's fields stay as typed, the form stays open.
        QVERIFY(form.isVisible());
        QCOMPARE(form.name_edit()->text(), QStringLiteral("后建的圈"));
        QVERIFY(form.create_button()->isEnabled());
        QCOMPARE(created.count(), 0);
    } else {
        // Nobody fills the form: the new circle is announced all the same.
        QTRY_COMPARE(created.count(), 1);
        QCOMPARE(hide.count(), 0);
        QCOMPARE(created.at(0).at(0).toInt(), 4711);
    }
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), succeeds ? 0 : 1);
    if (!succeeds)
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("创建圈失败，请检查网络后重试！"));
}

void CreateGroupTest::NameAndIntroductionLimits()
{
    CreateGroupForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    vltest::Type(form.name_edit(), QString(21, QLatin1Char('a')));
    QCOMPARE(form.name_edit()->text().size(), 20);
    // Spaces are a name.
    form.name_edit()->setText(QStringLiteral("   "));
    QVERIFY(form.create_button()->isEnabled());
    form.name_edit()->clear();
    QVERIFY(!form.create_button()->isEnabled());

    // Pasted past the limit: the first 100 stay, the cursor after them.
    QTextEdit* introduction = form.description_edit();
    introduction->setFocus();
    introduction->insertPlainText(QString(120, QChar(0x5B57)));
    QCOMPARE(introduction->toPlainText().size(), 100);
    QCOMPARE(introduction->textCursor().position(), 100);
    // Typed into the middle of a full introduction: that character goes again.
    QTextCursor cursor = introduction->textCursor();
    cursor.setPosition(50);
    introduction->setTextCursor(cursor);
    QTest::keyClick(introduction, Qt::Key_X);
    QCOMPARE(introduction->toPlainText(), QString(100, QChar(0x5B57)));
    QCOMPARE(introduction->textCursor().position(), 50);
}
