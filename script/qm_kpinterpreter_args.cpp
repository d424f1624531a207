// The argument frame.
#include "script/qm_kpinterpreter_args.h"

#include <limits>

#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_expression.h"

// A non-text argument becomes its string form first; with a Caller the evaluator supplies the
// pointer, otherwise the frame's own value is handed out.
AnsiString* TKpInterpreterArgs::EditableText(int index) {
    Variant& argument = ArgValues[std::size_t(index)];
    if (!VariantAccess::Text(argument)) argument = VarToStr(argument);
    return Caller ? Caller->EditableVarArgText(*this, index) : VariantAccess::MutableString(argument);
}

// Without a Caller no variable is known, and the count is fixed at 2.
long TKpInterpreterArgs::VarArgHolders(int index) { return Caller ? Caller->VarArgHolders(*this, index) : 2; }

void TKpInterpreterArgs::Clear() {
    Reset();
    // All 33 slots are cleared, not only the first ArgCount that Reset already emptied.
    for (Variant& value : ArgValues) VarClear(value);
    for (AnsiString& name : VarArgNames)
        if (!name.empty()) name.clear();
    for (TKpVarArgPlace& place : VarArgPlaces)
        if (!place.Plain()) place = TKpVarArgPlace();
    ArgTypes.fill(0);
    CallName.clear();
    ResultWanted = false;
    Assignment = false;
    openConsts_.clear();
}

std::span<const TVarRec> TKpInterpreterArgs::ToOpenArray(int index) {
    // openConsts_ is reused, so a span returned earlier goes stale; at() throws for an index
    // outside 0..32.
    openConsts_.clear();
    ArrayToOpenArray(ArgValues.at(std::size_t(index)), openConsts_);
    return openConsts_;
}

std::optional<std::vector<int>> TKpInterpreterArgs::IntegerIndices() const {
    return IntegerIndicesOf(std::span(ArgValues.data(), std::size_t(ArgCount)));
}

std::optional<std::vector<int>> IntegerIndicesOf(std::span<const Variant> values) {
    std::vector<int> indices;
    for (const Variant& value : values) {
        // Booleans are refused though ordinal: (3, 7) gives {3, 7}, while (3, True) or 2^31 gives
        // nothing; no arguments give an empty vector.
        if (!VarIsOrdinal(value) || value.VarType() == varBoolean) return std::nullopt;
        const Int64 index = value.AsInt64();
        if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max()) return std::nullopt;
        indices.push_back(int(index));
    }
    return indices;
}
