#pragma once
#include <QObject>

// The bounds of the "documents" group: defaults, what a setting overrides,
// and values that fall back to the default.
class DocumentSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void Bounds_data();
    void Bounds();
};
