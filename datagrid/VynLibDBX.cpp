/*
 * Two SQL-connection back ends, for TSQLQuery and TSQLDataSet, both write dates with
 * DBXDateLiteral. The driver name comes from the dataset's SQLConnection, and is empty when the
 * dataset is not a TCustomSQLDataSet or has no connection.
 */
#include "datagrid/VynLibDBX.h"

#include "platform/data/dbx.h"

TDBXSQLDatasetFeaturesVyn::TDBXSQLDatasetFeaturesVyn() { DateLiteralFunc = DBXDateLiteral; }

TDBXCommandTextDatasetFeaturesVyn::TDBXCommandTextDatasetFeaturesVyn() { DateLiteralFunc = DBXDateLiteral; }

AnsiString DBXDateLiteral(TDataSet* DataSet, TDateTime Value) {
    auto* dataSet = dynamic_cast<TCustomSQLDataSet*>(DataSet);
    TSQLConnection* connection = dataSet ? dataSet->SQLConnection() : nullptr;
    return DateToSQLLiteral(connection ? connection->DriverName() : AnsiString(), Value);
}

void RegisterDBXDatasetFeatures() {
    RegisterDatasetFeaturesClass(TDBXSQLDatasetFeaturesVyn::StaticClass(), TSQLQuery::StaticClass());
    RegisterDatasetFeaturesClass(TDBXCommandTextDatasetFeaturesVyn::StaticClass(), TSQLDataSet::StaticClass());
}
