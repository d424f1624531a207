// Script arrays and their one-dimensional operations.
#include "script/qm_kpinterpreter_arrays.h"

#include "platform/rtl/exceptions.h"
#include "script/qm_kpinterpreter_memory.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

const char* const dynamicArraysText = "Sorry. Dynamic arrays support is made for one-dimensional arrays only.";
const char* const oneDimensionText = "Sorry. For one-dimensional arrays only.";
const char* const oneDimensionTextUnspaced = "Sorry.For one-dimensional arrays only.";

// The default a new element starts with. ElemType 0 asks the declared data type for a fresh value
// and stays Empty without one. Objects start nil, strings empty, and sized simple types and
// Boolean start as zero converted to the type. Any other type stays Empty.
Variant NewElement(const TKpInterpreterArrayRec& array) {
    Variant value;
    if (array.ElemType == 0) {
        if (array.ElemDataType) array.ElemDataType->NewValue(value);
    } else if (array.ElemType == ObjectVarType()) {
        value = ObjectToVariant(nullptr);
    } else if (array.ElemType == varString) {
        value = AnsiString();
    } else if (TypeSize(array.ElemType) > 0 || array.ElemType == varBoolean) {
        value = VarAsType(Variant(0), array.ElemType);
    }
    return value;
}

// Keeps every element of the element type. Variant elements, and sizeless types other than Boolean
// and string, take the value by script assignment. Empty or Null put into a typed element resets
// it to the default rather than converting it.
void StoreElement(const TKpInterpreterArrayRec& array, Variant& element, const Variant& value) {
    const TVarType type = array.ElemType;
    // The value is unwrapped to its object and wrapped again, so the element holds the object type
    // whatever Variant form it came in.
    if (type == ObjectVarType()) element = ObjectToVariant(VariantToObject(value));
    else if (type == 0 || (TypeSize(type) == 0 && type != varBoolean && type != varString))
        AssignScriptValue(element, value);
    else if (value.VarType() == varEmpty || value.VarType() == varNull)
        element = NewElement(array);
    else
        element = ConvertToType(value, type);
}

// A value that is no script array raises 176. More than one dimension raises a plain Exception
// with the given text.
TKpInterpreterArrayRec& OneDimensional(const Variant& value, const char* text) {
    TKpInterpreterArrayRec* array = VariantToArray(value);
    if (!array) RaiseScriptError(176, -1);
    if (array->DimCount != 1) throw Exception(text);
    return *array;
}

// The bytes one element takes, with all it holds.
double ElementBytes(const TKpInterpreterArrayRec& array) {
    // Used only for the memory estimate. A structured element type counts one Variant per value it
    // holds: a record of 3 values counts 3 × sizeof(Variant).
    return double(sizeof(Variant)) * (array.ElemDataType ? array.ElemDataType->ValueCount() : 1);
}

void CheckIndex(const TKpInterpreterArrayRec& array, int index) {
    // The bounds are inclusive: for 0..2, indexes 0, 1 and 2 pass.
    if (index < array.LowBound[0] || index > array.HighBound[0]) RaiseScriptError(171, -1);
}

// After each change, ElemCount is kept equal to the vector's size.
void Recount(TKpInterpreterArrayRec& array) { array.ElemCount = int(array.Elements.size()); }

TVarRec OpenArrayConstant(const Variant& value) {
    switch (value.VarType()) {
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord: return TVarRec(value.AsInteger());
        case varLongWord:
        // LongWord goes through Int64, since its upper half does not fit an Integer.
        case varInt64: return TVarRec(static_cast<long long>(value.AsInt64()));
        case varSingle:
        case varDouble:
        case varCurrency: return TVarRec(value.AsDouble());
        case varBoolean: return TVarRec(value.AsBoolean());
        default:
            if (value.VarType() == ObjectVarType()) return TVarRec(static_cast<const void*>(VariantToObject(value)));
            return TVarRec(VarToStr(value));
    }
}

}  // namespace

double ArrayElementCount(int dimCount, const int* lowBounds, const int* highBounds) {
    double count = 1;
    // The Int64 subtraction keeps far-apart bounds from wrapping. For bounds 1..3 and 0..4 the
    // count is 3 × 5 = 15.
    for (int d = 0; d < dimCount; ++d) count *= double(Int64(highBounds[d]) - lowBounds[d] + 1);
    return count;
}

std::shared_ptr<TKpInterpreterArrayRec> NewScriptArray(int dimCount, const int* lowBounds, const int* highBounds,
                                                       TKpDataTypePtr elemDataType, TVarType elemType) {
    if (dimCount < 1 || dimCount > MaxArrayDims) RaiseScriptError(174, -1);
    // Only the one-dimensional 0..-1 may have its upper bound below the lower one. It gives no
    // elements and is the only array left not Fixed.
    const bool emptyDynamic = dimCount == 1 && lowBounds[0] == 0 && highBounds[0] == -1;
    for (int d = 0; d < dimCount && !emptyDynamic; ++d)
        if (highBounds[d] < lowBounds[d]) RaiseScriptError(175, -1);
    auto array = std::make_shared<TKpInterpreterArrayRec>();
    array->DimCount = dimCount;
    for (int d = 0; d < dimCount; ++d) {
        array->LowBound[std::size_t(d)] = lowBounds[d];
        array->HighBound[std::size_t(d)] = highBounds[d];
    }
    array->ElemType = elemType;
    array->ElemDataType = std::move(elemDataType);
    array->ElemBytes = elemType == varString ? 0 : TypeSize(elemType);
    const double count = ArrayElementCount(dimCount, lowBounds, highBounds);
    // Count and memory are checked before the cast to int below, so that cast cannot overflow.
    RequireScriptCount(count);
    RequireScriptMemory(count * ElementBytes(*array));
    array->ElemCount = int(count);
    array->Fixed = !emptyDynamic;
    array->Elements.reserve(std::size_t(array->ElemCount));
    for (int i = 0; i < array->ElemCount; ++i) array->Elements.push_back(NewElement(*array));
    return array;
}

// A one-dimensional index is checked here too: an element outside the
// array has no storage to read or write.
std::optional<int> FindArrayElement(const TKpInterpreterArrayRec& array, const int* indices) {
    int number = 0;
    int stride = 1;
    for (int d = 0; d < array.DimCount; ++d) {
        const int low = array.LowBound[std::size_t(d)];
        const int high = array.HighBound[std::size_t(d)];
        if (indices[d] < low || indices[d] > high) return std::nullopt;
        number += (indices[d] - low) * stride;
        stride *= high - low + 1;
    }
    return number;
}

int ArrayElementIndex(const TKpInterpreterArrayRec& array, const int* indices) {
    const std::optional<int> number = FindArrayElement(array, indices);
    if (!number) RaiseScriptError(171, -1);
    return *number;
}

Variant GetArrayElement(const TKpInterpreterArrayRec& array, const int* indices) {
    return array.Elements[std::size_t(ArrayElementIndex(array, indices))];
}

void SetArrayElement(TKpInterpreterArrayRec& array, const int* indices, const Variant& value) {
    StoreElement(array, array.Elements[std::size_t(ArrayElementIndex(array, indices))], value);
}

void ArraySetLength(Variant& value, int newLength, long ownHolders) {
    OneDimensional(value, dynamicArraysText);
    // A negative length acts as 0.
    const std::size_t length = std::size_t(std::max(newLength, 0));
    // ownHolders are the values the caller itself counts for this array; any holder beyond them is
    // another variable sharing it.
    if (ScriptArrayHolders(value) > ownHolders) {
        // Another value shares the array (`u := t`): the one resized gets
        // elements of its own, as many as both keep, and the other keeps
        // its length and elements.
        auto own = std::make_shared<TKpInterpreterArrayRec>(*VariantToArray(value));
        own->Elements.resize(std::min(length, own->Elements.size()));
        // Each kept element becomes a copy of its own, so values nested in it are not shared with
        // the other array either.
        for (Variant& element : own->Elements) element = OwnCopyOfScriptValue(element);
        value = ArrayToVariant(std::move(own));
    }
    TKpInterpreterArrayRec& array = *VariantToArray(value);
    // The last index, LowBound + length − 1, must still be countable.
    RequireScriptCount(double(array.LowBound[0]) + double(length) - 1);
    // Memory is checked only for the elements added.
    if (length > array.Elements.size()) RequireScriptMemory(double(length - array.Elements.size()) * ElementBytes(array));
    array.Elements.resize(std::min(length, array.Elements.size()));
    while (array.Elements.size() < length) array.Elements.push_back(NewElement(array));
    // The high bound follows the length: with low 0, length 0 gives −1, the empty dynamic form.
    array.HighBound[0] = array.LowBound[0] + int(length) - 1;
    Recount(array);
}

int ArrayLength(const Variant& value) { return OneDimensional(value, oneDimensionText).ElemCount; }

int ArrayLow(const Variant& value) { return OneDimensional(value, oneDimensionText).LowBound[0]; }

int ArrayHigh(const Variant& value) { return OneDimensional(value, oneDimensionText).HighBound[0]; }

void ArrayDelete(const Variant& value, int index) {
    TKpInterpreterArrayRec& array = OneDimensional(value, oneDimensionText);
    CheckIndex(array, index);
    // Later elements shift down by one, and the high bound drops with them.
    array.Elements.erase(array.Elements.begin() + (index - array.LowBound[0]));
    --array.HighBound[0];
    Recount(array);
}

void ArrayInsert(const Variant& value, int index, const Variant& element) {
    TKpInterpreterArrayRec& array = OneDimensional(value, oneDimensionTextUnspaced);
    // The index must name an existing element, so inserting at High + 1 to append raises 171.
    CheckIndex(array, index);
    // A default element is inserted first, and the value is then stored through StoreElement so
    // that it is converted. For example, [a, b, c] with low 0 and x inserted at 1 gives [a, x, b,
    // c] with high 3.
    const auto at = array.Elements.insert(array.Elements.begin() + (index - array.LowBound[0]), NewElement(array));
    ++array.HighBound[0];
    Recount(array);
    StoreElement(array, *at, element);
}

int ArrayToOpenArray(const Variant& value, std::vector<TVarRec>& constants) {
    constants.clear();
    if (VariantToArray(value)) {
        for (const Variant& element : OneDimensional(value, oneDimensionTextUnspaced).Elements)
            constants.push_back(OpenArrayConstant(element));
    } else if (VarIsArray(value) && VarArrayDimCount(value) == 1) {
        for (int i = VarArrayLowBound(value, 1); i <= VarArrayHighBound(value, 1); ++i)
            constants.push_back(OpenArrayConstant(VarArrayGet(value, {i})));
    }
    return int(constants.size());
}
