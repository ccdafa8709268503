/*
 * Hands both test classes to one runner with a QCoreApplication.
 */
#include "TestEnvironment.h"
#include "TransferTest.h"
#include "TrustTest.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, TransferTest, TrustTest)
