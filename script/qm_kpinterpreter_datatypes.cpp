// The fresh values of declared types.
#include "script/qm_kpinterpreter_datatypes.h"

#include <mutex>
#include <unordered_map>

#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreter_values.h"

void TKpInterpreterRecordDataType::NewValue(Variant& value) const { value = NewRecordValue(record_); }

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

double TKpInterpreterArrayDataType::ValueCount() const {
    return 1 + ArrayElementCount(dimCount_, lowBounds_.data(), highBounds_.data()) *
                   (elemDataType_ ? elemDataType_->ValueCount() : 1);
}

void TKpInterpreterSimpleDataType::NewValue(Variant& value) const { value = ConvertToType(Variant(), type_); }

const TKpDataTypePtr& SimpleDataType(TVarType type) {
    static std::mutex lock;
    static std::unordered_map<TVarType, TKpDataTypePtr> types;
    const std::lock_guard<std::mutex> hold(lock);
    TKpDataTypePtr& shared = types[type];
    if (!shared) shared = std::make_shared<TKpInterpreterSimpleDataType>(type);
    return shared;
}
