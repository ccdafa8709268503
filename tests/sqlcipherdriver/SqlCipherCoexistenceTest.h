#pragma once

#include <QObject>

// Qt's own SQLite driver keeps its own library in a process that links the
// encrypted driver.
class SqlCipherCoexistenceTest : public QObject {
    Q_OBJECT
private slots:
    void BothDriversWorkInOneProcess();
};
