// Variant arrays: N dimensions with their own bounds, elements of one type
// (or of any type for varVariant), value semantics through copy on write.
#include <memory>
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant_rules.h"

namespace {

using ArrayData = VariantAccess::ArrayData;

// Each of these three always throws, so a caller can use one as the whole body of an if without an
// else branch.
[[noreturn]] void RaiseCreateError() { throw EVariantArrayCreateError("Error creating variant or safe array"); }
[[noreturn]] void RaiseBadIndex() { throw EVariantBadIndexError("Variant or safe array index out of bounds"); }
[[noreturn]] void RaiseNotArray() { throw EVariantNotAnArrayError("Variant is not an array"); }

// The element types an array can hold: the automation types, not varString.
bool IsElementType(TVarType type) {
    switch (type) {
        case varSmallint:
        case varInteger:
        case varSingle:
        case varDouble:
        case varCurrency:
        case varDate:
        case varOleStr:
        case varDispatch:
        case varError:
        case varBoolean:
        case varVariant:
        case varUnknown:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64: return true;
        default: return false;
    }
}

// What a fresh element holds: zero, False, an empty string, or Unassigned.
Variant BlankElement(TVarType type) {
    switch (type) {
        case varVariant:
        case varDispatch:
        case varUnknown: return Unassigned();
        // The error type gets its own case because VarAsType has no conversion into varError and
        // would raise a cast error.
        case varError: return VarAsError(0);
        default: return VarAsType(Unassigned(), type);
    }
}

// Raises EVariantNotAnArrayError for a non-array; the reference points into the data `a` holds and
// is valid only while `a` still holds it.
const ArrayData& ArrayOf(const Variant& a) {
    if (!VarIsArray(a)) RaiseNotArray();
    return *std::get<std::shared_ptr<ArrayData>>(VariantAccess::Value(a));
}

// Multiplies the dimension lengths: bounds {0,9},{1,3} give 10 * 3 = 30. A dimension with high =
// low - 1 counts 0 and empties the array. The Int64 subtraction keeps a span such as
// INT_MIN..INT_MAX from overflowing int, and a product too large for size_t raises the create
// error.
std::size_t ElementCount(const std::vector<std::pair<int, int>>& bounds) {
    std::size_t count = 1;
    for (auto [low, high] : bounds)
        if (__builtin_mul_overflow(count, std::size_t(Int64(high) - low + 1), &count)) RaiseCreateError();
    return count;
}

// Nothing for another count of indices or an index outside the bounds.
std::optional<std::size_t> FindOffset(const ArrayData& data, std::span<const int> indices) {
    if (indices.size() != data.bounds.size()) return std::nullopt;
    std::size_t offset = 0, stride = 1;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        auto [low, high] = data.bounds[i];
        if (indices[i] < low || indices[i] > high) return std::nullopt;
        offset += std::size_t(indices[i] - low) * stride;
        stride *= std::size_t(high - low + 1);
    }
    return offset;
}

// Same search as FindOffset, but a wrong index count or an out-of-bounds index raises
// EVariantBadIndexError instead of returning nothing.
std::size_t Offset(const ArrayData& data, std::span<const int> indices) {
    const std::optional<std::size_t> offset = FindOffset(data, indices);
    if (!offset) RaiseBadIndex();
    return *offset;
}

// Dimensions count from 1; 0 or a number above the dimension count raises the bad-index error.
const std::pair<int, int>& Dimension(const Variant& a, int dim) {
    const ArrayData& data = ArrayOf(a);
    if (dim < 1 || std::size_t(dim) > data.bounds.size()) RaiseBadIndex();
    return data.bounds[std::size_t(dim) - 1];
}

}  // namespace

// Copy on write: while another variant shares the data (use_count > 1), this variant first takes
// its own copy of bounds and elements, so a write never shows through the other holders.
Variant::ArrayData& Variant::MutableArray() {
    if (!VarIsArray(*this)) RaiseNotArray();
    auto& data = std::get<std::shared_ptr<ArrayData>>(value_);
    if (data.use_count() > 1) data = std::make_shared<ArrayData>(*data);
    return *data;
}

// Returns null instead of raising. The offset is found on the shared data before MutableArray
// runs, so a non-array or a bad index never triggers a copy.
Variant* VariantAccess::MutableElement(Variant& a, std::span<const int> indices) {
    if (!VarIsArray(a)) return nullptr;
    const std::optional<std::size_t> offset = FindOffset(ArrayOf(a), indices);
    return offset ? &MutableArray(a).elements[*offset] : nullptr;
}

// Answers only when this variant is the sole owner, so the caller can write through the pointer
// without a copy; a shared array gives null. The pointer lasts only until the element vector is
// resized, for example by VarArrayRedim.
Variant* VariantAccess::UnsharedElement(Variant& a, std::span<const int> indices) {
    const auto* data = VarIsArray(a) ? std::get_if<std::shared_ptr<ArrayData>>(&a.value_) : nullptr;
    return data && data->use_count() == 1 ? MutableElement(a, indices) : nullptr;
}

Variant Variant::GetElement(std::span<const int> indices) const { return VarArrayGet(*this, indices); }

void Variant::PutElement(std::span<const int> indices, const Variant& value) { VarArrayPut(*this, value, indices); }

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType) {
    return VarArrayCreate(std::span(bounds), elementType);
}

// Bounds come as low/high pairs, one pair per dimension: {0, 9, 1, 3} makes a 10-by-3 array. An
// empty or odd-length list, or a type IsElementType rejects, raises the create error.
Variant VarArrayCreate(std::span<const int> bounds, TVarType elementType) {
    if (bounds.empty() || bounds.size() % 2 != 0 || !IsElementType(elementType)) RaiseCreateError();
    auto data = std::make_shared<ArrayData>();
    data->elementType = elementType;
    for (std::size_t i = 0; i < bounds.size(); i += 2) {
        // High may be low - 1, which gives an empty dimension; anything lower fails. Int64 keeps
        // low = INT_MIN from overflowing.
        if (Int64(bounds[i + 1]) < Int64(bounds[i]) - 1) RaiseCreateError();
        data->bounds.emplace_back(bounds[i], bounds[i + 1]);
    }
    data->elements.assign(ElementCount(data->bounds), BlankElement(elementType));
    return VariantAccess::Make(TVarType(varArray | elementType), std::move(data));
}

Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::span(values)); }

Variant VarArrayOf(std::span<const Variant> values) {
    // A zero-based varVariant array; an empty list gives bounds {0, -1} and no elements. The
    // values are stored without conversion.
    Variant a = VarArrayCreate({0, int(values.size()) - 1}, varVariant);
    std::copy(values.begin(), values.end(), VariantAccess::MutableArray(a).elements.begin());
    return a;
}

// Returns 0 for a non-array instead of raising.
int VarArrayDimCount(const Variant& a) { return VarIsArray(a) ? int(ArrayOf(a).bounds.size()) : 0; }

int VarArrayLowBound(const Variant& a, int dim) { return Dimension(a, dim).first; }

int VarArrayHighBound(const Variant& a, int dim) { return Dimension(a, dim).second; }

// Only the last dimension's high bound changes. Offsets are column-major, so that dimension's
// slices lie at the end: the resize keeps every element at its index and adds or drops whole
// trailing slices. {0,9},{1,3} redimmed to 5 grows from 30 to 50 elements, and the new ones are
// blank.
void VarArrayRedim(Variant& a, int highBound) {
    ArrayData& data = VariantAccess::MutableArray(a);
    auto& last = data.bounds.back();
    if (Int64(highBound) < Int64(last.first) - 1) RaiseCreateError();
    last.second = highBound;
    data.elements.resize(ElementCount(data.bounds), BlankElement(data.elementType));
}

Variant VarArrayGet(const Variant& a, std::span<const int> indices) {
    const ArrayData& data = ArrayOf(a);
    return data.elements[Offset(data, indices)];
}

void VarArrayPut(Variant& a, const Variant& value, std::span<const int> indices) {
    TVarType elementType = ArrayOf(a).elementType;
    // Converted (and so copied) before the array is touched: a value that is
    // this very array then stays a separate copy, never a cycle.
    Variant stored = elementType == varVariant ? value : VarAsType(value, elementType);
    // The array is unshared only after the conversion succeeds; a bad index still raises, after
    // the copy.
    ArrayData& data = VariantAccess::MutableArray(a);
    data.elements[Offset(data, indices)] = std::move(stored);
}
