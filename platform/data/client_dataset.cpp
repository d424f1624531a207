/*
 * Opens by finding the TDataSetProvider named by ProviderName among the owner's components and
 * copying every data field of the provider's dataset, row by row, into memory. Index definitions
 * become sort text through ApplyIndex. This runs after each open and whenever IndexName changes
 * while active. A definition is only looked up by IndexName after it has been checked to exist,
 * and DeleteIndex gives up the current index before removing its definition.
 */
#include "platform/data/client_dataset.h"

#include <algorithm>

#include "platform/data/filter_text.h"
#include "platform/data/variant_cell.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/sysutils.h"

SERVIORA_REGISTER_CLASS(TDataSetProvider);
SERVIORA_REGISTER_CLASS(TClientDataSet);

namespace {

// The provider's records, read through its fields with its controls held.
void ReadRecords(TDataSet* source, std::vector<TColumnDescription>& columns, RecordList& records) {
    // Opens a closed provider dataset and leaves it open afterwards.
    if (!source->Active()) source->Open();
    std::vector<TField*> fields;
    for (int i = 0; i < source->FieldCount(); ++i) {
        TField* field = source->Fields()->Fields(i);
        // Calculated and lookup fields are skipped. Columns and fields grow together, so column i
        // describes cell i of each row.
        if (field->FieldKind() != fkData) continue;
        TColumnDescription column;
        column.name = field->FieldName();
        column.dataType = field->DataType();
        column.size = field->Size();
        column.required = field->Required();
        columns.push_back(column);
        fields.push_back(field);
    }
    RowStore rows(static_cast<int>(fields.size()));
    source->DisableControls();
    // The provider's position is saved so it can be restored after the scan. An empty bookmark
    // skips the restore.
    const TBookmarkStr here = source->Bookmark();
    try {
        for (source->First(); !source->Eof(); source->Next()) {
            std::vector<CellValue> cells;
            for (TField* field : fields) cells.push_back(VariantToCell(field->Value(), field->DataType()));
            rows.AppendRow(cells);
        }
    } catch (...) {
        source->EnableControls();
        throw;
    }
    if (!here.empty()) source->GotoBookmark(here);
    source->EnableControls();
    // records is replaced only once every row has been read.
    records = RecordList(std::move(rows));
}

}  // namespace

void TDataSetProvider::SetDataSet(TDataSet* value) {
    // Moves the free notification to the new dataset, so freeing it clears dataSet_ through
    // Notification.
    if (dataSet_) dataSet_->RemoveFreeNotification(this);
    dataSet_ = value;
    if (dataSet_) dataSet_->FreeNotification(this);
}

void TDataSetProvider::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == dataSet_) dataSet_ = nullptr;
}

TCustomClientDataSet::TCustomClientDataSet(TComponent* owner)
    : TDataSet(owner), indexDefs_(std::make_unique<TIndexDefs>(this)) {}

TCustomClientDataSet::~TCustomClientDataSet() = default;

void TCustomClientDataSet::SetProviderName(const AnsiString& value) {
    if (Active()) Close();
    providerName_ = value;
}

void TCustomClientDataSet::InternalOpen(std::vector<TColumnDescription>& columns, RecordList& records) {
    // Searches only the owner's components. A missing owner, an empty name or a component that is
    // not a provider leads to the error below.
    TComponent* found = Owner() && !providerName_.empty() ? Owner()->FindComponent(providerName_) : nullptr;
    auto* provider = dynamic_cast<TDataSetProvider*>(found);
    if (!provider || !provider->DataSet()) DatabaseError("Missing data provider or data packet", this);
    ReadRecords(provider->DataSet(), columns, records);
}

std::function<bool()> TCustomClientDataSet::FilterTextPredicate(const AnsiString& text) {
    return CompileFilterText(this, text);
}

void TCustomClientDataSet::DoAfterOpen() {
    // The sort is set before the base class's after-open step runs.
    ApplyIndex();
    TDataSet::DoAfterOpen();
}

void TCustomClientDataSet::SetIndexName(const AnsiString& value) {
    // Checked before storing, so a bad name leaves the current index in force. An empty value is
    // always accepted.
    if (!value.empty() && indexDefs_->IndexOf(value) < 0) DatabaseErrorFmt("Index '%s' not found", {value}, this);
    indexName_ = value;
    if (Active()) ApplyIndex();
}

// Example: Fields "Name;Age" with DescFields "age" and no ixDescending gives "Name, Age DESC".
// With ixDescending it gives "Name DESC, Age DESC". An empty IndexName yields "", the order the
// records were read in.
void TCustomClientDataSet::ApplyIndex() {
    AnsiString sort;
    if (!indexName_.empty()) {
        // IndexOf is not negative here, because SetIndexName checked the name and DeleteIndex
        // clears the current index before deleting.
        const TIndexDef* index = indexDefs_->Items(indexDefs_->IndexOf(indexName_));
        const std::vector<AnsiString> descending = SplitFieldNames(index->DescFields());
        const bool allDescending = index->Options().Contains(ixDescending);
        for (const AnsiString& name : SplitFieldNames(index->Fields())) {
            const bool down = allDescending || std::any_of(descending.begin(), descending.end(),
                                                           [&](const AnsiString& d) { return SameText(d, name); });
            sort += (sort.empty() ? "" : ", ") + name + (down ? " DESC" : "");
        }
    }
    SetSortText(sort);
}

void TCustomClientDataSet::AddIndex(const AnsiString& name, const AnsiString& fields, TIndexOptions options,
                                    const AnsiString& descFields) {
    // Only the name is checked; the field lists are stored as given.
    if (indexDefs_->IndexOf(name) >= 0) DatabaseErrorFmt("Duplicate name '%s' in IndexDefs", {name}, this);
    TIndexDef* index = indexDefs_->AddIndexDef();
    index->SetName(name);
    index->SetFields(fields);
    index->SetOptions(options);
    index->SetDescFields(descFields);
}

void TCustomClientDataSet::DeleteIndex(const AnsiString& name) {
    const int at = indexDefs_->IndexOf(name);
    if (at < 0) DatabaseErrorFmt("Index '%s' not found", {name}, this);
    // The current index is cleared first, so ApplyIndex never looks up the definition about to be
    // deleted.
    if (SameText(indexName_, name)) SetIndexName(AnsiString());
    indexDefs_->Delete(at);
}

void TDataSetProvider::Published(TPublished<TDataSetProvider>& p) {
    p.Property("DataSet", &TDataSetProvider::DataSet, &TDataSetProvider::SetDataSet);
}

void TClientDataSet::Published(TPublished<TClientDataSet>& p) {
    p.Property("IndexDefs", &TClientDataSet::IndexDefs, &TClientDataSet::SetIndexDefs);
    p.Property("IndexName", &TClientDataSet::IndexName, &TClientDataSet::SetIndexName);
    p.Property("ProviderName", &TClientDataSet::ProviderName, &TClientDataSet::SetProviderName);
}
