#include "ChatDispatchTest.h"
#include "ClassroomTest.h"
#include "ConnectionTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, ConnectionTest, ChatDispatchTest, ClassroomTest)
