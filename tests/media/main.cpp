#include "PdfEntityTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, PdfEntityTest)
