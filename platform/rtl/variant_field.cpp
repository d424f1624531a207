// The bytes of a variant's value field, by type.
#include "platform/rtl/variant_field.h"

#include <bit>
#include <cstring>

#include "platform/rtl/datetime.h"

namespace {

// Zeroes the whole field first, so the bytes beyond sizeof(T) read as 0. The static_assert limits
// T to the field's width and requires a little-endian host, so the native bytes match the platform
// layout.
template <class T>
void Put(TVarField& field, T value) {
    static_assert(sizeof(T) <= sizeof(TVarField) && std::endian::native == std::endian::little);
    field.fill(0);
    std::memcpy(field.data(), &value, sizeof(T));
}

// Reads only the leading sizeof(T) bytes; the rest of the field is ignored.
template <class T>
T Get(const TVarField& field) {
    T value{};
    std::memcpy(&value, field.data(), sizeof(T));
    return value;
}

}  // namespace

// The value's own type picks the width and layout: a varByte 200 writes byte 200 followed by seven
// zeros.
bool VarToField(const Variant& value, TVarField& field) {
    switch (value.VarType()) {
        case varEmpty:
        case varNull: field.fill(0); return true;
        case varSmallint: Put(field, std::int16_t(value.AsInt64())); return true;
        case varInteger: Put(field, std::int32_t(value.AsInt64())); return true;
        case varSingle: Put(field, float(value.AsDouble())); return true;
        case varDouble: Put(field, value.AsDouble()); return true;
        // Stored as the scaled 64-bit integer: 1.5 becomes 15000.
        case varCurrency: Put(field, value.AsCurrency().Scaled()); return true;
        case varDate: Put(field, double(value.AsDateTime())); return true;
        case varBoolean: Put(field, std::int16_t(value.AsBoolean() ? -1 : 0)); return true;
        case varShortInt: Put(field, std::int8_t(value.AsInt64())); return true;
        case varByte: Put(field, std::uint8_t(value.AsInt64())); return true;
        case varWord: Put(field, std::uint16_t(value.AsInt64())); return true;
        case varLongWord: Put(field, std::uint32_t(value.AsInt64())); return true;
        case varInt64: Put(field, value.AsInt64()); return true;
        // Any other type, including text, arrays, interfaces and custom types, returns false and
        // leaves the field unchanged.
        default: return false;
    }
}

Variant VarFromField(TVarType type, const TVarField& field) {
    switch (type) {
        case varEmpty: return Variant();
        case varNull: return Null();
        case varSmallint: return Variant(Get<std::int16_t>(field));
        case varInteger: return Variant(Get<std::int32_t>(field));
        case varSingle: return Variant(Get<float>(field));
        case varDouble: return Variant(Get<double>(field));
        case varCurrency: return Variant(Currency::FromScaled(Get<Int64>(field)));
        case varDate: return VarFromDateTime(TDateTime(Get<double>(field)));
        // Any nonzero 16-bit value reads as True, not only -1.
        case varBoolean: return Variant(Get<std::int16_t>(field) != 0);
        case varShortInt: return Variant(Get<std::int8_t>(field));
        case varByte: return Variant(Get<std::uint8_t>(field));
        case varWord: return Variant(Get<std::uint16_t>(field));
        case varLongWord: return Variant(Get<std::uint32_t>(field));
        case varInt64: return Variant(Get<Int64>(field));
        // Raises for any type that has no field layout.
        default: VarInvalidOp();
    }
}
