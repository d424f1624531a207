// Declared types of script variables, fields and array elements: each makes
// the fresh value a declaration starts with.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/variant.h"

class TKpInterpreterRecord;
struct TKpInterpreterRecField;

class IKpInterpreterDataType {
public:
    virtual ~IKpInterpreterDataType() = default;
    virtual void NewValue(Variant& value) const = 0;
    virtual TVarType ValueType() const = 0;
    // The values a fresh value of the type holds, itself included; arrays
    // of arrays multiply (a double, so no count wraps).
    virtual double ValueCount() const { return 1; }
    // The value a record's field of the type starts with. Fresh records of
    // one type may share a fresh record a field holds: a reader takes its
    // own copy, so none of them sees another's writes.
    virtual void NewFieldValue(Variant& value) const { NewValue(value); }
    // The levels of records and arrays a fresh value of the type nests,
    // itself included: making, copying and freeing one goes that deep.
    virtual int NestingDepth() const { return 0; }
};

using TKpDataTypePtr = std::shared_ptr<IKpInterpreterDataType>;

class TKpInterpreterRecordDataType final : public IKpInterpreterDataType {
public:
    explicit TKpInterpreterRecordDataType(const TKpInterpreterRecord& record);
    // Refused, as an array is, when memory could not hold every value the
    // record nests.
    void NewValue(Variant& value) const override;
    TVarType ValueType() const override { return 0; }
    // The record itself and all its fields hold, counted once from the
    // fields' own counts; past a bound it stays at the bound.
    double ValueCount() const override { return valueCount_; }
    void NewFieldValue(Variant& value) const override;
    int NestingDepth() const override { return nestingDepth_; }

private:
    const TKpInterpreterRecord& record_;
    double valueCount_;
    int nestingDepth_;
    mutable std::once_flag freshMade_;
    mutable Variant fresh_;
};

class TKpInterpreterArrayDataType final : public IKpInterpreterDataType {
public:
    TKpInterpreterArrayDataType(int dimCount, const std::array<int, 10>& lowBounds,
                                const std::array<int, 10>& highBounds, TVarType elemType, TKpDataTypePtr elemDataType);
    void NewValue(Variant& value) const override;
    TVarType ValueType() const override;
    double ValueCount() const override;
    int NestingDepth() const override;

private:
    int dimCount_;
    std::array<int, 10> lowBounds_;
    std::array<int, 10> highBounds_;
    TVarType elemType_;
    TKpDataTypePtr elemDataType_;
};

class TKpInterpreterSimpleDataType final : public IKpInterpreterDataType {
public:
    explicit TKpInterpreterSimpleDataType(TVarType type) : type_(type) {}
    void NewValue(Variant& value) const override;
    TVarType ValueType() const override { return type_; }

private:
    TVarType type_;
};

// The simple type of a type code, one object per code for the program's
// life: a declaration of a simple type makes no object of its own.
const TKpDataTypePtr& SimpleDataType(TVarType type);

// The nesting of a record of these fields, the record included.
int RecordNestingDepth(const std::vector<TKpInterpreterRecField>& fields);
