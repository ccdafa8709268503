#pragma once

#include <QObject>

// References written as texts, the way the template's cells are named.
class CellReferenceTest : public QObject {
    Q_OBJECT
private slots:
    void ReadsReferencesInsideTheSheet_data();
    void ReadsReferencesInsideTheSheet();
    void RefusesOtherTexts_data();
    void RefusesOtherTexts();
};
