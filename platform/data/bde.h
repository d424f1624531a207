// The database-engine family over SQLite: TDatabase (a database under a
// name of its own, its file in the "DATABASE NAME" parameter and the kind
// of server in its driver name), TDBDataSet (finds its database by that
// name), TQuery (SQL as a string list) and TTable (a table's rows).
#pragma once

#include <memory>

#include "platform/data/connection.h"
#include "platform/data/statement_dataset.h"
#include "platform/rtl/stringlist.h"

class TDatabase : public TCustomConnection {
    SERVIORA_CLASS(TDatabase, TCustomConnection)
    SERVIORA_PUBLISHED
public:
    explicit TDatabase(TComponent* owner);
    ~TDatabase() override;

    // The name datasets know the database by (case ignored).
    const AnsiString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const AnsiString& value);
    // The engine's driver type ("STANDARD", "MSACCESS", "ORACLE", ...).
    const AnsiString& DriverName() const { return driverName_; }
    void SetDriverName(const AnsiString& value);
    // "NAME=value" lines; "DATABASE NAME" is the database file.
    TStrings* Params() const { return params_.get(); }
    void SetParams(TStrings* value);

    // The open database of that name, or nullptr.
    static TDatabase* FindDatabase(const AnsiString& name);

protected:
    AnsiString DatabaseFile() const override { return params_->Values("DATABASE NAME"); }

private:
    AnsiString databaseName_, driverName_;
    std::unique_ptr<TStringList> params_;
};

class TDBDataSet : public TStatementDataSet {
    SERVIORA_CLASS(TDBDataSet, TStatementDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TDBDataSet(TComponent* owner) : TStatementDataSet(owner) {}

    const AnsiString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const AnsiString& value);
    // The database of that name (nullptr when there is none).
    TDatabase* Database() const { return TDatabase::FindDatabase(databaseName_); }

protected:
    void ResolveConnection() override { SetStatementConnection(Database()); }

private:
    AnsiString databaseName_;
};

class TQuery : public TDBDataSet {
    SERVIORA_CLASS(TQuery, TDBDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TQuery(TComponent* owner) : TDBDataSet(owner) {}

    TStrings* SQL() const { return StatementLines(); }
    void SetSQL(TStrings* value) { StatementLines()->Assign(value); }
    void ExecSQL() { ExecuteCommand(); }
};

class TTable : public TDBDataSet {
    SERVIORA_CLASS(TTable, TDBDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TTable(TComponent* owner) : TDBDataSet(owner) {}

    const AnsiString& TableName() const { return tableName_; }
    void SetTableName(const AnsiString& value);

protected:
    AnsiString CommandText() const override { return "SELECT * FROM [" + tableName_ + "]"; }

private:
    AnsiString tableName_;
};
