// The SQL-connection family over SQLite: TSQLConnection (its file in the
// "Database" parameter, the kind of server in its driver name),
// TCustomSQLDataSet (runs on a connection), TSQLQuery (SQL as a string
// list) and TSQLDataSet (CommandText).
#pragma once

#include <memory>

#include "platform/data/connection.h"
#include "platform/data/statement_dataset.h"
#include "platform/rtl/stringlist.h"

class TSQLConnection : public TCustomConnection {
    SERVIORA_CLASS(TSQLConnection, TCustomConnection)
    SERVIORA_PUBLISHED
public:
    explicit TSQLConnection(TComponent* owner);
    ~TSQLConnection() override;

    const AnsiString& DriverName() const { return driverName_; }
    void SetDriverName(const AnsiString& value);
    // "Name=value" lines; "Database" is the database file.
    TStrings* Params() const { return params_.get(); }
    void SetParams(TStrings* value);

protected:
    AnsiString DatabaseFile() const override { return params_->Values("Database"); }

private:
    AnsiString driverName_;
    std::unique_ptr<TStringList> params_;
};

class TCustomSQLDataSet : public TStatementDataSet {
    SERVIORA_CLASS(TCustomSQLDataSet, TStatementDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TCustomSQLDataSet(TComponent* owner) : TStatementDataSet(owner) {}

    TSQLConnection* SQLConnection() const { return static_cast<TSQLConnection*>(StatementConnection()); }
    void SetSQLConnection(TSQLConnection* value) { SetStatementConnection(value); }
};

class TSQLQuery : public TCustomSQLDataSet {
    SERVIORA_CLASS(TSQLQuery, TCustomSQLDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TSQLQuery(TComponent* owner) : TCustomSQLDataSet(owner) {}

    TStrings* SQL() const { return StatementLines(); }
    void SetSQL(TStrings* value) { StatementLines()->Assign(value); }
    int ExecSQL() { return ExecuteCommand(); }
};

class TSQLDataSet : public TCustomSQLDataSet {
    SERVIORA_CLASS(TSQLDataSet, TCustomSQLDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TSQLDataSet(TComponent* owner) : TCustomSQLDataSet(owner) {}

    AnsiString CommandText() const override { return commandText_; }
    void SetCommandText(const AnsiString& value);

private:
    AnsiString commandText_;
};
