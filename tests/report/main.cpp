#include "ConnectivityInspectorTest.h"
#include "ReportControlFormTest.h"
#include "LiveAudioPushTest.h"
#include "ReportRulesTest.h"
#include "ReportSettingFormTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ReportRulesTest, ConnectivityInspectorTest, ReportSettingFormTest,
             ReportControlFormTest, LiveAudioPushTest)
