/*
 * Keeps a process-wide list of every live TDatabase, so a dataset can find its database by
 * DatabaseName. TDatabase setters raise while connected, so the name, driver and parameters stay
 * fixed while a file is open. Dataset setters call StatementChanged before they store the new
 * name.
 */
#include "platform/data/bde.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/sysutils.h"

SERVIORA_REGISTER_CLASS(TDatabase);
SERVIORA_REGISTER_CLASS(TQuery);
SERVIORA_REGISTER_CLASS(TTable);

namespace {

// A function-local static, created on first use. The constructor appends to it and the destructor
// erases from it, so it holds exactly the instances still alive.
std::vector<TDatabase*>& Databases() {
    static std::vector<TDatabase*> databases;
    return databases;
}

}  // namespace

TDatabase::TDatabase(TComponent* owner) : TCustomConnection(owner), params_(std::make_unique<TStringList>()) {
    Databases().push_back(this);
}

TDatabase::~TDatabase() { std::erase(Databases(), this); }

void TDatabase::SetDatabaseName(const AnsiString& value) {
    CheckDisconnected();
    databaseName_ = value;
}

void TDatabase::SetDriverName(const AnsiString& value) {
    CheckDisconnected();
    driverName_ = value;
}

void TDatabase::SetParams(TStrings* value) {
    CheckDisconnected();
    // Copies the lines into the list the database owns; the caller keeps its own list.
    params_->Assign(value);
}

TDatabase* TDatabase::FindDatabase(const AnsiString& name) {
    // An empty name never matches, even a database whose name is empty. When two share a name
    // (case ignored), the one created first is returned, whether or not it is connected.
    for (TDatabase* database : Databases())
        if (!name.empty() && SameText(database->DatabaseName(), name)) return database;
    return nullptr;
}

void TDBDataSet::SetDatabaseName(const AnsiString& value) {
    StatementChanged();
    databaseName_ = value;
}

void TTable::SetTableName(const AnsiString& value) {
    StatementChanged();
    tableName_ = value;
}

void TDatabase::Published(TPublished<TDatabase>& p) {
    p.Property("Connected", &TDatabase::Connected, &TDatabase::SetConnected).Default(false);
    p.Property("DatabaseName", &TDatabase::DatabaseName, &TDatabase::SetDatabaseName);
    p.Property("DriverName", &TDatabase::DriverName, &TDatabase::SetDriverName);
    p.Property("Params", &TDatabase::Params, &TDatabase::SetParams);
}

void TDBDataSet::Published(TPublished<TDBDataSet>& p) {
    p.Property("DatabaseName", &TDBDataSet::DatabaseName, &TDBDataSet::SetDatabaseName);
}

void TQuery::Published(TPublished<TQuery>& p) { p.Property("SQL", &TQuery::SQL, &TQuery::SetSQL); }

void TTable::Published(TPublished<TTable>& p) {
    p.Property("TableName", &TTable::TableName, &TTable::SetTableName);
}
