// The interchange format's writer: the head with one entry per exported
// column, then each cell as a tagged value chosen by its field's type.
#include "datagrid/DBGridVynImpExp.h"

#include <bit>
#include <cstring>

#include "platform/data/field.h"
#include "platform/rtl/byteorder.h"

namespace {

// Chooses the tag a cell's value is written under, by the field's type; booleans, large integers
// and GUIDs go out as text, and a type not listed gives Unassigned.
vcldbif::Tag TagOf(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc: return vcldbif::Integer;
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
        case ftFMTBcd: return vcldbif::Float;
        case ftString:
        case ftBoolean:
        case ftMemo:
        case ftFixedChar:
        case ftLargeint:
        case ftOraClob:
        case ftGuid: return vcldbif::String;
        case ftBytes:
        case ftVarBytes:
        case ftBlob:
        case ftGraphic:
        case ftFmtMemo:
        case ftParadoxOle:
        case ftDBaseOle:
        case ftTypedBinary:
        case ftWideString:
        case ftOraBlob: return vcldbif::Binary;
        default: return vcldbif::Unassigned;
    }
}

}  // namespace

void TDBGridVynExportAsVCLDBIF::PutTag(vcldbif::Tag tag) { PutBytes(&tag, 1); }

void TDBGridVynExportAsVCLDBIF::PutInt32(std::int32_t value) {
    std::uint8_t bytes[4];
    le::Store(bytes, value);
    PutBytes(bytes, sizeof bytes);
}

// The head is the magic bytes, one version byte, the exported column count as a 32-bit value, then
// two bytes for each exported column.
void TDBGridVynExportAsVCLDBIF::BeginExport() {
    PutBytes(vcldbif::kMagic, sizeof vcldbif::kMagic);
    PutBytes(&vcldbif::kVersion, 1);
    TColumnsVynList* columns = ExportedColumns();
    PutInt32(columns->Count());
    // The writer names no column: each entry is its visible flag and an
    // empty name.
    for (int i = 0; i < columns->Count(); ++i) {
        const std::uint8_t entry[2] = {static_cast<std::uint8_t>(columns->Items(i)->Visible() ? 1 : 0), 0};
        PutBytes(entry, sizeof entry);
    }
}

// A single EndOfData tag closes the stream of cells.
void TDBGridVynExportAsVCLDBIF::EndExport() { PutTag(vcldbif::EndOfData); }

// Each cell is a tag and then its value, in column order, with no row marks, so a reader needs the
// head's column count to split rows.
void TDBGridVynExportAsVCLDBIF::PutDataCell(TColumnVyn* column, TColCellParamsVyn*) {
    TField* field = ExchangedField(column);
    const vcldbif::Tag tag = field ? TagOf(field->DataType()) : vcldbif::Unassigned;
    // A missing field or an unmapped type writes the tag alone; this test comes before IsNull
    // because field may be null here.
    if (tag == vcldbif::Unassigned) return PutTag(tag);
    if (field->IsNull()) return PutTag(vcldbif::Null);
    PutTag(tag);
    switch (tag) {
        case vcldbif::Integer: return PutInt32(field->AsInteger());
        case vcldbif::Float: {
            // Dates and times as their day counts.
            const double value = field->AsFloat();
            std::uint8_t bytes[8];
            // The double's eight bytes as one 64-bit integer.
            le::Store(bytes, std::bit_cast<std::uint64_t>(value));
            return PutBytes(bytes, sizeof bytes);
        }
        // String and Binary cells take this branch: a 32-bit byte count, then AsString's bytes, so
        // "abc" writes 3 and then its three bytes.
        default: {
            const AnsiString bytes = field->AsString();
            PutInt32(static_cast<std::int32_t>(bytes.size()));
            return Put(bytes);
        }
    }
}
