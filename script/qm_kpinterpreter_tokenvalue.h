// Comparing the values tokens carry.
#pragma once

#include "platform/rtl/variant_rules.h"

// Whether two token values are the same (type and contents).
inline bool SameTokenValue(const Variant& a, const Variant& b) {
    if (a.VarType() != b.VarType()) return false;
    const auto& x = VariantAccess::Value(a);
    const auto& y = VariantAccess::Value(b);
    if (x.index() != y.index()) return false;
    if (const auto* number = std::get_if<Int64>(&x)) return *number == std::get<Int64>(y);
    if (const auto* real = std::get_if<double>(&x)) return *real == std::get<double>(y);
    if (const AnsiString* text = VariantAccess::Text(a)) return *text == *VariantAccess::Text(b);
    return std::holds_alternative<std::monostate>(x);
}
