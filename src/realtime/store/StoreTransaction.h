#pragma once

#include <QSqlDatabase>

// A transaction on the store's connection that rolls back unless committed,
// so an operation that fails half way leaves nothing of itself behind.
class StoreTransaction {
public:
    explicit StoreTransaction(QSqlDatabase database);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool IsActive() const { return active_; }
    bool Commit();

private:
    QSqlDatabase database_;
    bool active_ = false;
};
