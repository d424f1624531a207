// The SQL-connection back ends of the dataset-feature registry: statement
// rewriting on "SQL" or "CommandText", dates written for the connection's
// driver.
#pragma once

#include "datagrid/DbUtilsVyn.h"

class TDBXSQLDatasetFeaturesVyn : public TSQLDatasetFeaturesVyn {
    SERVIORA_CLASS(TDBXSQLDatasetFeaturesVyn, TSQLDatasetFeaturesVyn)
public:
    TDBXSQLDatasetFeaturesVyn();
};

class TDBXCommandTextDatasetFeaturesVyn : public TCommandTextDatasetFeaturesVyn {
    SERVIORA_CLASS(TDBXCommandTextDatasetFeaturesVyn, TCommandTextDatasetFeaturesVyn)
public:
    TDBXCommandTextDatasetFeaturesVyn();
};

// A date for the driver of the dataset's SQLConnection (none: the standard form).
AnsiString DBXDateLiteral(TDataSet* DataSet, TDateTime Value);
// Files TSQLQuery and TSQLDataSet; run once at the library's start.
void RegisterDBXDatasetFeatures();
