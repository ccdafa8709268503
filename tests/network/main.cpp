#include "EndpointCatalogueTest.h"
#include "RequestRoadTest.h"
#include "SavedSessionTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, SavedSessionTest, EndpointCatalogueTest, RequestRoadTest)
