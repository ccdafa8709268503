/*
 * Opens the share card for circles of the demo and checks what comes out of it: the link, the
 * clipboard text, the QR code as an outside reader sees it, and the saved file. ExpectedLink is
 * the one measure for all of these. The folder dialog and message boxes are driven and read
 * through their recorded state, and file links are routed to OpenUrl, so no test waits for a user
 * or starts a picture viewer. Those records are emptied before each test and each data row.
 */
#include "GroupShareTest.h"

#include "CirclesTestSupport.h"
#include "OwnScreen.h"
#include "TestEnvironment.h"
#include "WidgetHelpers.h"
#include "circles/GroupShareForm.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "session/CurrentUserInfo.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/download/DownloadTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text of a QR code picture as zbarimg reads it; empty when unreadable.
QString Decode(const QString& path)
{
    // The raw option leaves out the code type that zbarimg prints before the text, and trimming
    // removes the line break after it, so the result can be compared with the link directly. A
    // program that fails to start, runs past 20 seconds or finds no code gives the empty text.
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
    if (!zbar.waitForFinished(20000) || zbar.exitCode() != 0) {
        return QString();
    }
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// The detail is set before the card is shown, the same order LinkAndQrcode follows when it changes
// the circle. Null means the window never appeared, so callers check the pointer before using it.
std::unique_ptr<GroupShareForm> OpenShare(const VLFavoGroupDetail& detail)
{
    auto form = std::make_unique<GroupShareForm>();
    form->SetFavoGroupDetail(detail);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        return nullptr;
    }
    return form;
}

// The root is joined without a slash and so has to end in one. For circle 305 and user 12 the tail
// is "group_share/?group=305&inviter=12". The inviter is the user logged in at the time of the
// call, so this works only after StartDemo.
QString ExpectedLink(int group_id)
{
    return ServerSettings::instance().ApiRoot() +
           QStringLiteral("group_share/?group=%1&inviter=%2").arg(group_id).arg(GetCurrentUserInfo().id);
}

}  // namespace

// Qt calls this by the name given to setUrlHandler as a string, so a rename has to change both;
// the compiler would not notice a mismatch.
void GroupShareTest::OpenUrl(const QUrl& url)
{
    opened_.append(url);
}

void GroupShareTest::initTestCase()
{
    // Without the reader every Decode would return an empty text and look like a broken code, so
    // the whole class stops here with the real reason.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        QFAIL("zbarimg (zbar-tools) is needed to read the QR codes");
    }
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "OpenUrl");
}

void GroupShareTest::init()
{
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    opened_.clear();
}

void GroupShareTest::cleanupTestCase()
{
    // Qt keeps a pointer to this object as the handler, so it is withdrawn while the object still
    // exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    platform_.reset();
}

void GroupShareTest::LinkAndQrcode()
{
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(305));
    QVERIFY(form);
    QCOMPARE(form->Link(), ExpectedLink(305));
    QLabel* qrcode_label = form->findChild<QLabel*>(QStringLiteral("qrcode_label_"));
    const QPixmap qrcode = qrcode_label->pixmap(Qt::ReturnByValue);
    QCOMPARE(qrcode.size(), QSize(144, 144));
    QTemporaryDir dir;
    const QString shown = dir.filePath(QStringLiteral("shown.png"));
    // As the card shows it: the portrait over the middle of the code.
    QVERIFY(qrcode_label->grab().save(shown));
    QCOMPARE(Decode(shown), ExpectedLink(305));
    // The centre takes the circle's portrait once it arrived.
    QTRY_VERIFY(form->logo_label()->pixmap(Qt::ReturnByValue).toImage() !=
                QImage(QStringLiteral(":/resources/logo.png")));

    // Another circle when shown again.
    form->hide();
    form->SetFavoGroupDetail(circlestest::DemoDetail(302));
    form->show();
    QCOMPARE(form->Link(), ExpectedLink(302));
}

void GroupShareTest::CopiesTheLink()
{
    // The clipboard is shared by every program on the X server, so another one could replace the
    // text between the click and the check.
    VL_KEEP_X_SERVER_TO_ITSELF("GroupShareTest", "CopiesTheLink");
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(301));
    QVERIFY(form);
    // Emptied first, so a link left by an earlier copy cannot make the comparison pass.
    QApplication::clipboard()->clear();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("copy_link_button_")), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(QClipboard::Clipboard), ExpectedLink(301));
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("复制成功"));
}

void GroupShareTest::ButtonsUnderThePointer()
{
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(301));
    QVERIFY(form);
    // "复制链接" fills a deeper blue.
    QVERIFY(
        form->copy_button()->styleSheet().endsWith(QLatin1String("QPushButton::hover{background:#1556C7;}")));
    QCOMPARE(vltest::PictureUnderPointer(form->copy_button()).pixelColor(20, 10), QColor(0x15, 0x56, 0xC7));
    // "下载二维码" darkens its frame; its text keeps its colour.
    QVERIFY(form->download_button()->styleSheet().endsWith(
        QLatin1String("QPushButton::hover{border: 1px solid #526C98;}")));
    const QImage download = vltest::PictureUnderPointer(form->download_button());
    QCOMPARE(download.pixelColor(0, 36), QColor(0x52, 0x6C, 0x98));
    // Moving 4 pixels in from each side leaves the frame out. The text's own colour must then
    // appear at least once, and the frame's hover colour not at all.
    const QRect inside = download.rect().adjusted(4, 4, -4, -4);
    QVERIFY(vltest::CountPixels(download, QColor(0x73, 0x8D, 0xBA), inside) > 0);
    QCOMPARE(vltest::CountPixels(download, QColor(0x52, 0x6C, 0x98), inside), 0);
}

void GroupShareTest::SavesTheQrcode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain name") << "青年教师成长营"
                                << "青年教师成长营.jpg";
    // Only the slashes go: "../../圈/名" keeps its four dots and becomes "....圈名". The leading dot
    // makes that a hidden file on Unix, which is why the folder listing in the test asks for
    // hidden files as well.
    QTest::newRow("name with folder parts") << "../../圈/名"
                                            << "....圈名.jpg";
    // The NUL is added as a QChar because text read from a plain C string would end at it.
    QTest::newRow("backslashes and a NUL") << QStringLiteral("a\\b") + QChar(0) + "c"
                                           << "abc.jpg";
}

void GroupShareTest::SavesTheQrcode()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    VLFavoGroupDetail detail = circlestest::DemoDetail(305);
    detail.name = name;
    const std::unique_ptr<GroupShareForm> form = OpenShare(detail);
    QVERIFY(form);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(folder));
    QPushButton* download = form->findChild<QPushButton*>(QStringLiteral("download_qrcode_button_"));

    // The dialog's answer is set again for each click. Both rounds choose the same folder, so the
    // second save meets the file written by the first.
    for (int round = 0; round < 2; ++round) {
        FileDialogHelper::SetNextResult(folder);
        QTest::mouseClick(download, Qt::LeftButton);
    }
    QCOMPARE(FileDialogHelper::Requests().size(), 2);
    QCOMPARE(FileDialogHelper::Requests().at(0).kind, FileDialogHelper::Kind::Folder);
    QCOMPARE(FileDialogHelper::Requests().at(0).title, QStringLiteral("选择下载位置"));
    QCOMPARE(FileDialogHelper::Requests().at(0).directory, QDir::homePath());
    // One file, right in the chosen folder, saved over by the second save.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({file}));
    // The folder above is listed as well: a name that kept its path parts could have put something
    // beside the chosen folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"chosen"}));
    const QString path = QDir(folder).filePath(file);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(144, 144));
    // JPEG compression blurs the edges of the code, so the saved file is read back too and not
    // only measured.
    QCOMPARE(Decode(path), ExpectedLink(305));
    QCOMPARE(opened_, QList<QUrl>({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    // The file checks above do not wait, so the saving must be done when the click returns. The
    // message may follow later.
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 2);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(1).text, QStringLiteral("二维码已保存，正在尝试打开"));
}

void GroupShareTest::FailedSaveSaysSo()
{
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(305));
    QVERIFY(form);
    QTemporaryDir dir;
    // A folder that is no folder: nothing can be written there.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    FileDialogHelper::SetNextResult(blocked);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("download_qrcode_button_")),
                      Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("保存二维码失败，请重试"));
    QVERIFY(opened_.isEmpty());
}

// The counterpart to SavesTheQrcode: there the form saves over a file it wrote itself, here the
// same name belongs to a file it did not write, which must stay as it is.
void GroupShareTest::KeepsTheUsersOwnFile()
{
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(305));
    QVERIFY(form);
    QTemporaryDir dir;
    // Has to be exactly the name the form would choose, the circle's name with .jpg, or there
    // would be no clash to test.
    const QString own = dir.filePath(QStringLiteral("%1.jpg").arg(circlestest::DemoDetail(305).name));
    QFile file(own);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("the user's own picture");
    file.close();
    FileDialogHelper::SetNextResult(dir.path());
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("download_qrcode_button_")),
                      Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the user's own picture"));
    // The code went beside it, under the first free name, and that one opens.
    const QString saved = DownloadTarget::NumberedPath(own, 1);
    QCOMPARE(Decode(saved), ExpectedLink(305));
    QCOMPARE(opened_, QList<QUrl>({QUrl::fromLocalFile(saved)}));
}

void GroupShareTest::CancelledFolderSavesNothing()
{
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(305));
    QVERIFY(form);
    FileDialogHelper::SetNextResult(QString());
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("download_qrcode_button_")),
                      Qt::LeftButton);
    // One recorded request shows that the click did open the dialog, so the silence checked below
    // comes from the cancelled choice and not from a dead button.
    QCOMPARE(FileDialogHelper::Requests().size(), 1);
    QVERIFY(MessageBoxForm::ShownBoxes().isEmpty());
    QVERIFY(opened_.isEmpty());
}

void GroupShareTest::CloseButtonHidesTheCard()
{
    const std::unique_ptr<GroupShareForm> form = OpenShare(circlestest::DemoDetail(305));
    QVERIFY(form);
    // The button is checked through the forwarder's signal, the way the rest of the program learns
    // that the card should go.
    QSignalSpy hide(SignalForwarder::instance(), &SignalForwarder::HideGroupShareForm);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("close_button_")), Qt::LeftButton);
    QCOMPARE(hide.count(), 1);
}
