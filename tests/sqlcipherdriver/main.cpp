#include "SqlCipherCoexistenceTest.h"
#include "SqlCipherEncryptionTest.h"
#include "SqlCipherQueryTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, SqlCipherEncryptionTest, SqlCipherQueryTest, SqlCipherCoexistenceTest)
