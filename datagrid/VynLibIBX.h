// The InterBase back ends of the dataset-feature registry: statement
// rewriting on "SQL" or "SelectSQL", dates in the InterBase form.
#pragma once

#include "datagrid/DbUtilsVyn.h"

class TIBSQLDatasetFeaturesVyn : public TSQLDatasetFeaturesVyn {
    SERVIORA_CLASS(TIBSQLDatasetFeaturesVyn, TSQLDatasetFeaturesVyn)
public:
    TIBSQLDatasetFeaturesVyn();
};

class TIBSelectSQLDatasetFeaturesVyn : public TSQLDatasetFeaturesVyn {
    SERVIORA_CLASS(TIBSelectSQLDatasetFeaturesVyn, TSQLDatasetFeaturesVyn)
public:
    TIBSelectSQLDatasetFeaturesVyn();
};

AnsiString IBXDateLiteral(TDataSet* DataSet, TDateTime Value);
// Files TIBQuery and TIBDataSet; run once at the library's start.
void RegisterIBXDatasetFeatures();
