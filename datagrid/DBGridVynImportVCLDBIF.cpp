// The interchange format's reader. Every malformed stream raises the one
// format error; lengths and counts are checked against the bytes left
// before anything is allocated, so no stream makes the import run on.
#include <cstring>

#include "datagrid/DBGridVynImpExp.h"
#include "datagrid/DBGridVynImport.h"
#include "platform/data/field.h"
#include "platform/rtl/byteorder.h"
#include "platform/rtl/exceptions.h"

TDBGridVynImportAsVCLDBIF::TDBGridVynImportAsVCLDBIF() = default;
TDBGridVynImportAsVCLDBIF::~TDBGridVynImportAsVCLDBIF() = default;

// Every malformed stream ends here with the same exception, whichever step found the fault; its
// message names ReadPrefix even when a value read fails.
void TDBGridVynImportAsVCLDBIF::FormatError() const {
    throw Exception(AnsiString("TDBGridVynImportAsVCLDBIF.ReadPrefix: ") + "错误的 VCLDBIF 格式");
}

// A short read, which includes reaching the end of the stream partway, counts as malformed. The
// count is narrowed to Integer, so callers only pass small fixed sizes or lengths already checked
// against the bytes left.
void TDBGridVynImportAsVCLDBIF::ReadExactly(void* buffer, Int64 count) {
    if (Stream()->Read(buffer, static_cast<Integer>(count)) != count) FormatError();
}

// The four bytes are read as little-endian whatever the host's byte order, as the format requires.
std::int32_t TDBGridVynImportAsVCLDBIF::ReadInt32() {
    std::uint8_t bytes[4];
    ReadExactly(bytes, sizeof bytes);
    return le::Load<std::int32_t>(bytes);
}

// The header names exist only for one load and are dropped on both a normal return and an
// exception. The two flags are reset before every run, so nothing from an earlier stream carries
// over.
void TDBGridVynImportAsVCLDBIF::LoadFromStream(TStream* stream, bool allRows) {
    SkipAllErrors = false;
    NamesPresent = false;
    headerNames_ = std::make_unique<TStringList>();
    try {
        TDBGridVynImport::LoadFromStream(stream, allRows);
    } catch (...) {
        headerNames_.reset();
        throw;
    }
    headerNames_.reset();
}

// The head is the 7-byte magic, a version byte and a 32-bit column count, 12 bytes in all. Each
// column entry is a visible byte followed by a NUL-terminated name, and the visible byte is kept
// in the list's object slot.
void TDBGridVynImportAsVCLDBIF::ReadPrefix() {
    // The version is not examined: later writers keep the layout.
    ReadExactly(StreamHeader.Magic.data(), StreamHeader.Magic.size());
    ReadExactly(&StreamHeader.Version, 1);
    if (std::memcmp(StreamHeader.Magic.data(), vcldbif::kMagic, sizeof vcldbif::kMagic) != 0) FormatError();
    StreamHeader.ColumnCount = ReadInt32();
    if (StreamHeader.ColumnCount < 0) FormatError();
    for (std::int32_t i = 0; i < StreamHeader.ColumnCount; ++i) {
        std::uint8_t visible = 0;
        ReadExactly(&visible, 1);
        AnsiString name;
        // The name is read one byte at a time up to its NUL; a stream that ends first raises
        // through ReadExactly.
        for (char ch; (ReadExactly(&ch, 1), ch != '\0');) name += ch;
        if (!name.empty()) NamesPresent = true;
        headerNames_->AddObject(name, reinterpret_cast<TObject*>(std::uintptr_t{visible}));
    }
    // Reads one value ahead: PendingValue always holds the next cell's value, and EndOfData
    // becomes true once the end tag has been read.
    ReadNextValue();
    // Rows of no values could never use up the source.
    if (StreamHeader.ColumnCount == 0 && !EndOfData()) FormatError();
}

// PendingValue is reset to Unassigned first, so the Unassigned tag and any unlisted tag both leave
// an empty value, which GetDataCell skips. After the end tag, nothing more is read.
void TDBGridVynImportAsVCLDBIF::ReadNextValue() {
    if (EndOfData()) return;
    std::uint8_t tag = 0;
    ReadExactly(&tag, 1);
    PendingValue = Unassigned();
    switch (tag) {
        case vcldbif::EndOfData: SetEndOfData(true); break;
        case vcldbif::Null: PendingValue = Null(); break;
        case vcldbif::Integer: PendingValue = Variant(ReadInt32()); break;
        case vcldbif::Float: {
            std::uint8_t bytes[8];
            ReadExactly(bytes, sizeof bytes);
            const std::uint64_t bits = le::Load<std::uint64_t>(bytes);
            double value;
            // The eight bytes are taken as little-endian bits and copied into a double, which
            // keeps the exact bit pattern.
            std::memcpy(&value, &bits, sizeof value);
            PendingValue = Variant(value);
            break;
        }
        case vcldbif::String:
        case vcldbif::Binary: {
            const std::int32_t length = ReadInt32();
            // The length is checked before the buffer exists. For example, a length of 1,000,000
            // with 10 bytes left raises without allocating anything.
            if (length < 0 || length > Stream()->Size() - Stream()->Position()) FormatError();
            AnsiString bytes(static_cast<std::size_t>(length), '\0');
            ReadExactly(bytes.data(), length);
            PendingValue = Variant(bytes);
            break;
        }
        default: break;
    }
}

// Every record uses up exactly ColumnCount values. Stream columns beyond the grid's columns are
// read with a null column and thrown away, so the next record starts in the right place.
void TDBGridVynImportAsVCLDBIF::GetDataRow(TColumnsVynList* columns) {
    for (std::int32_t i = 0; i < StreamHeader.ColumnCount; ++i)
        GetDataCell(i < columns->Count() ? columns->Items(i) : nullptr);
}

// The value is written only when it is not empty and the column's exchanged field can take it. The
// next value is read in every case.
void TDBGridVynImportAsVCLDBIF::GetDataCell(TColumnVyn* column) {
    if (!VarIsEmpty(PendingValue) && column)
        if (TField* target = WritableExchangedField(column)) AssignValue([&] { target->SetValue(PendingValue); });
    ReadNextValue();
}
