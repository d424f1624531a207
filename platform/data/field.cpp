// TField and its descendants, TFields, TFieldDef and TFieldDefs.
#include "platform/data/field.h"

#include <algorithm>

#include "platform/data/database_errors.h"
#include "platform/data/dataset.h"
#include "platform/data/iso_date.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/reportwhenidle.h"
#include "platform/rtl/sysutils.h"

// Persistent fields are created by class name from form descriptions.
SERVIORA_REGISTER_CLASS(TStringField);
SERVIORA_REGISTER_CLASS(TWideStringField);
SERVIORA_REGISTER_CLASS(TIntegerField);
SERVIORA_REGISTER_CLASS(TSmallintField);
SERVIORA_REGISTER_CLASS(TLargeintField);
SERVIORA_REGISTER_CLASS(TFloatField);
SERVIORA_REGISTER_CLASS(TCurrencyField);
SERVIORA_REGISTER_CLASS(TBCDField);
SERVIORA_REGISTER_CLASS(TBooleanField);
SERVIORA_REGISTER_CLASS(TDateTimeField);
SERVIORA_REGISTER_CLASS(TDateField);
SERVIORA_REGISTER_CLASS(TMemoField);
SERVIORA_REGISTER_CLASS(TBlobField);
SERVIORA_REGISTER_CLASS(TGraphicField);

namespace {

// True only for a non-empty `prefix` that matches the start of `word` case-insensitively. For
// example, "tr" matches "True". An empty `word` matches nothing, because no non-empty prefix fits
// in it.
bool StartsWithText(const AnsiString& word, const AnsiString& prefix) {
    return !prefix.empty() && prefix.size() <= word.size() && SameText(word.substr(0, prefix.size()), prefix);
}

// Key values of a lookup: one value, or a variant array for several keys.
bool SameKey(const Variant& a, const Variant& b) {
    // A single key never equals a key array, whatever the values.
    if (VarIsArray(a) != VarIsArray(b)) return false;
    if (!VarIsArray(a)) return VarSameValue(a, b);
    const int low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
    // Only the lengths must agree, not the bounds. For example, an array over 0..1 and one over
    // 1..2 compare a[0] with b[1] and a[1] with b[2].
    if (high - low != VarArrayHighBound(b, 1) - VarArrayLowBound(b, 1)) return false;
    for (int i = 0; i <= high - low; ++i)
        if (!VarSameValue(VarArrayGet(a, {low + i}), VarArrayGet(b, {VarArrayLowBound(b, 1) + i}))) return false;
    return true;
}

}  // namespace

// ---- TField -------------------------------------------------------------

TField::TField(TComponent* owner) : TField(owner, ftUnknown, 0) {}

TField::TField(TComponent* owner, TFieldType type, int size) : TComponent(owner), dataType_(type), size_(size) {}

TField::~TField() {
    // Taking itself out of the dataset's list keeps that list from holding a pointer to a
    // destroyed field.
    if (dataSet_) dataSet_->Fields()->Remove(this);
}

// Moving to the same dataset is a no-op. Otherwise both the old and the new dataset must pass
// CheckInactive before the field leaves one list and joins the other.
void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_) dataSet_->CheckInactive();
    if (dataSet) dataSet->CheckInactive();
    if (dataSet_) dataSet_->Fields()->Remove(this);
    dataSet_ = dataSet;
    if (dataSet_) dataSet_->Fields()->Add(this);
}

void TField::SetFieldName(const AnsiString& name) {
    fieldName_ = name;
    // The list is told about every rename. FindField builds its name index from the names current
    // at its first lookup.
    if (dataSet_) dataSet_->Fields()->NamesChanged();
}

TComponent* TField::GetParentComponent() const { return dataSet_; }

void TField::SetParentComponent(TComponent* parent) {
    auto* dataSet = dynamic_cast<TDataSet*>(parent);
    // Any non-dataset parent raises. A null parent detaches the field through SetDataSet(nullptr).
    if (parent && !dataSet) DatabaseErrorFmt("%s is not a dataset", {parent->Name()}, this);
    SetDataSet(dataSet);
}

int TField::Index() const { return dataSet_ ? dataSet_->Fields()->IndexOf(this) : -1; }

void TField::SetIndex(int index) {
    if (!dataSet_) return;
    // TFields::Move ignores a bad source index and clamps the target, so SetIndex(99) moves the
    // field to the end.
    dataSet_->Fields()->Move(Index(), index);
    dataSet_->DataEvent(deLayoutChange, 0);
}

CellView TField::Cell() const {
    // A field with a candidate_ reads that value instead of the dataset's record. This takes
    // precedence even when the field has a dataset.
    if (candidate_) return {candidate_->type, candidate_->integer, candidate_->real, candidate_->bytes};
    if (!dataSet_) return {};
    return dataSet_->ReadCell(this);
}

void TField::SetCell(CellValue value) {
    // While capture_ is set, every write goes into *capture_ and the record stays unchanged.
    if (capture_) {
        *capture_ = std::move(value);
        return;
    }
    if (!dataSet_) DatabaseErrorFmt("Field '%s' has no dataset", {DisplayName()}, this);
    dataSet_->WriteCell(this, std::move(value));
}

// Integers and reals are formatted as text, text cells are converted from UTF-8 to ANSI, and blob
// bytes are taken as they are. A null gives an empty string.
AnsiString TField::CellText() const {
    const CellView cell = Cell();
    switch (cell.type) {
    case CellType::Null: return {};
    case CellType::Integer: return IntToStr(cell.integer);
    case CellType::Real: return FloatToStr(cell.real);
    case CellType::Text: return Utf8ToAnsi(cell.bytes);
    case CellType::Blob: return AnsiString(cell.bytes);
    }
    return {};
}

// A detached field has no stored record, so it returns its current value. Otherwise AsVariant is
// read inside ReadStored's callback, which sees the stored version of the record.
Variant TField::OldValue() const {
    if (!dataSet_) return AsVariant();
    Variant stored;
    dataSet_->ReadStored([&] { stored = AsVariant(); });
    return stored;
}

bool TField::IsNull() const {
    // An aggregate is no cell of the records: its value comes from the dataset.
    if (fieldKind_ == fkAggregate) return VarIsNull(AsVariant());
    return Cell().type == CellType::Null;
}

void TField::Clear() { SetCell(CellValue::Null()); }

AnsiString TField::AsString() const { return CellText(); }

// Blob fields other than ftMemo keep the raw ANSI bytes as a blob cell. Every other field, ftMemo
// included, stores UTF-8 text.
void TField::SetAsString(const AnsiString& value) {
    if (IsBlob() && dataType_ != ftMemo)
        SetCell(CellValue::Blob(value));
    else
        SetCell(CellValue::Text(AnsiToUtf8(value)));
}

// Null gives 0, integer cells are cast, and real cells are rounded. Text is trimmed and parsed, so
// " 42 " gives 42 and "4x" raises EFieldUnreadable.
Integer TField::AsInteger() const {
    const CellView cell = Cell();
    if (cell.type == CellType::Null) return 0;
    if (cell.type == CellType::Integer) return static_cast<Integer>(cell.integer);
    if (cell.type == CellType::Real) return static_cast<Integer>(Round(cell.real));
    try {
        return StrToInt(Trim(CellText()));
    } catch (const EConvertError& e) {
        // RaiseUnreadable always throws, so no return is needed after it.
        RaiseUnreadable(e.Message());
    }
}

void TField::SetAsInteger(Integer value) { SetAsString(IntToStr(value)); }

// Follows the same order as AsInteger: null gives 0, numbers pass through, and text is trimmed and
// parsed.
double TField::AsFloat() const {
    const CellView cell = Cell();
    if (cell.type == CellType::Null) return 0;
    if (cell.type == CellType::Integer) return static_cast<double>(cell.integer);
    if (cell.type == CellType::Real) return cell.real;
    try {
        return StrToFloat(Trim(CellText()));
    } catch (const EConvertError& e) {
        RaiseUnreadable(e.Message());
    }
}

void TField::SetAsFloat(double value) { SetAsString(FloatToStr(value)); }

// Numbers are true when non-zero. Text is true when it starts with T, t, Y or y, so "yes" is true
// but the text "1" is false. A null has empty text and so reads as false.
bool TField::AsBoolean() const {
    const CellView cell = Cell();
    if (cell.type == CellType::Integer) return cell.integer != 0;
    if (cell.type == CellType::Real) return cell.real != 0;
    const AnsiString text = CellText();
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

void TField::SetAsBoolean(bool value) { SetAsString(value ? "T" : "F"); }

TDateTime TField::AsDateTime() const {
    const CellView cell = Cell();
    if (cell.type == CellType::Null) return 0;
    if (cell.type == CellType::Integer || cell.type == CellType::Real) return AsFloat();
    TDateTime value;
    // The raw UTF-8 bytes are tried as ISO first, which is how SetAsDateTime writes them; only
    // then is the locale's date format tried.
    if (TryIsoToDateTime(cell.bytes, value)) return value;
    try {
        return StrToDateTime(CellText());
    } catch (const EConvertError& e) {
        RaiseUnreadable(e.Message());
    }
}

// The first other data field in the list, written as "Name text" (e.g. "ID 17"), is attached to
// the error to identify the record. With no other data field, the record part stays empty.
void TField::RaiseUnreadable(const AnsiString& message) const {
    AnsiString record;
    if (dataSet_)
        for (int i = 0; i < dataSet_->Fields()->Count() && record.empty(); ++i)
            if (const TField* other = dataSet_->Fields()->Fields(i); other != this && other->FieldKind() == fkData)
                record = other->FieldName() + " " + other->CellText();
    throw EFieldUnreadable(message, DisplayName(), CellText(), record);
}

void TField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToIso(value)); }

Variant TField::AsVariant() const {
    const CellView cell = Cell();
    switch (cell.type) {
    case CellType::Null: return Null();
    case CellType::Integer:
        // Values that fit in 32 bits become int variants; others, such as 3000000000, become long
        // long.
        if (cell.integer >= INT32_MIN && cell.integer <= INT32_MAX) return Variant(static_cast<int>(cell.integer));
        return Variant(static_cast<long long>(cell.integer));
    case CellType::Real: return Variant(cell.real);
    case CellType::Text: return Variant(Utf8ToAnsi(cell.bytes));
    case CellType::Blob: return Variant(AnsiString(cell.bytes));
    }
    return Null();
}

void TField::SetAsVariant(const Variant& value) {
    if (VarIsNull(value) || VarIsEmpty(value)) return Clear();
    // Text fields take the variant's text; the others its value, so a
    // boolean or a date never goes through words or a locale's format.
    const bool textual = dataType_ == ftString || dataType_ == ftWideString || dataType_ == ftFixedChar || IsBlob();
    if (textual) return SetAsString(VarToStr(value));
    // Booleans are checked before ordinals so that a boolean variant reaches SetAsBoolean rather
    // than SetAsLargeValue.
    const TVarType type = VarType(value) & varTypeMask;
    if (type == varBoolean)
        SetAsBoolean(value.AsBoolean());
    else if (type == varDate)
        SetAsDateTime(VarToDateTime(value));
    else if (VarIsOrdinal(value))
        SetAsLargeValue(value.AsInt64());
    else if (VarIsNumeric(value))
        SetAsFloat(value.AsDouble());
    else
        SetAsString(VarToStr(value));
}

// Values in the 32-bit range go through SetAsInteger; larger ones, such as 5000000000, go through
// SetAsFloat. TLargeintField overrides this to keep them exact.
void TField::SetAsLargeValue(Int64 value) {
    if (value >= INT32_MIN && value <= INT32_MAX)
        SetAsInteger(static_cast<Integer>(value));
    else
        SetAsFloat(static_cast<double>(value));
}

// The base text is the same for display and for editing.
AnsiString TField::GetText(bool) const { return CellText(); }

AnsiString ShownFieldText(const TField& field, const std::function<AnsiString()>& show) {
    try {
        return show();
    } catch (const EFieldUnreadable& unreadable) {
        const TDataSet* dataSet = field.DataSet();
        // The report key is per opening of the dataset, so each opening reports unreadable values
        // once. A detached field is keyed by the message instead.
        const std::string once =
            dataSet ? "unreadable in opening " + std::to_string(dataSet->Opening()) : "unreadable " + unreadable.Message();
        ReportOnceWhenIdle(once, [&] {
            // Counts the records whose text raises EFieldUnreadable. Any other exception leaves a
            // record uncounted.
            const int records = dataSet ? dataSet->CountRecords([&] {
                try {
                    show();
                    return false;
                } catch (const EFieldUnreadable&) {
                    return true;
                } catch (...) {
                    // Whatever else a record's text raises is no unreadable value.
                    return false;
                }
            })
                                        : 1;
            // The record being edited may be one the dataset's order does
            // not hold yet.
            return std::make_exception_ptr(EFieldUnreadable(unreadable.Message(), unreadable.Field(),
                                                            unreadable.Text(), unreadable.Record(),
                                                            std::max(records, 1)));
        });
        // The placeholder is returned instead of throwing, so one bad cell does not stop the rest
        // from being shown.
        return UnreadableFieldText;
    }
}

// The text is built once directly. Only when it raises EFieldUnreadable does ShownFieldText build
// it a second time, under its handling.
AnsiString TField::DisplayText() const {
    // Every shown cell passes here: a readable value goes straight to its
    // text, an unreadable one is shown and reported as ShownFieldText does.
    try {
        return GetTextFor(true);
    } catch (const EFieldUnreadable&) {
        return ShownFieldText(*this, [this] { return GetTextFor(true); });
    }
}

// When set, OnGetText replaces GetText entirely. `text` starts empty, so a handler that never sets
// it shows an empty cell.
AnsiString TField::GetTextFor(bool displayText) const {
    AnsiString text;
    if (onGetText_)
        TDataSet::RunWaitedHandler(DataSet(), "OnGetText",
                                   [&] { onGetText_(const_cast<TField*>(this), text, displayText); });
    else
        text = GetText(displayText);
    return text;
}

// When set, OnSetText replaces SetAsString, so the handler alone decides what is stored.
void TField::SetText(const AnsiString& value) {
    if (onSetText_)
        TDataSet::RunWaitedHandler(DataSet(), "OnSetText", [&] { onSetText_(this, value); });
    else
        SetAsString(value);
}

// Read-only and detached fields are never writable. Calculated fields are writable only while the
// dataset is in dsCalcFields. Lookup and aggregate fields are never writable, and data fields
// follow the dataset.
bool TField::CanModify() const {
    if (readOnly_ || !dataSet_) return false;
    if (fieldKind_ == fkCalculated || fieldKind_ == fkInternalCalc) return dataSet_->State() == dsCalcFields;
    if (fieldKind_ != fkData) return false;
    return dataSet_->CanModify();
}

bool TField::IsValidChar(char) const { return true; }

// For example, with "Name, Date DESC" the first words are Name and Date. A part without a space is
// taken whole, and an empty sort text gives false.
bool TField::IsIndexField() const {
    if (!dataSet_ || fieldKind_ != fkData) return false;
    // "A, B DESC": each part's first word is a field name.
    const AnsiString& sort = dataSet_->SortText();
    for (std::size_t start = 0; start < sort.size();) {
        std::size_t end = sort.find(',', start);
        if (end == AnsiString::npos) end = sort.size();
        const AnsiString part = Trim(sort.substr(start, end - start));
        if (SameText(part.substr(0, part.find(' ')), fieldName_)) return true;
        start = end + 1;
    }
    return false;
}

// Clears the cached pairs and marks them unread, so the next cached LookupValue reloads the list
// from the source.
void TField::SetLookupCache(bool value) {
    lookupCache_ = value;
    lookupList_.clear();
    lookupListRead_ = false;
}

void TField::RefreshLookupList() {
    lookupList_.clear();
    // Marked as read even when the source is missing or inactive. An empty list then stays cached
    // until SetLookupCache is called or the list is refreshed.
    lookupListRead_ = true;
    if (!lookupDataSet_ || !lookupDataSet_->Active()) return;
    TDataSet& source = *lookupDataSet_;
    const TBookmarkStr bookmark = source.Bookmark();
    // Controls stay disabled while the whole source is walked. On an exception they are re-enabled
    // before the exception is rethrown, so they never stay disabled.
    source.DisableControls();
    try {
        for (source.First(); !source.Eof(); source.Next())
            lookupList_.emplace_back(source.FieldValues(lookupKeyFields_), source.FieldValues(lookupResultField_));
    } catch (...) {
        source.EnableControls();
        throw;
    }
    // An empty bookmark means there was no current record to return to.
    if (!bookmark.empty()) source.GotoBookmark(bookmark);
    source.EnableControls();
}

// Without a lookup dataset the result is Null. Without caching, the source is queried on every
// call. With caching, the pairs are scanned in order and the first key that SameKey matches wins.
Variant TField::LookupValue(const Variant& keys) {
    if (!lookupDataSet_) return Null();
    if (!lookupCache_) return lookupDataSet_->Lookup(lookupKeyFields_, keys, lookupResultField_);
    if (!lookupListRead_) RefreshLookupList();
    for (const auto& [key, value] : lookupList_)
        if (SameKey(key, keys)) return value;
    return Null();
}

void TField::FocusControl() {
    // The field's own pointer is the event's info, so receivers can tell which field asked for
    // focus.
    if (dataSet_) dataSet_->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(this));
}

// ---- numbers ------------------------------------------------------------

TNumericField::TNumericField(TComponent* owner, TFieldType type) : TField(owner, type, 0) {
    SetAlignment(taRightJustify);
}

// Display text uses DisplayFormat. Edit text uses EditFormat and falls back to DisplayFormat when
// EditFormat is empty.
const AnsiString& TNumericField::FormatFor(bool displayText) const {
    return displayText || editFormat_.empty() ? displayFormat_ : editFormat_;
}

void TNumericField::CheckRange(double value, double min, double max) const {
    // Min and max both 0 means no limit. Otherwise the bounds are inclusive: with 1 to 10, a value
    // of 11 raises "11 is not a valid value for field 'Qty'. The allowed range is 1 to 10".
    if ((min == 0 && max == 0) || (value >= min && value <= max)) return;
    DatabaseErrorFmt(SFieldRangeError, {FloatToStr(value), DisplayName(), FloatToStr(min), FloatToStr(max)}, DataSet());
}

AnsiString TNumericField::RealText(bool displayText, bool currency, int precision) const {
    if (IsNull()) return {};
    const double value = AsFloat();
    const AnsiString& format = FormatFor(displayText);
    if (!format.empty()) return FormatFloat(format, value);
    // Currency uses ffCurrency for display and ffFixed for editing, both with CurrencyDecimals
    // digits. Otherwise ffGeneral is used with the given precision.
    if (currency) return FloatToStrF(value, displayText ? ffCurrency : ffFixed, precision, CurrencyDecimals);
    return FloatToStrF(value, ffGeneral, precision, 0);
}

void TNumericField::SetRealText(const AnsiString& value) {
    const AnsiString text = Trim(value);
    if (text.empty()) return Clear();
    double number;
    // The error shows the untrimmed input, as the user typed it.
    if (!TryStrToFloat(text, number)) DatabaseErrorFmt(SInvalidFloatValue, {value, DisplayName()}, DataSet());
    SetAsFloat(number);
}

bool TNumericField::IsValidChar(char c) const {
    if ((c >= '0' && c <= '9') || c == '+' || c == '-') return true;
    // The integer types accept only digits and signs. The others also accept the decimal separator
    // and an exponent, so '.' is valid for ftFloat when DecimalSeparator is '.' but not for
    // ftInteger.
    const bool fractional = DataType() != ftInteger && DataType() != ftSmallint && DataType() != ftLargeint &&
                            DataType() != ftWord && DataType() != ftAutoInc;
    return fractional && (c == DecimalSeparator || c == 'E' || c == 'e');
}

Integer TIntegerField::AsInteger() const { return TField::AsInteger(); }

void TIntegerField::SetAsInteger(Integer value) {
    // The range check comes before the write, so an out-of-range value leaves the cell unchanged.
    CheckRange(value, minValue_, maxValue_);
    SetCell(CellValue::Integer(value));
}

void TIntegerField::SetAsString(const AnsiString& value) {
    const AnsiString text = Trim(value);
    // Blank or all-space input stores null instead of raising.
    if (text.empty()) return Clear();
    Integer number;
    if (!TryStrToInt(text, number)) DatabaseErrorFmt(SInvalidIntegerValue, {value, DisplayName()}, DataSet());
    SetAsInteger(number);
}

// Rounded, then range-checked and stored as an integer; for example, 2.6 gives 3.
void TIntegerField::SetAsFloat(double value) { SetAsInteger(static_cast<Integer>(Round(value))); }

AnsiString TIntegerField::AsString() const { return IsNull() ? AnsiString() : IntToStr(AsInteger()); }

Variant TIntegerField::AsVariant() const { return IsNull() ? Null() : Variant(AsInteger()); }

AnsiString TIntegerField::GetText(bool displayText) const {
    if (IsNull()) return {};
    const AnsiString& format = FormatFor(displayText);
    return format.empty() ? IntToStr(AsInteger()) : FormatFloat(format, AsInteger());
}

// Unlike TField::AsInteger, text that StrToInt64 rejects raises that function's error directly,
// not EFieldUnreadable.
Int64 TLargeintField::AsLargeInt() const {
    const CellView cell = Cell();
    if (cell.type == CellType::Integer) return cell.integer;
    if (cell.type == CellType::Null) return 0;
    if (cell.type == CellType::Real) return Round(cell.real);
    return StrToInt64(Trim(CellText()));
}

// Stores the full 64-bit value with no range check.
void TLargeintField::SetAsLargeInt(Int64 value) { SetCell(CellValue::Integer(value)); }

void TLargeintField::SetAsLargeValue(Int64 value) { SetAsLargeInt(value); }

void TLargeintField::SetAsString(const AnsiString& value) {
    const AnsiString text = Trim(value);
    if (text.empty()) return Clear();
    Int64 number;
    if (!TryStrToInt64(text, number)) DatabaseErrorFmt(SInvalidIntegerValue, {value, DisplayName()}, DataSet());
    SetAsLargeInt(number);
}

AnsiString TLargeintField::AsString() const { return IsNull() ? AnsiString() : IntToStr(AsLargeInt()); }

Variant TLargeintField::AsVariant() const {
    return IsNull() ? Null() : Variant(static_cast<long long>(AsLargeInt()));
}

AnsiString TLargeintField::GetText(bool displayText) const {
    if (IsNull()) return {};
    const AnsiString& format = FormatFor(displayText);
    // FormatFloat takes a double, so the value is converted to double for formatted text only.
    return format.empty() ? IntToStr(AsLargeInt()) : FormatFloat(format, static_cast<double>(AsLargeInt()));
}

double TFloatField::AsFloat() const { return TField::AsFloat(); }

// Checks MinValue and MaxValue first, then stores a real cell.
void TFloatField::SetAsFloat(double value) {
    CheckRange(value, minValue_, maxValue_);
    SetCell(CellValue::Real(value));
}

// The float is rounded, not truncated.
Integer TFloatField::AsInteger() const { return static_cast<Integer>(Round(AsFloat())); }

void TFloatField::SetAsString(const AnsiString& value) { SetRealText(value); }

AnsiString TFloatField::AsString() const { return IsNull() ? AnsiString() : FloatToStr(AsFloat()); }

Variant TFloatField::AsVariant() const { return IsNull() ? Null() : Variant(AsFloat()); }

AnsiString TFloatField::GetText(bool displayText) const { return RealText(displayText, currency_, precision_); }

TBCDField::TBCDField(TComponent* owner) : TNumericField(owner, ftBCD) {}

// The BCD bounds are converted to double for the check, and the value is stored as a real cell.
void TBCDField::SetAsFloat(double value) {
    CheckRange(value, minValue_.ToDouble(), maxValue_.ToDouble());
    SetCell(CellValue::Real(value));
}

Integer TBCDField::AsInteger() const { return static_cast<Integer>(Round(AsFloat())); }

void TBCDField::SetAsString(const AnsiString& value) { SetRealText(value); }

AnsiString TBCDField::AsString() const { return IsNull() ? AnsiString() : FloatToStr(AsFloat()); }

Variant TBCDField::AsVariant() const { return IsNull() ? Null() : Variant(AsCurrency()); }

// The precision is always 15 here, while TFloatField uses its own Precision property.
AnsiString TBCDField::GetText(bool displayText) const { return RealText(displayText, currency_, 15); }

// ---- booleans -----------------------------------------------------------

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, ftBoolean, 0) { SetDisplayValues("True;False"); }

// Splits at the first ';'. For example, "Yes;No" gives "Yes" and "No", "Yes" alone leaves the
// false text empty, and "A;B;C" gives "A" and "B;C".
void TBooleanField::SetDisplayValues(const AnsiString& value) {
    displayValues_ = value;
    const std::size_t separator = value.find(';');
    trueText_ = value.substr(0, separator);
    falseText_ = separator == AnsiString::npos ? AnsiString() : value.substr(separator + 1);
}

bool TBooleanField::AsBoolean() const { return TField::AsBoolean(); }

// Stored as integer 1 or 0, which TField::AsBoolean reads back as non-zero or zero.
void TBooleanField::SetAsBoolean(bool value) { SetCell(CellValue::Integer(value ? 1 : 0)); }

AnsiString TBooleanField::AsString() const { return GetText(false); }

void TBooleanField::SetAsString(const AnsiString& value) {
    const AnsiString text = Trim(value);
    if (text.empty()) return Clear();
    // Input may be any case-insensitive start of either text, and true is tried first. With
    // "On;Off", typing "O" gives true, while "of" matches only the false text.
    if (StartsWithText(trueText_, text))
        SetAsBoolean(true);
    else if (StartsWithText(falseText_, text))
        SetAsBoolean(false);
    else
        DatabaseErrorFmt(SInvalidBoolValue, {value, DisplayName()}, DataSet());
}

Variant TBooleanField::AsVariant() const { return IsNull() ? Null() : Variant(AsBoolean()); }

AnsiString TBooleanField::GetText(bool) const {
    // A null reads as false: only a false value is asked whether it is null.
    if (AsBoolean()) return trueText_;
    // A null yields neither text but an empty string.
    return IsNull() ? AnsiString() : falseText_;
}

int TBooleanField::DefaultDisplayWidth() const {
    // The width is the longer of the two texts, so the default "True;False" gives 5.
    return static_cast<int>(std::max(trueText_.size(), falseText_.size()));
}

// ---- dates --------------------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner, type, 0) {}

TDateTime TDateTimeField::AsDateTime() const { return TField::AsDateTime(); }

// Dates are written as ISO text, which TField::AsDateTime tries first when reading.
void TDateTimeField::SetAsDateTime(TDateTime value) { SetCell(CellValue::Text(DateTimeToIso(value))); }

void TDateTimeField::SetAsString(const AnsiString& value) {
    const AnsiString text = Trim(value);
    if (text.empty()) return Clear();
    TDateTime date;
    // ISO is tried before the locale format, so text the field wrote itself always parses.
    if (!TryIsoToDateTime(text, date) && !TryStrToDateTime(text, date))
        DatabaseErrorFmt(SInvalidDateTimeValue, {value}, DataSet());
    SetAsDateTime(date);
}

AnsiString TDateTimeField::AsString() const { return GetText(false); }

Variant TDateTimeField::AsVariant() const { return IsNull() ? Null() : VarFromDateTime(AsDateTime()); }

AnsiString TDateTimeField::GetText(bool displayText) const {
    // A null reads as 0: only a 0 is asked whether it is null.
    const TDateTime value = AsDateTime();
    // A stored value of exactly 0 that is not null still gets its date text.
    if (value == 0 && IsNull()) return {};
    // DisplayFormat applies only to display text; edit text always uses the locale's date, time or
    // date-time form.
    if (displayText && !displayFormat_.empty()) return FormatDateTime(displayFormat_, value);
    if (DataType() == ftDate) return DateToStr(value);
    if (DataType() == ftTime) return TimeToStr(value);
    return DateTimeToStr(value);
}

// ---- binary -------------------------------------------------------------

void TBlobField::SetFieldType(TFieldType value) {
    // Any type outside ftBlob to ftTypedBinary is ignored and leaves the type as it was.
    if (value >= ftBlob && value <= ftTypedBinary) SetDataType(value);
}

void TBlobField::AssignTo(TPersistent* dest) {
    // A TStrings target takes the field's text as its lines; anything else goes to
    // TField::AssignTo.
    if (auto* strings = dynamic_cast<TStrings*>(dest))
        strings->SetText(AsString());
    else
        TField::AssignTo(dest);
}

AnsiString TBlobField::GetText(bool displayText) const {
    // Edit text is the raw content. Display text is a placeholder, lower case when null and upper
    // case when the field holds data.
    if (!displayText) return CellText();
    switch (DataType()) {
    case ftMemo: case ftFmtMemo: return IsNull() ? "(memo)" : "(MEMO)";
    case ftGraphic: return IsNull() ? "(graphic)" : "(GRAPHIC)";
    default: return IsNull() ? "(blob)" : "(BLOB)";
    }
}

TFieldClass FieldClassOf(TFieldType type) {
    switch (type) {
    case ftWideString: return TWideStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: case ftFMTBcd: return TBCDField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: case ftTimeStamp: return TDateTimeField::StaticClass();
    case ftMemo: case ftFmtMemo: case ftOraClob: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    case ftBlob: case ftBytes: case ftVarBytes: case ftTypedBinary: case ftOraBlob: case ftParadoxOle:
    case ftDBaseOle: return TBlobField::StaticClass();
    // ftString, ftFixedChar and every type not listed above become TStringField.
    default: return TStringField::StaticClass();
    }
}

// ---- TFields ------------------------------------------------------------

TField* TFields::Fields(int index) const {
    // DatabaseErrorFmt does not return, so the indexing below is reached only with a valid index.
    if (index < 0 || index >= Count()) DatabaseErrorFmt("List index out of bounds (%d)", {index});
    return fields_[index];
}

// SameText matches two names exactly when their UpperCase texts are equal.
TField* TFields::FindField(const AnsiString& name) const {
    // The upper-cased name index is built on the first lookup and then reused for later ones.
    if (!byName_) {
        byName_.emplace();
        for (TField* field : fields_) byName_->emplace(UpperCase(field->FieldName()), field);
    }
    const auto found = byName_->find(UpperCase(name));
    return found == byName_->end() ? nullptr : found->second;
}

TField* TFields::FieldByName(const AnsiString& name) const {
    TField* field = FindField(name);
    // Unlike FindField, a missing name raises instead of returning null.
    if (!field) DatabaseErrorFmt(SFieldNotFound, {name}, dataSet_);
    return field;
}

TField* TFields::FieldByNumber(int fieldNo) const {
    // A linear search by FieldNo. It returns null when nothing matches rather than raising.
    for (TField* field : fields_)
        if (field->FieldNo() == fieldNo) return field;
    return nullptr;
}

int TFields::IndexOf(const TField* field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == field) return static_cast<int>(i);
    return -1;
}

void TFields::Add(TField* field) {
    fields_.push_back(field);
    NamesChanged();
}

void TFields::Remove(TField* field) {
    const int index = IndexOf(field);
    // Removing a field that is not in the list changes nothing, but NamesChanged is still called.
    if (index >= 0) fields_.erase(fields_.begin() + index);
    NamesChanged();
}

void TFields::Move(int from, int to) {
    if (from < 0 || from >= Count()) return;
    // An out-of-range source index is ignored, and the target is clamped: with 3 fields, Move(0,
    // 10) moves the first field to the end.
    to = std::clamp(to, 0, Count() - 1);
    TField* field = fields_[from];
    fields_.erase(fields_.begin() + from);
    fields_.insert(fields_.begin() + to, field);
    NamesChanged();
}

// ---- field definitions --------------------------------------------------

TFieldDef::TFieldDef(TFieldDefs* owner, const AnsiString& name, TFieldType type, int size, bool required, int fieldNo)
    : TCollectionItem(owner), name_(name), dataType_(type), size_(size), fieldNo_(fieldNo), required_(required) {
    // A field number of zero or less takes the owner's Count at this point, or 1 when there is no
    // owner.
    if (fieldNo_ <= 0) fieldNo_ = owner ? owner->Count() : 1;
}

void TFieldDef::Assign(TPersistent* source) {
    auto* def = dynamic_cast<TFieldDef*>(source);
    // Any other source is passed to TCollectionItem::Assign.
    if (!def) return TCollectionItem::Assign(source);
    name_ = def->name_;
    dataType_ = def->dataType_;
    size_ = def->size_;
    precision_ = def->precision_;
    fieldNo_ = def->fieldNo_;
    required_ = def->required_;
    internalCalcField_ = def->internalCalcField_;
}

TField* TFieldDef::CreateField(TComponent* owner, TDataSet* dataSet) const {
    // Name, size and required are set before SetDataSet, so the field joins the dataset's list
    // with its final name. The concrete class comes from FieldClass().
    auto* field = dynamic_cast<TField*>(FieldClass()->Create(owner));
    field->SetFieldName(name_);
    field->SetSize(size_);
    field->SetRequired(required_);
    if (internalCalcField_) field->SetFieldKind(fkInternalCalc);
    field->SetDataSet(dataSet);
    return field;
}

void TFieldDef::Published(TPublished<TFieldDef>& p) {
    p.Property("DataType", &TFieldDef::DataType, &TFieldDef::SetDataType).Default(ftUnknown);
    p.Property("Name", &TFieldDef::Name, &TFieldDef::SetName);
    p.Property("Precision", &TFieldDef::Precision, &TFieldDef::SetPrecision).Default(0);
    p.Property("Size", &TFieldDef::Size, &TFieldDef::SetSize).Default(0);
}

TFieldDefs::TFieldDefs(TDataSet* dataSet) : TOwnedCollection(dataSet, TFieldDef::StaticClass()) {}

TDataSet* TFieldDefs::DataSet() const { return static_cast<TDataSet*>(GetOwner()); }

TFieldDef* TFieldDefs::Find(const AnsiString& name) const {
    const int index = IndexOf(name);
    // Unlike IndexOf, an unknown name raises SFieldNotFound rather than returning -1.
    if (index < 0) DatabaseErrorFmt(SFieldNotFound, {name}, DataSet());
    return Items(index);
}

int TFieldDefs::IndexOf(const AnsiString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name(), name)) return i;
    return -1;
}

TFieldDef* TFieldDefs::Add(const AnsiString& name, TFieldType type, int size, bool required, int fieldNo) {
    return TFieldDef::Create(this, name, type, size, required, fieldNo);
}

void TFieldDefs::Update() {
    // Asks the owning dataset to rebuild its definitions, and does nothing when there is no
    // dataset.
    if (TDataSet* dataSet = DataSet()) dataSet->InitFieldDefs();
}

std::vector<AnsiString> SplitFieldNames(const AnsiString& names) {
    std::vector<AnsiString> result;
    std::size_t start = 0;
    // ';' never occurs inside a GB18030 character, so a byte search is safe.
    while (start <= names.size()) {
        std::size_t end = names.find(';', start);
        if (end == AnsiString::npos) end = names.size();
        const AnsiString name = Trim(names.substr(start, end - start));
        if (!name.empty()) result.push_back(name);
        start = end + 1;
    }
    return result;
}

// ---- published properties ----------------------------------------------

void TField::Published(TPublished<TField>& p) {
    p.Property("Alignment", &TField::Alignment, &TField::SetAlignment).Default(taLeftJustify);
    p.Property("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel);
    p.Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
    p.Property("EditMask", &TField::EditMask, &TField::SetEditMask);
    p.Property("FieldKind", &TField::FieldKind, &TField::SetFieldKind).Default(fkData);
    p.Property("FieldName", &TField::FieldName, &TField::SetFieldName);
    p.Property("KeyFields", &TField::KeyFields, &TField::SetKeyFields);
    p.Property("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
    p.Property("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
    p.Property("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
    p.Property("Origin", &TField::Origin, &TField::SetOrigin);
    p.Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(false);
    p.Property("Required", &TField::Required, &TField::SetRequired).Default(false);
    p.Property("Size", &TField::Size, &TField::SetSize).Default(0);
    p.Property("Visible", &TField::Visible, &TField::SetVisible).Default(true);
    // LookupCache is off by default, so a lookup queries its source on every read until caching is
    // turned on.
    p.Property("LookupCache", &TField::LookupCache, &TField::SetLookupCache).Default(false);
    p.Property("OnChange", &TField::OnChange, &TField::SetOnChange);
    p.Property("OnGetText", &TField::OnGetText, &TField::SetOnGetText);
    p.Property("OnSetText", &TField::OnSetText, &TField::SetOnSetText);
    p.Property("OnValidate", &TField::OnValidate, &TField::SetOnValidate);
}

void TStringField::Published(TPublished<TStringField>& p) {
    p.Property("Transliterate", &TStringField::Transliterate, &TStringField::SetTransliterate).Default(true);
}

void TNumericField::Published(TPublished<TNumericField>& p) {
    p.Property("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
    p.Property("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}

void TFloatField::Published(TPublished<TFloatField>& p) {
    p.Property("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(false);
    // The default precision of 15 matches the fixed precision TBCDField uses for its text.
    p.Property("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
    p.Property("MaxValue", &TFloatField::MaxValue, &TFloatField::SetMaxValue);
    p.Property("MinValue", &TFloatField::MinValue, &TFloatField::SetMinValue);
}

void TIntegerField::Published(TPublished<TIntegerField>& p) {
    p.Property("MaxValue", &TIntegerField::MaxValue, &TIntegerField::SetMaxValue).Default(0);
    p.Property("MinValue", &TIntegerField::MinValue, &TIntegerField::SetMinValue).Default(0);
}

void TBCDField::Published(TPublished<TBCDField>& p) {
    p.Property("Currency", &TBCDField::Currency, &TBCDField::SetCurrency).Default(false);
}

void TBlobField::Published(TPublished<TBlobField>& p) {
    p.Property("BlobType", &TBlobField::BlobType, &TBlobField::SetBlobType);
}

void TBooleanField::Published(TPublished<TBooleanField>& p) {
    p.Property("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
}

void TDateTimeField::Published(TPublished<TDateTimeField>& p) {
    p.Property("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
}
