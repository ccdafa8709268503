/*
 * Hands RunScriptTest and QCoreApplication, which needs no display, to VL_TEST_MAIN.
 */
#include "RunScriptTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, RunScriptTest)
