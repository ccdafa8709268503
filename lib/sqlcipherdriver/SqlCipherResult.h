#pragma once

#include "SqlCipherHandles.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVector>

#include <deque>

class SqlCipherDriver;

// One statement of a SqlCipherDriver connection. Rows are stepped on demand
// and kept for moving back, except in forward-only mode, which keeps only the
// current row.
class SqlCipherResult : public QSqlResult {
public:
    explicit SqlCipherResult(const SqlCipherDriver* driver);
    ~SqlCipherResult() override;

    // Called by the driver when its connection closes.
    void Finalize();

protected:
    bool prepare(const QString& query) override;
    bool reset(const QString& query) override;
    bool exec() override;
    bool execBatch(bool array_bind) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    QVariant data(int column) override;
    bool isNull(int column) override;
    int size() override;
    int numRowsAffected() override;
    QVariant lastInsertId() const override;
    QSqlRecord record() const override;
    void detachFromResultSet() override;

private:
    using Row = QVector<QVariant>;

    const SqlCipherDriver* Driver() const;
    void ClearRows();
    bool BindRow(const QVector<QVariant>& values);
    // Runs the statement up to its first row (or to its end); the first row
    // is kept so that errors of a select show at exec(), not at the first fetch.
    bool Run();
    enum class Step { Row, Done, Failed };
    Step StepRow();
    void DropRowsBefore(int index);
    void SetStatementError(const QString& text, QSqlError::ErrorType type);

    SqlCipherStatementHandle statement_;
    std::deque<Row> rows_;
    int first_kept_row_ = 0;
    int stepped_rows_ = 0;
    bool finished_ = true;
    int rows_affected_ = -1;
    QVariant last_insert_id_;
    QSqlRecord record_;
};
