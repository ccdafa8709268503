/*
 * Drives a CreateOrganizationForm against a local platform, from checking the URL name to the
 * session after the creation. A creation runs in steps: the organisation is posted, the member
 * list is read to find the user's membership, and a stored icon is sent; then the hub announces
 * the switch and, if the form was not left meanwhile, that it should be hidden. Fill supplies the
 * inputs and Announcements records the hub's signals in order. The tests delay, hold or refuse
 * single replies to reach the states between those steps.
 */
#include "CreateOrganizationTest.h"

#include "OrgTestSupport.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "organization/CreateOrganizationForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace orgtest;
using vltest::Button;
using vltest::Child;
using vltest::Edit;

namespace {

const QString kCheckPath = QStringLiteral("/kqorg-name-abbr-en-used-check/");
// Creation posts to the bare path, without an id, as the organisation does not have one yet.
const QString kCreatePath = QStringLiteral("/kqorg-organization-normal/");
const QString kPortraitPath = QStringLiteral("/kqorg-portrait-edit/");

// The texts are set from code and not typed, so the form has to react to any change of text. Later
// tests compare with the names given here.
void Fill(CreateOrganizationForm* form, const QString& url_name)
{
    Edit(form, "name_line_edit_")->setText(QStringLiteral("新机构"));
    Edit(form, "name_abbr_line_edit_")->setText(QStringLiteral("新机构简介"));
    Edit(form, "name_abbr_en_line_edit_")->setText(url_name);
}

// An empty result means that no error is shown.
QString ErrorText(const CreateOrganizationForm* form)
{
    return Child<QLabel>(form, "url_error_label_")->text();
}

// Records the hub's announcements of the creation, in order.
class Announcements : public QObject {
public:
    Announcements()
    {
        SignalForwarder* hub = SignalForwarder::instance();
        // Both handlers append to the same list, which is what makes the order of the two signals
        // visible.
        connect(hub, &SignalForwarder::SwitchCurrentOrganization, this,
                [this](VLOrgMember member, VLOrganization organization) {
                    names << QStringLiteral("switch");
                    // The parameters have the same names as the members; without this-> they would
                    // be assigned to themselves and the members would stay unset.
                    this->member = member;
                    this->organization = organization;
                });
        connect(hub, &SignalForwarder::HideCreateOrganizationForm, this,
                [this]() { names << QStringLiteral("hide"); });
    }
    // A creation in an open form adds two entries, so the length also tells how many have
    // finished.
    QStringList names;
    // Holds what the latest switch carried; an earlier value is overwritten.
    VLOrgMember member;
    VLOrganization organization;
};

}  // namespace

// The platform is started once and shared, which is why the tests that prepare replies remove them
// at their end.
void CreateOrganizationTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

// Each row of a data-driven test also starts from a restarted demo, so organisations created
// earlier do not disturb the next one.
void CreateOrganizationTest::init()
{
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    QVERIFY(RestartDemo(platform_.get()));
    platform_->ClearRequests();
}

void CreateOrganizationTest::UrlNamePattern_data()
{
    QTest::addColumn<QString>("url_name");
    QTest::addColumn<QString>("error");
    // Says whether the platform is asked about the name. It is separate from create: the "empty"
    // row expects no request and still an enabled button, because the URL name is optional.
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("create");
    // Refused by the form itself, so no request may go out, even though a hyphen would be valid in
    // a link.
    QTest::newRow("hyphen") << "a-b" << QStringLiteral("字母、数字或下划线") << false << false;
    QTest::newRow("space") << "a b" << QStringLiteral("字母、数字或下划线") << false << false;
    // Besides being refused, this name shows whether the preview escapes what was typed.
    QTest::newRow("markup") << "<b>x</b>" << QStringLiteral("字母、数字或下划线") << false << false;
    QTest::newRow("empty") << "" << QString() << false << true;
    QTest::newRow("letters, digits, underscore") << "New_Org_2024" << QString() << true << true;
}

void CreateOrganizationTest::UrlNamePattern()
{
    QFETCH(QString, url_name);
    QFETCH(QString, error);
    QFETCH(bool, checked);
    QFETCH(bool, create);
    CreateOrganizationForm form;
    form.show();
    Fill(&form, url_name);
    // For an accepted name the button is enabled after the platform has answered, hence the retry.
    // In the refused rows it is disabled from the start and the comparison passes at once.
    QTRY_COMPARE(Button(&form, "confirm_button_")->isEnabled(), create);
    QCOMPARE(ErrorText(&form), error);
    const QString preview = Child<QLabel>(&form, "url_preview_label_")->text();
    if (url_name.isEmpty()) {
        QVERIFY(preview.isEmpty());
    } else {
        // The name is previewed in the link as plain text, never as markup.
        QVERIFY(preview.contains(QStringLiteral("org/<font")));
        // For the markup row the preview must contain &lt;b&gt;x&lt;/b&gt;; a label showing rich
        // text would otherwise take the typed tags as formatting.
        QVERIFY(preview.contains(url_name.toHtmlEscaped()));
    }
    if (checked) {
        const QList<vltest::ReceivedRequest> checks = platform_->Requests(kCheckPath);
        // Setting the whole text is a single change, so it leads to a single check.
        QCOMPARE(checks.size(), 1);
        QCOMPARE(checks.first().QueryItem(QStringLiteral("name_abbr_en")), url_name);
    } else {
        // Waits the full 500 ms for a request that must not come, since a check could start with
        // some delay.
        QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(kCheckPath).isEmpty(); }, 500));
    }
}

void CreateOrganizationTest::TakenNameKeepsCreateDisabled()
{
    CreateOrganizationForm form;
    form.show();
    // This name belongs to an organisation of the demo data, so the platform itself reports it as
    // used.
    Fill(&form, QStringLiteral("qinghe"));
    QTRY_COMPARE(ErrorText(&form), QStringLiteral("该URL已被使用"));
    QVERIFY(!Button(&form, "confirm_button_")->isEnabled());
    // Editing another field does not accept the taken name.
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("另一个名字"));
    // The button depends on the stored result of the check as well as on filled fields; judging by
    // the fields alone would enable it here.
    QVERIFY(!Button(&form, "confirm_button_")->isEnabled());
    Edit(&form, "name_abbr_en_line_edit_")->setText(QStringLiteral("qinghe2"));
    // A different name starts a new check, and its answer clears both the error and the block.
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    QCOMPARE(ErrorText(&form), QString());
}

// When the check fails, the form cannot know whether the name is free and takes the stricter side:
// it blocks the creation until the name changes.
void CreateOrganizationTest::CheckFailureCountsAsTaken()
{
    platform_->SetReply(QStringLiteral("GET"), kCheckPath, 500, "{}");
    // Queued before Fill, because setting the URL name already starts the check that ends in the
    // box.
    MessageBoxForm::SetNextAnswer(1);
    CreateOrganizationForm form;
    form.show();
    Fill(&form, QStringLiteral("anything"));
    QTRY_COMPARE(ErrorText(&form), QStringLiteral("该URL已被使用"));
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("请检查网络状况")});
    QVERIFY(!Button(&form, "confirm_button_")->isEnabled());
    platform_->ClearReplies();
}

// Answers can overtake each other, so the form must apply an answer only if it belongs to the text
// now in the field.
void CreateOrganizationTest::LateAnswerForAnOlderTextIsIgnored()
{
    // The answer for "qingh" (free) comes after the one for "qinghe" (taken).
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), kCheckPath},
                                   {QStringLiteral("status"), 200},
                                   {QStringLiteral("json"), QJsonObject{{QStringLiteral("used"), false}}},
                                   {QStringLiteral("delay_ms"), 1500},
                                   {QStringLiteral("times"), 1}});
    CreateOrganizationForm form;
    form.show();
    // This check uses up the single prepared reply, which is 1.5 s late; the next one, for
    // "qinghe", is answered by the platform as usual.
    Fill(&form, QStringLiteral("qingh"));
    Edit(&form, "name_abbr_en_line_edit_")->setText(QStringLiteral("qinghe"));
    QTRY_COMPARE(ErrorText(&form), QStringLiteral("该URL已被使用"));
    // Confirms that the older check was really sent; otherwise there would be no late answer to
    // ignore.
    QTRY_COMPARE(platform_->Requests(kCheckPath).size(), 2);
    // Well after the late answer arrived, the taken name is still refused.
    QTest::qWait(2000);
    // The wait of 2 s is longer than the delay of 1.5 s. Had the late "free" been applied, the
    // error would be gone and the button enabled.
    QCOMPARE(ErrorText(&form), QStringLiteral("该URL已被使用"));
    QVERIFY(!Button(&form, "confirm_button_")->isEnabled());
    platform_->ClearReplies();
}

void CreateOrganizationTest::CreatesWithStoredIconAndSwitches()
{
    QString key;
    const QString icon = MakeIcon(QStringLiteral("blue"), Qt::blue, &key);
    QVERIFY(!icon.isEmpty());
    CreateOrganizationForm form;
    form.show();
    FileDialogHelper::SetNextResult(icon);
    QTest::mouseClick(Button(&form, "upload_icon_button_"), Qt::LeftButton);
    // The upload starts when the file is chosen, not when the organisation is created; the storage
    // must have the picture before its key can be sent.
    QTRY_VERIFY(!platform_->UploadedObject(key).isEmpty());
    Fill(&form, QStringLiteral("new_org"));
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());

    Announcements announcements;
    // Drops the upload and the name check from the log, so the list of steps below holds the
    // requests of the creation alone.
    platform_->ClearRequests();
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "confirm_button_"), Qt::LeftButton);
    QTRY_COMPARE(announcements.names, (QStringList{QStringLiteral("switch"), QStringLiteral("hide")}));
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("创建成功")});

    // Method and path of each request are joined in order of arrival. Comparing the whole list
    // also catches an extra or repeated request.
    QStringList steps;
    for (const vltest::ReceivedRequest& request : platform_->Requests()) {
        steps << request.method + QLatin1Char(' ') + request.path;
    }
    // The icon comes last, because the organisation it is for does not exist until the first
    // request has been answered.
    QCOMPARE(steps, (QStringList{QStringLiteral("POST ") + kCreatePath, QStringLiteral("GET /kqorg-user/"),
                                 QStringLiteral("POST ") + kPortraitPath}));
    const QJsonObject created =
        QJsonDocument::fromJson(platform_->Requests(kCreatePath).first().body).object();
    QCOMPARE(created.value(QStringLiteral("name")).toString(), QStringLiteral("新机构"));
    QCOMPARE(created.value(QStringLiteral("name_abbr")).toString(), QStringLiteral("新机构简介"));
    QCOMPARE(created.value(QStringLiteral("name_abbr_en")).toString(), QStringLiteral("new_org"));
    const QJsonObject portrait =
        QJsonDocument::fromJson(platform_->Requests(kPortraitPath).first().body).object();
    // The request names the picture by its storage key; the picture itself was uploaded before.
    QCOMPARE(portrait.value(QStringLiteral("key")).toString(), key);

    const VLUserInfo user = GetCurrentUserInfo();
    // What is announced and what the session holds must be the same organisation, or listeners
    // would show one and work with another.
    QCOMPARE(announcements.organization.id, user.organization.id);
    QCOMPARE(user.organization.name, QStringLiteral("新机构"));
    QVERIFY(user.organization.portrait_qc.endsWith(key));
    QCOMPARE(user.org_member.type, 1);
    // Of the members read from the platform, the form has to pick the one that belongs to the
    // logged-in user.
    QCOMPARE(user.org_member.user, user.id);
    QCOMPARE(announcements.member.id, user.org_member.id);
    // The server lists the new organisation among the user's own.
    QCOMPARE(Organization(platform_.get(), user.organization.id).name, QStringLiteral("新机构"));
}

// The newest choice counts even when its upload fails. Falling back to the first picture would
// save an icon that the user had already replaced.
void CreateOrganizationTest::IconThatWasNotStoredIsNotSaved()
{
    QString stored_key;
    QString failing_key;
    const QString stored = MakeIcon(QStringLiteral("green"), Qt::green, &stored_key);
    const QString failing = MakeIcon(QStringLiteral("red"), Qt::red, &failing_key);
    // The error is tied to the second picture's key, so the first upload goes through normally.
    platform_->SetUploadError(failing_key, 599);
    CreateOrganizationForm form;
    form.show();
    FileDialogHelper::SetNextResult(stored);
    QTest::mouseClick(Button(&form, "upload_icon_button_"), Qt::LeftButton);
    QTRY_VERIFY(!platform_->UploadedObject(stored_key).isEmpty());
    // A second icon that never reaches the storage replaces the first one.
    FileDialogHelper::SetNextResult(failing);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "upload_icon_button_"), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("头像上传失败，请重试")});

    Fill(&form, QString());
    // A failed upload does not stop the creation; it just goes on without an icon.
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    Announcements announcements;
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "confirm_button_"), Qt::LeftButton);
    QTRY_COMPARE(announcements.names.size(), 2);
    // No portrait request at all, neither with the failed key nor with the earlier one that was
    // stored.
    QVERIFY(platform_->Requests(kPortraitPath).isEmpty());
    QVERIFY(GetCurrentUserInfo().organization.portrait_qc.isEmpty());
    // toString() also gives an empty string for a key that is not there, so this holds whether the
    // name is sent blank or left out.
    QCOMPARE(QJsonDocument::fromJson(platform_->Requests(kCreatePath).first().body)
                 .object()
                 .value(QStringLiteral("name_abbr_en"))
                 .toString(),
             QString());
}

// The same form creates twice. The membership found the first time must not be carried over into
// the second.
void CreateOrganizationTest::EveryCreationFindsItsOwnMembership()
{
    CreateOrganizationForm form;
    form.show();
    Fill(&form, QString());
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    Announcements announcements;
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "confirm_button_"), Qt::LeftButton);
    QTRY_COMPARE(announcements.names.size(), 2);
    // Shows that the first creation found a membership; without this the zero expected below could
    // not reveal a value left over.
    QVERIFY(announcements.member.id != 0);

    // A second creation whose member list does not name the user.
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-user/"), 200, QJsonArray());
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("第二个机构"));
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "confirm_button_"), Qt::LeftButton);
    // Two more entries on top of the first two: the creation finishes even though the member list
    // is empty.
    QTRY_COMPARE(announcements.names.size(), 4);
    QCOMPARE(announcements.organization.name, QStringLiteral("第二个机构"));
    // Id 0 stands for no membership. A remembered result would give the first creation's id here.
    QCOMPARE(announcements.member.id, 0);
    QCOMPARE(GetCurrentUserInfo().org_member.id, 0);
    platform_->ClearReplies();
}

void CreateOrganizationTest::FailedCreationStaysOpen()
{
    platform_->SetReply(QStringLiteral("POST"), kCreatePath, 500, "{}");
    CreateOrganizationForm form;
    form.show();
    Fill(&form, QString());
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    Announcements announcements;
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "confirm_button_"), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("操作失败，请重新尝试")});
    QVERIFY(announcements.names.isEmpty());
    // After a refusal the button stays disabled although the fields are filled; the edit further
    // down enables it again.
    QVERIFY(!Button(&form, "confirm_button_")->isEnabled());
    // The session is not touched until the platform has made the organisation, so the old one is
    // still current.
    QCOMPARE(GetCurrentUserInfo().organization.id, kQinghe);
    // The failure gives the inputs back.
    QVERIFY(Edit(&form, "name_line_edit_")->isEnabled());
    QVERIFY(Button(&form, "upload_icon_button_")->isEnabled());
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("再试一次"));
    QVERIFY(Button(&form, "confirm_button_")->isEnabled());
    platform_->ClearReplies();
}

// The expected names are those that come after the test has cleared the list, so the "hide" sent
// by the close button is not among them.
void CreateOrganizationTest::RunningCreationLocksAndOutlivesAClose_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QStringList>("announced");
    QTest::newRow("closed") << false << QStringList{QStringLiteral("switch")};
    // A form opened again is showing the running creation, so it must be told to hide at the end;
    // one that stayed closed needs no such signal.
    QTest::newRow("closed and opened again")
        << true << QStringList{QStringLiteral("switch"), QStringLiteral("hide")};
}

void CreateOrganizationTest::RunningCreationLocksAndOutlivesAClose()
{
    QFETCH(bool, reopened);
    QFETCH(QStringList, announced);
    // The organisation is made at once; the member list that follows comes
    // when the test lets it.
    const QJsonObject own_member{
        {QStringLiteral("id"), 777},
        {QStringLiteral("type"), 1},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), GetCurrentUserInfo().id}}}};
    // A held reply stops the creation between its first and second request for as long as the test
    // needs, without relying on a delay. The member has the current user's id so that the form
    // finds it, and the id 777 makes it recognisable at the end.
    platform_->SetHeldReply(QStringLiteral("GET"), QStringLiteral("/kqorg-user/"), 200,
                            QJsonArray{own_member});
    CreateOrganizationForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Fill(&form, QString());
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    Announcements announcements;
    // Counts apart from the list of names, which is cleared half-way.
    QSignalSpy hidden(SignalForwarder::instance(), &SignalForwarder::HideCreateOrganizationForm);
    QTest::mouseClick(Button(&form, "confirm_button_"), Qt::LeftButton);
    // Once the member list is requested, the organisation already exists on the platform and
    // giving up would leave it unused.
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqorg-user/")).size(), 1);

    // What the creation reads cannot change under it.
    for (const char* name : {"name_line_edit_", "name_abbr_line_edit_", "name_abbr_en_line_edit_"}) {
        QVERIFY2(!Edit(&form, name)->isEnabled(), name);
    }
    QVERIFY(!Button(&form, "upload_icon_button_")->isEnabled());
    QTest::keyClicks(Edit(&form, "name_line_edit_"), QStringLiteral("x"));
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("新机构"));

    // Closing asks nothing: nothing typed is unsaved.
    QTest::mouseClick(Button(&form, "close_button_"), Qt::LeftButton);
    QCOMPARE(hidden.count(), 1);
    QVERIFY(MessageBoxForm::ShownBoxes().isEmpty());
    // The form only announces that it wants to be hidden; the test does the hiding in place of the
    // window around it.
    form.hide();
    announcements.names.clear();
    if (reopened) {
        form.show();
        // The running creation is shown as it is.
        QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("新机构"));
        QVERIFY(!Edit(&form, "name_line_edit_")->isEnabled());
    }

    // The organisation the server made becomes the current one all the same.
    MessageBoxForm::SetNextAnswer(1);
    // Returns the number of replies let go. One shows that the closed form was still waiting for
    // its member list.
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), QStringLiteral("/kqorg-user/")), 1);
    QTRY_COMPARE(announcements.names, announced);
    // The box appears in both rows, so closing the form does not silence the result.
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("创建成功")});
    QCOMPARE(GetCurrentUserInfo().organization.name, QStringLiteral("新机构"));
    QCOMPARE(announcements.organization.id, GetCurrentUserInfo().organization.id);
    QCOMPARE(announcements.member.id, 777);
    // The lock ends with the creation, even if the form was closed at that moment.
    QVERIFY(Edit(&form, "name_line_edit_")->isEnabled());
    platform_->ClearReplies();
}

// Whether the close button asks depends on the inputs: an untouched form closes at once, a filled
// one asks first.
void CreateOrganizationTest::CloseAsksWithUnsavedInput()
{
    CreateOrganizationForm form;
    form.show();
    QSignalSpy hidden(SignalForwarder::instance(), &SignalForwarder::HideCreateOrganizationForm);
    // Nothing to lose: closes at once.
    QTest::mouseClick(Button(&form, "close_button_"), Qt::LeftButton);
    QCOMPARE(hidden.count(), 1);
    QVERIFY(MessageBoxForm::ShownBoxes().isEmpty());

    Fill(&form, QString());
    QTRY_VERIFY(Button(&form, "confirm_button_")->isEnabled());
    // Declining keeps the form: the count stays at 1, which came from the first close, and the
    // typed name is still there.
    MessageBoxForm::SetNextAnswer(0);
    QTest::mouseClick(Button(&form, "close_button_"), Qt::LeftButton);
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("取消创建机构？")});
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("新机构"));

    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "close_button_"), Qt::LeftButton);
    QCOMPARE(hidden.count(), 2);
    // Confirming empties the fields, so the form starts blank the next time and the button is
    // disabled again.
    QVERIFY(Edit(&form, "name_line_edit_")->text().isEmpty());
    QVERIFY(!Button(&form, "confirm_button_")->isEnabled());
}
