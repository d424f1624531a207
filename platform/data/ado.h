// The ADO-style classes the application uses, over SQLite: TADOConnection
// (one database file, transactions), TCustomADODataSet (a statement's rows
// as a client-side static snapshot, editable through the rowid when the
// statement reads one table), TADOQuery (SQL as a string list, ExecSQL) and
// TADODataSet (CommandText).
#pragma once

#include <memory>
#include <vector>

#include "platform/data/connection.h"
#include "platform/data/statement_dataset.h"
#include "platform/rtl/stringlist.h"

class TADOConnection : public TCustomConnection {
    SERVIORA_CLASS(TADOConnection, TCustomConnection)
    SERVIORA_PUBLISHED
public:
    explicit TADOConnection(TComponent* owner) : TCustomConnection(owner) {}

    // "Provider=...;Data Source=<file>;..." ; only Data Source is used (the
    // provider and a database password are accepted and ignored). Can be
    // changed only while disconnected.
    const AnsiString& ConnectionString() const { return connectionString_; }
    void SetConnectionString(const AnsiString& value);
    // The "Data Source" of the connection string.
    AnsiString DataSource() const;

    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool value) { loginPrompt_ = value; }
    TConnectMode Mode() const { return mode_; }
    void SetMode(TConnectMode value) { mode_ = value; }
    const AnsiString& Provider() const { return provider_; }
    void SetProvider(const AnsiString& value) { provider_ = value; }

    // One transaction at a time on the connection; a read inside it sees
    // its own writes. BeginTrans answers the nesting level (1).
    int BeginTrans();
    void CommitTrans();
    // Undoes the transaction BeginTrans began. When the database already
    // rolled it back by itself (a full disk, an I/O error, a trigger's
    // RAISE(ROLLBACK)) nothing is left to undo and this succeeds; without
    // a transaction begun it raises EDatabaseError.
    void RollbackTrans();

    // Runs a statement that returns no rows; answers the rows affected.
    int Execute(const AnsiString& commandText);

protected:
    AnsiString DatabaseFile() const override { return DataSource(); }
    void DoDisconnect() override { transactionBegun_ = false; }

private:
    AnsiString connectionString_;
    AnsiString provider_;
    bool loginPrompt_ = true;
    // BeginTrans ran and neither CommitTrans nor RollbackTrans ended it yet.
    bool transactionBegun_ = false;
    TConnectMode mode_ = cmUnknown;
};

class TCustomADODataSet : public TStatementDataSet {
    SERVIORA_CLASS(TCustomADODataSet, TStatementDataSet)
    SERVIORA_PUBLISHED
public:
    explicit TCustomADODataSet(TComponent* owner) : TStatementDataSet(owner) {}

    TADOConnection* Connection() const { return static_cast<TADOConnection*>(StatementConnection()); }
    void SetConnection(TADOConnection* connection) { SetStatementConnection(connection); }

    // The recordset's sort: "A, B DESC"; "" restores the order of reading.
    const AnsiString& Sort() const { return SortText(); }
    void SetSort(const AnsiString& value) { SetSortText(value); }

protected:
    AnsiString CommandText() const override { return commandText_; }
    void SetCommandText(const AnsiString& value);

private:
    AnsiString commandText_;
};

class TADOQuery : public TCustomADODataSet {
    SERVIORA_CLASS(TADOQuery, TCustomADODataSet)
    SERVIORA_PUBLISHED
public:
    explicit TADOQuery(TComponent* owner) : TCustomADODataSet(owner) {}

    // The statement, as lines joined by line breaks; changing it closes
    // the query.
    TStrings* SQL() const { return StatementLines(); }
    void SetSQL(TStrings* value) { StatementLines()->Assign(value); }
    // Runs the statement (one that returns no rows); answers the rows affected.
    int ExecSQL() { return ExecuteCommand(); }

protected:
    AnsiString CommandText() const override { return TStatementDataSet::CommandText(); }
};

class TADODataSet : public TCustomADODataSet {
    SERVIORA_CLASS(TADODataSet, TCustomADODataSet)
    SERVIORA_PUBLISHED
public:
    explicit TADODataSet(TComponent* owner) : TCustomADODataSet(owner) {}
    AnsiString CommandText() const override { return TCustomADODataSet::CommandText(); }
    using TCustomADODataSet::SetCommandText;
};
