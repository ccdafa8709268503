/*
 * Declares the Qt Test slots for the placeholder row and the text label; PlaceholderContent takes
 * its rows from PlaceholderContent_data.
 */
#pragma once

#include <QObject>

class PlaceholderTest : public QObject {
    Q_OBJECT

private slots:
    void PlaceholderContent_data();
    void PlaceholderContent();
    void ReloadButtonAsksForReload();
    void LabelTakesHeightOfItsText();
    void FixedLabelKeepsItsHeight();
};
