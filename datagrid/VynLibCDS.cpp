/*
 * Carries out grid sorting and filtering for client datasets. Only a TCustomDBGridVyn sender is
 * served. When the grid sorts or filters locally, the records are ordered by a rebuilt index or
 * limited by the dataset's Filter. Otherwise the provider named by ProviderName is looked up among
 * the client's owner's components. The provider's dataset is passed to its own registered
 * features, and the client is closed and opened so it reads the changed records.
 */
#include "datagrid/VynLibCDS.h"

#include "datagrid/DBGridVyn.h"
#include "platform/data/client_dataset.h"

namespace {

// This one index name is dropped and built again on each local sort.
const char* const kSortIndex = "SortIndexVyn";

// The field list of the sort-marked columns, and of those marked up.
void SortFieldLists(TCustomDBGridVyn* grid, AnsiString& fields, AnsiString& descending) {
    TColumnsVynList* marked = grid->SortMarkedColumns();
    for (int i = 0; i < marked->Count(); ++i) {
        TColumnVyn* column = marked->Items(i);
        fields += column->FieldName() + ";";
        if (column->Title()->SortMarker() == smUpVyn) descending += column->FieldName() + ";";
    }
    if (!fields.empty()) fields.pop_back();
    if (!descending.empty()) descending.pop_back();
}

void SortByIndex(TCustomDBGridVyn* grid, TCustomClientDataSet* client) {
    AnsiString fields, descending;
    SortFieldLists(grid, fields, descending);
    // The index list is refreshed so IndexOf sees the dataset's current indexes. The old sort
    // index is then dropped so its name can be added again with the new fields.
    client->IndexDefs()->Update();
    if (client->IndexDefs()->IndexOf(kSortIndex) >= 0) client->DeleteIndex(kSortIndex);
    if (!fields.empty()) {
        client->AddIndex(kSortIndex, fields, {}, descending);
        client->IndexDefs()->Update();
        client->SetIndexName(kSortIndex);
    } else {
        // With no sort-marked columns, the empty index name returns the records to their unindexed
        // order.
        client->SetIndexName(AnsiString());
    }
    client->First();
}

// The provider's back end does the work; the client reads the records again.
template <class Apply>
void ThroughProvider(TDataSet* client, TDataSet* provided, Apply apply) {
    // The client is reopened even when the provider's dataset has no registered features.
    if (TDatasetFeaturesVyn* features = FindFeaturesForDataset(provided)) apply(features);
    client->Close();
    client->Open();
}

}  // namespace

// IsReopen is not used. The provider's back end is always called with false.
void TCDSDatasetFeaturesVyn::ApplySorting(TObject* Sender, TDataSet* DataSet, bool) {
    auto* grid = dynamic_cast<TCustomDBGridVyn*>(Sender);
    if (!grid) return;
    // In the local branch, a dataset that is not a client dataset is left alone.
    if (grid->SortLocal()) {
        if (auto* client = dynamic_cast<TCustomClientDataSet*>(DataSet)) SortByIndex(grid, client);
        return;
    }
    if (TDataSet* provided = ProviderDataSet(DataSet))
        ThroughProvider(DataSet, provided, [&](TDatasetFeaturesVyn* f) { f->ApplySorting(Sender, provided, false); });
}

void TCDSDatasetFeaturesVyn::ApplyFilter(TObject* Sender, TDataSet* DataSet, bool) {
    auto* grid = dynamic_cast<TCustomDBGridVyn*>(Sender);
    if (!grid) return;
    if (grid->STFilter()->Local()) {
        DataSet->SetFilter(BuildGridFilterText(grid, LocalConditionText, nullptr, false, true));
        // An empty condition text is replaced by "1=1", which holds for every record, so Filter is
        // never left empty after a local filter.
        if (DataSet->Filter().empty()) DataSet->SetFilter("1=1");
        return;
    }
    if (TDataSet* provided = ProviderDataSet(DataSet))
        ThroughProvider(DataSet, provided, [&](TDatasetFeaturesVyn* f) { f->ApplyFilter(Sender, provided, false); });
}

// Gives nullptr when the dataset is not a client dataset, has no provider name or no owner, or
// when the component with that name is not a TDataSetProvider.
TDataSet* TCDSDatasetFeaturesVyn::ProviderDataSet(TDataSet* DataSet) {
    auto* client = dynamic_cast<TCustomClientDataSet*>(DataSet);
    if (!client || client->ProviderName().empty() || !client->Owner()) return nullptr;
    auto* provider = dynamic_cast<TDataSetProvider*>(client->Owner()->FindComponent(client->ProviderName()));
    return provider ? provider->DataSet() : nullptr;
}

void RegisterCDSDatasetFeatures() {
    RegisterDatasetFeaturesClass(TCDSDatasetFeaturesVyn::StaticClass(), TCustomClientDataSet::StaticClass());
}
