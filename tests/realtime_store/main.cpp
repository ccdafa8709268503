/*
 * Hands four store and database test classes to VL_TEST_MAIN, with QCoreApplication as the
 * application.
 */
#include "DatabaseManagerTest.h"
#include "StoreCrashTest.h"
#include "StoreFileTest.h"
#include "StorePasswordTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, DatabaseManagerTest, StoreFileTest, StoreCrashTest, StorePasswordTest)
