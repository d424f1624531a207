// Indexing: characters of strings, elements of interpreter arrays and of
// Variant arrays, and the default indexed property of objects.
#include <vector>

#include "platform/rtl/exceptions.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_expression.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// Each argument converted with AsInteger, in order; used only after the callers have returned on
// zero arguments, so the vector is never empty.
std::vector<int> Indices(const TKpInterpreterArgs& args) {
    std::vector<int> indices;
    for (int i = 0; i < args.ArgCount; ++i) indices.push_back(args.ArgValues[std::size_t(i)].AsInteger());
    return indices;
}

// More indexes than dimensions raises 172 and fewer raises 173, both without a position.
void CheckCount(std::size_t given, int dimensions) {
    if (int(given) > dimensions) RaiseScriptError(172, -1);
    if (int(given) < dimensions) RaiseScriptError(173, -1);
}

// A character outside the text has no storage: reading and writing it is
// a range error, as the platform's range checks report it.
std::size_t CharacterIndex(const AnsiString& text, const std::vector<int>& indices) {
    // Characters are numbered from 1, so index 3 of a three-character text gives offset 2, and
    // index 0 or 4 is out of range.
    if (indices.size() > 1) RaiseScriptError(172, -1);
    if (indices[0] < 1 || std::size_t(indices[0]) > text.size()) throw ERangeError("range check error");
    return std::size_t(indices[0] - 1);
}

// The count is checked before the loop, so each dimension has its index; dimensions are numbered
// from 1 for the bound queries, and any index outside its bounds raises 171.
void CheckVariantArray(const Variant& array, const std::vector<int>& indices) {
    const int dimensions = VarArrayDimCount(array);
    CheckCount(indices.size(), dimensions);
    for (int d = 0; d < dimensions; ++d)
        if (indices[std::size_t(d)] < VarArrayLowBound(array, d + 1) ||
            indices[std::size_t(d)] > VarArrayHighBound(array, d + 1))
            RaiseScriptError(171, -1);
}

}  // namespace

// No indexes returns false so the caller handles the designator otherwise; the container's kind is
// tested in order: object or class, text, interpreter array, Variant array.
bool TKpInterpreterExpression::GetElement(const Variant& container, Variant& value, TKpInterpreterArgs& args) {
    if (args.ArgCount == 0) return false;
    const TVarType type = container.VarType();
    // An object's default property takes its indexes as they are (a
    // dataset's field names); only texts and arrays take numbers.
    if (type == ObjectVarType() || type == ClassVarType())
        return OwnAdapter().GetDefaultIndexed(this, container, args, value) ||
               (GlobalAdapter() && GlobalAdapter()->GetDefaultIndexed(this, container, args, value));
    // Converted only after objects are handled, since a default property takes its arguments
    // unconverted.
    const std::vector<int> indices = Indices(args);
    if (type == varString) {
        const AnsiString& text = *VariantAccess::Text(container);
        value = AnsiString(1, text[CharacterIndex(text, indices)]);
        return true;
    }
    if (const TKpInterpreterArrayRec* array = VariantToArray(container)) {
        // Only the index count is checked here; bounds are left to GetArrayElement.
        CheckCount(indices.size(), array->DimCount);
        value = GetArrayElement(*array, indices.data());
        return true;
    }
    // A value that is neither text nor any array cannot be indexed and raises 176 at the current
    // position.
    if (!VarIsArray(container)) RaiseScriptError(176, Position());
    CheckVariantArray(container, indices);
    value = VarArrayGet(container, indices);
    return true;
}

// Mirrors GetElement with the same order of kinds and the same checks.
bool TKpInterpreterExpression::SetElement(Variant& container, const Variant& value, TKpInterpreterArgs& args) {
    if (args.ArgCount == 0) return false;
    const TVarType type = container.VarType();
    if (type == ObjectVarType() || type == ClassVarType())
        return OwnAdapter().SetDefaultIndexed(this, container, args, value) ||
               (GlobalAdapter() && GlobalAdapter()->SetDefaultIndexed(this, container, args, value));
    const std::vector<int> indices = Indices(args);
    if (type == varString) {
        const std::size_t at = CharacterIndex(*VariantAccess::Text(container), indices);
        AnsiString converted;
        // Only the value's first character is stored; an empty text stores a zero character, so
        // the string's length never changes.
        const AnsiString& replacement = TextOf(value, converted);
        (*VariantAccess::MutableString(container))[at] = replacement.empty() ? '\0' : replacement[0];
        return true;
    }
    if (TKpInterpreterArrayRec* array = VariantToArray(container)) {
        CheckCount(indices.size(), array->DimCount);
        SetArrayElement(*array, indices.data(), value);
        return true;
    }
    if (!VarIsArray(container)) RaiseScriptError(176, Position());
    CheckVariantArray(container, indices);
    // VarArrayPut takes the value before the indexes, the reverse of VarArrayGet's order.
    VarArrayPut(container, value, indices);
    return true;
}
