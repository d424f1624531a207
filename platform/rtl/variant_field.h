// The value field of the platform's variant record: the 8 bytes after the
// type code that hold a number, a Boolean (a 16-bit -1 or 0), a date or a
// currency amount (the value times 10,000), little-endian as the platform
// lays them out. A raw read or write of a variable moves these bytes.
#pragma once

#include <array>

#include "platform/rtl/variant.h"

using TVarField = std::array<Byte, 8>;

// The field of Empty, Null, a number, a Boolean, a date or a currency
// value, zero beyond the bytes its type uses; false for a value whose field
// holds a reference (text, arrays, interfaces, custom types), whose bytes
// no program may move.
bool VarToField(const Variant& value, TVarField& field);
// A value of `type` (one VarToField answers for) read from `field`; the
// bytes beyond those the type uses are ignored.
Variant VarFromField(TVarType type, const TVarField& field);
