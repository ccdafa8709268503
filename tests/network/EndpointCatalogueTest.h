#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Every request method of the API client, sent to the local platform: what
// the server received (method, path, query, encoding and exact body).
class EndpointCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void EveryRequestMethod_data();
    void EveryRequestMethod();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
