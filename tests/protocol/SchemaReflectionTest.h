#pragma once

#include <QObject>

// Every message type of both schemas, walked by reflection: what the runtime
// must keep, what it must refuse, and how deep it nests.
class SchemaReflectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void EverySchemaFileIsRegistered();
    void RoundTripKeepsUnknownFieldsAndEnumValues();
    void InvalidUtf8InAnyStringFailsTheParse();
    void InvalidUtf8FailsTheWholeEnvelope_data();
    void InvalidUtf8FailsTheWholeEnvelope();
    void NestingDepth_data();
    void NestingDepth();
};
