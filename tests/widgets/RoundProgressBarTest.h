/*
 * Declares the Qt Test slots for the round progress bar; three of the tests are driven by _data
 * slots.
 */
#pragma once

#include <QObject>

class RoundProgressBarTest : public QObject {
    Q_OBJECT

private slots:
    void RangeAndValue_data();
    void RangeAndValue();
    void Text_data();
    void Text();
    void PaintsValueClockwiseFromTop_data();
    void PaintsValueClockwiseFromTop();
    void RepaintsOnlyOnChange();
    void Screenshot();
};
