/*
 * Hands the listed test classes to VL_TEST_MAIN with QApplication as the application type. A new
 * class needs both its include here and its name in that list.
 */
#include "AccessHelpersTest.h"
#include "ConstantsTest.h"
#include "DocumentSettingsTest.h"
#include "HeapTrimTest.h"
#include "QuitProcessTest.h"
#include "ResourceBundleTest.h"
#include "ScaleFactorsTest.h"
#include "ServerSettingsTest.h"
#include "ShellProcessTest.h"
#include "StartupTrustTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ServerSettingsTest, DocumentSettingsTest, ConstantsTest, ResourceBundleTest,
             ScaleFactorsTest, AccessHelpersTest, ShellProcessTest, HeapTrimTest, StartupTrustTest,
             QuitProcessTest)
