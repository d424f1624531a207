// TStatementDataSet: a dataset whose rows are an SQL statement's, read from
// the database of its connection as a client-side snapshot and editable
// through the rowid when the statement reads one table. The data-access
// families' query and table classes differ only in where they keep the
// statement and which connection they use. Its Filter texts are read in
// the recordset filter language (platform/data/filter_text.h).
#pragma once

#include <memory>
#include <vector>

#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/rtl/stringlist.h"

class TStatementDataSet : public TDataSet {
    SERVIORA_CLASS(TStatementDataSet, TDataSet)
public:
    explicit TStatementDataSet(TComponent* owner);
    ~TStatementDataSet() override;

    // Rows affected by the last statement run by ExecuteCommand.
    int RowsAffected() const { return rowsAffected_; }

protected:
    // The statement the dataset reads: its lines, unless the class keeps
    // it as one text.
    virtual AnsiString CommandText() const { return lines_->Text(); }
    // The statement's lines, which a class publishes under its own name;
    // a change closes the dataset.
    TStrings* StatementLines() const { return lines_.get(); }
    // The connection the statement runs on (none yet: nullptr).
    TCustomConnection* StatementConnection() const { return connection_; }
    void SetStatementConnection(TCustomConnection* connection);
    // Finds the connection before the statement runs, for a family whose
    // datasets name their connection rather than hold it.
    virtual void ResolveConnection() {}
    // Closes the dataset, whose statement is about to change.
    void StatementChanged();
    // Runs the statement (one that returns no rows); answers the rows affected.
    int ExecuteCommand();

    void InternalOpen(std::vector<TColumnDescription>& columns, RecordList& records) override;
    void InternalClose() override;
    void InternalPost(RecordList& records, RecordList::Row row, bool inserting,
                      const std::vector<int>& changed, const std::vector<CellValue>& stored) override;
    void InternalDelete(RecordList& records, RecordList::Row row) override;
    bool StorageCanModify() const override { return !table_.empty(); }
    std::function<bool()> FilterTextPredicate(const AnsiString& text) override;

private:
    friend class TCustomConnection;

    SqliteDatabase& StatementDatabase();
    RowKey KeyOf(const RecordList& records, RecordList::Row row, const std::vector<CellValue>& stored) const;

    std::unique_ptr<TStringList> lines_;
    TCustomConnection* connection_ = nullptr;
    int rowsAffected_ = -1;
    // For an editable result: its table and each column's name there.
    AnsiString table_;
    std::vector<AnsiString> origins_;
    // Its identifying columns the statement does not read (see QueryResult).
    DigestColumns digestColumns_;
};
