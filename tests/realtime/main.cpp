/*
 * Hands the real-time test classes to one program, where they run on a QCoreApplication and share
 * process-wide objects.
 */
#include "ChatDispatchTest.h"
#include "ChatFloodTest.h"
#include "ClassroomTest.h"
#include "ConnectionTest.h"
#include "LogFileTest.h"
#include "ReconnectSoakTest.h"
#include "ResentEnvelopeTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, ConnectionTest, ChatDispatchTest, ChatFloodTest, LogFileTest, ClassroomTest,
             ResentEnvelopeTest, ReconnectSoakTest)
