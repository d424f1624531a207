#include "datagrid/VynLibBDE.h"

#include "platform/data/bde.h"

// The statement text is always the "SQL" property; a table, which has
// none, can be sorted and filtered only through its Filter.
TBDEDatasetFeaturesVyn::TBDEDatasetFeaturesVyn() { DateLiteralFunc = BDEDateLiteral; }

AnsiString BDEDriverTypeName(TDataSet* DataSet) {
    auto* dataSet = dynamic_cast<TDBDataSet*>(DataSet);
    TDatabase* database = dataSet ? dataSet->Database() : nullptr;
    return database ? database->DriverName() : AnsiString();
}

AnsiString BDEDateLiteral(TDataSet* DataSet, TDateTime Value) {
    return DateToSQLLiteral(BDEDriverTypeName(DataSet), Value);
}

void RegisterBDEDatasetFeatures() {
    RegisterDatasetFeaturesClass(TBDEDatasetFeaturesVyn::StaticClass(), TQuery::StaticClass());
    RegisterDatasetFeaturesClass(TBDEDatasetFeaturesVyn::StaticClass(), TTable::StaticClass());
}
