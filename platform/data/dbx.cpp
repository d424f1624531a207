/*
 * Registers the three SQL component classes so they can be created by class name, and defines the
 * setters and published properties of the connection and data sets. The driver name and parameter
 * setters check the connection state before they store anything. Setting the command text calls
 * StatementChanged before the new text is stored.
 */
#include "platform/data/dbx.h"

#include "platform/rtl/classregistry.h"

SERVIORA_REGISTER_CLASS(TSQLConnection);
SERVIORA_REGISTER_CLASS(TSQLQuery);
SERVIORA_REGISTER_CLASS(TSQLDataSet);

TSQLConnection::TSQLConnection(TComponent* owner) : TCustomConnection(owner), params_(std::make_unique<TStringList>()) {}

TSQLConnection::~TSQLConnection() = default;

void TSQLConnection::SetDriverName(const AnsiString& value) {
    CheckDisconnected();
    driverName_ = value;
}

void TSQLConnection::SetParams(TStrings* value) {
    CheckDisconnected();
    // The owned list is filled from `value` and never replaced, so pointers returned earlier by
    // Params() still refer to the live list.
    params_->Assign(value);
}

void TSQLDataSet::SetCommandText(const AnsiString& value) {
    // StatementChanged runs while the old text is still in place; the new text is stored only
    // after it returns.
    StatementChanged();
    commandText_ = value;
}

void TSQLConnection::Published(TPublished<TSQLConnection>& p) {
    // Connected is published with a default of false, so a form description records it only when
    // it is true.
    p.Property("Connected", &TSQLConnection::Connected, &TSQLConnection::SetConnected).Default(false);
    p.Property("DriverName", &TSQLConnection::DriverName, &TSQLConnection::SetDriverName);
    p.Property("Params", &TSQLConnection::Params, &TSQLConnection::SetParams);
}

void TCustomSQLDataSet::Published(TPublished<TCustomSQLDataSet>& p) {
    p.Property("SQLConnection", &TCustomSQLDataSet::SQLConnection, &TCustomSQLDataSet::SetSQLConnection);
}

void TSQLQuery::Published(TPublished<TSQLQuery>& p) { p.Property("SQL", &TSQLQuery::SQL, &TSQLQuery::SetSQL); }

void TSQLDataSet::Published(TPublished<TSQLDataSet>& p) {
    p.Property("CommandText", &TSQLDataSet::CommandText, &TSQLDataSet::SetCommandText);
}
