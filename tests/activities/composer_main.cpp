/*
 * Builds one test program, on a QApplication, from the four classes listed.
 */
#include "ComposerInFlightTest.h"
#include "ComposerTest.h"
#include "MentionPickerTest.h"
#include "TestEnvironment.h"
#include "UploadWorkTest.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, UploadWorkTest, ComposerTest, ComposerInFlightTest, MentionPickerTest)
