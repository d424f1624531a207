// The InterBase family over SQLite: TIBDatabase (its file is its
// DatabaseName), TIBCustomDataSet (runs on a database), TIBQuery (SQL as a
// string list) and TIBDataSet (its statement in SelectSQL).
#pragma once

#include "platform/data/connection.h"
#include "platform/data/statement_dataset.h"

// The connection's database file is whatever DatabaseName holds, returned unchanged by
// DatabaseFile.
class TIBDatabase : public TCustomConnection {
    SERVIORA_CLASS(TIBDatabase, TCustomConnection)
    SERVIORA_PUBLISHED
public:
    explicit TIBDatabase(TComponent* owner) : TCustomConnection(owner) {}

    const AnsiString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const AnsiString& value);

protected:
    AnsiString DatabaseFile() const override { return databaseName_; }

private:
    AnsiString databaseName_;
};

class TIBCustomDataSet : public TStatementDataSet {
    SERVIORA_CLASS(TIBCustomDataSet, TStatementDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TIBCustomDataSet(TComponent* owner) : TStatementDataSet(owner) {}

    // Database and SetDatabase are the base's statement connection under this name, so both refer
    // to the connection the statement runs on.
    TIBDatabase* Database() const { return static_cast<TIBDatabase*>(StatementConnection()); }
    void SetDatabase(TIBDatabase* value) { SetStatementConnection(value); }
};

class TIBQuery : public TIBCustomDataSet {
    SERVIORA_CLASS(TIBQuery, TIBCustomDataSet)
    SERVIORA_PUBLISHED
public:
    using TIBCustomDataSet::TIBCustomDataSet;

    TStrings* SQL() const { return StatementLines(); }
    // The dataset keeps its own list and copies value into it with Assign, so a pointer taken from
    // SQL() still refers to the current lines after a set.
    void SetSQL(TStrings* value) { StatementLines()->Assign(value); }
    // Runs the same statement lines as a command through the base's ExecuteCommand.
    void ExecSQL() { ExecuteCommand(); }
};

class TIBDataSet : public TIBCustomDataSet {
    SERVIORA_CLASS(TIBDataSet, TIBCustomDataSet)
    SERVIORA_PUBLISHED
public:
    using TIBCustomDataSet::TIBCustomDataSet;

    // The same statement list that TIBQuery publishes as SQL, published here as SelectSQL.
    TStrings* SelectSQL() const { return StatementLines(); }
    void SetSelectSQL(TStrings* value) { StatementLines()->Assign(value); }
};
