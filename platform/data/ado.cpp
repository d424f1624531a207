// TADOConnection, TCustomADODataSet, TADOQuery and TADODataSet.
#include "platform/data/ado.h"

#include <algorithm>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/sysutils.h"

SERVIORA_REGISTER_CLASS(TADOConnection);
SERVIORA_REGISTER_CLASS(TADOQuery);
SERVIORA_REGISTER_CLASS(TADODataSet);

namespace {

// The value of `key` in a "key=value;key=value" string (keys without case).
AnsiString ConnectionValue(const AnsiString& text, const AnsiString& key) {
    // Splits the text at each ';' and then each item at its first '='. The key is trimmed and
    // compared ignoring case, and the first item that matches wins. Items without '=' are skipped,
    // and an empty string comes back when nothing matches. Example: for key "data source", the
    // text "Provider=X; Data Source = 'a.db'" gives the item " Data Source = 'a.db'", which yields
    // "a.db".
    std::size_t start = 0;
    while (start < text.size()) {
        // ';' and '=' never occur inside a GB18030 character.
        std::size_t end = text.find(';', start);
        if (end == AnsiString::npos) end = text.size();
        const AnsiString item = text.substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (equals != AnsiString::npos && SameText(Trim(item.substr(0, equals)), key)) {
            AnsiString value = Trim(item.substr(equals + 1));
            // Strips one pair of matching quotes only. The size check keeps a lone quote character
            // as the value.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            return value;
        }
        // Steps past the ';'. At the last item, end equals size, so start passes size and the loop
        // ends.
        start = end + 1;
    }
    return {};
}

}  // namespace

// ---- TADOConnection -----------------------------------------------------

void TADOConnection::SetConnectionString(const AnsiString& value) {
    // Raises while connected, so the file an open database came from cannot change under it.
    CheckDisconnected();
    connectionString_ = value;
    const AnsiString provider = ConnectionValue(value, "Provider");
    // A string without a Provider item keeps the provider set before, for example one set through
    // SetProvider.
    if (!provider.empty()) provider_ = provider;
}

AnsiString TADOConnection::DataSource() const { return ConnectionValue(connectionString_, "Data Source"); }

int TADOConnection::BeginTrans() {
    // Database() connects first when the connection is closed, so BeginTrans can open the file.
    Database().BeginTransaction();
    transactionBegun_ = true;
    return 1;
}

void TADOConnection::CommitTrans() {
    Database().Commit();
    transactionBegun_ = false;
}

void TADOConnection::RollbackTrans() {
    SqliteDatabase& database = Database();
    // The flag says BeginTrans ran, but the database holds no transaction: it already ended by
    // itself, so only the flag is cleared. Without the flag, the call goes on to
    // database.Rollback().
    if (transactionBegun_ && !database.InTransaction()) {
        transactionBegun_ = false;
        return;
    }
    database.Rollback();
    transactionBegun_ = false;
}

// Connects on demand through Database(), as BeginTrans does.
int TADOConnection::Execute(const AnsiString& commandText) { return Database().Execute(commandText); }

// ---- TCustomADODataSet --------------------------------------------------

void TCustomADODataSet::SetCommandText(const AnsiString& value) {
    // Called before the new text is stored, in the same order TDBDataSet and TTable use for their
    // names.
    StatementChanged();
    commandText_ = value;
}

// ---- published properties ----------------------------------------------

void TADOConnection::Published(TPublished<TADOConnection>& p) {
    // The defaults registered for Connected, LoginPrompt and Mode match the fields' initial values
    // in the class.
    p.Property("Connected", &TADOConnection::Connected, &TADOConnection::SetConnected).Default(false);
    p.Property("ConnectionString", &TADOConnection::ConnectionString, &TADOConnection::SetConnectionString);
    p.Property("LoginPrompt", &TADOConnection::LoginPrompt, &TADOConnection::SetLoginPrompt).Default(true);
    p.Property("Mode", &TADOConnection::Mode, &TADOConnection::SetMode).Default(cmUnknown);
    p.Property("Provider", &TADOConnection::Provider, &TADOConnection::SetProvider);
    p.Property("AfterConnect", &TADOConnection::AfterConnect, &TADOConnection::SetAfterConnect);
    p.Property("AfterDisconnect", &TADOConnection::AfterDisconnect, &TADOConnection::SetAfterDisconnect);
    p.Property("BeforeConnect", &TADOConnection::BeforeConnect, &TADOConnection::SetBeforeConnect);
    p.Property("BeforeDisconnect", &TADOConnection::BeforeDisconnect, &TADOConnection::SetBeforeDisconnect);
}

void TCustomADODataSet::Published(TPublished<TCustomADODataSet>& p) {
    p.Property("Connection", &TCustomADODataSet::Connection, &TCustomADODataSet::SetConnection);
}

void TADOQuery::Published(TPublished<TADOQuery>& p) {
    p.Property("SQL", &TADOQuery::SQL, &TADOQuery::SetSQL);
}

void TADODataSet::Published(TPublished<TADODataSet>& p) {
    p.Property("CommandText", &TADODataSet::CommandText, &TADODataSet::SetCommandText);
}
