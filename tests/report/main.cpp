/*
 * Gathers the report test classes into one program, run in the order listed. It uses a
 * QApplication because widgets are created, and the tests that need no sound input have no place
 * in it.
 */
#include "ConnectivityInspectorTest.h"
#include "LiveAudioPushTest.h"
#include "ReportControlFormTest.h"
#include "ReportDocumentBoundsTest.h"
#include "ReportDocumentChecksumTest.h"
#include "ReportPicturesTest.h"
#include "ReportRulesTest.h"
#include "ReportSettingFormTest.h"
#include "TestEnvironment.h"
#include "VoiceReportFormTest.h"
#include "VoiceReportMirrorsTest.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ReportRulesTest, ConnectivityInspectorTest, ReportSettingFormTest,
             ReportDocumentBoundsTest, ReportDocumentChecksumTest, ReportControlFormTest, ReportPicturesTest,
             LiveAudioPushTest, VoiceReportFormTest, VoiceReportMirrorsTest)
