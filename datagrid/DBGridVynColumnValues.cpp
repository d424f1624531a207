// Column values: how a column turns its field's value into a cell's text,
// image or check box, whether the value may change, and how a new value is
// written. Painting, the editors and export ask these instead of reading
// the field themselves.
#include "datagrid/DBGridVyn.h"

#include <cmath>
#include <limits>

#include "platform/data/aggregate_field.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"

namespace {

// Largeint and AutoInc are left out here, so they give no image index and do not step.
// IsFormattedNumberType still formats them.
bool IsNumberType(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            return true;
        default:
            return false;
    }
}

bool IsFormattedNumberType(TFieldType type) {
    return IsNumberType(type) || type == ftLargeint || type == ftAutoInc;
}

bool IsDateTimeType(TFieldType type) {
    return type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp;
}

// A number's image: no image list holds an index beyond an Integer, so a
// larger value (or one that is no number) shows none rather than raising
// while its cell is painted or exported.
int NumberImageIndex(double value) {
    const double whole = std::nearbyint(value);  // as Round does: halves to even
    // The negated range test also rejects NaN, since every comparison with it is false. So 2.5
    // gives 2, and 1e12 gives -1.
    if (!(whole >= std::numeric_limits<Integer>::min() && whole <= std::numeric_limits<Integer>::max())) return -1;
    return static_cast<Integer>(whole);
}

// Entry `index` of `list`, or empty outside it.
AnsiString EntryAt(TStrings* list, int index) {
    // `list` must not be null.
    return index >= 0 && index < list->Count() ? list->Strings(index) : AnsiString();
}

}  // namespace

// With no format the field's own display text is used. Otherwise the lambda's text goes through
// ShownFieldText. A null field, or a type that is neither number nor date, gives empty text.
AnsiString FormatFieldValue(TField* field, const AnsiString& format) {
    if (format.empty()) return field->DisplayText();
    return ShownFieldText(*field, [&]() -> AnsiString {
        if (field->IsNull()) return AnsiString();
        const TFieldType type = field->DataType();
        if (IsFormattedNumberType(type)) return FormatFloat(format, field->AsFloat());
        const auto* aggregate = dynamic_cast<const TAggregateField*>(field);
        const TFieldType resultType = aggregate ? aggregate->ResultType() : ftUnknown;
        // An aggregate field is formatted by its result type, since its own data type is not one
        // of the number or date types tested above.
        if (resultType == ftFloat || resultType == ftCurrency) return FormatFloat(format, field->AsFloat());
        if (IsDateTimeType(type) || resultType == ftDate || resultType == ftTime || resultType == ftDateTime) {
            AnsiString text;
            DateTimeToString(text, format, field->AsDateTime());
            return text;
        }
        return AnsiString();
    });
}

// Each ';'-separated part of the entry is compared without case, so "Y;Yes;1" matches "yes". A
// trailing ';' adds an empty part, which matches empty text.
bool KeyListEntryMatches(const AnsiString& entry, const AnsiString& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = entry.find(';', start);
        if (AnsiSameText(entry.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start), text))
            return true;
        if (end == AnsiString::npos) return false;
        start = end + 1;
    }
}

// The order decides overlaps: checkboxes beat a lookup field, and a pick list without keys beats
// an image list. A column with both lists and an image list (and ShowImageAndText off) is
// cvkImageList, not cvkKeyList.
TColumnValueKindVyn TColumnVyn::ValueKind() const {
    if (Checkboxes()) return cvkCheckbox;
    TField* field = BoundField();
    if (field && field->Lookup()) return cvkLookup;
    const bool picks = PickList()->Count() > 0;
    const bool keys = KeyList()->Count() > 0;
    if (picks && !keys) return cvkPickList;
    if (ImageList() && !ShowImageAndText()) return cvkImageList;
    if (picks && keys) return cvkKeyList;
    return cvkPlain;
}

// A key list maps the field's text to the pick entry at the same index. A missing key, or one past
// the pick list, shows the NotInKeyListIndex entry, or nothing when that index is out of range.
AnsiString TColumnVyn::CellDisplayText() const {
    TField* field = BoundField();
    if (!field) return AnsiString();
    const TColumnValueKindVyn kind = ValueKind();
    if (kind == cvkImageList) return AnsiString();
    if (KeyList()->Count() > 0) {
        const int index = KeyList()->IndexOf(field->Text());
        if (index >= 0 && index < PickList()->Count()) return PickList()->Strings(index);
        return EntryAt(PickList(), NotInKeyListIndex());
    }
    if (field->DataType() == ftMemo) {
        TCustomDBGridVyn* grid = OwnerGrid();
        if (grid && grid->DrawMemoText()) return field->AsString();
    }
    // A lookup column shows the special row's first cell when the key values match it, or when the
    // lookup value is absent and ShowIfNotInKeyList is set.
    if (kind == cvkLookup && DropDownSpecRow()->Visible()) {
        TDataSet* dataSet = field->DataSet();
        const Variant keys = dataSet ? dataSet->FieldValues(field->KeyFields()) : Null();
        const bool lookupPresent = field->LookupDataSet() && field->LookupDataSet()->Active() && !field->IsNull();
        if (DropDownSpecRow()->MatchesKey(keys) || (DropDownSpecRow()->ShowIfNotInKeyList() && !lookupPresent))
            return DropDownSpecRow()->CellText(0);
    }
    return FormatFieldValue(field, DisplayFormat());
}

// The index comes from the key list, else from the pick list, else from the numeric value itself.
// A text found in neither list gives NotInKeyListIndex (-1 by default). Non-number fields without
// lists give -1.
int TColumnVyn::CellImageIndex() const {
    TField* field = BoundField();
    if (!field) return -1;
    int index = -1;
    if (KeyList()->Count() > 0)
        index = KeyList()->IndexOf(field->Text());
    else if (PickList()->Count() > 0)
        index = PickList()->IndexOf(field->Text());
    else
        return IsNumberType(field->DataType()) && !field->IsNull() ? NumberImageIndex(field->AsFloat()) : -1;
    return index == -1 ? NotInKeyListIndex() : index;
}

// Key entry 0 means checked and entry 1 means unchecked. With KeyList {"Y;Yes", "N"}, "yes" is
// checked, "N" is unchecked and "maybe" is grayed.
TCheckBoxState TColumnVyn::CheckState() const {
    TField* field = BoundField();
    if (!field) return cbUnchecked;
    if (field->IsNull()) return cbGrayed;
    if (field->DataType() == ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    // Without key entries nothing matches: the field's text is not needed.
    if (KeyList()->Count() == 0) return cbGrayed;
    const AnsiString text = field->Text();
    if (KeyListEntryMatches(KeyList()->Strings(0), text)) return cbChecked;
    if (KeyList()->Count() < 2) return cbGrayed;
    return KeyListEntryMatches(KeyList()->Strings(1), text) ? cbUnchecked : cbGrayed;
}

void TColumnVyn::SetCheckState(TCheckBoxState state) {
    TField* field = BoundField();
    if (!field) return;
    // Grayed writes Null and a Boolean field gets the bool. Other fields get the first part of the
    // chosen key entry as text, so "Y;Yes" writes "Y". A missing entry writes empty text.
    if (state == cbGrayed) return WriteValue(AnsiString(), Null(), false);
    if (field->DataType() == ftBoolean) return WriteValue(AnsiString(), state == cbChecked, false);
    AnsiString key = EntryAt(KeyList(), state == cbChecked ? 0 : 1);
    key = key.substr(0, key.find(';'));
    WriteValue(key, key, true);
}

// The grid's read-only state and data link, plus the column's ReadOnly flag, set the first result.
// A missing grid leaves the result false anyway, because EditAllowed needs the grid.
bool TColumnVyn::CanEditValue(bool tryEdit) {
    TCustomDBGridVyn* grid = OwnerGrid();
    bool result = (!grid || (!grid->ReadOnly() && grid->DataLink()->Active() && !grid->DataLink()->ReadOnly())) &&
                  !ReadOnly();
    TField* field = BoundField();
    if (!field) return false;
    TField* edited = field;
    // A lookup is edited through its key fields. There must be at least one, each must be
    // modifiable, and the first key is the one checked for the BLOB rules below.
    if (field->Lookup()) {
        TDataSet* dataSet = field->DataSet();
        const std::vector<TField*> keys =
            dataSet && !field->KeyFields().empty() ? dataSet->GetFieldList(field->KeyFields()) : std::vector<TField*>();
        result = result && !keys.empty();
        for (TField* key : keys) result = result && key->CanModify();
        if (!keys.empty()) edited = keys.front();
    }
    const bool blobAllowed = !edited->IsBlob() || edited->OnSetText().Assigned() ||
                             (grid && grid->DrawMemoText() && edited->DataType() == ftMemo);
    result = result && edited->CanModify() && blobAllowed && grid && grid->EditAllowed();
    // With tryEdit the dataset is put into edit. The result then becomes whether editing actually
    // began, and the row is marked modified.
    if (tryEdit && result && grid) {
        grid->DataLink()->Edit();
        result = grid->DataLink()->Editing();
        if (result) grid->DataLink()->MarkModified();
    }
    return result;
}

void TColumnVyn::WriteValue(AnsiString text, Variant value, bool useText) {
    TCustomDBGridVyn* grid = OwnerGrid();
    if (!grid) return;
    bool handled = false;
    // The OnUpdateData handler runs first and can take over the write by setting `handled`.
    onUpdateData_(this, text, value, useText, handled);
    TField* field = BoundField();
    if (handled || !field) return;
    // Text writes a memo whole when memo text is drawn, otherwise it goes through the field's text
    // conversion. A lookup value is written to its key fields.
    if (useText) {
        if (field->DataType() == ftMemo && grid->DrawMemoText())
            field->SetAsString(text);
        else
            field->SetText(text);
    } else if (field->Lookup() && !field->KeyFields().empty()) {
        field->DataSet()->SetFieldValues(field->KeyFields(), value);
    } else {
        field->SetValue(value);
    }
    TInplaceEdit* editor = grid->InplaceEditor();
    // The text is remembered only when the in-place editor is visible and showing and the MRU list
    // is active with auto-add on.
    if (mruList_->AutoAdd() && mruList_->Active() && editor && editor->Visible() && editor->Showing())
        mruList_->RememberText(text);
}

void TColumnVyn::StepValue(double delta) {
    TCustomDBGridVyn* grid = OwnerGrid();
    TField* field = BoundField();
    if (!grid || !field) return;
    // A memo steps like any BLOB: never.
    if (field->DataType() == ftMemo && !field->OnSetText().Assigned()) return;
    if (!CanEditValue(false)) return;
    TGridDataLinkVyn* link = grid->DataLink();
    link->Edit();
    if (!link->Editing()) return;
    link->MarkModified();
    TInplaceEdit* editor = grid->InplaceEditor();
    const AnsiString text = editor && editor->Visible() ? editor->Text() : field->Text();
    // Only a delta of exactly 1 steps forward. Any other delta steps backward through the lists,
    // while plain numbers still add the delta itself.
    const bool forward = delta == 1;
    // The entry after (or before) `index` in a list of `count`, wrapping
    // around and starting over from a missing value.
    auto stepIndex = [forward](int index, int count) {
        // With count 3, forward from 2 or from a missing value (-1) gives 0, and backward from 0
        // or -1 gives 2.
        if (forward) return index < 0 || index >= count - 1 ? 0 : index + 1;
        return index <= 0 ? count - 1 : index - 1;
    };
    switch (ValueKind()) {
        case cvkCheckbox:
            SetCheckState(CheckState() == cbChecked ? cbUnchecked : cbChecked);
            break;
        case cvkKeyList:
        case cvkImageList: {
            // Key-list and image-list columns both step through the key list and write the key as
            // the new value.
            const int count = KeyList()->Count();
            if (count == 0) break;
            WriteValue(text, KeyList()->Strings(stepIndex(KeyList()->IndexOf(field->Text()), count)), false);
            break;
        }
        case cvkPickList: {
            // ValueKind guarantees at least one pick entry here. A step that wraps or starts from
            // a missing value sets the field's text directly, skipping OnUpdateData and the MRU
            // list.
            const int count = PickList()->Count();
            const int index = PickList()->IndexOf(field->Text());
            const int next = stepIndex(index, count);
            const bool wraps = index < 0 || (forward ? index == count - 1 : index == 0);
            if (wraps)
                field->SetText(PickList()->Strings(next));
            else
                WriteValue(PickList()->Strings(next), PickList()->Strings(next), true);
            break;
        }
        case cvkLookup: {
            TDataSet* list = ListDataSet();
            if (!list) break;
            TDataSet* dataSet = field->DataSet();
            const Variant keys = dataSet->FieldValues(field->KeyFields());
            // A null field or a key not found in the list starts at the list's first record.
            // Otherwise the cursor moves one record and wraps at either end.
            if (field->IsNull() || !list->Locate(field->LookupKeyFields(), keys, TLocateOptions())) {
                list->First();
            } else if (!forward) {
                const bool atStart = list->Bof();
                list->Prior();
                if (atStart || list->Bof()) list->Last();
            } else {
                const bool atEnd = list->Eof();
                list->Next();
                if (atEnd || list->Eof()) list->First();
            }
            // The new key values are written, then the field's text is set to the list's result
            // field.
            WriteValue(text, list->FieldValues(field->LookupKeyFields()), false);
            field->SetText(list->FieldByName(field->LookupResultField())->Text());
            break;
        }
        case cvkPlain:
            if (!IsNumberType(field->DataType())) break;
            try {
                // A null number starts from -delta, so one step makes it exactly 0.
                const double value = field->IsNull() ? -delta : field->AsFloat();
                WriteValue(text, value + delta, false);
            } catch (const EDatabaseError&) {
                // A number the field refuses leaves the value as it was.
            }
            break;
    }
}

TDataSet* TColumnVyn::ListDataSet() const {
    // The drop-down box's own list source takes precedence over the field's lookup dataset.
    TDataSource* listSource = DropDownBox()->ListSource();
    if (listSource && listSource->DataSet()) return listSource->DataSet();
    TField* field = BoundField();
    return field ? field->LookupDataSet() : nullptr;
}

void TColumnVyn::FillCellParams(TColCellParamsVyn* params) const {
    // Row and column -1 mark parameters that belong to no particular cell.
    params->Row = -1;
    params->Col = -1;
    params->State = TGridDrawState();
    params->Font = Font();
    params->Background = Color();
    params->Alignment = Alignment();
    params->ImageIndex = CellImageIndex();
    params->Text = CellDisplayText();
    params->CheckboxState = CheckState();
    params->ReadOnly = ReadOnly();
}

void TColumnVyn::FireGetCellParams(bool editMode, TColCellParamsVyn* params) {
    // `editMode` is passed to the handler unchanged.
    onGetCellParams_(this, editMode, params);
}

void TColumnVyn::FitWidthToData() {
    // Only this column is fitted to its content.
    if (TCustomDBGridVyn* grid = OwnerGrid()) grid->FitColumnsToContent({this});
}
