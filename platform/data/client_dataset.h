// The client datasets: TDataSetProvider (hands the records of its dataset
// over), TCustomClientDataSet (a copy of a provider's records in memory,
// named by ProviderName among its owner's components, with index
// definitions that order it) and TClientDataSet (publishes it). Edits stay
// in the copy. Filter texts are read in the recordset filter language
// (platform/data/filter_text.h).
#pragma once

#include <memory>

#include "platform/data/dataset.h"
#include "platform/data/indexdefs.h"

class TDataSetProvider : public TComponent {
    SERVIORA_CLASS(TDataSetProvider, TComponent)
    SERVIORA_PUBLISHED
public:
    explicit TDataSetProvider(TComponent* owner) : TComponent(owner) {}

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* value);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* dataSet_ = nullptr;
};

class TCustomClientDataSet : public TDataSet {
    SERVIORA_CLASS(TCustomClientDataSet, TDataSet)
public:
    explicit TCustomClientDataSet(TComponent* owner);
    ~TCustomClientDataSet() override;

    // The owner's provider component of that name; changing it closes the dataset.
    const AnsiString& ProviderName() const { return providerName_; }
    void SetProviderName(const AnsiString& value);

    TIndexDefs* IndexDefs() const { return indexDefs_.get(); }
    void SetIndexDefs(TIndexDefs* value) { indexDefs_->Assign(value); }
    // The index that orders the records ("" the order they came in);
    // EDatabaseError for a name no definition has.
    const AnsiString& IndexName() const { return indexName_; }
    void SetIndexName(const AnsiString& value);
    // Fields and descending fields as ";"-separated lists. A name taken
    // already raises EDatabaseError.
    void AddIndex(const AnsiString& name, const AnsiString& fields, TIndexOptions options,
                  const AnsiString& descFields = AnsiString());
    // Removes the definition; the current index is given up first.
    void DeleteIndex(const AnsiString& name);

protected:
    void InternalOpen(std::vector<TColumnDescription>& columns, RecordList& records) override;
    void InternalPost(RecordList&, RecordList::Row, bool, const std::vector<int>&,
                      const std::vector<CellValue>&) override {}
    void InternalDelete(RecordList&, RecordList::Row) override {}
    bool StorageCanModify() const override { return true; }
    std::function<bool()> FilterTextPredicate(const AnsiString& text) override;
    void DoAfterOpen() override;

private:
    // The records in the order of the current index.
    void ApplyIndex();

    AnsiString providerName_, indexName_;
    std::unique_ptr<TIndexDefs> indexDefs_;
};

class TClientDataSet : public TCustomClientDataSet {
    SERVIORA_CLASS(TClientDataSet, TCustomClientDataSet)
    SERVIORA_PUBLISHED
public:
    using TCustomClientDataSet::TCustomClientDataSet;
};
