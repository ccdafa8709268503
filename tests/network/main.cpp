/*
 * Hands the six network test classes to one test program built on QCoreApplication, with
 * SecretStoreBoundTest at the head.
 */
#include "EndpointCatalogueTest.h"
#include "ReplyBoundTest.h"
#include "RequestRoadTest.h"
#include "SavedSessionTest.h"
#include "SecretStoreBoundTest.h"
#include "SessionSecretTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, SecretStoreBoundTest, SessionSecretTest, SavedSessionTest,
             EndpointCatalogueTest, RequestRoadTest, ReplyBoundTest)
