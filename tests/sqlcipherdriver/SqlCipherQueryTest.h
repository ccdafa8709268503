#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

#include "ScopedDatabase.h"

// Statements on an open encrypted connection: values, batches, transactions,
// row ids, errors and moving through rows.
class SqlCipherQueryTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void BindsAndReadsBack_data();
    void BindsAndReadsBack();
    void DateTimesSortChronologically();
    void ExecutesBatches();
    void RefusesBrokenBatches_data();
    void RefusesBrokenBatches();
    void TransactionsCommitOrRollBack_data();
    void TransactionsCommitOrRollBack();
    void ReportsTheLastInsertedRow_data();
    void ReportsTheLastInsertedRow();
    void ReportsErrors_data();
    void ReportsErrors();
    void MovesThroughRows();
    void QueryOutlivingItsConnectionFailsCleanly();

private:
    QString path_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScopedDatabase> scoped_;
};
