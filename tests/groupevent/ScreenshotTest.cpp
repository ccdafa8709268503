/*
 * Walks one event form from the member's read-only page through the owner's editor and
 * registration list to the registration editor, saving pictures on the way, then starts the same
 * program again at scale 1.5. Both tests need the demo platform that is started and logged in to
 * before them. A picture passes when it was written; what it shows is left to the eye.
 */
#include "ScreenshotTest.h"

#include "GroupEventTestSupport.h"
#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "WidgetHelpers.h"
#include "groupevent/GroupEventDetailForm.h"
#include "groupevent/GroupEventForm.h"
#include "groupevent/GroupEventRegisterInfoItemForm.h"
#include "groupevent/GroupEventRegisteredForm.h"
#include "groupevent/RegistrationEditorWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

void ScreenshotTest::initTestCase()
{
    platform_ = getest::StartDemoAndLogIn();
    QVERIFY(platform_);
}

void ScreenshotTest::cleanupTestCase()
{
    platform_.reset();
}

void ScreenshotTest::Pictures()
{
    // Fixes the zone for the whole test, so the local dates in the pictures do not depend on the
    // machine.
    const vltest::ScopedTimeZone time_zone("Asia/Shanghai");
    GroupEventForm form;
    QVERIFY(getest::ShowPage(&form));

    QVERIFY(getest::OpenEventPage(&form, getest::kMemberCircle));
    QVERIFY(!getest::SaveScreenshot(&form, QStringLiteral("event_page_member")).isEmpty());

    QVERIFY(getest::OpenEventPage(&form, getest::kOwnedCircle));
    GroupEventDetailForm* editor = form.detail_form();
    // One more of each row, so every list shows a row of the owner's own.
    editor->AddIdentityRow(true);
    editor->AddOtherInfoRow();
    editor->AddInvoiceContentRow();
    QTest::qWait(50);
    QVERIFY(!getest::SaveScreenshot(&form, QStringLiteral("event_editor")).isEmpty());
    vltest::Edit(editor, "abbr_edit_")->setText(QStringLiteral("grade1-open"));
    QVERIFY(!getest::SaveScreenshot(&form, QStringLiteral("event_editor_abbreviation_error")).isEmpty());

    editor->registrations_button()->click();
    GroupEventRegisteredForm* list = form.registered_form();
    // The rows arrive after the click, so the indexes below are valid only once all registrations
    // are there.
    QTRY_COMPARE(list->item_forms().size(), getest::kOwnedRegistrations);
    list->ShowPage(4);
    // The indexes count over the whole list, not within the page. Ticking 25 and 27 leaves row 26
    // unticked between them, and that row is edited below.
    list->item_forms().at(25)->check_box()->click();
    list->item_forms().at(27)->check_box()->click();
    QTest::qWait(50);
    QVERIFY(!getest::SaveScreenshot(&form, QStringLiteral("registration_list")).isEmpty());

    GroupEventRegisterInfoItemForm* row = list->item_forms().at(26);
    row->findChild<QPushButton*>(QStringLiteral("edit_button_"))->click();
    RegistrationEditorWindow* registration = row->editor();
    // The editor is a window of its own, so it must be on screen before its picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(registration));
    QVERIFY(!getest::SaveScreenshot(registration, QStringLiteral("registration_editor")).isEmpty());
    registration->close();
}

void ScreenshotTest::PicturesAtScaleOneAndAHalf()
{
    // The child process inherits this variable and skips here, which keeps it from starting yet
    // another run.
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        QSKIP("this is the scaled run");
    QProcess scaled;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    scaled.setProcessEnvironment(environment);
    scaled.setProcessChannelMode(QProcess::ForwardedChannels);
    scaled.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--screenshots-only")});
    // Also false when the program could not be started, not just after two minutes.
    QVERIFY(scaled.waitForFinished(120000));
    QCOMPARE(scaled.exitCode(), 0);
    QVERIFY(QFileInfo::exists(vltest::BinaryDir() +
                              QStringLiteral("/screenshots/groupevent/event_editor@1.5x.png")));
}
