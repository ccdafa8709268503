#include "AccountLoginTest.h"
#include "LoginWindowTest.h"
#include "PasswordResetTest.h"
#include "QrcodeLoginTest.h"
#include "RegisterTest.h"
#include "TestEnvironment.h"

#include <QApplication>

VL_TEST_MAIN(QApplication, LoginWindowTest, AccountLoginTest, QrcodeLoginTest, RegisterTest,
             PasswordResetTest)
