#pragma once

#include <QObject>

// The wire form of every message family against literal bytes, both ways, and
// the declarations whose order or options the peers rely on.
class SchemaWireTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void GoldenVectors_data();
    void GoldenVectors();
    void DeclarationOrder_data();
    void DeclarationOrder();
    void EnumValidity_data();
    void EnumValidity();
    void EventNameOptions();
};
