// Commit or roll back, and report.
#include "app/transaction.h"

#include "app/databasetrouble.h"
#include "platform/data/database_errors.h"

void RunTransaction(TADOConnection* connection, const std::function<void()>& work) {
    connection->BeginTrans();
    try {
        work();
        connection->CommitTrans();
    } catch (...) {
        // The error that made the work fail is the one to report: a rollback
        // that fails as well (the disk gone) must not take its place.
        try {
            connection->RollbackTrans();
        } catch (const Exception&) {
        }
        throw;
    }
}

bool RunInTransaction(TADOConnection* connection, const std::function<void()>& work) {
    try {
        RunTransaction(connection, work);
        return true;
    } catch (const EDatabaseDamaged&) {
        // Rolled back: the way back the application's handler takes keeps
        // the file as it was before the work.
        throw;
    } catch (const Exception& e) {
        ShowDatabaseTrouble(e);
        return false;
    }
}
