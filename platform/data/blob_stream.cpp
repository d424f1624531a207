// Blob streams: reads from a copy of the field's value, writes through to
// the field.
#include "platform/data/blob_stream.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace {

AnsiString StartingValue(TField* field, TBlobStreamMode mode) {
    if (mode == bmRead) return field->AsString();
    TDataSet* dataSet = field->DataSet();
    if (!dataSet) DatabaseErrorFmt(SFieldReadOnly, {field->DisplayName()});
    dataSet->CheckFieldWritable(field);
    if (mode == bmReadWrite) return field->AsString();
    field->Clear();
    return AnsiString();
}

}  // namespace

TBlobStream::TBlobStream(TField* field, TBlobStreamMode mode)
    : TStringStream(StartingValue(field, mode)), field_(field), writing_(mode != bmRead) {}

Integer TBlobStream::Write(const void* buffer, Integer count) {
    if (!writing_) return 0;
    const Integer written = TStringStream::Write(buffer, count);
    field_->SetAsString(DataString());
    return written;
}

void TBlobStream::SetSize(Int64 newSize) {
    if (!writing_) return;
    TStringStream::SetSize(newSize);
    field_->SetAsString(DataString());
}
