/*
 * Runs both upload test classes in one program with a QApplication.
 */
#include "FileProcessFormTest.h"
#include "TestEnvironment.h"
#include "UploadHelperTest.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, UploadHelperTest, FileProcessFormTest)
