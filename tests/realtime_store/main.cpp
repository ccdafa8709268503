#include "DatabaseManagerTest.h"
#include "StoreCrashTest.h"
#include "StoreFileTest.h"
#include "StorePasswordTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, DatabaseManagerTest, StoreFileTest, StoreCrashTest, StorePasswordTest)
