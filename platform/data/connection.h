// TCustomConnection: a connection component over one SQLite database file,
// the common part of every data-access family's connection (the ADO
// connection, the database-engine database, the SQL connection and the
// InterBase database). Each family names its file in its own property.
// Disconnecting closes the datasets that use the connection.
#pragma once

#include <vector>

#include "platform/data/sqlite_database.h"
#include "platform/rtl/component.h"
#include "platform/rtl/events.h"

class TStatementDataSet;

class TCustomConnection : public TComponent {
    SERVIORA_CLASS(TCustomConnection, TComponent)
public:
    explicit TCustomConnection(TComponent* owner) : TComponent(owner) {}
    ~TCustomConnection() override;

    // Connecting opens the existing file (never creating one): a missing
    // file, or none named, raises EDatabaseError.
    bool Connected() const { return database_.IsOpen(); }
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    bool InTransaction() const { return database_.InTransaction(); }

    // Raises, as closing the dataset itself does, while a handler that host
    // code waits for runs on one of the datasets: disconnecting or freeing
    // the connection would close that dataset under the waiting code.
    void CheckNoHandlerWaiting() const;

    int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    TStatementDataSet* DataSets(int index) const { return dataSets_.at(index); }

    const TNotifyEvent& BeforeConnect() const { return beforeConnect_; }
    void SetBeforeConnect(const TNotifyEvent& handler) { beforeConnect_ = handler; }
    const TNotifyEvent& AfterConnect() const { return afterConnect_; }
    void SetAfterConnect(const TNotifyEvent& handler) { afterConnect_ = handler; }
    const TNotifyEvent& BeforeDisconnect() const { return beforeDisconnect_; }
    void SetBeforeDisconnect(const TNotifyEvent& handler) { beforeDisconnect_ = handler; }
    const TNotifyEvent& AfterDisconnect() const { return afterDisconnect_; }
    void SetAfterDisconnect(const TNotifyEvent& handler) { afterDisconnect_ = handler; }

    // The database underneath, connecting first when needed.
    SqliteDatabase& Database();

    void Loaded() override;

protected:
    // The database file the family's properties name; empty for none.
    virtual AnsiString DatabaseFile() const = 0;
    // Raises while connected: what names the file is fixed then.
    void CheckDisconnected() const;
    // Runs as the database closes, before the file is let go.
    virtual void DoDisconnect() {}

private:
    friend class TStatementDataSet;

    SqliteDatabase database_;
    bool streamedConnected_ = false;
    std::vector<TStatementDataSet*> dataSets_;
    TNotifyEvent beforeConnect_, afterConnect_, beforeDisconnect_, afterDisconnect_;
};
