/*
 * Ties a database transaction to a scope: construction begins it, and destruction rolls back if
 * Commit was not called.
 */
#include "StoreTransaction.h"

StoreTransaction::StoreTransaction(QSqlDatabase database) : database_(database)
{
    active_ = database_.transaction();
}

StoreTransaction::~StoreTransaction()
{
    if (active_)
        database_.rollback();
}

bool StoreTransaction::Commit()
{
    if (!active_)
        return false;
    active_ = false;
    return database_.commit();
}
