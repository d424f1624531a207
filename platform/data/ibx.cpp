/*
 * Registers TIBDatabase, TIBQuery and TIBDataSet by name and publishes their properties: Connected
 * (default false) and DatabaseName on the database, Database on every dataset, and the statement
 * lines as SQL or SelectSQL.
 */
#include "platform/data/ibx.h"

#include "platform/rtl/classregistry.h"

SERVIORA_REGISTER_CLASS(TIBDatabase);
SERVIORA_REGISTER_CLASS(TIBQuery);
SERVIORA_REGISTER_CLASS(TIBDataSet);

void TIBDatabase::SetDatabaseName(const AnsiString& value) {
    // Checked before the assignment, so if CheckDisconnected raises, the old name is kept.
    CheckDisconnected();
    databaseName_ = value;
}

void TIBDatabase::Published(TPublished<TIBDatabase>& p) {
    p.Property("Connected", &TIBDatabase::Connected, &TIBDatabase::SetConnected).Default(false);
    p.Property("DatabaseName", &TIBDatabase::DatabaseName, &TIBDatabase::SetDatabaseName);
}

void TIBCustomDataSet::Published(TPublished<TIBCustomDataSet>& p) {
    p.Property("Database", &TIBCustomDataSet::Database, &TIBCustomDataSet::SetDatabase);
}

void TIBQuery::Published(TPublished<TIBQuery>& p) { p.Property("SQL", &TIBQuery::SQL, &TIBQuery::SetSQL); }

void TIBDataSet::Published(TPublished<TIBDataSet>& p) {
    p.Property("SelectSQL", &TIBDataSet::SelectSQL, &TIBDataSet::SetSelectSQL);
}
