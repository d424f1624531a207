// The data layer's enumerations, in the platform's order (scripts and form
// descriptions use their ordinals and names), and its small shared types.
#pragma once

#include "platform/rtl/typinfo.h"

// TBlobField::SetFieldType accepts only the values from ftBlob through ftTypedBinary, so the seven
// types in that stretch of this order are the blob kinds it takes.
SERVIORA_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
              ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo,
              ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT,
              ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid,
              ftTimeStamp, ftFMTBcd)

SERVIORA_ENUM(TDataSetState, dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
              dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening)

SERVIORA_ENUM(TFieldKind, fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate)

// What a dataset tells its data sources and links.
SERVIORA_ENUM(TDataEvent, deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
              deUpdateRecord, deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl,
              deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange)

SERVIORA_ENUM(TLocateOption, loCaseInsensitive, loPartialKey)
using TLocateOptions = TSet<TLocateOption>;

// TFilterOptions is a set, so both options can be on at once, or neither.
SERVIORA_ENUM(TFilterOption, foCaseInsensitive, foNoPartialCompare)
using TFilterOptions = TSet<TFilterOption>;

// TResyncModes is a set of these two modes; an empty set is a valid value.
SERVIORA_ENUM(TResyncMode, rmExact, rmCenter)
using TResyncModes = TSet<TResyncMode>;

// TNumericField starts as taRightJustify, while TField's published Alignment has taLeftJustify as
// its default.
SERVIORA_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)

SERVIORA_ENUM(TBlobStreamMode, bmRead, bmWrite, bmReadWrite)

// ADO connection modes.
SERVIORA_ENUM(TConnectMode, cmUnknown, cmRead, cmWrite, cmReadWrite, cmShareDenyRead, cmShareDenyWrite,
              cmShareExclusive, cmShareDenyNone)

// A bookmark: the record's identity as text (empty = none).
using TBookmarkStr = AnsiString;
using TBookmark = TBookmarkStr;

// The platform's database texts.
inline constexpr const char* SFieldNotFound = "Field '%s' not found";
// The texts with "%s" are filled by DatabaseErrorFmt in argument order. SFieldNotFound and
// SFieldReadOnly take a field name. SInvalidBoolValue and the integer and float texts take the
// value, then the field name.
inline constexpr const char* SNotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* SDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* SDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* SFieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* SFieldRequired = "Field '%s' must have a value";
inline constexpr const char* SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* SInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
inline constexpr const char* SInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
// Takes four arguments in order: the value, the field name, the minimum and the maximum.
// TNumericField::CheckRange passes them in that order.
inline constexpr const char* SFieldRangeError = "%s is not a valid value for field '%s'. The allowed range is %s to %s";
// Takes only the rejected text. TDateTimeField::SetAsString passes no field name to it.
inline constexpr const char* SInvalidDateTimeValue = "'%s' is not a valid date and time";
inline constexpr const char* SInvalidBookmark = "Invalid bookmark";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SPropDefByLookup = "Property already defined by lookup field";
inline constexpr const char* SDataSourceFixed = "Operation not allowed in a DBCtrlGrid";
inline constexpr const char* SMissingConnection = "Missing Connection or ConnectionString";
inline constexpr const char* SNoSqlStatement = "CommandText does not return a result set";

// A forward declaration is enough here because the error functions below take the component only
// by pointer.
class TComponent;

// Raises EDatabaseError with `message`, prefixed "Name: " when the
// component has a name, as the platform reports database errors.
[[noreturn]] void DatabaseError(const AnsiString& message, TComponent* component = nullptr);
// Fills `format` from `args`, as DatabaseError does with a plain message. Callers such as
// TFields::Fields index straight after the call on the error path, so they depend on it never
// returning.
[[noreturn]] void DatabaseErrorFmt(const AnsiString& format, TVarRecs args, TComponent* component = nullptr);
