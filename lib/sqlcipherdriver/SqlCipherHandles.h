#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Owners of SQLCipher's C handles. The deleters live in the .cpp file so that
// no header outside this library sees SQLCipher's sqlite3.h.
struct SqlCipherConnectionCloser {
    void operator()(sqlite3* connection) const;
};

struct SqlCipherStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

using SqlCipherConnectionHandle = std::unique_ptr<sqlite3, SqlCipherConnectionCloser>;
using SqlCipherStatementHandle = std::unique_ptr<sqlite3_stmt, SqlCipherStatementFinalizer>;
