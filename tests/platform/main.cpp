/*
 * Hands the five platform test classes to a shared main macro with QCoreApplication.
 */
#include "DemoPlatformTest.h"
#include "RecordingTest.h"
#include "SocketTest.h"
#include "TestEnvironment.h"
#include "TlsTrustTest.h"
#include "UploadTest.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, TlsTrustTest, RecordingTest, UploadTest, SocketTest, DemoPlatformTest)
