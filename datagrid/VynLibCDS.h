// The client-dataset back end of the dataset-feature registry. Sorting
// locally orders the records by an index "SortIndexVyn" over the sort-marked
// columns; otherwise the provider's dataset is sorted or filtered by its own
// back end and the client dataset reads its records again.
#pragma once

#include "datagrid/DbUtilsVyn.h"

class TCDSDatasetFeaturesVyn : public TDatasetFeaturesVyn {
    SERVIORA_CLASS(TCDSDatasetFeaturesVyn, TDatasetFeaturesVyn)
public:
    TCDSDatasetFeaturesVyn() = default;

    void ApplySorting(TObject* Sender, TDataSet* DataSet, bool IsReopen) override;
    void ApplyFilter(TObject* Sender, TDataSet* DataSet, bool IsReopen) override;
    // The dataset of the client dataset's provider (nullptr when there is none).
    virtual TDataSet* ProviderDataSet(TDataSet* DataSet);
};

// Files TCustomClientDataSet; run once at the library's start.
void RegisterCDSDatasetFeatures();
