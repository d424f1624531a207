// The dataset-feature registry, the SQL back ends' statement rewriting and
// the condition writers of column filters.
#include "datagrid/DbUtilsVyn.h"

#include <limits>
#include <utility>
#include <vector>

#include "datagrid/DBGridVyn.h"
#include "platform/data/text_order.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/rtl/programlong.h"

// Marks the statement line that carries the server-side filter. RewriteFilterMarkerLine finds the
// first line starting with it and rewrites that whole line as the marker followed by the
// condition, so the marker stays in place for the next rewrite.
AnsiString SQLFilterMarker = "/*FILTER*/";

// Indexed directly by filter operator values, so each entry matches its operator by position. The
// writers append no value after the two null tests.
const std::array<const char*, 16> FilterOperatorSQLText = {
    "", "=", "<>", ">", "<", ">=", "<=", "LIKE", "NOT LIKE", "IN", "NOT IN", "IS NULL", "IS NOT NULL", "AND", "OR", ""};

namespace {

// One registered dataset class. The name is matched case-insensitively, and the entry owns its
// features object.
struct RegistryEntry {
    AnsiString className;
    std::unique_ptr<TDatasetFeaturesVyn> features;
};

// Emptied by the library's finalization, which may run from an exit handler.
std::vector<RegistryEntry>& Registry() {
    static ProgramLong<std::vector<RegistryEntry>> registry;
    return *registry;
}

// Null for any sender that is not a grid, so the feature methods below then return without doing
// anything.
TCustomDBGridVyn* AsGrid(TObject* sender) { return dynamic_cast<TCustomDBGridVyn*>(sender); }

[[noreturn]] void RaiseNotSQLBased(TDataSet* dataSet) {
    throw Exception(dataSet->ClassType()->ClassName() + " is not SQL based dataset");
}

// Closes the dataset, writes the statement and opens it again when asked,
// with the dataset's controls disabled however it ends. A statement that
// does not open (the storage cannot read the rewrite) gives way to the one
// before it, opened again, and `refusal` tells the user.
void WriteStatementBack(TDataSet* dataSet, const AnsiString& propName, const AnsiString& text, bool isReopen,
                        const AnsiString& refusal) {
    // Controls stay disabled through the close, write and reopen. Both exits below enable them
    // again, on success and on any exception.
    dataSet->DisableControls();
    try {
        AnsiString before;
        // The old text is kept only so that a failed open can put it back.
        ReadDatasetTextProperty(dataSet, propName, before);
        const bool wasActive = dataSet->Active();
        // The new text is always written with the dataset closed. When isReopen is false the
        // dataset stays closed afterwards, even if it was open before.
        if (wasActive) dataSet->Close();
        WriteDatasetTextProperty(dataSet, propName, text);
        if (isReopen) {
            try {
                dataSet->Open();
            } catch (const Exception&) {
                // The old statement is restored and reopened only if the dataset was open before.
                // The open error is then replaced by the refusal message. If reopening the old
                // statement also throws, that exception propagates instead.
                WriteDatasetTextProperty(dataSet, propName, before);
                if (wasActive) dataSet->Open();
                throw Exception(refusal);
            }
        }
    } catch (...) {
        // Re-enables controls before any exception, including the refusal, reaches the caller.
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

// The statement's lines, raising when the dataset holds none.
std::unique_ptr<TStringList> ReadStatementLines(TDataSet* dataSet, const AnsiString& propName) {
    AnsiString text;
    // ReadDatasetTextProperty fails when the property is missing or is not of a string or
    // string-list kind, so both cases raise here.
    if (!ReadDatasetTextProperty(dataSet, propName, text)) RaiseNotSQLBased(dataSet);
    auto lines = std::make_unique<TStringList>();
    lines->SetText(text);
    return lines;
}

bool LineStartsWith(const AnsiString& line, const AnsiString& head) {
    // Case-insensitive prefix test. Leading spaces count, so "  ORDER BY" does not match "ORDER
    // BY".
    return line.size() >= head.size() && SameText(line.substr(0, head.size()), head);
}

// Calls `write` for each value of an operand: the elements of an array,
// else the operand itself.
template <class Write>
void ForEachValue(const Variant& operand, Write write) {
    // Only the first dimension of an array is walked, from its low bound to its high bound
    // inclusive.
    if (!VarIsArray(operand)) {
        write(operand);
        return;
    }
    for (int i = VarArrayLowBound(operand, 1); i <= VarArrayHighBound(operand, 1); ++i)
        write(VarArrayGet(operand, {i}));
}

AnsiString DropTail(const AnsiString& text, std::size_t count) {
    // Clamps to an empty string when count exceeds the length. For example, dropping 2 from "A, B,
    // " leaves "A, B".
    return text.substr(0, text.size() > count ? text.size() - count : 0);
}

// A date value through the date routine when one is given; otherwise
// `otherwise` (which quotes the value's text).
template <class Otherwise>
AnsiString ValueText(const Variant& value, TDataSet* dataSet, TDateLiteralFunc dateLiteral, Otherwise otherwise) {
    // The date routine is used only for varDate values when a routine is given. `otherwise` is
    // called only in the remaining cases.
    if (VarType(value) == varDate && dateLiteral) return dateLiteral(dataSet, VarToDateTime(value));
    return otherwise();
}

}  // namespace

// ---- Feature objects ----------------------------------------------------------------

void TDatasetFeaturesVyn::ApplySorting(TObject*, TDataSet*, bool) {}
// The base features ignore both requests, so a dataset whose nearest registered class has no
// specific features is left untouched.
void TDatasetFeaturesVyn::ApplyFilter(TObject*, TDataSet*, bool) {}

void TSQLDatasetFeaturesVyn::ApplySorting(TObject* Sender, TDataSet* DataSet, bool IsReopen) {
    TCustomDBGridVyn* grid = AsGrid(Sender);
    if (!grid) return;
    // A grid that sorts locally cannot be served by rewriting the statement, so the request raises
    // instead of being ignored.
    if (grid->SortLocal())
        throw Exception(
            Format("TSQLDatasetFeaturesVyn can not sort data in dataset \"%s\" in local mode", {DataSet->Name()}));
    RewriteOrderByClause(grid, DataSet, SortByFieldNames, SQLTextProperty, IsReopen);
}

void TSQLDatasetFeaturesVyn::ApplyFilter(TObject* Sender, TDataSet* DataSet, bool IsReopen) {
    TCustomDBGridVyn* grid = AsGrid(Sender);
    if (!grid) return;
    // A local filter goes into the dataset's Filter text, with bracketed names, no date routine
    // and no origin names. A server filter rewrites the marker line of the statement.
    if (grid->STFilter()->Local())
        DataSet->SetFilter(BuildGridFilterText(grid, LocalConditionText, nullptr, false, LocalFilterLike));
    else
        RewriteFilterMarkerLine(grid, DateLiteralFunc, IsReopen, SQLTextProperty);
}

// ---- The registry -------------------------------------------------------------------

void RegisterDatasetFeaturesClass(TDatasetFeaturesVynClass FeaturesClass, TClass DataSetClass) {
    // The object is created before the null check. With no dataset class it is destroyed on return
    // and nothing is registered.
    std::unique_ptr<TDatasetFeaturesVyn> features(FeaturesClass->Create());
    features->DatasetClass = DataSetClass;
    if (!DataSetClass) return;
    // Registering a class name again, in any letter case, replaces and destroys the earlier
    // features object. This keeps one entry per name.
    for (RegistryEntry& entry : Registry())
        if (SameText(entry.className, DataSetClass->ClassName())) {
            entry.features = std::move(features);
            return;
        }
    Registry().push_back({DataSetClass->ClassName(), std::move(features)});
}

// Counts steps up the parent chain, compared by name. For example, TFoo derived from TBar derived
// from TDataSet gives 0 for "TFoo", 2 for "TDataSet", and int max for an unrelated name.
int DatasetClassDistance(TClass DataSetClass, const AnsiString& ClassName) {
    int distance = 0;
    for (TClass cls = DataSetClass; cls; cls = cls->ClassParent(), ++distance)
        if (SameText(cls->ClassName(), ClassName)) return distance;
    return std::numeric_limits<int>::max();
}

TDatasetFeaturesVyn* FindFeaturesForDatasetClass(TClass DataSetClass) {
    int best = std::numeric_limits<int>::max();
    TDatasetFeaturesVyn* result = nullptr;
    if (!DataSetClass) return result;
    // Picks the registered class nearest to DataSetClass in its ancestry. Classes that are not
    // ancestors are skipped. Because the comparison is strict, the earlier entry wins on an equal
    // distance.
    for (const RegistryEntry& entry : Registry()) {
        TClass registered = entry.features->DatasetClass;
        if (!DataSetClass->InheritsFrom(registered)) continue;
        const int distance = DatasetClassDistance(DataSetClass, registered->ClassName());
        if (distance < best) {
            best = distance;
            result = entry.features.get();
        }
    }
    return result;
}

TDatasetFeaturesVyn* FindFeaturesForDataset(TDataSet* DataSet) {
    return FindFeaturesForDatasetClass(DataSet ? DataSet->ClassType() : nullptr);
}

void FreeDatasetFeaturesRegistry() {
    // Entries are erased from the front one by one, so features objects are destroyed in
    // registration order.
    std::vector<RegistryEntry>& registry = Registry();
    while (!registry.empty()) registry.erase(registry.begin());
}

// ---- Statement text -----------------------------------------------------------------

bool ReadDatasetTextProperty(TDataSet* DataSet, const AnsiString& PropName, AnsiString& Text) {
    // Looks the property up through RTTI. String kinds are read directly, wide strings are
    // converted to ANSI, and a class property counts only if it is a TStrings, whose lines are
    // joined. Any other case returns false and leaves Text unchanged.
    PPropInfo prop = GetPropInfo(DataSet, PropName);
    if (!prop) return false;
    switch (prop->Kind()) {
        case tkString:
        case tkLString:
            Text = GetStrProp(DataSet, PropName);
            return true;
        case tkWString:
            Text = WideToAnsi(GetWideStrProp(DataSet, PropName));
            return true;
        case tkClass:
            if (auto* lines = dynamic_cast<TStrings*>(GetObjectProp(DataSet, PropName))) {
                Text = lines->Text();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Mirror of the reader for the same property kinds. A string-list property has its lines replaced
// from Text.
bool WriteDatasetTextProperty(TDataSet* DataSet, const AnsiString& PropName, const AnsiString& Text) {
    PPropInfo prop = GetPropInfo(DataSet, PropName);
    if (!prop) return false;
    switch (prop->Kind()) {
        case tkString:
        case tkLString:
            SetStrProp(DataSet, PropName, Text);
            return true;
        case tkWString:
            SetWideStrProp(DataSet, PropName, AnsiToWide(Text));
            return true;
        case tkClass:
            if (auto* lines = dynamic_cast<TStrings*>(GetObjectProp(DataSet, PropName))) {
                lines->SetText(Text);
                return true;
            }
            return false;
        default:
            return false;
    }
}

AnsiString DateToSQLLiteral(const AnsiString& ServerKind, TDateTime Value) {
    // The server kind is matched after upper-casing, so "oracle" and "Oracle" both select the
    // Oracle form.
    const AnsiString kind = UpperCase(ServerKind);
    // The same ShortDateFormat serves as the value's format and as the TO_DATE mask, so the two
    // always agree.
    if (kind == "ORACLE")
        return "TO_DATE('" + FormatDateTime(ShortDateFormat, Value) + "','" + ShortDateFormat + "')";
    if (kind == "MSACCESS") {
        // '/' is placed in DateSeparator for this scope, so the slashes in the format come out as
        // literal slashes.
        ValueRestorer<char> separator(DateSeparator, '/');
        return "#" + FormatDateTime("MM/DD/YYYY", Value) + "#";
    }
    // Any other server gets the locale's date-time text in single quotes.
    return "'" + DateTimeToStr(Value) + "'";
}

void RewriteOrderByClause(TCustomDBGridVyn* Grid, TDataSet* DataSet, bool ByFieldNames, const AnsiString& PropName,
                          bool IsReopen) {
    std::unique_ptr<TStringList> lines = ReadStatementLines(DataSet, PropName);
    AnsiString clause;
    // Marked columns are taken in their list order, which becomes the order of the sort keys.
    TColumnsVynList* marked = Grid->SortMarkedColumns();
    for (int i = 0; i < marked->Count(); ++i) {
        TColumnVyn* column = marked->Items(i);
        TField* field = column->BoundField();
        // Either the column's field name or the field's number. An unbound column gives 0.
        clause += ByFieldNames ? column->FieldName() : IntToStr(field ? field->FieldNo() : 0);
        // Text in the order a local sort gives it (numbers ignore a collation).
        clause += AnsiString(" COLLATE ") + kTextOrderCollation;
        // For example, NAME marked smUpVyn followed by AGE gives "NAME COLLATE x DESC, AGE COLLATE
        // x, " before the tail is dropped.
        clause += column->Title()->SortMarker() == smUpVyn ? " DESC, " : ", ";
    }
    // With no marked columns the clause stays empty, and the ORDER BY line below becomes blank.
    if (!clause.empty()) clause = "ORDER BY " + DropTail(clause, 2);
    int line = 0;
    while (line < lines->Count() && !LineStartsWith(lines->Strings(line), "ORDER BY")) ++line;
    // With no ORDER BY line, an empty line is appended to receive the clause.
    if (line == lines->Count()) lines->Add("");
    lines->SetStrings(line, clause);
    // Reopening with the new order may fail; WriteStatementBack then restores the old statement
    // and raises this message.
    WriteStatementBack(DataSet, PropName, lines->Text(), IsReopen, "不能按此列排序，列表已恢复原样！");
}

void RewriteFilterMarkerLine(TCustomDBGridVyn* Grid, TDateLiteralFunc DateLiteral, bool IsReopen,
                             const AnsiString& PropName) {
    // A grid with no data source or no dataset is left alone.
    TDataSet* dataSet = Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    if (!dataSet) return;
    std::unique_ptr<TStringList> lines = ReadStatementLines(dataSet, PropName);
    int line = 0;
    while (line < lines->Count() && !LineStartsWith(lines->Strings(line), SQLFilterMarker)) ++line;
    // Built from origin names when available, with the SQL writers and the date routine.
    AnsiString condition = BuildGridFilterText(Grid, SQLConditionText, DateLiteral, true, false);
    // An empty filter becomes "1=1", which keeps every row while leaving a syntactically complete
    // condition on the line.
    if (condition.empty()) condition = "1=1";
    // A statement without the marker line is left unchanged and is not reopened.
    if (line == lines->Count()) return;
    lines->SetStrings(line, SQLFilterMarker + " (" + condition + ")");
    WriteStatementBack(dataSet, PropName, lines->Text(), IsReopen, "不能按此条件筛选，列表已恢复原样！");
}

// ---- Condition writers --------------------------------------------------------------

AnsiString BuildGridFilterText(TCustomDBGridVyn* Grid, TConditionWriter ConditionWriter, TDateLiteralFunc DateLiteral,
                               bool UseOrigin, bool LikeWords) {
    TDataSet* dataSet = Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    // A closed or missing dataset yields an empty filter, so no condition is built.
    if (!dataSet || !dataSet->Active()) return {};
    AnsiString text;
    for (int i = 0; i < Grid->Columns()->Count(); ++i) {
        const AnsiString condition =
            BuildColumnFilterText(Grid->Columns()->Items(i), ConditionWriter, DateLiteral, UseOrigin, LikeWords);
        // Columns with no condition are skipped. The others are joined with AND in column order.
        if (!condition.empty()) text += condition + " AND ";
    }
    // Removes the final "AND " but leaves the space before it.
    return DropTail(text, 4);
}

AnsiString BuildColumnFilterText(TColumnVyn* Column, TConditionWriter ConditionWriter, TDateLiteralFunc DateLiteral,
                                 bool UseOrigin, bool LikeWords) {
    TField* field = Column->BoundField();
    const TSTColumnFilterVyn* filter = Column->STFilter();
    const TSTFilterExpressionVyn& expression = filter->Expression();
    // A column with no bound field, no operand kind or no first operator contributes nothing.
    if (!field || expression.OperandKind == fokNone || expression.Operator1 == fopNone) return {};
    // The field's Origin is used for server text only when it is set and the filter names no
    // DataField of its own. Otherwise the filter's field name is used.
    const AnsiString fieldName = UseOrigin && !field->Origin().empty() && filter->DataField().empty()
                                     ? field->Origin()
                                     : filter->FilterFieldName();
    TDataSet* dataSet = field->DataSet();
    AnsiString text;
    ConditionWriter(text, expression.Operator1, filter->FirstOperand(), fieldName, dataSet, DateLiteral, LikeWords);
    // Only AND and OR append a second condition on the same field.
    if (expression.Relation == fopAnd || expression.Relation == fopOr) {
        text += AnsiString(" ") + FilterOperatorSQLText[expression.Relation];
        ConditionWriter(text, expression.Operator2, filter->SecondOperand(), fieldName, dataSet, DateLiteral,
                        LikeWords);
    }
    // OR pairs are parenthesised so they stay grouped inside the AND that joins columns. For
    // example, " A > 1 OR A < 5" becomes "( A > 1 OR A < 5)".
    if (expression.Relation == fopOr) text = "(" + text + ")";
    return text;
}

void LocalConditionText(AnsiString& Text, TFilterOperator Operator, const Variant& Operand,
                        const AnsiString& FieldName, TDataSet* DataSet, TDateLiteralFunc DateLiteral, bool LikeWords) {
    switch (Operator) {
        case fopIn:
        case fopNotIn: {
            // A NOT IN is the negation of the IN's disjunction.
            AnsiString list;
            // Builds "[F] = v1 OR [F] = v2 OR ", then drops the trailing "OR ".
            ForEachValue(Operand, [&](const Variant& value) {
                list += "[" + FieldName + "] = " + LocalValueText(value, DataSet, DateLiteral) + " OR ";
            });
            // For example, NOT IN over 1 and 2 gives " NOT ([F] = 1 OR [F] = 2 )".
            Text += AnsiString(Operator == fopNotIn ? " NOT (" : " (") + DropTail(list, 4) + ")";
            return;
        }
        case fopLike:
        case fopNotLike:
            // Without LikeWords the pattern operators become plain = and <> comparisons.
            Text += " [" + FieldName;
            if (LikeWords)
                Text += Operator == fopLike ? "] Like " : "] Not Like ";
            else
                Text += Operator == fopLike ? "] = " : "] <> ";
            Text += LocalValueText(Operand, DataSet, DateLiteral);
            return;
        default:
            Text += " [" + FieldName + "] " + FilterOperatorSQLText[Operator];
            // The null tests take no value.
            if (Operator != fopNull && Operator != fopNotNull)
                Text += " " + LocalValueText(Operand, DataSet, DateLiteral);
    }
}

AnsiString LocalValueText(const Variant& Value, TDataSet* DataSet, TDateLiteralFunc DateLiteral) {
    // Doubles are written with the current decimal separator, unlike SQLValueText, which forces
    // '.'.
    if (VarType(Value) == varDouble) return FloatToStr(Value.AsDouble());
    return ValueText(Value, DataSet, DateLiteral, [&] { return QuotedStr(VarToStr(Value)); });
}

void SQLConditionText(AnsiString& Text, TFilterOperator Operator, const Variant& Operand, const AnsiString& FieldName,
                      TDataSet* DataSet, TDateLiteralFunc DateLiteral, bool) {
    // The last parameter is ignored, so LIKE always stays LIKE on the server. For example, IN over
    // 1.5 and "x" gives " F IN (1.5,'x')".
    if (Operator == fopIn || Operator == fopNotIn) {
        AnsiString list;
        ForEachValue(Operand, [&](const Variant& value) { list += SQLValueText(value, DataSet, DateLiteral) + ","; });
        Text += " " + FieldName + (Operator == fopNotIn ? " NOT" : "") + " IN (" + DropTail(list, 1) + ")";
        return;
    }
    Text += " " + FieldName + " " + FilterOperatorSQLText[Operator];
    // The null tests take no value.
    if (Operator != fopNull && Operator != fopNotNull) Text += " " + SQLValueText(Operand, DataSet, DateLiteral);
}

AnsiString SQLValueText(const Variant& Value, TDataSet* DataSet, TDateLiteralFunc DateLiteral) {
    if (VarType(Value) == varDouble) {
        // SQL needs '.' as the decimal point whatever the locale, so the separator is set to '.'
        // for this scope.
        ValueRestorer<char> separator(DecimalSeparator, '.');
        return FloatToStr(Value.AsDouble());
    }
    return ValueText(Value, DataSet, DateLiteral, [&] { return QuotedStr(VarToStr(Value)); });
}
