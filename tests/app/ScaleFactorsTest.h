/*
 * Declares the Qt Test cases for computing, comparing and saving screen scale factors.
 */
#pragma once
#include <QObject>

class ScaleFactorsTest : public QObject {
    Q_OBJECT
private slots:
    void FactorOfAScreen_data();
    void FactorOfAScreen();
    void ListChanged_data();
    void ListChanged();
    void CurrentScreensGetOneFactorEach();
    void SavedFactorsRoundTrip();
};
