// A column's filter cell: its text, the parsed condition behind it, the
// keys chosen from a list source, and how a parsed condition reads as text.
#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynFilterEdit.h"
#include "datagrid/DbUtilsVynFilterParser.h"
#include "platform/data/field.h"
#include "platform/rtl/datetime.h"

// Indexed by TFilterOperator, both for a condition's operator and for the AND/OR relation. Both
// null operators show "Null" because FilterConditionDisplayText prefixes "=" or "<>".
const std::array<const char*, 16> FilterOperatorDisplayText{
    "", "=", "<>", ">", "<", ">=", "<=", "~", "!~", "In", "!In", "Null", "Null", "AND", "OR", ""};

namespace {

// `write` is called once for a scalar, or once per element of the array's first dimension from low
// bound to high bound.
template <class Write>
void ForEachOperandValue(const Variant& operand, Write write) {
    if (!VarIsArray(operand)) {
        write(operand);
        return;
    }
    for (int i = VarArrayLowBound(operand, 1); i <= VarArrayHighBound(operand, 1); ++i)
        write(VarArrayGet(operand, {i}));
}

}  // namespace

// Doubles and dates use the locale formatting routines. Everything else is quoted, so "abc" shows
// as 'abc'.
AnsiString FilterValueDisplayText(const Variant& value) {
    if (VarIsType(value, varDouble)) return FloatToStr(value.AsDouble());
    if (VarIsType(value, varDate)) return DateToStr(VarToDateTime(value));
    return "'" + VarToStr(value) + "'";
}

// A scalar comes back as its plain text, unquoted. An array is joined as quoted items, so {a, b}
// gives 'a','b'.
AnsiString FilterOperandListText(const Variant& operand) {
    if (!VarIsArray(operand)) return VarToStr(operand);
    AnsiString text;
    ForEachOperandValue(operand, [&](const Variant& value) {
        if (!text.empty()) text += ",";
        text += "'" + VarToStr(value) + "'";
    });
    return text;
}

// Examples: fopNull gives "=Null"; fopIn over {1.5, 'x'} gives "In (1.5,'x')", and an empty array
// gives "In ()"; a greater-than on 5.0 gives "> 5".
AnsiString FilterConditionDisplayText(TFilterOperator op, const Variant& operand) {
    const AnsiString name = FilterOperatorDisplayText[op];
    switch (op) {
        case fopNull: return "=" + name;
        case fopNotNull: return "<>" + name;
        case fopIn:
        case fopNotIn: {
            AnsiString values;
            ForEachOperandValue(operand, [&](const Variant& value) { values += FilterValueDisplayText(value) + ","; });
            if (!values.empty()) values.pop_back();
            return name + " (" + values + ")";
        }
        default: return name + " " + FilterValueDisplayText(operand);
    }
}

// ---- The grid's filter row ----------------------------------------------------------------------

void TSTDBGridVynFilter::SetVisible(bool v) {
    // Hiding the row stops any filter edit before the layout changes.
    if (v == visible_) return;
    visible_ = v;
    if (!v) grid_->StopFilterEdit();
    grid_->RequestLayout();
    if (grid_->EditorMode()) grid_->InvalidateEditor();
}

// ---- A column's filter ----------------------------------------------------------------------------

TSTColumnFilterVyn::TSTColumnFilterVyn(TColumnVyn* column)
    : column_(column), listLink_(std::make_unique<TDataLink>()) {}

TSTColumnFilterVyn::~TSTColumnFilterVyn() = default;

TPersistent* TSTColumnFilterVyn::GetOwner() const { return column_; }

TDataSource* TSTColumnFilterVyn::ListSource() const { return listLink_->DataSource(); }

void TSTColumnFilterVyn::SetListSource(TDataSource* v) { listLink_->SetDataSource(v); }

void TSTColumnFilterVyn::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    column_->NotifyChanged(false);
}

// When the filter has a list source or an explicit data field, that data field is used, even if it
// is empty. Otherwise the column's own field is used.
AnsiString TSTColumnFilterVyn::FilterFieldName() const {
    if (ListSource() || !dataField_.empty()) return dataField_;
    return column_->FieldName();
}

// When a key field is set, the chosen key values stand in for the parsed operand.
Variant TSTColumnFilterVyn::FirstOperand() const { return keyField_.empty() ? expression_.Operand1 : keyValues_; }

// The operand kind is taken from the bound field's data type before parsing. Without a bound field
// the kind is left as it was.
void TSTColumnFilterVyn::ParseWithFieldKind(const AnsiString& text) {
    if (TField* field = column_->BoundField()) expression_.OperandKind = FieldTypeOperandKind(field->DataType());
    ParseFilterText(text, expression_);
}

// The text is kept exactly as typed, not rebuilt from the parsed expression.
void TSTColumnFilterVyn::KeepExpressionText(const AnsiString& text) {
    ParseWithFieldKind(text);
    expressionText_ = text;
}

// Besides parsing, this repaints the grid and reshows the filter editor when that editor is
// visible.
void TSTColumnFilterVyn::ApplyExpressionText(const AnsiString& text) {
    KeepExpressionText(text);
    TCustomDBGridVyn* grid = column_->OwnerGrid();
    if (!grid) return;
    grid->Invalidate();
    if (grid->FilterEditor() && grid->FilterEditor()->Visible()) grid->ShowFilterEditor(true);
}

// The reverse of KeepExpressionText: the stored text is regenerated from the assigned expression.
void TSTColumnFilterVyn::AssignExpression(const TSTFilterExpressionVyn& expression) {
    expression_ = expression;
    expressionText_ = ExpressionDisplayText();
}

// The expression is first cleared through empty text, and null key values leave it cleared.
// Otherwise an In condition on the given text is built. Its display is that text as it stands with
// a list source, or In ('text') without one.
void TSTColumnFilterVyn::AssignKeyValues(const AnsiString& text, const Variant& keyValues) {
    ApplyExpressionText(AnsiString());
    if (VarIsNull(keyValues)) {
        keyValues_ = Null();
        return;
    }
    TSTFilterExpressionVyn expression;
    expression.OperandKind = fokString;
    expression.Operator1 = fopIn;
    expression.Operand1 = text;
    AssignExpression(expression);
    keyValues_ = keyValues;
}

// Only a filter that follows the column's own field is reset: expression, text and keys.
void TSTColumnFilterVyn::ColumnFieldChanged() {
    if (ListSource() || !dataField_.empty()) return;
    ResetFilterExpression(expression_);
    expressionText_.clear();
    keyValues_ = Null();
}

// An expression without an operand kind or a first operator shows nothing. With a list source only
// the operand list is shown. A relation appends the second condition, giving for example ">= 5 AND
// <= 10".
AnsiString TSTColumnFilterVyn::ExpressionDisplayText() const {
    if (expression_.OperandKind == fokNone || expression_.Operator1 == fopNone) return {};
    if (ListSource()) return FilterOperandListText(expression_.Operand1);
    AnsiString text = FilterConditionDisplayText(expression_.Operator1, expression_.Operand1);
    if (expression_.Relation == fopAnd || expression_.Relation == fopOr)
        text += AnsiString(" ") + FilterOperatorDisplayText[expression_.Relation] + " " +
                FilterConditionDisplayText(expression_.Operator2, expression_.Operand2);
    return text;
}
