#include "ReportPicturesTest.h"

#include "ReportTestSupport.h"
#include "TestEnvironment.h"
#include "activities/ContentSettingWidget.h"
#include "media/PdfEntity.h"
#include "report/ReportControlForm.h"
#include "report/ReportSettingForm.h"
#include "upload/FileProcessForm.h"

#include <QDir>
#include <QLineEdit>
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
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(PictureFile(QStringLiteral("setting_form"))));
}

void ReportPicturesTest::ControlPanel()
{
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("slides.pdf"), 2);
    PdfEntity document(pdf);
    QVERIFY(document.Open());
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
    const QStringList names = {QStringLiteral("李老师"), QStringLiteral("张三丰的名字非常非常长的一位老师")};
    const QStringList texts = {QStringLiteral("老师好，声音很清楚！"),
                               QStringLiteral("第二页的数据来自哪一次调研？能否在会后把原始表格发到圈里？")};
    for (int i = 0; i < names.size(); ++i) {
        VLBullet bullet;
        bullet.activity_id = 9001;
        bullet.nickname = names.at(i);
        bullet.content = texts.at(i);
        bullet.time = QDateTime::currentDateTimeUtc();
        panel.OnReceiveBullet(bullet);
    }
    panel.OnUpdateUserCount(0, 0, 0);
    panel.bullet_input()->setText(QStringLiteral("谢谢大家"));
    QTest::qWait(200);
    QVERIFY(panel.grab().save(PictureFile(QStringLiteral("control_panel"))));
}
