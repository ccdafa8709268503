/*
 * Hands the login test classes to VL_TEST_MAIN with QApplication as their application type; a new
 * class needs its header and its name in that list.
 */
#include "AccountLoginTest.h"
#include "EndToEndTest.h"
#include "LogSafetyTest.h"
#include "LoginToastScreenTest.h"
#include "LoginWindowTest.h"
#include "PasswordResetTest.h"
#include "QrcodeLoginTest.h"
#include "RegisterTest.h"
#include "StartupProcessTest.h"
#include "StartupTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, LoginWindowTest, AccountLoginTest, QrcodeLoginTest, RegisterTest,
             PasswordResetTest, LogSafetyTest, StartupTest, StartupProcessTest, EndToEndTest,
             LoginToastScreenTest)
