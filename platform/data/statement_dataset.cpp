#include "platform/data/statement_dataset.h"

#include <algorithm>

#include "platform/data/filter_text.h"
#include "platform/rtl/sysutils.h"

namespace {

bool Contains(const AnsiString& upper, const char* part) { return upper.find(part) != AnsiString::npos; }

// The declared size "(n)" of a column type, or 0.
int DeclaredSize(const AnsiString& declared) {
    const std::size_t open = declared.find('(');
    if (open == AnsiString::npos) return 0;
    return StrToIntDef(Trim(declared.substr(open + 1, declared.find_first_of(",)", open) - open - 1)), 0);
}

// Field types follow the declared column types; an expression column takes
// its type from its values.
TFieldType FieldTypeOf(const ResultColumn& column, const RowStore& rows, int index) {
    const AnsiString upper = UpperCase(column.declaredType);
    if (!upper.empty()) {
        if (Contains(upper, "BOOL") || Contains(upper, "BIT") || Contains(upper, "YESNO")) return ftBoolean;
        if (Contains(upper, "DATE") || Contains(upper, "TIME")) return ftDateTime;
        if (Contains(upper, "BIGINT")) return ftLargeint;
        if (Contains(upper, "INT")) return ftInteger;
        if (Contains(upper, "REAL") || Contains(upper, "FLOA") || Contains(upper, "DOUB") || Contains(upper, "NUM") ||
            Contains(upper, "DEC") || Contains(upper, "MONEY") || Contains(upper, "CURRENCY"))
            return ftFloat;
        if (Contains(upper, "BLOB") || Contains(upper, "BINARY")) return ftBlob;
        if (Contains(upper, "MEMO") || Contains(upper, "CLOB")) return ftMemo;
        return ftString;
    }
    TFieldType type = ftString;
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        const CellView cell = rows.Cell(r, index);
        switch (cell.type) {
        case CellType::Null: continue;
        case CellType::Integer:
            if (cell.integer < INT32_MIN || cell.integer > INT32_MAX) return ftLargeint;
            type = ftInteger;
            continue;
        case CellType::Real: return ftFloat;
        case CellType::Text: return ftString;
        case CellType::Blob: return ftBlob;
        }
    }
    return type;
}

}  // namespace

TStatementDataSet::TStatementDataSet(TComponent* owner) : TDataSet(owner), lines_(std::make_unique<TStringList>()) {
    // Closed before the text changes: a close that is refused leaves the
    // statement the rows were read by.
    lines_->SetOnChanging(TNotifyEvent([this](TObject*) { StatementChanged(); }));
}

TStatementDataSet::~TStatementDataSet() {
    CloseDroppingEdit();
    SetStatementConnection(nullptr);
}

void TStatementDataSet::SetStatementConnection(TCustomConnection* connection) {
    if (connection == connection_) return;
    // One that is opening finds its connection now, unless a handler of the
    // opening waits on the one it has; an open one closes.
    if (State() == dsOpening)
        CheckNoHandlerWaiting("关闭数据集");
    else if (Active())
        Close();
    if (connection_) std::erase(connection_->dataSets_, this);
    connection_ = connection;
    if (connection_) connection_->dataSets_.push_back(this);
}

void TStatementDataSet::StatementChanged() {
    if (Active()) Close();
}

SqliteDatabase& TStatementDataSet::StatementDatabase() {
    ResolveConnection();
    if (!connection_) DatabaseError(SMissingConnection, this);
    return connection_->Database();
}

int TStatementDataSet::ExecuteCommand() {
    rowsAffected_ = StatementDatabase().Execute(CommandText());
    return rowsAffected_;
}

void TStatementDataSet::InternalOpen(std::vector<TColumnDescription>& columns, RecordList& records) {
    QueryResult result = StatementDatabase().Query(CommandText());
    table_ = result.table;
    origins_.clear();
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        const ResultColumn& column = result.columns[i];
        TColumnDescription description;
        description.name = column.name;
        description.dataType = FieldTypeOf(column, result.rows, static_cast<int>(i));
        description.size = description.dataType == ftString ? DeclaredSize(column.declaredType) : 0;
        if (description.dataType == ftString && description.size == 0) description.size = 50;
        if (!column.table.empty()) description.origin = column.table + "." + column.origin;
        description.key = column.primaryKey;
        description.identifying = column.identifying;
        columns.push_back(description);
        origins_.push_back(column.origin);
    }
    digestColumns_ = std::move(result.digestColumns);
    records = RecordList(std::move(result.rows), std::move(result.rowids), std::move(result.digests),
                         std::move(result.unnamed));
}

std::function<bool()> TStatementDataSet::FilterTextPredicate(const AnsiString& text) {
    return CompileFilterText(this, text);
}

void TStatementDataSet::InternalClose() {
    table_.clear();
    origins_.clear();
    digestColumns_ = {};
}

// Every column read, not only the key, and the identifying columns not
// read (every column, where the key holds NULL): a key (an INTEGER PRIMARY
// KEY is the rowid itself) may since have been given to another row.
RowKey TStatementDataSet::KeyOf(const RecordList& records, RecordList::Row row,
                                const std::vector<CellValue>& stored) const {
    return RowKey{records.Rowid(row), origins_, stored, digestColumns_, records.Digest(row)};
}

void TStatementDataSet::InternalPost(RecordList& records, RecordList::Row row, bool inserting,
                                     const std::vector<int>& changed, const std::vector<CellValue>& stored) {
    if (table_.empty()) DatabaseError(SDataSetReadOnly, this);
    std::vector<AnsiString> names;
    std::vector<CellValue> values;
    for (int column : changed) {
        names.push_back(origins_[column]);
        values.push_back(CellValue::From(records.Rows().Cell(row, column)));
    }
    if (!inserting && changed.empty()) return;
    SqliteDatabase& db = StatementDatabase();
    const std::int64_t rowid = inserting ? db.InsertRow(table_, names, values)
                                         : db.UpdateRow(table_, KeyOf(records, row, stored), names, values);
    records.SetRowid(row, rowid);
    // The row as stored, which the next write of it compares with: the
    // table's defaults fill what an insert did not assign, and a column's
    // type may have converted what was written.
    records.Rows().ReplaceRow(row, db.ReadRow(table_, rowid, origins_));
    if (!digestColumns_.empty()) records.SetDigest(row, db.ReadDigest(table_, rowid, digestColumns_));
}

void TStatementDataSet::InternalDelete(RecordList& records, RecordList::Row row) {
    if (table_.empty()) DatabaseError(SDataSetReadOnly, this);
    StatementDatabase().DeleteRow(table_, KeyOf(records, row, records.Rows().Row(row)));
}
