// A program of its own: Qt binds its audio plugin at the first question, so a
// program that never had a sound server cannot share one with those that do.
#include "LiveAudioPushTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, LiveAudioPushWithoutInputTest)
