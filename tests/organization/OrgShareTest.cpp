/*
 * Drives a real OrganizationShareForm against the demo platform started once in initTestCase. Each
 * test builds its own form, shows it for a made-up organisation through ShowFor, clicks its
 * buttons and compares labels, clipboard, files and message boxes with what it expects. Folder
 * choices and message box answers are queued on static helpers before the click that uses them,
 * because the click would otherwise reach a dialog with no answer prepared. Those helpers are
 * shared by the tests, so init resets them before each one, and cleanup withdraws the handler for
 * file URLs.
 */
#include "OrgShareTest.h"

#include "OrgTestSupport.h"
#include "OwnScreen.h"
#include "WidgetHelpers.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "organization/OrganizationShareForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetUtilities.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace orgtest;
using vltest::Button;
using vltest::Child;

namespace {

// Hides the form before showing it, so that a form already on screen gets a fresh show event as
// well. LinkAndQrcode relies on this when it shows one form twice. Only the URL name varies
// between calls; the id and the name are fixed.
void ShowFor(OrganizationShareForm* form, const QString& url_name)
{
    VLOrganization organization;
    organization.id = 7;
    organization.name = QStringLiteral("分享的机构");
    organization.name_abbr_en = url_name;
    form->SetOrganization(organization);
    form->hide();
    form->show();
}

}  // namespace

void OrgShareTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

// Runs before each data row too, so answers, recorded boxes and folder requests from one row do
// not count in the next.
void OrgShareTest::init()
{
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
}

void OrgShareTest::cleanup()
{
    // The handler points at a UrlCatcher on the stack of SavesTheQrcode. Withdrawing it here also
    // covers a test that returned early from a failed QCOMPARE.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void OrgShareTest::LinkAndQrcode_data()
{
    QTest::addColumn<QString>("url_name");
    QTest::addColumn<QString>("link_tail");
    QTest::newRow("URL name") << "abc123"
                              << "org/abc123/";
    // With an empty name the slashes stay: "org/" + "" + "/" gives "org//".
    QTest::newRow("no URL name") << ""
                                 << "org//";
}

void OrgShareTest::LinkAndQrcode()
{
    QFETCH(QString, url_name);
    QFETCH(QString, link_tail);
    OrganizationShareForm form;
    // A second showing follows the organisation handed over last.
    ShowFor(&form, QStringLiteral("other"));
    ShowFor(&form, url_name);
    const QString link = Child<QLabel>(&form, "link_label_")->text();
    QCOMPARE(link, ServerSettings::instance().ApiRoot() + link_tail);
    QCOMPARE(form.size(), QSize(786, 581));
    const QImage code = Child<QLabel>(&form, "qrcode_label_")->pixmap(Qt::ReturnByValue).toImage();
    // The expected picture is built from the link the label shows, so text and code are checked
    // against each other and not just each against a constant.
    QCOMPARE(code, CreateQrcodePixmap(link, QSize(144, 144)).toImage());
    QVERIFY(!Child<QLabel>(&form, "logo_label_")->pixmap(Qt::ReturnByValue).isNull());
    QSignalSpy hidden(SignalForwarder::instance(), &SignalForwarder::HideOrgShareForm);
    QTest::mouseClick(Button(&form, "close_button_"), Qt::LeftButton);
    QCOMPARE(hidden.count(), 1);
}

void OrgShareTest::CopiesTheLink()
{
    // The clipboard belongs to the whole X server, so another test running at the same time could
    // replace the text between the click and the comparison.
    VL_KEEP_X_SERVER_TO_ITSELF("OrgShareTest", "CopiesTheLink");
    OrganizationShareForm form;
    ShowFor(&form, QStringLiteral("abc123"));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "copy_link_button_"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard),
             Child<QLabel>(&form, "link_label_")->text());
    QCOMPARE(ShownTexts(), QStringList{QStringLiteral("复制成功")});
}

void OrgShareTest::ButtonsUnderThePointer()
{
    OrganizationShareForm form;
    ShowFor(&form, QStringLiteral("abc123"));
    // Hover pictures need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // "复制链接" fills a deeper grey blue.
    QVERIFY(
        form.copy_button()->styleSheet().endsWith(QLatin1String("QPushButton::hover{background:#526C98;}")));
    QCOMPARE(vltest::PictureUnderPointer(form.copy_button()).pixelColor(20, 10), QColor(0x52, 0x6C, 0x98));
    // "下载二维码" darkens its frame and its text alike.
    QVERIFY(form.download_button()->styleSheet().endsWith(
        QLatin1String("QPushButton::hover{border: 1px solid #526C98;color: #526C98;}")));
    const QImage download = vltest::PictureUnderPointer(form.download_button());
    // Column 0 lies on the left frame, halfway down the button's side, so this pixel shows the
    // frame's colour.
    QCOMPARE(download.pixelColor(0, 36), QColor(0x52, 0x6C, 0x98));
    // Leaves out four pixels on each side, so the frame cannot be counted as text. Inside, the
    // hover colour must occur and #738DBA must be gone altogether.
    const QRect inside = download.rect().adjusted(4, 4, -4, -4);
    QVERIFY(vltest::CountPixels(download, QColor(0x52, 0x6C, 0x98), inside) > 0);
    QCOMPARE(vltest::CountPixels(download, QColor(0x73, 0x8D, 0xBA), inside), 0);
}

void OrgShareTest::SavesTheQrcode_data()
{
    QTest::addColumn<QString>("url_name");
    QTest::addColumn<QString>("file_name");
    QTest::newRow("URL name") << "abc123"
                              << "abc123.jpg";
    // An empty URL name leaves only the suffix, which makes a dot file.
    QTest::newRow("no URL name") << ""
                                 << ".jpg";
    // A server's name never leaves the chosen folder.
    QTest::newRow("folder parts") << "../../evil"
                                  << "evil.jpg";
}

void OrgShareTest::SavesTheQrcode()
{
    QFETCH(QString, url_name);
    QFETCH(QString, file_name);
    const QString folder = NewFolder(QStringLiteral("qrcode"));
    UrlCatcher opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    OrganizationShareForm form;
    ShowFor(&form, url_name);
    FileDialogHelper::SetNextResult(folder);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "download_qrcode_button_"), Qt::LeftButton);
    // QDir::Hidden is needed for the row that expects ".jpg", since names starting with a dot are
    // left out of a plain listing. Comparing the whole list also shows that nothing else was
    // written there.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{file_name});
    const QString path = QDir(folder).filePath(file_name);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(144, 144));
    // The catcher takes the place of the desktop's own program, so no picture viewer starts during
    // the test.
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("二维码已保存，正在尝试打开")});
    // The saved picture is the code alone: the logo over its middle is not in it.
    const QImage saved(path);
    const QImage code =
        CreateQrcodePixmap(Child<QLabel>(&form, "link_label_")->text(), QSize(144, 144)).toImage();
    // Compares the middle 30 x 30 pixels, 57 to 86 on both axes, since (144 - 30) / 2 = 57. JPEG
    // is lossy, so the mean grey difference per pixel may reach 23 instead of having to be zero; a
    // logo there would push it up.
    qint64 difference = 0;
    for (int y = 57; y < 87; ++y) {
        for (int x = 57; x < 87; ++x) {
            difference += qAbs(qGray(saved.pixel(x, y)) - qGray(code.pixel(x, y)));
        }
    }
    QVERIFY2(difference / (30 * 30) < 24, qPrintable(QString::number(difference / 900)));
}

void OrgShareTest::FailedSave()
{
    OrganizationShareForm form;
    ShowFor(&form, QStringLiteral("abc123"));
    // The parent folders do not exist, so the picture cannot be written.
    FileDialogHelper::SetNextResult(QDir::tempPath() + QStringLiteral("/no/such/folder"));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(&form, "download_qrcode_button_"), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("保存二维码失败，请重试")});
}

void OrgShareTest::CancelledFolderDoesNothing()
{
    OrganizationShareForm form;
    ShowFor(&form, QStringLiteral("abc123"));
    // An empty result stands for a dialog closed without a choice. The request count proves that
    // the dialog was asked for, so the missing message box is not just a click that went nowhere.
    FileDialogHelper::SetNextResult(QString());
    QTest::mouseClick(Button(&form, "download_qrcode_button_"), Qt::LeftButton);
    QCOMPARE(FileDialogHelper::Requests().size(), 1);
    QCOMPARE(FileDialogHelper::Requests().first().title, QStringLiteral("选择下载位置"));
    QVERIFY(MessageBoxForm::ShownBoxes().isEmpty());
}
