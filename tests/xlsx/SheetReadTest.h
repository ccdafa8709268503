#pragma once

#include <QObject>

// Cells of sheets made by real writers, read back through QXlsx::Document as
// the member import reads them: values and their texts, missing cells, the
// current one of several sheets.
class SheetReadTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ReadsCellValues_data();
    void ReadsCellValues();
    void MissingCellsAreNull_data();
    void MissingCellsAreNull();
    void ReadsOnlyTheCurrentSheet_data();
    void ReadsOnlyTheCurrentSheet();
};
