/*
 * Saves pictures of the meeting form, the prepost composer and list, and the report view, filled
 * with sample data or content from the demo platform. No pixels are compared: a test fails when
 * its window is not exposed, awaited content does not arrive or the file cannot be saved. Waiting
 * for the window, and for content that loads later, comes before the picture, which would
 * otherwise show a half-filled page.
 */
#include "MeetingsPicturesTest.h"

#include "MeetingsTestSupport.h"
#include "ReportTestSupport.h"
#include "TestEnvironment.h"
#include "activities/ContentSettingWidget.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "report/ReportDocumentChain.h"
#include "report/meeting/MeetingSettingForm.h"
#include "report/prepost/CreatePrepostActivityForm.h"
#include "report/prepost/PrepostActivityItemWidget.h"
#include "report/prepost/PrepostActivityListForm.h"
#include "report/view/ReportViewForm.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/list/ListForm.h"
#include "widgets/web/PlatformWebView.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace meetingstest;

namespace {

// mkpath also succeeds when the folder exists, so each picture can go through here; one from an
// earlier run is overwritten.
QString PictureFile(const QString& name)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/meetings_") + name + QStringLiteral(".png");
}

}  // namespace

void MeetingsPicturesTest::initTestCase()
{
    platform_ = StartDemoAndLogIn();
    QVERIFY(platform_);
}

// This method bears the name of the class it pictures, hence the leading :: at the form's type.
void MeetingsPicturesTest::MeetingSettingForm()
{
    ::MeetingSettingForm form;
    QTest::keyClicks(form.name_edit(), QStringLiteral("Weekly"));
    form.content_setting_widget()->text_edit()->setPlainText(
        QStringLiteral("本周教研例会：期末复习安排与听课计划"));
    form.SetAtMemberInfoList({VLAtMemberInfo()}, {1002}, false);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(PictureFile(QStringLiteral("meeting_setting_form"))));
}

void MeetingsPicturesTest::Composer()
{
    const QString pdf = reporttest::WriteReportPdf(QStringLiteral("期末复习计划（高一语文）.pdf"), 2);
    CreatePrepostActivityForm form;
    form.SetCurrentGroup(DemoCircle());
    QVERIFY(ChooseReadyDocument(form, pdf));
    form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("期末复习要点与答疑安排"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Exposure only means that the window is on screen; the extra 100 ms give pending layout and
    // painting time to finish.
    QTest::qWait(100);
    QVERIFY(form.grab().save(PictureFile(QStringLiteral("prepost_composer"))));
}

void MeetingsPicturesTest::PrepostList()
{
    PrepostActivityListForm list;
    list.SetCurrentGroup(DemoCircle());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTRY_VERIFY_WITH_TIMEOUT(!list.list()->item_widget_list_.isEmpty(), kWaitMs);
    auto* row = qobject_cast<PrepostActivityItemWidget*>(list.list()->item_widget_list_.first());
    // A row can exist before its file name is known, so the name is waited for separately.
    QTRY_VERIFY_WITH_TIMEOUT(!row->file_name_label()->text().isEmpty(), kWaitMs);
    QTest::qWait(100);
    QVERIFY(list.grab().save(PictureFile(QStringLiteral("prepost_list"))));
}

void MeetingsPicturesTest::ReportView()
{
    QWidget window;
    window.resize(1600, 900);
    // The window owns the overlay as its child and deletes it with itself.
    auto* overlay = new MainFormStressForm(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    VLFavo favo;
    favo.type = QStringLiteral("group");
    favo.entity = DemoCircle();
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    VLActivity activity;
    activity.words = QStringLiteral("学期教研总结报告，欢迎大家提意见。");
    emit SignalForwarder::instance()->OpenVoiceReport(
        platform_->Origin() + QStringLiteral("/vledu/activityPage?activityId=90045&fileId=90042"), activity);
    PlatformWebView* view = overlay->report_view_form()->web_view();
    QVERIFY(view);
    // The title shows that the page has loaded, not that it is painted, hence the further second
    // before the picture.
    QTRY_COMPARE_WITH_TIMEOUT(view->Title(), QStringLiteral("报告回放"), kWaitMs);
    // Chromium's compositor draws the page: a picture of the screen.
    QTest::qWait(1000);
    QVERIFY(window.screen()->grabWindow(window.winId()).save(PictureFile(QStringLiteral("report_view"))));
}
