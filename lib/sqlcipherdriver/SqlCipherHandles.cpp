#include "SqlCipherHandles.h"

#include <sqlite3.h>

void SqlCipherConnectionCloser::operator()(sqlite3* connection) const
{
    // close_v2 defers the close until every statement is finalized, so a
    // statement that outlives its connection cannot touch freed memory.
    sqlite3_close_v2(connection);
}

void SqlCipherStatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}
