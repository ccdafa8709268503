/*
 * Puts the report's forms into typical states and saves pictures of them for a person to look at.
 * The checks cover only that windows appear, slides render and files are written; nothing compares
 * the pictures themselves. The forms are filled by direct calls to their methods and, for the live
 * report, by signals on the shared SignalForwarder. Slides are rendered from PDFs written on the
 * spot, and short waits let the windows paint before they are grabbed.
 */
#include "ReportPicturesTest.h"

#include "ReportTestSupport.h"
#include "TestEnvironment.h"
#include "activities/ContentSettingWidget.h"
#include "common/SignalForwarder.h"
#include "media/LiveFullScreenForm.h"
#include "media/PdfEntity.h"
#include "report/BulletManager.h"
#include "report/ReportControlForm.h"
#include "report/ReportDocumentChain.h"
#include "report/ReportSettingForm.h"
#include "report/VoiceReportForm.h"
#include "upload/FileProcessForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

namespace {

QString PictureFile(const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString scale = QString::fromLocal8Bit(qgetenv("QT_SCALE_FACTOR"));
    return folder + QStringLiteral("/report_") + name + QStringLiteral("_scale_") +
           (scale.isEmpty() ? QStringLiteral("1")
                            : QString(scale).replace(QLatin1Char('.'), QLatin1Char('_'))) +
           QStringLiteral(".png");
}

}  // namespace

void ReportPicturesTest::SettingForm()
{
    ReportSettingForm form;
    VLFavoGroup group;
    group.name = QStringLiteral("青禾教研圈");
    form.SetCurrentGroup(group);
    form.content_setting_widget()->text_edit()->setPlainText(
        QStringLiteral("第一季度教研工作总结与下季度计划"));
    form.show();
    // grab() is taken only after exposure, when the form has its final layout.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(PictureFile(QStringLiteral("setting_form"))));
}

// Fills the panel by hand: a slide, two bullets, an audience count and a typed text. The timers
// start last, so the clock shows its first second in the picture.
void ReportPicturesTest::ControlPanel()
{
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("slides.pdf"), 2);
    PdfEntity document(pdf);
    QVERIFY(document.Open());
    // Pages count from 0, so this is the second of the two pages.
    const QPixmap slide = QPixmap::fromImage(document.RenderPage(1, QSize(1920, 1080)));
    ReportControlForm panel;
    VLReport report;
    report.id = 9001;
    report.text = QStringLiteral("第一季度教研工作总结与下季度计划：课程改革、听课评课、青年教师培养。");
    VLFavoGroup group;
    group.name = QStringLiteral("青禾教研圈");
    group.description = QStringLiteral("青禾教育研究院的教研交流圈");
    panel.SetReport(report, group, eduproto::CONTEXT());
    panel.resize(1600, 860);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.ShowPagePixmap(slide, QPixmap(), 1, 12);
    // One short and one very long entry, so the picture shows how the list lays out both. The two
    // lists are read with the same index and must stay equally long.
    const QStringList names = {QStringLiteral("李老师"), QStringLiteral("张三丰的名字非常非常长的一位老师")};
    const QStringList texts = {QStringLiteral("老师好，声音很清楚！"),
                               QStringLiteral("第二页的数据来自哪一次调研？能否在会后把原始表格发到圈里？")};
    for (int i = 0; i < names.size(); ++i) {
        VLBullet bullet;
        // Has to equal the report's id, because the panel does not list bullets of another
        // activity.
        bullet.activity_id = 9001;
        bullet.nickname = names.at(i);
        bullet.content = texts.at(i);
        bullet.time = QDateTime::currentDateTimeUtc();
        panel.OnReceiveBullet(bullet);
    }
    panel.OnUpdateUserCount(0, 0, 0);
    panel.bullet_input()->setText(QStringLiteral("谢谢大家"));
    // The live clock after its first tick.
    panel.StartLiveTimers();
    QTRY_COMPARE(panel.clock_label()->text(), QStringLiteral("00:00:01"));
    // Leaves time for the new clock text to be painted.
    QTest::qWait(200);
    QVERIFY(panel.grab().save(PictureFile(QStringLiteral("control_panel"))));
}

// Takes the live form from a pre-posted report's start to its full-screen view. The slides are
// already in the page folder before the report begins, under the names the form looks for.
void ReportPicturesTest::LiveReport()
{
    // A pre-posted report's stored slides, rendered from a real PDF.
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("live.pdf"), 3);
    PdfEntity document(pdf);
    QVERIFY(document.Open());
    // A made-up checksum, not the PDF's own. It works because the same value names the folder here
    // and is set in the report's file below.
    const QString checksum = QStringLiteral("00112233445566778899aabbccddeeff");
    const QString folder = ReportDocumentChain::PageFolderOf(checksum);
    QDir().mkpath(folder);
    // File names count from 1 and rendered pages from 0: page 0 becomes 1.png and page 2 becomes
    // 3.png, which matches the pageCount of 3.
    for (int n = 1; n <= 3; ++n)
        QVERIFY(
            document.RenderPage(n - 1, QSize(1920, 1080)).save(folder + QStringLiteral("/%1.png").arg(n)));
    VoiceReportForm form;
    form.resize(1600, 860);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    VLReport report;
    report.id = 9001;
    report.withVoice = false;
    report.pageCount = 3;
    report.file.checksum = checksum;
    report.text = QStringLiteral("第一季度教研工作总结与下季度计划：课程改革、听课评课、青年教师培养。");
    VLFavoGroup group;
    group.name = QStringLiteral("青禾教研圈");
    group.description = QStringLiteral("青禾教育研究院的教研交流圈");
    // The form must exist by now, since a signal sent before its receiver is connected is lost.
    emit SignalForwarder::instance()->PrepostReportBegin(report, group);
    form.ShowNextPage();
    ReportControlForm* panel = form.report_control_form();
    VLBullet bullet;
    bullet.activity_id = 9001;
    bullet.nickname = QStringLiteral("李老师");
    bullet.content = QStringLiteral("老师好，第二页的数据很有说服力！");
    bullet.time = QDateTime::currentDateTimeUtc();
    bullet.color = QColor(255, 255, 0);
    bullet.font_size = 32;
    panel->OnReceiveBullet(bullet);
    panel->OnUpdateUserCount(0, 0, 0);
    QTest::qWait(300);
    QVERIFY(form.grab().save(PictureFile(QStringLiteral("live_form"))));

    // Full screen, with the bullet flying over the slide.
    form.ShowLiveFullScreenForm();
    LiveFullScreenForm* view = form.live_full_screen_form();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Lets the full-screen window settle before the bullet starts.
    QTest::qWait(500);
    BulletManager::instance()->ShowBullet(bullet, view);
    // Long enough for the bullet to have moved in over the slide, and it must still be on its way
    // when the screen is grabbed.
    QTest::qWait(2500);
    // Grabs the whole screen and not the widget, so a bullet drawn in a window of its own is in
    // the picture too. The primary screen stands in if the view has none.
    QScreen* screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
    QVERIFY(screen->grabWindow(0).save(PictureFile(QStringLiteral("live_full_screen"))));
    // Tells the listeners that the report is over while the form still exists.
    emit SignalForwarder::instance()->ReportEnd();
}
