#pragma once

#include <QObject>

// Files that are no sound workbook, or whose markup would keep the XML
// parser busy for minutes: each gives a document without cells and an error
// that names the fault, within bounded time and memory.
class DamagedSheetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void GivesNoCellsAndSaysWhy_data();
    void GivesNoCellsAndSaysWhy();
};
