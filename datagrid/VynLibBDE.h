// The database-engine back end of the dataset-feature registry: queries
// and tables sort through their statement's ORDER BY line and filter
// through its marked filter line, dates written for the engine's driver.
#pragma once

#include "datagrid/DbUtilsVyn.h"

class TBDEDatasetFeaturesVyn : public TSQLDatasetFeaturesVyn {
    SERVIORA_CLASS(TBDEDatasetFeaturesVyn, TSQLDatasetFeaturesVyn)
public:
    TBDEDatasetFeaturesVyn();
};

// The driver type of the dataset's database ("" when it has none).
AnsiString BDEDriverTypeName(TDataSet* DataSet);
AnsiString BDEDateLiteral(TDataSet* DataSet, TDateTime Value);
// Files TQuery and TTable; run once at the library's start.
void RegisterBDEDatasetFeatures();
