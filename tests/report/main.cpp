#include "ConnectivityInspectorTest.h"
#include "LiveAudioPushTest.h"
#include "ReportRulesTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ReportRulesTest, ConnectivityInspectorTest, LiveAudioPushTest)
