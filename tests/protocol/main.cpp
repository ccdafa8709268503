/*
 * Hands six test classes, with QCoreApplication as the application type, to the macro that runs
 * them in one program.
 */
#include <QCoreApplication>

#include "ChatRulesTest.h"
#include "ClassroomRulesTest.h"
#include "MessageLogTextTest.h"
#include "ProtobufjsDecodeTest.h"
#include "SchemaReflectionTest.h"
#include "SchemaWireTest.h"
#include "TestEnvironment.h"

VL_TEST_MAIN(QCoreApplication, SchemaWireTest, SchemaReflectionTest, ProtobufjsDecodeTest, ClassroomRulesTest,
             ChatRulesTest, MessageLogTextTest)
