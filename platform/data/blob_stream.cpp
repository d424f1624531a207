// Blob streams: reads from a copy of the field's value, writes into the
// stream's own bytes, which the field gets when the stream is freed.
#include "platform/data/blob_stream.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/applicationhandler.h"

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

// The stream's hold on its field, let go when the field is freed.
class TBlobStream::FieldLink : public TComponent {
public:
    explicit FieldLink(TField* field) : TComponent(nullptr), field_(field) { field_->FreeNotification(this); }
    ~FieldLink() override {
        if (field_) field_->RemoveFreeNotification(this);
    }
    TField* Field() const { return field_; }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove && component == field_) field_ = nullptr;
    }

private:
    TField* field_;
};

TBlobStream::TBlobStream(TField* field, TBlobStreamMode mode)
    : TStringStream(StartingValue(field, mode)), field_(new FieldLink(field)), writing_(mode != bmRead) {}

// The field's own handlers run here and may raise: that goes to the
// application's handler, as anything raised where no caller waits.
TBlobStream::~TBlobStream() {
    TField* field = field_->Field();
    TDataSet* dataSet = field ? field->DataSet() : nullptr;
    if (!modified_ || !dataSet || !IsEditing(dataSet->State())) return;
    HandRaisedToApplication([&] { field->SetAsString(DataString()); });
}

Integer TBlobStream::Write(const void* buffer, Integer count) {
    if (!writing_) return 0;
    modified_ = true;
    return TStringStream::Write(buffer, count);
}

void TBlobStream::SetSize(Int64 newSize) {
    if (!writing_) return;
    modified_ = true;
    TStringStream::SetSize(newSize);
}
