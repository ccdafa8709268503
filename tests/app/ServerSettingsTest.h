/*
 * Declares the Qt Test cases for server addresses and platform web pages.
 */
#pragma once
#include <QObject>

class ServerSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void DefaultsAreHttpsAndWellFormed();
    void SettingsOverrideDefaults();
    void PlatformWebPages_data();
    void PlatformWebPages();
};
