/*
 * Drives the member import form as a user would, typing numbers, clicking rows and picking
 * generated sheets, then compares what the lists show and what the platform received. The helpers
 * at the top flatten the two lists into strings, so one comparison covers a whole list. One demo
 * platform serves all tests and is restarted before each of them. Message boxes and the file
 * picker are answered through static hooks, so a test queues the answer before the click that
 * needs it. Platform answers and sheet reads arrive through the event loop, which is why most
 * results are waited for.
 */
#include "ImportMemberTest.h"

#include "OrgTestSupport.h"
#include "WidgetHelpers.h"
#include "organization/ImportMemberForm.h"
#include "organization/ImportMemberItemWidget.h"
#include "organization/MemberItemWidget.h"
#include "organization/MemberSheet.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/list/ListForm.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

using namespace orgtest;
using vltest::Button;
using vltest::Child;

namespace {

// Requests are fetched from the fake platform by these paths; their number under one path tells
// whether, and how often, the form sent a look-up or an import.
const QString kLookUpPath = QStringLiteral("/kquser-query-by-phone/");
const QString kImportPath = QStringLiteral("/kqorg-batch-member-create-join/");
// Expected both for a sheet without usable rows and for a file that is no readable sheet, so
// SheetRows and UnreadableFiles share it.
const QString kEmptySheetText = QStringLiteral("未读取到有效的数据，请检查表格格式是否与要求一致！");

// The line edit belongs to the search bar, hence the two steps. Its enabled state also serves the
// tests as the sign that the form takes input.
QLineEdit* NumberBox(const ImportMemberForm& form)
{
    return Child<SearchBar>(&form, "cellphone_number_search_bar_")->line_edit();
}

// "name phone" per row of the import list, "+" for a row that can be
// chosen, "✓" for a chosen one, "-" for a current member's.
QStringList ImportRows(const ImportMemberForm& form)
{
    QStringList rows;
    for (ListFormItemWidget* item : Child<ListForm>(&form, "import_member_list_form_")->item_widget_list_) {
        auto* row = qobject_cast<ImportMemberItemWidget*>(item);
        // IsEnabled() is asked first, so a current member's row reads "-" whatever its selection
        // says.
        const QString mark = !row->IsEnabled()
                                 ? QStringLiteral("-")
                                 : (row->IsSelected() ? QStringLiteral("✓") : QStringLiteral("+"));
        // The phone is the bare number, without the spaces the number box shows: "赵敏 13800138005
        // +".
        rows << row->member().name + QLatin1Char(' ') + row->member().phone + QLatin1Char(' ') + mark;
    }
    return rows;
}

// The chosen people of the selection list, in their order.
QStringList ChosenRows(const ImportMemberForm& form)
{
    QStringList rows;
    for (ListFormItemWidget* item : Child<ListForm>(&form, "selected_member_list_form_")->item_widget_list_) {
        auto* row = qobject_cast<MemberItemWidget*>(item);
        // This list holds the chosen people and the current members together, and only
        // IsSelected() tells them apart. Rows of another widget type give a null cast and are
        // passed over.
        if (row && row->IsSelected()) {
            rows << row->member().name;
        }
    }
    return rows;
}

// The counterpart of ChosenRows: counts the rows of the same list that are not selected. A freshly
// started demo gives 11 for kQinghe.
int CurrentMemberRows(const ImportMemberForm& form)
{
    int count = 0;
    for (ListFormItemWidget* item : Child<ListForm>(&form, "selected_member_list_form_")->item_widget_list_) {
        auto* row = qobject_cast<MemberItemWidget*>(item);
        // The conditional takes the whole && expression as its test, so each row adds 1 or 0.
        count += row && !row->IsSelected() ? 1 : 0;
    }
    return count;
}

// Gives null when the list has no row at the index, since value() then returns a null pointer and
// the cast passes it on. TheImportLocksItsChoice relies on this for an emptied list.
ImportMemberItemWidget* ImportRow(const ImportMemberForm& form, int index)
{
    return qobject_cast<ImportMemberItemWidget*>(
        Child<ListForm>(&form, "import_member_list_form_")->item_widget_list_.value(index));
}

// Shows the form for the organisation and waits until it takes numbers.
bool Open(ImportMemberForm* form, vltest::FakePlatform* platform, int organization)
{
    form->SetOrganization(Organization(platform, organization));
    form->resize(1100, 700);
    form->show();
    // The number box is enabled once the member list has come, so true also means that the current
    // members can be counted. After 20 seconds the result is false, which callers turn into a
    // failure with QVERIFY.
    return QTest::qWaitFor([&]() { return NumberBox(*form)->isEnabled(); }, 20000);
}

// The import's body is a URL-encoded form whose batch_member field holds a JSON array as text, so
// it is decoded twice: first the form, then the JSON. A missing or malformed field gives an empty
// array.
QJsonArray BatchOf(const vltest::ReceivedRequest& request)
{
    const QUrlQuery form(QString::fromUtf8(request.body));
    // FullyDecoded is needed because the default decoding may leave some characters
    // percent-encoded, and the JSON would then differ from what was sent.
    return QJsonDocument::fromJson(
               form.queryItemValue(QStringLiteral("batch_member"), QUrl::FullyDecoded).toUtf8())
        .array();
}

// Picks the sheet at `path` through the form's file picker; it is then read
// on the thread pool.
void PickSheet(ImportMemberForm* form, const QString& path)
{
    // Queued before the click, because the form asks for the file while it handles the click. The
    // helper returns without waiting, so a caller can look at the form while the sheet is still
    // being read.
    FileDialogHelper::SetNextResult(path);
    QTest::mouseClick(Button(form, "batch_import_button_"), Qt::LeftButton);
}

// Judged by the button's text, which stays like this until the last row is listed and not just
// until the file is read.
bool ReadsASheet(const ImportMemberForm& form)
{
    return Button(&form, "batch_import_button_")->text() == QStringLiteral("加载中");
}

// Picks the sheet and waits until it is read and shown.
void ImportSheet(ImportMemberForm* form, const QString& path)
{
    PickSheet(form, path);
    // A QVERIFY that fails in a helper leaves only the helper: the test is marked as failed, but
    // its remaining lines still run.
    QVERIFY(QTest::qWaitFor([&]() { return !ReadsASheet(*form); }, 30000));
}

// A sheet of one person followed by 150 000 rows whose numbers the import
// skips: some 17 MB of worksheet to read.
QString LongSheet(const QString& name, const QString& phone)
{
    // The phone number is part of the folder's name. If the script fails, the result is an empty
    // string, which callers check before they open a form.
    const QString path = NewFolder(QStringLiteral("long-") + phone) + QStringLiteral("/long.xlsx");
    return RunPython(QStringLiteral("long_sheet.py"), {path, QStringLiteral("150000"), name, phone})
               ? path
               : QString();
}

// Every read of the thread pool has ended and its answer has been delivered.
void FinishSheetReads()
{
    // The order matters: the workers must have ended before the posted events are sent, or an
    // answer posted later would stay in the queue. Waiting alone delivers nothing, as it blocks
    // this thread.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

}  // namespace

// Runs once for the class. If it fails, Qt Test runs none of the test functions, so they can use
// platform_ without a check.
void ImportMemberTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

// Runs before each test function and before each row of its data. The hooks of the message box and
// the file picker are static, so boxes and requests recorded by one test would otherwise count in
// the next.
void ImportMemberTest::init()
{
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    // ImportsTheChosenByName leaves 14 members where other tests expect 11, and
    // OrdinaryMemberIsRefused changes the user, so each test needs the demo started anew.
    QVERIFY(RestartDemo(platform_.get()));
    // Done after the restart, so that a test's request counts begin at zero whatever the restart
    // has sent.
    platform_->ClearRequests();
}

// Runs after a failed test too, so replies prepared by a test that stopped early do not answer the
// next one. The file handler must go because its receiver is a local object of
// TemplateRoundTripChoosesBoth.
void ImportMemberTest::cleanup()
{
    platform_->ClearReplies();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void ImportMemberTest::TypedNumberMakesAnEntry()
{
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    QCOMPARE(CurrentMemberRows(form), 11);
    NumberBox(form)->setFocus();
    vltest::Type(NumberBox(form), QStringLiteral("13812345678"));
    // The box groups the digits 3-4-4 for display only; the entry and the look-up below carry the
    // bare number.
    QCOMPARE(NumberBox(form)->text(), QStringLiteral("138 1234 5678"));
    // A number without a known name is listed as 用户 and its last four digits: 13812345678 gives
    // 用户5678.
    QCOMPARE(ImportRows(form), QStringList{QStringLiteral("用户5678 13812345678 +")});
    QVERIFY(Child<QWidget>(&form, "list_operation_widget_")->isVisible());
    QVERIFY(!Child<QWidget>(&form, "batch_import_widget_")->isVisible());
    QTRY_COMPARE(platform_->Requests(kLookUpPath).size(), 1);
    // The first request already holds the complete number, so no shorter prefix was looked up
    // during the typing.
    QCOMPARE(QJsonDocument::fromJson(platform_->Requests(kLookUpPath).first().body).object(),
             (QJsonObject{{QStringLiteral("phone_list"), QJsonArray{QStringLiteral("13812345678")}}}));

    // Chosen, then the number typed anew: a new entry, still chosen.
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("用户5678")});
    QCOMPARE(Child<QLabel>(&form, "selected_count_label_")->text(), QStringLiteral("已选1人"));
    // Ten digits are no complete number; the 8 typed next completes it again, which makes a new
    // entry and a second look-up. The ✓ shows that the choice outlasts the row it was made on.
    QTest::keyClick(NumberBox(form), Qt::Key_Backspace);
    vltest::Type(NumberBox(form), QStringLiteral("8"));
    QCOMPARE(ImportRows(form), QStringList{QStringLiteral("用户5678 13812345678 ✓")});
    QTRY_COMPARE(platform_->Requests(kLookUpPath).size(), 2);
    QVERIFY(Button(&form, "import_member_button_")->isEnabled());

    // Un-choosing the last person removes the count and the button's use.
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    QVERIFY(ChosenRows(form).isEmpty());
    // The label is removed and not just hidden. Plain findChild is used because null is the wanted
    // answer, and the wait allows for a deletion that happens later in the event loop.
    QTRY_VERIFY(!form.findChild<QLabel*>(QStringLiteral("selected_count_label_")));
    QVERIFY(!Button(&form, "import_member_button_")->isEnabled());
}

void ImportMemberTest::CurrentMemberCannotBeChosen()
{
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    vltest::Type(NumberBox(form), QStringLiteral("13800138002"));
    // After the look-up the entry carries the member's name in the organisation.
    QTRY_COMPARE(ImportRows(form), QStringList{QStringLiteral("王芳 13800138002 -")});
    // The only row is a current member's, so there is nobody that choosing all could choose.
    QVERIFY(!Child<QCheckBox>(&form, "select_all_member_button_")->isEnabled());
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    // Shown once the list is done with the click.
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("该用户已在机构中")});
    QVERIFY(ChosenRows(form).isEmpty());
    QVERIFY(!Button(&form, "import_member_button_")->isEnabled());
}

void ImportMemberTest::ImportsTheChosenByName()
{
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    // 赵敏 has an account and is no member; the third number is nobody's yet.
    const QStringList phones{QStringLiteral("13800138005"), QStringLiteral("13900001013"),
                             QStringLiteral("13812345678")};
    // The first two names are the platform's; the third is made from the number, as nobody is
    // registered under it.
    const QStringList names{QStringLiteral("赵敏"), QStringLiteral("钱伟"), QStringLiteral("用户5678")};
    for (int i = 0; i < phones.size(); ++i) {
        // The import list shows the entry of the number in the box, so it is replaced in each
        // round, while the chosen people add up in the other list.
        NumberBox(form)->clear();
        vltest::Type(NumberBox(form), phones.at(i));
        // Each round sends one look-up, so the count must reach i + 1. The name is awaited as well
        // before the click, because the import request is later checked for the names the people
        // were chosen under.
        QTRY_COMPARE(platform_->Requests(kLookUpPath).size(), i + 1);
        QTRY_COMPARE(ImportRows(form),
                     QStringList{names.at(i) + QLatin1Char(' ') + phones.at(i) + QStringLiteral(" +")});
        QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    }
    QCOMPARE(ChosenRows(form),
             (QStringList{QStringLiteral("赵敏"), QStringLiteral("钱伟"), QStringLiteral("用户5678")}));
    QCOMPARE(Child<QLabel>(&form, "selected_count_label_")->text(), QStringLiteral("已选3人"));

    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "import_member_button_"), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    const MessageBoxForm::Shown shown = MessageBoxForm::ShownBoxes().first();
    QCOMPARE(shown.type, 2);
    QCOMPARE(shown.text, QStringLiteral("导入成员成功\n"));
    QCOMPARE(shown.detail,
             QStringLiteral("已注册用户的密码不变；未注册用户已为其自动注册，密码为：用户手机号码最后6位"));

    const QList<vltest::ReceivedRequest> imports = platform_->Requests(kImportPath);
    QCOMPARE(imports.size(), 1);
    // The import's body is form-encoded, unlike the look-up's, which is plain JSON.
    const QUrlQuery body(QString::fromUtf8(imports.first().body));
    QCOMPARE(body.queryItemValue(QStringLiteral("organization")), QStringLiteral("201"));
    QCOMPARE(body.queryItemValue(QStringLiteral("group")), QStringLiteral("301"));
    // Ordered by name in code units: 用 (U+7528), 赵 (U+8D75), 钱 (U+94B1).
    const QJsonArray expected{QJsonObject{{QStringLiteral("name"), QStringLiteral("用户5678")},
                                          {QStringLiteral("phone"), QStringLiteral("13812345678")}},
                              QJsonObject{{QStringLiteral("name"), QStringLiteral("赵敏")},
                                          {QStringLiteral("phone"), QStringLiteral("13800138005")}},
                              QJsonObject{{QStringLiteral("name"), QStringLiteral("钱伟")},
                                          {QStringLiteral("phone"), QStringLiteral("13900001013")}}};
    // JSON arrays compare in order, so this also checks the sorting: the people were chosen as 赵敏,
    // 钱伟, 用户5678 but are sent with 用户5678 first.
    QCOMPARE(BatchOf(imports.first()), expected);

    // Confirmed: the form starts afresh with the new members among the current ones.
    QTRY_COMPARE(CurrentMemberRows(form), 14);
    // The 14 are the 11 members from the start and the three imported. Once they are listed the
    // form has been reset, so the checks from here on need no waiting.
    QVERIFY(ImportRows(form).isEmpty());
    QVERIFY(ChosenRows(form).isEmpty());
    QVERIFY(!Button(&form, "import_member_button_")->isEnabled());
    QVERIFY(Child<QWidget>(&form, "batch_import_widget_")->isVisible());
}

void ImportMemberTest::TemplateRoundTripChoosesBoth()
{
    const QString folder = NewFolder(QStringLiteral("template"));
    UrlCatcher opened;
    // Catches the file URL in the test instead of starting a desktop program. The slot is named by
    // a string, so renaming it in UrlCatcher would show only at run time.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    // The download button asks for a folder, not a file; the form adds the template's name itself.
    FileDialogHelper::SetNextResult(folder);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "download_template_button_"), Qt::LeftButton);
    const QString path = folder + QStringLiteral("/") + member_sheet::kTemplateFileName;
    // Checked straight after the click: the template is written and its URL opened while the click
    // is handled.
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("模板已保存，正在尝试打开")});

    // Filled in by another program, then read back.
    QVERIFY(RunPython(QStringLiteral("fill_sheet.py"),
                      {path, QStringLiteral("张三"), QStringLiteral("13900002001"), QStringLiteral("李四"),
                       QStringLiteral("13900002002")}));
    ImportSheet(&form, path);
    // People from a sheet come in already chosen (✓), whereas a typed number starts unchosen (+).
    QCOMPARE(ImportRows(form),
             (QStringList{QStringLiteral("张三 13900002001 ✓"), QStringLiteral("李四 13900002002 ✓")}));
    QCOMPARE(ChosenRows(form), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    QVERIFY(Child<QCheckBox>(&form, "select_all_member_button_")->isChecked());
    QVERIFY(Button(&form, "import_member_button_")->isEnabled());
}

// "cells" is a flat list of name and phone in turn, handed to the script as arguments. "rows" uses
// the format of ImportRows and "chosen" that of ChosenRows; empty "rows" means that the message
// for a sheet without data is expected.
void ImportMemberTest::SheetRows_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("chosen");
    // An empty first name makes the whole sheet count as having no data, although 李四's row below
    // it is complete.
    QTest::newRow("A2 empty, later rows filled")
        << QStringList{"-", "13900002001", "李四", "13900002002"} << QStringList() << QStringList();
    // Only the length decides: the numbers have 0, 10, 12 and 11 characters, and the last is taken
    // in spite of its x.
    QTest::newRow("rows without an 11-character number skipped")
        << QStringList{"张三", "", "李四", "1390000200", "王五", "139000020033", "赵六", "1390000x001"}
        << QStringList{"赵六 1390000x001 ✓"} << QStringList{"赵六"};
    // Duplicates are found by number, not by name: the names differ here, and 张三丰 is dropped.
    QTest::newRow("a number twice: the first row wins")
        << QStringList{"张三", "13900002001", "张三丰", "13900002001"} << QStringList{"张三 13900002001 ✓"}
        << QStringList{"张三"};
    // Current members are listed but not chosen, and the sheet does not count as empty.
    QTest::newRow("every person already a member")
        << QStringList{"王芳", "13800138002", "李强", "13800138003"}
        << QStringList{"王芳 13800138002 -", "李强 13800138003 -"} << QStringList();
}

void ImportMemberTest::SheetRows()
{
    QFETCH(QStringList, cells);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, chosen);
    const QString path = NewFolder(QStringLiteral("sheet")) + QStringLiteral("/members.xlsx");
    QVERIFY(RunPython(QStringLiteral("fill_sheet.py"), QStringList{path} + cells));
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    MessageBoxForm::SetNextAnswer(1);
    ImportSheet(&form, path);
    // The data rows without expected entries end here: the message is shown, the form stays on its
    // file import page, and there is no list to check.
    if (rows.isEmpty()) {
        QCOMPARE(ShownTexts(), QStringList{kEmptySheetText});
        QVERIFY(Child<QWidget>(&form, "batch_import_widget_")->isVisible());
        return;
    }
    QTRY_COMPARE(ImportRows(form), rows);
    QCOMPARE(ChosenRows(form), chosen);
    QCheckBox* select_all = Child<QCheckBox>(&form, "select_all_member_button_");
    // The box is checked even if all rows are current members, since no row is left that could
    // still be chosen. It can be clicked only when the sheet brought somebody to choose.
    QVERIFY(select_all->isChecked());
    QCOMPARE(select_all->isEnabled(), !chosen.isEmpty());
}

void ImportMemberTest::UnreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The content would be a valid person if read as text, so the refusal rests on the file's
    // format and not on its data.
    QTest::newRow("text named .xlsx") << "notes.xlsx" << QByteArray("姓名,手机号\n张三,13900002001\n");
    // The literal is split because a hex escape takes in all hex digits that follow: joined, the
    // zeros would become part of \xE1. The length is given explicitly: 8 escaped bytes and 4 zeros
    // make 12.
    QTest::newRow("an .xls file") << "old.xls"
                                  << QByteArray(
                                         "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                                         "0000",
                                         12);
    QTest::newRow("empty file") << "empty.xlsx" << QByteArray();
}

void ImportMemberTest::UnreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = NewFolder(QStringLiteral("unreadable")) + QStringLiteral("/") + name;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the form is opened, so that the bytes are on disk and not in the buffer when
    // the import reads them.
    file.close();
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    MessageBoxForm::SetNextAnswer(1);
    ImportSheet(&form, path);
    QCOMPARE(ShownTexts(), QStringList{kEmptySheetText});
    QVERIFY(ImportRows(form).isEmpty());
}

void ImportMemberTest::ReadsALongSheetWhileTheFormResponds()
{
    const QString path = LongSheet(QStringLiteral("张三"), QStringLiteral("13900002001"));
    QVERIFY(!path.isEmpty());
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    // Turns of the event loop taken before the sheet's person is listed.
    int turns_while_reading = 0;
    QTimer turns;
    // Counts only while the list is still empty. If the read blocked this thread, the person would
    // be listed before the timer could fire, and the count would stay 0.
    connect(&turns, &QTimer::timeout, [&]() { turns_while_reading += ImportRows(form).isEmpty() ? 1 : 0; });
    // A timer of interval 0 fires whenever the event loop comes round, which makes it a measure of
    // how responsive the form is.
    turns.start(0);
    PickSheet(&form, path);

    // While it reads, the sheet button says so, and no number or other
    // sheet is taken: a click on the button asks for no file.
    QPushButton* pick = Button(&form, "batch_import_button_");
    // Checked right after the pick, before the event loop runs again, so the lock must be set
    // within the click itself.
    QVERIFY(ReadsASheet(form));
    QVERIFY(!pick->isEnabled());
    QVERIFY(!NumberBox(form)->isEnabled());
    // A file is queued so that the picker would have an answer if the button did ask; the one
    // recorded request is that of the first pick.
    FileDialogHelper::SetNextResult(path);
    QTest::mouseClick(pick, Qt::LeftButton);
    QCOMPARE(FileDialogHelper::Requests().size(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(ImportRows(form), QStringList{QStringLiteral("张三 13900002001 ✓")}, 30000);
    QVERIFY(turns_while_reading > 0);
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("张三")});
    QCOMPARE(pick->text(), QStringLiteral("选择文件导入"));
    QVERIFY(pick->isEnabled());
    QVERIFY(NumberBox(form)->isEnabled());
}

void ImportMemberTest::ListsALongSheetWhileTheFormResponds()
{
    // 3 000 people the platform does not know.
    constexpr int kPeople = 3000;
    QStringList cells;
    for (int i = 0; i < kPeople; ++i) {
        // The numbers run from 13700000000 to 13700002999, all different so that none is dropped
        // as a duplicate. The LL suffix is there because they do not fit into 32 bits.
        cells << QStringLiteral("成员%1").arg(i) << QString::number(13700000000LL + i);
    }
    const QString path = NewFolder(QStringLiteral("three-thousand")) + QStringLiteral("/members.xlsx");
    QVERIFY(RunPython(QStringLiteral("fill_sheet.py"), QStringList{path} + cells));
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    ListForm* list = Child<ListForm>(&form, "import_member_list_form_");
    // Turns of the event loop taken while the list is partly there, and
    // whether the list's operations waited meanwhile.
    int turns_while_listing = 0;
    // Starts as true and can only turn false, so it would also hold if no turn had been seen. The
    // check that turns_while_listing is above 0 gives it its meaning.
    bool operations_waited = true;
    QTimer turns;
    connect(&turns, &QTimer::timeout, [&]() {
        const int listed = list->item_widget_list_.size();
        // Only a partly filled list counts, 1 to 2999 rows: such a state can be seen here only if
        // the form returns to the event loop between portions of rows.
        if (listed > 0 && listed < kPeople) {
            ++turns_while_listing;
            operations_waited = operations_waited && ReadsASheet(form) && !NumberBox(form)->isEnabled() &&
                                !Child<QWidget>(&form, "list_operation_widget_")->isEnabled() &&
                                !Button(&form, "import_member_button_")->isEnabled();
        }
    });
    turns.start(0);
    PickSheet(&form, path);
    // Covers both phases, the reading of the file and the listing of its rows, as the button keeps
    // its text through both.
    QTRY_VERIFY_WITH_TIMEOUT(!ReadsASheet(form), 60000);
    // Stopped before the results are checked, so that the second listing further down does not
    // change the counters.
    turns.stop();
    QVERIFY(turns_while_listing > 0);
    QVERIFY(operations_waited);
    QCOMPARE(list->item_widget_list_.size(), kPeople);
    QCOMPARE(form.selected_members().size(), kPeople);
    QCOMPARE(ChosenRows(form).size(), kPeople);
    QCOMPARE(ChosenRows(form).first(), QStringLiteral("成员0"));
    QCOMPARE(ChosenRows(form).last(), QStringLiteral("成员2999"));
    QCOMPARE(CurrentMemberRows(form), 11);
    QCOMPARE(Child<QLabel>(&form, "selected_count_label_")->text(), QStringLiteral("已选3000人"));
    QVERIFY(Child<QCheckBox>(&form, "select_all_member_button_")->isChecked());
    QVERIFY(Child<QWidget>(&form, "list_operation_widget_")->isEnabled());
    QVERIFY(Button(&form, "import_member_button_")->isEnabled());

    // Letting everyone go and choosing all again.
    QTest::mouseClick(Child<QCheckBox>(&form, "select_all_member_button_"), Qt::LeftButton);
    QVERIFY(form.selected_members().isEmpty());
    QVERIFY(ChosenRows(form).isEmpty());
    QVERIFY(!Button(&form, "import_member_button_")->isEnabled());
    QTest::mouseClick(Child<QCheckBox>(&form, "select_all_member_button_"), Qt::LeftButton);
    QCOMPARE(ChosenRows(form).size(), kPeople);
    QCOMPARE(Child<QLabel>(&form, "selected_count_label_")->text(), QStringLiteral("已选3000人"));

    // Shown again halfway through another listing: it ends there.
    form.hide();
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    PickSheet(&form, path);
    // Waits for the first rows only, so that the form is hidden while the rest are still to come.
    QTRY_VERIFY_WITH_TIMEOUT(list->item_widget_list_.size() > 0, 60000);
    form.hide();
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    // A negative wait: it passes only if the list stays empty for the full second, so portions
    // left over from the earlier listing would be noticed.
    QVERIFY(!QTest::qWaitFor([&]() { return !list->item_widget_list_.isEmpty(); }, 1000));
    QVERIFY(ChosenRows(form).isEmpty());
    QVERIFY(!ReadsASheet(form));
}

void ImportMemberTest::ReadOutlivedByItsFormChangesNothing()
{
    const QString long_path = LongSheet(QStringLiteral("张三"), QStringLiteral("13900002001"));
    // The two sheets hold different people, so a row shows which read it came from: 张三 from the
    // long one, 李四 from the short one.
    const QString short_path = NewFolder(QStringLiteral("short")) + QStringLiteral("/members.xlsx");
    QVERIFY(!long_path.isEmpty());
    QVERIFY(RunPython(QStringLiteral("fill_sheet.py"),
                      {short_path, QStringLiteral("李四"), QStringLiteral("13900002002")}));

    // Closed and shown again while the long sheet reads: its late answer is
    // dropped, and the form reads the next pick.
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    PickSheet(&form, long_path);
    // Makes sure the read is still under way when the form is hidden; had it ended already, the
    // late answer would not be tested.
    QVERIFY(ReadsASheet(form));
    form.hide();
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    QVERIFY(!ReadsASheet(form));
    // Without this, the empty lists below could simply mean that the read has not ended yet.
    FinishSheetReads();
    QVERIFY(ImportRows(form).isEmpty());
    QVERIFY(ChosenRows(form).isEmpty());
    QVERIFY(Child<QWidget>(&form, "batch_import_widget_")->isVisible());
    ImportSheet(&form, short_path);
    QCOMPARE(ImportRows(form), QStringList{QStringLiteral("李四 13900002002 ✓")});
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("李四")});

    // Deleted while a sheet reads: the read ends unheard (the sanitizers'
    // build watches that nothing of the form is touched).
    auto* closed = new ImportMemberForm;
    QVERIFY(Open(closed, platform_.get(), kQinghe));
    PickSheet(closed, long_path);
    QVERIFY(ReadsASheet(*closed));
    delete closed;
    // Keeps the end of the read inside this test, after the form is gone, so that an access to it
    // would happen here.
    FinishSheetReads();
}

void ImportMemberTest::OrdinaryMemberIsRefused()
{
    // 赵敏 is an ordinary member of 星河实验学校: the import button is hers
    // too, the platform refuses the import.
    QVERIFY(RestartDemo(platform_.get(), QStringLiteral("zhaomin")));
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kXinghe));
    vltest::Type(NumberBox(form), QStringLiteral("13812345678"));
    // Clicked without waiting for the look-up: the entry made from the number alone can already be
    // chosen.
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "import_member_button_"), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("导入成员失败，请重新尝试！")});
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("用户5678")});
    // The chosen people stay, ready for another try.
    QVERIFY(Button(&form, "import_member_button_")->isEnabled());
    // Asks the platform itself instead of the form: still five members, so the refused import
    // added nobody.
    QCOMPARE(Get(platform_.get(), QStringLiteral("kqorg-user/?organization=202")).toArray().size(), 5);
}

void ImportMemberTest::WaitsForTheMemberList()
{
    // The first showing's member list comes late, and empty.
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), QStringLiteral("/kqorg-user/")},
                                   {QStringLiteral("status"), 200},
                                   {QStringLiteral("json"), QJsonArray()},
                                   {QStringLiteral("delay_ms"), 1500},
                                   {QStringLiteral("times"), 1}});
    ImportMemberForm form;
    // Open() is not used here because it waits for the member list, and the state before that list
    // arrives is what the next checks are about.
    form.SetOrganization(Organization(platform_.get(), kQinghe));
    form.show();
    QVERIFY(!NumberBox(form)->isEnabled());
    QVERIFY(!Button(&form, "batch_import_button_")->isEnabled());
    // Hiding and showing asks for the members again. The delayed reply is good for one request, so
    // the second showing gets the real list of 11 while the first answer is still on its way.
    form.hide();
    form.show();
    QTRY_VERIFY(NumberBox(form)->isEnabled());
    QVERIFY(Button(&form, "batch_import_button_")->isEnabled());
    QCOMPARE(CurrentMemberRows(form), 11);
    vltest::Type(NumberBox(form), QStringLiteral("13812345678"));
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    // Well after the earlier showing's answer came, nothing of it shows.
    QTest::qWait(2000);
    // The 2000 ms waited are longer than the reply's delay of 1500 ms. Had the late empty list
    // been taken, the count would have dropped from 11 to 0.
    QCOMPARE(CurrentMemberRows(form), 11);
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("用户5678")});
}

void ImportMemberTest::SheetNamesShowWhole()
{
    // Four people whose numbers the platform does not know, so the rows keep
    // the sheet's names; openpyxl keeps them as shared strings.
    const QString path = NewFolder(QStringLiteral("short-names")) + QStringLiteral("/members.xlsx");
    QVERIFY(RunPython(QStringLiteral("fill_sheet.py"),
                      {path, QStringLiteral("张三"), QStringLiteral("13900002001"), QStringLiteral("李四"),
                       QStringLiteral("13900002002"), QStringLiteral("欧阳明"), QStringLiteral("13900002003"),
                       QStringLiteral("司马光"), QStringLiteral("13900002004")}));
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    // The import list about as narrow as in the window at its least size.
    form.resize(540, 700);
    ImportSheet(&form, path);
    QTRY_COMPARE(ImportRows(form).size(), 4);
    // The new width reaches the rows only after the layout has run, hence the wait. Below 300
    // pixels the room for a name is at most 299 - 108 - 110 = 81 pixels.
    QTRY_VERIFY(ImportRow(form, 0)->width() < 300);
    // The room is the row's width less the phone's column less 110 pixels.
    const QFontMetrics metrics = ImportRow(form, 0)->fontMetrics();
    // The phone's column is as wide as eleven zeros plus 4 pixels, but at least 108.
    const int phone_width = qMax(108, metrics.horizontalAdvance(QStringLiteral("00000000000")) + 4);
    for (int i = 0; i < 4; ++i) {
        ImportMemberItemWidget* row = ImportRow(form, i);
        const int room = row->width() - phone_width - 110;
        // Compares two truth values, so it fails both when a name that fits is shortened and when
        // one that does not fit is shown whole.
        QCOMPARE(row->ShownName() == row->member().name,
                 metrics.horizontalAdvance(row->member().name) <= room);
    }
    // Stated outright, because the comparison above would also hold if the room were too small for
    // any name.
    QCOMPARE(ImportRow(form, 0)->ShownName(), QStringLiteral("张三"));
    QCOMPARE(ImportRow(form, 1)->ShownName(), QStringLiteral("李四"));
}

void ImportMemberTest::NothingChosenSendsNothing()
{
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    // Called directly, since the button is disabled while nobody is chosen and a click would not
    // get here.
    form.OnImportMemberButtonClicked();
    // Passes only if no import arrives within the full half second.
    QVERIFY(!QTest::qWaitFor([&]() { return !platform_->Requests(kImportPath).isEmpty(); }, 500));
    QVERIFY(MessageBoxForm::ShownBoxes().isEmpty());
}

// The status is what the platform answers the import with, so the same steps run once to a success
// and once to a failure.
void ImportMemberTest::TheImportLocksItsChoice_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("imported") << 200;
    QTest::newRow("failed") << 500;
}

void ImportMemberTest::TheImportLocksItsChoice()
{
    QFETCH(int, status);
    // Set up before the import is sent. The reply is held back until the test releases it, which
    // keeps the import running for as long as the lock is examined.
    platform_->SetHeldReply(QStringLiteral("POST"), kImportPath, status, QJsonObject());
    ImportMemberForm form;
    QVERIFY(Open(&form, platform_.get(), kQinghe));
    vltest::Type(NumberBox(form), QStringLiteral("13800138005"));
    QTRY_COMPARE(ImportRows(form), QStringList{QStringLiteral("赵敏 13800138005 +")});
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("赵敏")});

    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "import_member_button_"), Qt::LeftButton);
    QTRY_COMPARE(platform_->Requests(kImportPath).size(), 1);
    // Unchoosing now would be undone by the import's success.
    QTest::mouseClick(ImportRow(form, 0), Qt::LeftButton);
    // The row still reads ✓ and not "-": ImportRows goes by the row's own IsEnabled(), which the
    // lock leaves alone.
    QCOMPARE(ImportRows(form), QStringList{QStringLiteral("赵敏 13800138005 ✓")});
    QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("赵敏")});
    QVERIFY(!NumberBox(form)->isEnabled());
    QVERIFY(!Button(&form, "batch_import_button_")->isEnabled());
    QVERIFY(!Child<QWidget>(&form, "list_operation_widget_")->isEnabled());

    // The returned 1 confirms that one import was waiting, so the checks above were made while it
    // ran.
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("POST"), kImportPath), 1);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    if (status == 200) {
        QTRY_VERIFY(ImportRows(form).isEmpty());
    } else {
        QCOMPARE(ShownTexts(), QStringList{QStringLiteral("导入成员失败，请重新尝试！")});
        QCOMPARE(ChosenRows(form), QStringList{QStringLiteral("赵敏")});
        QVERIFY(Button(&form, "import_member_button_")->isEnabled());
    }
    // Open to the next choice either way; after a success, once the member
    // list has come again.
    QTRY_VERIFY(NumberBox(form)->isEnabled());
    // After a success the list is empty and ImportRow gives null; after a failure 赵敏's row is
    // still there and must take clicks again.
    QVERIFY(ImportRow(form, 0) == nullptr || ImportRow(form, 0)->isEnabled());
    QVERIFY(Child<ListForm>(&form, "selected_member_list_form_")->list_form_widget_->isEnabled());
    // Still the one request from the click: a failed import is not sent again by itself.
    QCOMPARE(platform_->Requests(kImportPath).size(), 1);
}
