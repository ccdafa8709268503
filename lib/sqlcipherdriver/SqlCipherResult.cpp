/*
 * Runs one prepared statement and serves its rows to QSqlQuery. prepare() compiles the text and
 * describes the columns, exec() binds the values and steps once, and fetch() steps on as far as
 * the wanted row. Rows wait in a deque whose front has the absolute index first_kept_row_, while
 * stepped_rows_ counts the rows produced in this run, so first_kept_row_ plus the deque's size
 * equals stepped_rows_. The connection and its insert flag belong to the driver and are shared
 * with its other results.
 */
#include "SqlCipherResult.h"

#include "SqlCipherDriver.h"
#include "SqlCipherValues.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>

#include <sqlite3.h>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("SqlCipherResult", text);
}

// Reads up to the terminating null; a null pointer counts as nothing left. After "SELECT 1; ;"
// this is true, after "SELECT 1; SELECT 2" it is false.
bool OnlySpaceLeft(const QChar* text)
{
    for (; text && !text->isNull(); ++text) {
        if (!text->isSpace() && *text != QLatin1Char(';'))
            return false;
    }
    return true;
}

}  // namespace

SqlCipherResult::SqlCipherResult(const SqlCipherDriver* driver) : QSqlResult(driver)
{
    driver->AttachResult(this);
}

SqlCipherResult::~SqlCipherResult()
{
    // driver() is null when the driver was destroyed first; its close() has then already finalized
    // this statement.
    if (const SqlCipherDriver* driver = Driver())
        driver->DetachResult(this);
}

const SqlCipherDriver* SqlCipherResult::Driver() const
{
    return static_cast<const SqlCipherDriver*>(driver());
}

// Also used by prepare() to discard the previous statement. With statement_ empty, exec() reports
// an error and StepRow() returns Done without touching SQLite.
void SqlCipherResult::Finalize()
{
    statement_.reset();
    ClearRows();
    record_.clear();
}

void SqlCipherResult::ClearRows()
{
    rows_.clear();
    first_kept_row_ = 0;
    stepped_rows_ = 0;
    // Nothing may be stepped until Run() starts a new execution.
    finished_ = true;
    rows_affected_ = -1;
    last_insert_id_.clear();
}

void SqlCipherResult::SetStatementError(const QString& text, QSqlError::ErrorType type)
{
    const SqlCipherDriver* driver = Driver();
    sqlite3* connection = driver ? driver->Connection() : nullptr;
    if (!connection) {
        setLastError(QSqlError(text, Tr("Database not open"), type));
        return;
    }
    setLastError(QSqlError(text, QString::fromUtf8(sqlite3_errmsg(connection)), type,
                           QString::number(sqlite3_extended_errcode(connection))));
}

bool SqlCipherResult::prepare(const QString& query)
{
    Finalize();
    setSelect(false);
    setActive(false);
    const SqlCipherDriver* driver = Driver();
    if (!driver || !driver->Connection()) {
        SetStatementError(Tr("Unable to execute statement"), QSqlError::ConnectionError);
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    const void* tail = nullptr;
    // The byte count includes the terminating null: "SELECT 1" has 8 characters, so 18 bytes are
    // passed. OnlySpaceLeft() relies on that null to stop.
    const int prepared = sqlite3_prepare16_v2(driver->Connection(), query.utf16(),
                                              (query.size() + 1) * int(sizeof(QChar)), &raw, &tail);
    SqlCipherStatementHandle statement(raw);
    if (prepared != SQLITE_OK) {
        SetStatementError(Tr("Unable to execute statement"), QSqlError::StatementError);
        return false;
    }
    // Empty text or a lone comment compiles without an error but gives no statement.
    if (!statement) {
        setLastError(QSqlError(Tr("Unable to execute statement"), Tr("No statement in the query"),
                               QSqlError::StatementError));
        return false;
    }
    // Only the first statement would run; refuse the rest instead of
    // dropping it silently.
    if (!OnlySpaceLeft(static_cast<const QChar*>(tail))) {
        setLastError(QSqlError(Tr("Unable to execute statement"),
                               Tr("Unable to execute multiple statements at a time"),
                               QSqlError::StatementError));
        return false;
    }
    statement_ = std::move(statement);

    const int columns = sqlite3_column_count(statement_.get());
    for (int column = 0; column < columns; ++column) {
        const auto* name = static_cast<const QChar*>(sqlite3_column_name16(statement_.get(), column));
        // An expression such as count(*) comes from no table, so this name can be null.
        const auto* table = static_cast<const QChar*>(sqlite3_column_table_name16(statement_.get(), column));
        const QMetaType::Type type = SqlCipherDeclaredType(sqlite3_column_decltype(statement_.get(), column));
        record_.append(QSqlField(QString(name), QVariant::Type(type), table ? QString(table) : QString()));
    }
    setSelect(columns > 0);
    return true;
}

bool SqlCipherResult::reset(const QString& query)
{
    return prepare(query) && exec();
}

bool SqlCipherResult::BindRow(const QVector<QVariant>& values)
{
    sqlite3_stmt* statement = statement_.get();
    // SQLite refuses to bind to a statement that has been stepped and not reset. A reset keeps the
    // old bindings, so they are cleared separately. Its return value only repeats the error of the
    // previous run and is ignored.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (sqlite3_bind_parameter_count(statement) != values.size()) {
        setLastError(QSqlError(Tr("Unable to bind parameters"), Tr("Parameter count mismatch"),
                               QSqlError::StatementError));
        return false;
    }
    for (int index = 0; index < values.size(); ++index) {
        const int bound = BindSqlCipherValue(statement, index + 1, values.at(index));
        // BindSqlCipherValue() returns these two codes itself, without a failing SQLite call, so
        // sqlite3_errmsg() would describe something else. Qt counts parameters from 0 and SQLite
        // from 1, hence index + 1.
        if (bound == SQLITE_MISMATCH || bound == SQLITE_RANGE) {
            setLastError(QSqlError(Tr("Unable to bind parameters"),
                                   Tr("Unsupported value type at parameter %1").arg(index + 1),
                                   QSqlError::StatementError));
            return false;
        }
        if (bound != SQLITE_OK) {
            SetStatementError(Tr("Unable to bind parameters"), QSqlError::StatementError);
            return false;
        }
    }
    return true;
}

bool SqlCipherResult::Run()
{
    ClearRows();
    finished_ = false;
    // The insert hook fires during the step, so the flag has to be cleared before it.
    Driver()->ResetInsertSeen();
    return StepRow() != Step::Failed;
}

SqlCipherResult::Step SqlCipherResult::StepRow()
{
    // Stepping a statement that was reset would run it again from the start, so a fetch past the
    // end must stop here.
    if (finished_ || !statement_)
        return Step::Done;
    sqlite3_stmt* statement = statement_.get();
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        Row row(columns);
        // The values are copied out now because the next step or reset invalidates SQLite's column
        // data.
        for (int column = 0; column < columns; ++column)
            row[column] = ReadSqlCipherColumn(statement, column, numericalPrecisionPolicy());
        rows_.push_back(std::move(row));
        ++stepped_rows_;
        return Step::Row;
    }
    finished_ = true;
    if (stepped != SQLITE_DONE) {
        SetStatementError(isSelect() ? Tr("Unable to fetch row") : Tr("Unable to execute statement"),
                          QSqlError::StatementError);
        sqlite3_reset(statement);
        return Step::Failed;
    }
    sqlite3* connection = Driver()->Connection();
    if (!isSelect())
        rows_affected_ = sqlite3_changes(connection);
    // SQLite remembers the last row id across statements. If an earlier INSERT made row 7, an
    // UPDATE run now must leave the id invalid instead of reporting 7.
    if (Driver()->InsertSeen())
        last_insert_id_ = qlonglong(sqlite3_last_insert_rowid(connection));
    // Releases the statement's read lock; the kept rows stay readable.
    sqlite3_reset(statement);
    return Step::Done;
}

bool SqlCipherResult::exec()
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!statement_) {
        // Keeps the error that a failed prepare() left, which says more than this one.
        if (!lastError().isValid())
            setLastError(QSqlError(Tr("Unable to execute statement"), Tr("No prepared statement"),
                                   QSqlError::StatementError));
        return false;
    }
    if (!BindRow(boundValues()) || !Run())
        return false;
    setActive(true);
    return true;
}

// Runs the statement once per list position: the lists (1, 2) and ("a", "b") give the runs (1,
// "a") and (2, "b"). No transaction is opened here, so rows that ran before a failing one stay in
// effect unless the caller rolls back.
bool SqlCipherResult::execBatch(bool)
{
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!statement_) {
        setLastError(QSqlError(Tr("Unable to execute statement"), Tr("No prepared statement"),
                               QSqlError::StatementError));
        return false;
    }
    // Every bound value is one column of the batch; uneven columns would bind
    // values of different rows together.
    const QVector<QVariant> columns = boundValues();
    // -1 means that no list was seen yet. Empty lists give 0 instead, and the batch then succeeds
    // with no runs and 0 affected rows.
    int row_count = -1;
    for (const QVariant& column : columns) {
        if (column.userType() != QMetaType::QVariantList) {
            setLastError(QSqlError(Tr("Unable to execute batch"), Tr("Every bound value must be a list"),
                                   QSqlError::StatementError));
            return false;
        }
        const int size = column.toList().size();
        if (row_count >= 0 && size != row_count) {
            setLastError(QSqlError(Tr("Unable to execute batch"), Tr("Parameter lists differ in length"),
                                   QSqlError::StatementError));
            return false;
        }
        row_count = size;
    }
    if (row_count < 0) {
        setLastError(
            QSqlError(Tr("Unable to execute batch"), Tr("No values bound"), QSqlError::StatementError));
        return false;
    }

    QVector<QVector<QVariant>> lists;
    for (const QVariant& column : columns)
        lists.append(column.toList().toVector());
    int total_changes = 0;
    QVariant last_insert_id;
    for (int row = 0; row < row_count; ++row) {
        QVector<QVariant> values;
        values.reserve(lists.size());
        for (const QVector<QVariant>& list : qAsConst(lists))
            values.append(list.at(row));
        if (!BindRow(values) || !Run())
            return false;
        Step step = Step::Row;
        // Change count and insert id are set only when the statement reaches its end. If Run()
        // already got there, StepRow() returns Done at once.
        while (step == Step::Row)
            step = StepRow();
        if (step == Step::Failed)
            return false;
        total_changes += qMax(rows_affected_, 0);
        if (last_insert_id_.isValid())
            last_insert_id = last_insert_id_;
    }
    // ClearRows() also resets the count and the id, so the totals are stored after it.
    ClearRows();
    rows_affected_ = total_changes;
    last_insert_id_ = last_insert_id;
    setActive(true);
    return true;
}

// The index is absolute, counted from the first row of the run: with rows 0 to 2 kept, an index of
// 2 leaves only row 2.
void SqlCipherResult::DropRowsBefore(int index)
{
    while (!rows_.empty() && first_kept_row_ < index) {
        rows_.pop_front();
        ++first_kept_row_;
    }
}

bool SqlCipherResult::fetch(int index)
{
    if (!isActive() || !isSelect() || index < 0)
        return false;
    // Dropped rows cannot come back, since the statement only steps forward.
    if (index < first_kept_row_)
        return false;
    while (stepped_rows_ <= index) {
        // Makes room before the step, so forward-only mode never holds two rows here.
        if (isForwardOnly())
            DropRowsBefore(stepped_rows_);
        if (StepRow() != Step::Row) {
            // The row at the old position has been dropped, so the position cannot stay on it.
            if (isForwardOnly())
                setAt(QSql::AfterLastRow);
            return false;
        }
    }
    if (isForwardOnly())
        DropRowsBefore(index);
    setAt(index);
    return true;
}

bool SqlCipherResult::fetchFirst()
{
    return fetch(0);
}

bool SqlCipherResult::fetchLast()
{
    if (!isActive() || !isSelect())
        return false;
    Step step = Step::Row;
    while (step == Step::Row) {
        // The last row is known only once the next step returns Done, so the newest row is kept
        // until then for the final fetch().
        if (isForwardOnly())
            DropRowsBefore(stepped_rows_ - 1);
        step = StepRow();
    }
    if (step == Step::Failed || stepped_rows_ == 0)
        return false;
    return fetch(stepped_rows_ - 1);
}

QVariant SqlCipherResult::data(int column)
{
    // Turns the absolute position into a deque index: position 5 with first_kept_row_ 5 is entry
    // 0. Qt's positions before the first and after the last row are negative and so give a null
    // value.
    const int row = at() - first_kept_row_;
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= rows_[size_t(row)].size())
        return QVariant();
    return rows_[size_t(row)].at(column);
}

bool SqlCipherResult::isNull(int column)
{
    return data(column).isNull();
}

int SqlCipherResult::size()
{
    return -1;
}

int SqlCipherResult::numRowsAffected()
{
    return rows_affected_;
}

QVariant SqlCipherResult::lastInsertId() const
{
    return isActive() ? last_insert_id_ : QVariant();
}

QSqlRecord SqlCipherResult::record() const
{
    return isSelect() ? record_ : QSqlRecord();
}

// Ends the run and releases its locks but keeps the statement prepared for another exec(). Rows
// stepped so far remain readable.
void SqlCipherResult::detachFromResultSet()
{
    if (statement_)
        sqlite3_reset(statement_.get());
    finished_ = true;
}
