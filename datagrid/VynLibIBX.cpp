/*
 * TIBDataSet's back end rewrites the "SelectSQL" property instead of the inherited one. Both back
 * ends write dates for the fixed driver name "INTRBASE", whatever the dataset.
 */
#include "datagrid/VynLibIBX.h"

#include "platform/data/ibx.h"

TIBSQLDatasetFeaturesVyn::TIBSQLDatasetFeaturesVyn() { DateLiteralFunc = IBXDateLiteral; }

TIBSelectSQLDatasetFeaturesVyn::TIBSelectSQLDatasetFeaturesVyn() {
    SQLTextProperty = "SelectSQL";
    DateLiteralFunc = IBXDateLiteral;
}

AnsiString IBXDateLiteral(TDataSet*, TDateTime Value) { return DateToSQLLiteral("INTRBASE", Value); }

void RegisterIBXDatasetFeatures() {
    RegisterDatasetFeaturesClass(TIBSQLDatasetFeaturesVyn::StaticClass(), TIBQuery::StaticClass());
    RegisterDatasetFeaturesClass(TIBSelectSQLDatasetFeaturesVyn::StaticClass(), TIBDataSet::StaticClass());
}
