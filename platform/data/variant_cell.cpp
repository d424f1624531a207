/*
 * Turns a Variant into the snapshot cell its field type calls for, the field type alone choosing
 * the cell's kind.
 */
#include "platform/data/variant_cell.h"

#include "platform/data/iso_date.h"
#include "platform/rtl/codepage.h"

CellValue VariantToCell(const Variant& value, TFieldType type) {
    // Null and Unassigned give a null cell whatever the field type.
    if (VarIsNull(value) || VarIsEmpty(value)) return CellValue::Null();
    switch (type) {
    case ftBoolean: return CellValue::Integer(value.AsBoolean() ? 1 : 0);
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return CellValue::Integer(value.AsInt64());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return CellValue::Real(value.AsDouble());
    case ftDate:
    case ftTime:
    case ftDateTime:
        // A date variant becomes ISO text; any other value keeps its own string, with no code-page
        // conversion.
        if (value.VarType() == varDate) return CellValue::Text(DateTimeToIso(value.AsDateTime()));
        return CellValue::Text(value.AsString());
    case ftBlob:
    case ftBytes:
    case ftVarBytes:
    case ftGraphic:
    case ftTypedBinary: return CellValue::Blob(value.AsString());
    // Every type not listed above, text types among them, is stored as its ANSI string converted
    // to UTF-8.
    default: return CellValue::Text(AnsiToUtf8(value.AsString()));
    }
}
