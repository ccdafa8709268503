/*
 * Declares the cases on constants and settings; a slot ending in _data supplies the rows for the
 * slot named without that ending.
 */
#pragma once
#include <QObject>

class ConstantsTest : public QObject {
    Q_OBJECT
private slots:
    void SettingsNamesKeepTheirSpelling_data();
    void SettingsNamesKeepTheirSpelling();
    void SettingsWrittenByEarlierInstallationsAreFound();
    void StyleSheetsAreComplete_data();
    void StyleSheetsAreComplete();
    void CheckBoxSheetsShowTheBundledImages();
    void SharedTextsThatAreCopies();
    void DatabasePasswordIsASettingWithItsDefault();
    void PagesOnServerHosts();
};
