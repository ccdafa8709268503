/*
 * Checks that a running report is mirrored on a second screen, which an ordinary test display may
 * not have. The test therefore plays two parts: started normally, it launches this same program
 * again under xvfb-run with two screens and passes on its result; in that child it does the real
 * work. There it writes two plain-coloured pages, begins a silent pre-posted report and recognises
 * the page on the mirror by its colour.
 */
#include "VoiceReportMirrorsTest.h"

#include "OwnScreen.h"
#include "common/FfmpegAccessHelper.h"
#include "common/SignalForwarder.h"
#include "media/LiveFullScreenForm.h"
#include "report/ReportDocumentChain.h"
#include "report/VoiceReportForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace {

const QString kChecksum = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");
// Indexed from 0 while the page files count from 1, so 1.png is filled with entry 0.
const QColor kPageColours[] = {QColor(0x21, 0x6A, 0xE9), QColor(0xF5, 0xA6, 0x23)};

// This test again, on an X server with two screens.
bool RunOnTwoScreens(const QString& function)
{
    const QString xvfb_run = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb_run.isEmpty())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Marks the child as having its own display, so that it runs the test body and does not launch
    // yet another copy.
    environment.insert(QStringLiteral("VL_OWN_SCREEN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VL_TEST_CLASSES"), QStringLiteral("VoiceReportMirrorsTest"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A scale factor would change the logical screen sizes and with them the geometry compared in
    // the test.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(xvfb_run, {QStringLiteral("-a"), QStringLiteral("-s"),
                           QStringLiteral("-screen 0 1650x930x24 -screen 1 1280x720x24"),
                           QCoreApplication::applicationFilePath(), function});
    if (!child.waitForFinished(120000)) {
        // The second wait lets the killed process end before its QProcess is destroyed.
        child.kill();
        child.waitForFinished();
        return false;
    }
    // Both are needed: the exit code means nothing after a crash.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Reads the centre pixel, enough for a page of one colour. Without a label or picture it returns
// an invalid colour, which matches no page, so a polling check goes on waiting.
QColor PageColourOf(const LiveFullScreenForm* mirror)
{
    const auto* page = mirror->findChild<QLabel*>(QStringLiteral("page_label_"));
    const QImage image = page ? page->pixmap(Qt::ReturnByValue).toImage() : QImage();
    return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
}

}  // namespace

void VoiceReportMirrorsTest::MirrorsTheOtherScreen()
{
    if (!vltest::OnOwnScreen()) {
        // Tested apart from the run itself, so that a missing tool skips the test while a failing
        // child fails it.
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("xvfb-run is not installed");
        QVERIFY(RunOnTwoScreens(QStringLiteral("MirrorsTheOtherScreen")));
        return;
    }
    QCOMPARE(QGuiApplication::screens().size(), 2);
    const QString folder = ReportDocumentChain::PageFolderOf(kChecksum);
    QDir().mkpath(folder);
    for (int n = 1; n <= 2; ++n) {
        QImage page(1600, 900, QImage::Format_RGB32);
        page.fill(kPageColours[n - 1]);
        QVERIFY(page.save(folder + QStringLiteral("/%1.png").arg(n)));
    }
    VoiceReportForm form;
    // Asking for the id creates the native window; before that windowHandle() would be null and
    // the screen could not be chosen ahead of showing the form.
    form.winId();
    form.windowHandle()->setScreen(QGuiApplication::screens().at(0));
    form.resize(1400, 800);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    VLReport report;
    report.id = 9001;
    report.withVoice = false;
    report.pageCount = 2;
    report.file.checksum = kChecksum;
    emit SignalForwarder::instance()->PrepostReportBegin(report, VLFavoGroup());

    // One mirror, on the other screen, with page 1.
    QCOMPARE(form.extend_report_forms().size(), 1);
    LiveFullScreenForm* mirror = form.extend_report_forms().first();
    QScreen* other = QGuiApplication::screens().at(1);
    // Visibility, screen and geometry may settle at different moments, so they are polled
    // together.
    QTRY_VERIFY(mirror->isVisible() && mirror->screen() == other && mirror->geometry() == other->geometry());
    QTRY_COMPARE(PageColourOf(mirror), kPageColours[0]);
    // It follows the presenter's pages.
    form.ShowNextPage();
    QTRY_COMPARE(PageColourOf(mirror), kPageColours[1]);

    emit SignalForwarder::instance()->ReportEnd();
    QVERIFY(form.extend_report_forms().isEmpty());
    // The helper is shared by the whole process and this class has no cleanup slot.
    FfmpegAccessHelper::instance()->is_live_ = false;
}
