/*
 * Hands the three test classes to VL_TEST_MAIN, together with QCoreApplication.
 */
#include "ClientTest.h"
#include "PacketTest.h"
#include "PythonPeerTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, PacketTest, ClientTest, PythonPeerTest)
