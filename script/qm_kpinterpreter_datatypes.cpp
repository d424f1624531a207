// The fresh values of declared types.
#include "script/qm_kpinterpreter_datatypes.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_memory.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// Far past any memory, and small enough that no product of it with an
// array's element count becomes infinite.
constexpr double valueCountBound = 1e18;

}  // namespace

// The record itself counts one and each field adds its type's count, a field without a data type
// counting one; a record of an Integer field and a field of a record holding two Integer fields
// gives 1 + 1 + (1 + 1 + 1) = 5.
TKpInterpreterRecordDataType::TKpInterpreterRecordDataType(const TKpInterpreterRecord& record)
    : record_(record), valueCount_(1), nestingDepth_(RecordNestingDepth(record.Fields)) {
    for (const TKpInterpreterRecField& field : record.Fields)
        valueCount_ += field.FieldDataType ? field.FieldDataType->ValueCount() : 1;
    // Clamped so a record nesting huge arrays keeps a finite count that later products cannot
    // overflow.
    valueCount_ = std::min(valueCount_, valueCountBound);
}

void TKpInterpreterRecordDataType::NewValue(Variant& value) const {
    // The memory check comes first, sizing every nested value as one Variant, so a record too
    // large for memory is refused before any of it is made.
    RequireScriptMemory(valueCount_ * double(sizeof(Variant)));
    value = NewRecordValue(record_);
}

void TKpInterpreterRecordDataType::NewFieldValue(Variant& value) const {
    // If making the fresh record throws, the once flag stays unset and a later call tries again;
    // concurrent first calls make it only once.
    std::call_once(freshMade_, [this] {
        Variant fresh;
        NewValue(fresh);
        // Marked shareable so the records that take fresh_ as a field value may all hold it.
        VariantToHolder(fresh)->Shareable = true;
        fresh_ = std::move(fresh);
    });
    value = fresh_;
}

TKpInterpreterArrayDataType::TKpInterpreterArrayDataType(int dimCount, const std::array<int, 10>& lowBounds,
                                                         const std::array<int, 10>& highBounds, TVarType elemType,
                                                         TKpDataTypePtr elemDataType)
    : dimCount_(dimCount),
      lowBounds_(lowBounds),
      highBounds_(highBounds),
      elemType_(elemType),
      elemDataType_(std::move(elemDataType)) {}

void TKpInterpreterArrayDataType::NewValue(Variant& value) const {
    value = ArrayToVariant(NewScriptArray(dimCount_, lowBounds_.data(), highBounds_.data(), elemDataType_, elemType_));
}

TVarType TKpInterpreterArrayDataType::ValueType() const { return ArrayVarType(); }

int TKpInterpreterArrayDataType::NestingDepth() const {
    // One level for the array plus its elements' depth: an array of records of simple fields gives
    // 1 + 1 = 2.
    return 1 + (elemDataType_ ? elemDataType_->NestingDepth() : 0);
}

double TKpInterpreterArrayDataType::ValueCount() const {
    // One for the array plus each element's count; unlike a record's, this product is not clamped
    // here.
    return 1 + ArrayElementCount(dimCount_, lowBounds_.data(), highBounds_.data()) *
                   (elemDataType_ ? elemDataType_->ValueCount() : 1);
}

// Converting an empty Variant to the code's type yields that type's fresh value.
void TKpInterpreterSimpleDataType::NewValue(Variant& value) const { value = ConvertToType(Variant(), type_); }

const TKpDataTypePtr& SimpleDataType(TVarType type) {
    // The mutex guards the map across threads; the returned reference stays valid because
    // rehashing an unordered_map leaves references to its elements intact.
    static std::mutex lock;
    static std::unordered_map<TVarType, TKpDataTypePtr> types;
    const std::lock_guard<std::mutex> hold(lock);
    TKpDataTypePtr& shared = types[type];
    if (!shared) shared = std::make_shared<TKpInterpreterSimpleDataType>(type);
    return shared;
}

int RecordNestingDepth(const std::vector<TKpInterpreterRecField>& fields) {
    int deepest = 0;
    for (const TKpInterpreterRecField& field : fields)
        if (field.FieldDataType) deepest = std::max(deepest, field.FieldDataType->NestingDepth());
    // A record with no typed fields is one level deep.
    return 1 + deepest;
}
