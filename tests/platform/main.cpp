#include "TestEnvironment.h"
#include "TlsTrustTest.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, TlsTrustTest)
