// TBlobStream: a stream over the value of a blob (or any) field of a
// dataset's current record. A writing stream collects what is written and
// puts it into the field once, when it is freed while the record is still
// being edited; the record's next post stores it and a cancel drops it.
// A stream may outlive its field (a script frees the query first): it hears
// of the field going away and then keeps its bytes to itself.
#pragma once

#include <memory>

#include "platform/data/db_types.h"
#include "platform/rtl/streams.h"

class TField;

class TBlobStream : public TStringStream {
    SERVIORA_CLASS(TBlobStream, TStringStream)

public:
    // bmRead and bmReadWrite start with the field's value, bmWrite empties
    // the field. A writing mode needs the dataset editing (EDatabaseError
    // "Dataset not in edit or insert mode") and a field that may change
    // ("Field 'X' cannot be modified").
    TBlobStream(TField* field, TBlobStreamMode mode);
    ~TBlobStream() override;

    // A reading stream writes nothing.
    Integer Write(const void* buffer, Integer count) override;
    void SetSize(Int64 newSize) override;

private:
    class FieldLink;

    std::unique_ptr<FieldLink> field_;
    bool writing_;
    bool modified_ = false;
};
