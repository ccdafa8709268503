/*
 * Runs both test classes under a QCoreApplication, so without widgets.
 */
#include "SecretRoadTest.h"
#include "SecretSearchTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, SecretSearchTest, SecretRoadTest)
