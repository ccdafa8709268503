/*
 * Drives a CheckOrgInfoForm through its own widgets against a local platform and judges it by what
 * leaves it: the requests the platform recorded, the message boxes shown and the signals on the
 * shared SignalForwarder. The platform lives for the whole class, while init() gives each test a
 * restarted demo and an empty request log, so request counts start at zero. Answers to boxes and
 * file dialogs are static seams and must be queued before the click that needs them. Announced
 * records the signals from the moment it is built, so the place of its declaration decides what a
 * test counts.
 */
#include "CheckOrgInfoTest.h"

#include "OrgTestSupport.h"
#include "ScopedIdleBound.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "organization/CheckOrgInfoForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace orgtest;
using vltest::Button;
using vltest::Child;
using vltest::Edit;

namespace {

// %1 takes the organisation's id: for id 7 the path is /kqorg-organization-normal/7/.
const QString kInfoPath = QStringLiteral("/kqorg-organization-normal/%1/");
// Carries no id, so counting requests on this path does not tell which organisation an icon was
// meant for.
const QString kPortraitPath = QStringLiteral("/kqorg-portrait-edit/");

// The widget is named after name_abbr, the record field and request key that hold the
// introduction.
QTextEdit* Introduction(const CheckOrgInfoForm& form)
{
    return Child<QTextEdit>(&form, "name_abbr_text_edit_");
}

// The organisation records the editor announces.
class Announced : public QObject {
public:
    // Signals sent before construction are not seen. Passing this as the context ends both
    // connections with the object, so no lambda writes into a recorder that has gone out of scope.
    Announced()
    {
        connect(SignalForwarder::instance(), &SignalForwarder::UpdateOrgInfo, this,
                [this](VLOrganization org) { records.append(org); });
        connect(SignalForwarder::instance(), &SignalForwarder::HideCheckOrgInfoForm, this,
                [this]() { ++hidden; });
    }
    // Kept in order of arrival: a save that sends both icon and texts leaves two records, and the
    // last one counts as the final state.
    QList<VLOrganization> records;
    // A counter and not a flag, so that a test also notices a second request to hide.
    int hidden = 0;
};

}  // namespace

// Runs once before the tests. A failed check here makes Qt Test skip the test functions, which use
// platform_ without testing it.
void CheckOrgInfoTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

// Runs before every test function and every data row. The seams are static, so an answer left over
// from one test would otherwise be taken by a box in the next. The request log is cleared last, so
// that nothing sent during the restart is counted.
void CheckOrgInfoTest::init()
{
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    QVERIFY(RestartDemo(platform_.get()));
    platform_->ClearRequests();
}

void CheckOrgInfoTest::FillsAndTracksChanges()
{
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("青禾教育研究院"));
    QCOMPARE(Introduction(form)->toPlainText(), QStringLiteral("青禾研究院"));
    QCOMPARE(Edit(&form, "name_abbr_en_line_edit_")->text(), QStringLiteral("qinghe"));
    QPushButton* save = Button(&form, "save_button_");
    QVERIFY(!save->isEnabled());

    // The button follows a comparison with the loaded record, not a mark that something was
    // touched: the shorter name enables it, and typing the original name again disables it.
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾"));
    QVERIFY(save->isEnabled());
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾教育研究院"));
    QVERIFY(!save->isEnabled());
    // The name and the introduction are required.
    Introduction(form)->setPlainText(QString());
    QVERIFY(!save->isEnabled());
    Introduction(form)->setPlainText(QStringLiteral("新的简介"));
    QVERIFY(save->isEnabled());
    Edit(&form, "name_line_edit_")->clear();
    QVERIFY(!save->isEnabled());
}

// The check for a used URL name would report the organisation's own name as taken, so the form has
// to recognise that name itself and send no request for it.
void CheckOrgInfoTest::OwnUrlNameIsNotChecked()
{
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    QLineEdit* url = Edit(&form, "name_abbr_en_line_edit_");
    url->setFocus();
    url->end(false);
    // Real key presses on the end of "qinghe" leave "qingh", a name that is not the organisation's
    // own, so exactly one check goes out.
    QTest::keyClick(url, Qt::Key_Backspace);
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqorg-name-abbr-en-used-check/")).size(), 1);
    QTRY_VERIFY(Button(&form, "save_button_")->isEnabled());
    QTest::keyClicks(url, QStringLiteral("e"));
    QCOMPARE(url->text(), QStringLiteral("qinghe"));
    // The awaited condition is the unwanted second request, so the test passes by letting the full
    // 500 ms run out.
    QVERIFY(!QTest::qWaitFor(
        [&]() { return platform_->Requests(QStringLiteral("/kqorg-name-abbr-en-used-check/")).size() > 1; },
        500));
    // The text equals the record again, so there is nothing to save, although the check for
    // "qingh" had enabled the button a moment ago.
    QVERIFY(!Button(&form, "save_button_")->isEnabled());
    // Another organisation's URL name is taken.
    url->selectAll();
    QTest::keyClicks(url, QStringLiteral("xinghe"));
    QTRY_COMPARE(Child<QLabel>(&form, "url_error_label_")->text(), QStringLiteral("该URL已被使用"));
    QVERIFY(!Button(&form, "save_button_")->isEnabled());
}

// The limit must drop the new characters and not the end of the text. With the cursor at 10,
// cutting the end after typing X would leave ten a, X and 39 a, still fifty characters, and the
// cursor at 11. Comparing both text and position rules that out.
void CheckOrgInfoTest::IntroductionKeepsFiftyCharacters()
{
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    QTextEdit* introduction = Introduction(form);
    const QString fifty = QString(50, QLatin1Char('a'));
    introduction->setPlainText(fifty);
    QTextCursor cursor = introduction->textCursor();
    cursor.setPosition(10);
    introduction->setTextCursor(cursor);
    // The typed key goes in at the cursor set above, so the focus call must not come with a new
    // cursor position.
    introduction->setFocus();
    QTest::keyClicks(introduction, QStringLiteral("X"));
    QCOMPARE(introduction->toPlainText(), fifty);
    QCOMPARE(introduction->textCursor().position(), 10);
    // Pasted text beyond the limit goes too, at the cursor.
    introduction->insertPlainText(QStringLiteral("YYY"));
    // Three characters at once make 53 for a moment, so a limit that removes a single character
    // per change would fail here.
    QCOMPARE(introduction->toPlainText(), fifty);
    QCOMPARE(introduction->textCursor().position(), 10);
}

// With just the icon changed, the portrait request goes out alone; the request for the texts must
// not be sent.
void CheckOrgInfoTest::SavesIconOnly()
{
    QString key;
    // MakeIcon returns the path for the file dialog and fills key with the name under which the
    // storage will hold the picture.
    const QString icon = MakeIcon(QStringLiteral("edit"), QColor(0x21, 0x6A, 0xE9), &key);
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    FileDialogHelper::SetNextResult(icon);
    QTest::mouseClick(Button(&form, "upload_icon_button_"), Qt::LeftButton);
    // Checked before the upload is awaited: choosing a picture already counts as a change.
    QVERIFY(Button(&form, "save_button_")->isEnabled());
    // Waiting here makes sure the icon is stored before the save begins; SavesIconAndTextsTogether
    // leaves this wait out on purpose.
    QTRY_VERIFY(!platform_->UploadedObject(key).isEmpty());

    Announced announced;
    // Queued before the click, because the save ends in a box that nobody is there to answer.
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    // The request to hide is the point to wait for; the checks below do not wait, so the record
    // must have been announced by then.
    QTRY_COMPARE(announced.hidden, 1);
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("修改成功")});
    QCOMPARE(platform_->Requests(kPortraitPath).size(), 1);
    QVERIFY(platform_->Requests(kInfoPath.arg(kQinghe)).isEmpty());
    QCOMPARE(announced.records.size(), 1);
    // Compared by its ending, which leaves open what stands in front of the key.
    QVERIFY(announced.records.first().portrait_qc.endsWith(key));
    QCOMPARE(announced.records.first().name, QStringLiteral("青禾教育研究院"));
    // The current organisation takes the new icon.
    QCOMPARE(GetCurrentUserInfo().organization.portrait_qc, announced.records.first().portrait_qc);
}

// One click has to produce two requests, one for the icon and one for the texts, and still end in
// a single box and a single request to hide.
void CheckOrgInfoTest::SavesIconAndTextsTogether()
{
    QString key;
    const QString icon = MakeIcon(QStringLiteral("edit"), QColor(0x21, 0x6A, 0xE9), &key);
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    FileDialogHelper::SetNextResult(icon);
    QTest::mouseClick(Button(&form, "upload_icon_button_"), Qt::LeftButton);
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾研究院总院"));
    // Saved while the icon may still be on its way: the save waits for it.
    Announced announced;
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(announced.hidden, 1);
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("修改成功")});
    QCOMPARE(platform_->Requests(kPortraitPath).size(), 1);
    // Kept as a list to check the count before first() is used; on an empty list first() would be
    // invalid.
    const QList<vltest::ReceivedRequest> info = platform_->Requests(kInfoPath.arg(kQinghe));
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().method, QStringLiteral("PUT"));
    const QJsonObject body = QJsonDocument::fromJson(info.first().body).object();
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("青禾研究院总院"));
    // The URL name was not touched but is sent along with the changed name.
    QCOMPARE(body.value(QStringLiteral("name_abbr_en")).toString(), QStringLiteral("qinghe"));
    // Whichever answer came last, the last record carries both changes.
    QCOMPARE(announced.records.size(), 2);
    // Had the second answer been applied to the record as first loaded, the last announcement
    // would lack the other answer's change.
    QCOMPARE(announced.records.last().name, QStringLiteral("青禾研究院总院"));
    QVERIFY(announced.records.last().portrait_qc.endsWith(key));
    QCOMPARE(GetCurrentUserInfo().organization.name, QStringLiteral("青禾研究院总院"));
}

void CheckOrgInfoTest::OrganizationThatIsNotCurrent()
{
    // 陈静 leads 星河实验学校; her current organisation is 青禾教育研究院.
    QVERIFY(RestartDemo(platform_.get(), QStringLiteral("chenjing")));
    // Secures the starting point: if the edited organisation were the current one, the session
    // checks at the end would prove nothing.
    QCOMPARE(GetCurrentUserInfo().organization.id, kQinghe);
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kXinghe));
    form.show();
    Introduction(form)->setPlainText(QStringLiteral("星河新简介"));
    Announced announced;
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(announced.hidden, 1);
    QCOMPARE(announced.records.size(), 1);
    QCOMPARE(announced.records.first().id, kXinghe);
    QCOMPARE(announced.records.first().name_abbr, QStringLiteral("星河新简介"));
    // The announcement carries the edited organisation, while the session keeps the current one.
    // Copying each saved record into the session would switch the user to another organisation
    // here.
    QCOMPARE(GetCurrentUserInfo().organization.id, kQinghe);
    QCOMPARE(GetCurrentUserInfo().organization.name_abbr, QStringLiteral("青禾研究院"));
}

// Both rows expect the same outcome, so a platform that never answers is treated like one that
// refuses.
void CheckOrgInfoTest::FailedSaveStaysOpen_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused") << false;
    QTest::newRow("silent past the idle bound") << true;
}

void CheckOrgInfoTest::FailedSaveStaysOpen()
{
    QFETCH(bool, silent);
    // Set before the form sends anything. The lowered bound must run out within the five seconds
    // QTRY_COMPARE waits by default, or the silent row would end in a timeout.
    const vltest::ScopedIdleBound bound(1000);
    if (silent) {
        platform_->SetHangingReply(QStringLiteral("PUT"), kInfoPath.arg(kQinghe));
    } else {
        platform_->SetReply(QStringLiteral("PUT"), kInfoPath.arg(kQinghe), 500, "{}");
    }
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾"));
    Announced announced;
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("操作失败，请重新尝试")});
    // The form asks for neither closing nor an update of the record, so the user can try again
    // with the text still in place.
    QCOMPARE(announced.hidden, 0);
    QVERIFY(announced.records.isEmpty());
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("青禾"));
    QVERIFY(Button(&form, "save_button_")->isEnabled());
    platform_->ClearReplies();
}

// A save has to know whether the form was left since it began. Its answer is held back for 3 s,
// and in that time the form is closed, shown again and given a different text.
void CheckOrgInfoTest::LateAnswerOfALeftSave()
{
    platform_->SetReply(QStringLiteral("PUT"), kInfoPath.arg(kQinghe), 200,
                        QByteArrayLiteral("{\"id\": 201, \"name\": \"青禾\"}"), {}, 3000);
    CheckOrgInfoForm form;
    // The content area closes the form on the hub's request.
    connect(SignalForwarder::instance(), &SignalForwarder::HideCheckOrgInfoForm, &form, &QWidget::close);
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾"));
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    // Waits until the platform has the request; cancelling earlier might catch a save that has not
    // been sent yet.
    QTRY_COMPARE(platform_->Requests(kInfoPath.arg(kQinghe)).size(), 1);
    // Left while the save runs, opened again and typed into.
    QTest::mouseClick(Button(&form, "cancel_button_"), Qt::LeftButton);
    // Checked without waiting: cancelling during a running save closes at once and asks nothing,
    // unlike cancelling unsaved input in CancelAsksAndRefills.
    QVERIFY(!form.isVisible());
    form.show();
    QLineEdit* name = Edit(&form, "name_line_edit_");
    // Differs from both the old name and the one being saved, so an answer that refilled the field
    // would show.
    name->setText(QStringLiteral("青禾教育研究院总院"));
    QVERIFY(Button(&form, "save_button_")->isEnabled());

    // The first save's answer neither closes the form opened since nor
    // tells anything there, and what was typed stays.
    QVERIFY(!QTest::qWaitFor([&]() { return !form.isVisible() || !ShownTexts().isEmpty(); }, 4500));
    // The wait above lasts 4.5 s against a delay of 3 s, which leaves about 1.5 s for the late
    // answer to do harm.
    QCOMPARE(name->text(), QStringLiteral("青禾教育研究院总院"));
    QVERIFY(Button(&form, "save_button_")->isEnabled());
    platform_->ClearReplies();
}

// Leaving the form does not undo the save. Its late answer must still reach the session and the
// listeners, and must move the state the reopened form compares against, or the next save would
// send the old name back.
void CheckOrgInfoTest::LateRenameIsAnnounced()
{
    // The platform's record renamed, answered 3 s late, once.
    QJsonObject renamed;
    // Searches the user's own organisations on the platform for the full record, so that the
    // prepared answer differs from it in the name alone.
    for (const QJsonValue& entry :
         Get(platform_.get(), QStringLiteral("kqorg-mine-organization/")).toArray()) {
        const QJsonObject organization = entry.toObject().value(QLatin1String("organization")).toObject();
        if (organization.value(QLatin1String("id")).toInt() == kQinghe) {
            renamed = organization;
        }
    }
    // An object that stayed empty means the organisation was not in the list; the answer built
    // from it would be useless.
    QVERIFY(!renamed.isEmpty());
    renamed.insert(QStringLiteral("name"), QStringLiteral("青禾"));
    // As the reply serves one request, the second PUT at the end of the test is not given this
    // prepared answer again.
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("PUT")},
                                   {QStringLiteral("path"), kInfoPath.arg(kQinghe)},
                                   {QStringLiteral("status"), 200},
                                   {QStringLiteral("json"), renamed},
                                   {QStringLiteral("delay_ms"), 3000},
                                   {QStringLiteral("times"), 1}});
    CheckOrgInfoForm form;
    connect(SignalForwarder::instance(), &SignalForwarder::HideCheckOrgInfoForm, &form, &QWidget::close);
    // Kept from before the save and used again below, so that the form is reopened with a record
    // that still has the old name.
    const VLOrganization before = Organization(platform_.get(), kQinghe);
    form.SetOrganization(before);
    form.show();
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾"));
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(platform_->Requests(kInfoPath.arg(kQinghe)).size(), 1);
    // Left while the save runs and opened again with the record as it was.
    QTest::mouseClick(Button(&form, "cancel_button_"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    // Built after the cancel, whose request to hide is therefore not counted; the zero and the one
    // checked below belong to what follows.
    Announced announced;
    form.SetOrganization(before);
    form.show();
    // The reopened form starts from the old name, so the new name seen later can only have come
    // from the late answer.
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("青禾教育研究院"));

    // The late success is announced and saved in the session; of the form
    // it changes only the fields the user left as they were.
    QTRY_COMPARE_WITH_TIMEOUT(announced.records.size(), 1, 10000);
    QCOMPARE(announced.records.first().name, QStringLiteral("青禾"));
    QCOMPARE(GetCurrentUserInfo().organization.name, QStringLiteral("青禾"));
    // Loads the session again to show that the name was stored and not just changed in memory.
    LoadCurrentUserInfo();
    QCOMPARE(GetCurrentUserInfo().organization.name, QStringLiteral("青禾"));
    QVERIFY(form.isVisible());
    QCOMPARE(announced.hidden, 0);
    QVERIFY(ShownTexts().isEmpty());
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("青禾"));
    // The field and the value it is compared with moved together. Had the field alone changed, the
    // new name would count as unsaved and enable the button.
    QVERIFY(!Button(&form, "save_button_")->isEnabled());

    // A save from the editor opened again keeps the new name.
    Introduction(form)->setPlainText(QStringLiteral("新的简介"));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(announced.hidden, 1);
    const QList<vltest::ReceivedRequest> saves = platform_->Requests(kInfoPath.arg(kQinghe));
    QCOMPARE(saves.size(), 2);
    const QJsonObject body = QJsonDocument::fromJson(saves.last().body).object();
    // The request carries the texts together, so a form still holding the old name would undo the
    // rename while saving the introduction.
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("青禾"));
    QCOMPARE(body.value(QStringLiteral("name_abbr")).toString(), QStringLiteral("新的简介"));
    QCOMPARE(announced.records.last().name, QStringLiteral("青禾"));
}

void CheckOrgInfoTest::LeftSaveSendsItsIcon()
{
    // The icon's upload ticket comes 2 s late, so the save waits for it.
    QString key;
    // The upload is slowed at its first step, so the save is still waiting for the picture when
    // the user leaves.
    const QString icon = MakeIcon(QStringLiteral("left"), QColor(0x73, 0x8D, 0xBA), &key);
    // A real ticket for this very picture is fetched first, so the delayed reply can still lead to
    // a working upload. section() with index 1 returns what follows the first slash: "dir/abc"
    // gives "abc".
    const QJsonValue ticket = Get(platform_.get(), QStringLiteral("kqqc-upload-request/?checksum=") +
                                                       key.section(QLatin1Char('/'), 1) +
                                                       QStringLiteral("&type=org-portrait&extra="));
    QVERIFY(ticket.isObject());
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), QStringLiteral("/kqqc-upload-request/")},
                                   {QStringLiteral("status"), 200},
                                   {QStringLiteral("json"), ticket},
                                   {QStringLiteral("delay_ms"), 2000},
                                   {QStringLiteral("times"), 1}});
    CheckOrgInfoForm form;
    connect(SignalForwarder::instance(), &SignalForwarder::HideCheckOrgInfoForm, &form, &QWidget::close);
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    FileDialogHelper::SetNextResult(icon);
    QTest::mouseClick(Button(&form, "upload_icon_button_"), Qt::LeftButton);
    // The three clicks follow each other without waiting, so both the save and the cancel happen
    // before the ticket arrives.
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTest::mouseClick(Button(&form, "cancel_button_"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    Announced announced;
    // Opened again before the icon reached the storage: the save left
    // behind still sends it once it is there.
    form.show();
    // The longer limit covers the 2 s delay, the upload itself and the portrait request that
    // follows it.
    QTRY_COMPARE_WITH_TIMEOUT(announced.records.size(), 1, 10000);
    QVERIFY(announced.records.first().portrait_qc.endsWith(key));
    QCOMPARE(platform_->Requests(kPortraitPath).size(), 1);
    QCOMPARE(GetCurrentUserInfo().organization.portrait_qc, announced.records.first().portrait_qc);
    QVERIFY(form.isVisible());
    // The save belongs to the earlier visit, so it may not close the form that was opened since.
    QCOMPARE(announced.hidden, 0);
    // The saved icon has become the form's starting point, so it no longer counts as a change.
    QVERIFY(!Button(&form, "save_button_")->isEnabled());
}

// The lock must be released on both ways out of a save, success and refusal.
void CheckOrgInfoTest::SaveLocksTheFields_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("saved") << 200;
    QTest::newRow("refused") << 500;
}

void CheckOrgInfoTest::SaveLocksTheFields()
{
    QFETCH(int, status);
    // The delay of 3 s is the time in which the lock can be observed.
    platform_->SetReply(QStringLiteral("PUT"), kInfoPath.arg(kQinghe), status,
                        QByteArrayLiteral("{\"id\": 201, \"name\": \"青禾\"}"), {}, 3000);
    CheckOrgInfoForm form;
    connect(SignalForwarder::instance(), &SignalForwarder::HideCheckOrgInfoForm, &form, &QWidget::close);
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    QLineEdit* name = Edit(&form, "name_line_edit_");
    name->setText(QStringLiteral("青禾"));
    // One answer is enough for both rows, as each ends in one box.
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(platform_->Requests(kInfoPath.arg(kQinghe)).size(), 1);

    // While the save runs, nothing it would close or refill takes input.
    const QList<QWidget*> inputs{name, Introduction(form), Edit(&form, "name_abbr_en_line_edit_"),
                                 Button(&form, "upload_icon_button_")};
    for (QWidget* input : inputs) {
        QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
    }
    // A disabled widget ignores key events, so keys sent directly to it leave its text alone.
    QTest::keyClicks(name, QStringLiteral("abc"));
    QTest::keyClicks(Introduction(form), QStringLiteral("x"));
    QCOMPARE(name->text(), QStringLiteral("青禾"));
    QCOMPARE(Introduction(form)->toPlainText(), QStringLiteral("青禾研究院"));

    if (status == 200) {
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
        QCOMPARE(ShownTexts(), QStringList{QStringLiteral("修改成功")});
        // The saved row has closed the form by now. It is shown again so that the checks below
        // treat both rows alike and the field can take the focus.
        form.show();
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(), QStringList{QStringLiteral("操作失败，请重新尝试")}, 10000);
        QVERIFY(form.isVisible());
        QCOMPARE(name->text(), QStringLiteral("青禾"));
        // The refused text is still unsaved, so it can be sent again without further typing.
        QVERIFY(Button(&form, "save_button_")->isEnabled());
    }
    // However it ended, the fields take input again.
    for (QWidget* input : inputs) {
        QVERIFY2(input->isEnabled(), qPrintable(input->objectName()));
    }
    name->setFocus();
    // Typing goes in at the cursor; moving it to the end makes the check on the last three letters
    // hold whatever name the field has.
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("abc"));
    QVERIFY(name->text().endsWith(QStringLiteral("abc")));
    platform_->ClearReplies();
}

void CheckOrgInfoTest::CancelAsksAndRefills()
{
    CheckOrgInfoForm form;
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    Announced announced;
    Edit(&form, "name_line_edit_")->setText(QStringLiteral("青禾"));
    // Answer 0 declines and leaves the typed name in place; answer 1 below confirms.
    MessageBoxForm::SetNextAnswer(0);
    QTest::mouseClick(Button(&form, "cancel_button_"), Qt::LeftButton);
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("是否取消修改？")});
    QCOMPARE(announced.hidden, 0);
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("青禾"));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "cancel_button_"), Qt::LeftButton);
    QCOMPARE(announced.hidden, 1);
    // The form goes back to the loaded record as it asks to be hidden, so opening it again does
    // not bring the dropped text back.
    QCOMPARE(Edit(&form, "name_line_edit_")->text(), QStringLiteral("青禾教育研究院"));
    QVERIFY(!Button(&form, "save_button_")->isEnabled());
}
