/*
 * Base of the connections: owns one SqliteDatabase, opened from the file a subclass names through
 * DatabaseFile. Disconnecting closes each registered dataset and rolls back an open transaction,
 * then closes the file. A Connected value read while loading waits for Loaded.
 */
#include "platform/data/connection.h"

#include "platform/data/db_types.h"
#include "platform/data/statement_dataset.h"

TCustomConnection::~TCustomConnection() {
    // Iterates a copy, since detaching a dataset may change dataSets_.
    for (TStatementDataSet* dataSet : std::vector<TStatementDataSet*>(dataSets_)) {
        dataSet->CloseDroppingEdit();
        dataSet->SetStatementConnection(nullptr);
    }
}

void TCustomConnection::CheckDisconnected() const {
    if (Connected()) DatabaseError("Operation is not allowed when the object is open", const_cast<TCustomConnection*>(this));
}

void TCustomConnection::CheckNoHandlerWaiting() const {
    for (const TStatementDataSet* dataSet : dataSets_) dataSet->CheckNoHandlerWaiting("关闭数据集");
}

void TCustomConnection::SetConnected(bool value) {
    // Deferred until Loaded, after the rest of the streamed properties, such as the file name, are
    // set.
    if (ComponentState().Contains(csLoading)) {
        streamedConnected_ = value;
        return;
    }
    if (value == Connected()) return;
    if (value) {
        // BeforeConnect runs before the file name is read, while still disconnected, so it can
        // still change it.
        beforeConnect_(this);
        const AnsiString file = DatabaseFile();
        if (file.empty()) DatabaseError(SMissingConnection, this);
        database_.Open(file);
        afterConnect_(this);
    } else {
        // Raises before any handler runs or any dataset closes, so a refusal leaves everything
        // open.
        CheckNoHandlerWaiting();
        beforeDisconnect_(this);
        for (TStatementDataSet* dataSet : std::vector<TStatementDataSet*>(dataSets_)) dataSet->Close();
        // An open transaction ends with the connection, without its writes.
        if (database_.InTransaction()) database_.Rollback();
        DoDisconnect();
        database_.Close();
        afterDisconnect_(this);
    }
}

// Connects on demand, with the same handlers and errors as SetConnected(true).
SqliteDatabase& TCustomConnection::Database() {
    SetConnected(true);
    return database_;
}

void TCustomConnection::Loaded() {
    TComponent::Loaded();
    if (streamedConnected_) SetConnected(true);
}
