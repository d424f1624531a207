/*
 * Checks variant arrays built by VarArrayCreate and VarArrayOf: bounds as low/high pairs per
 * dimension, element types that convert values on store, the errors raised for bad bounds, bad
 * indexes and non-arrays, deep copies, in-place access through VariantAccess and resizing of the
 * last dimension. GetElement, VarArrayGet and PutElement take one index per dimension.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_rules.h"

namespace {

TEST(VariantArray, CreateWithBoundsAndElementType) {
    // {1, 3, -1, 0} makes 3 by 2 elements, with dimension 1 running 1..3 and dimension 2 running
    // -1..0; fresh elements hold the zero of the element type.
    Variant a = VarArrayCreate({1, 3, -1, 0}, varInteger);
    EXPECT_EQ(VarType(a), varArray | varInteger);
    EXPECT_EQ(VarTypeAsText(VarType(a)), "Array Integer");
    EXPECT_TRUE(VarIsArray(a));
    EXPECT_EQ(VarArrayDimCount(a), 2);
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_EQ(VarArrayLowBound(a, 2), -1);
    EXPECT_EQ(VarArrayHighBound(a, 2), 0);

    Variant first = a.GetElement({1, -1});
    EXPECT_EQ(VarType(first), varInteger);
    EXPECT_EQ(first.AsInteger(), 0);

    for (int i = 1; i <= 3; ++i)
        for (int j = -1; j <= 0; ++j) a.PutElement({i, j}, i * 10 + j);
    for (int i = 1; i <= 3; ++i)
        for (int j = -1; j <= 0; ++j) EXPECT_EQ(VarArrayGet(a, {i, j}).AsInteger(), i * 10 + j);
}

TEST(VariantArray, TypedElementsConvertOnStore) {
    Variant a = VarArrayCreate({0, 1}, varDouble);
    // The string is converted to double on store; text that does not parse raises
    // EVariantTypeCastError.
    a.PutElement({0}, "2.5");
    EXPECT_EQ(VarType(a.GetElement({0})), varDouble);
    EXPECT_EQ(a.GetElement({0}).AsDouble(), 2.5);
    EXPECT_THROW(a.PutElement({1}, "x"), EVariantTypeCastError);

    // A new element is an empty varOleStr, a False varBoolean or, for varVariant, Empty.
    Variant strings = VarArrayCreate({0, 0}, varOleStr);
    EXPECT_EQ(VarType(strings.GetElement({0})), varOleStr);
    Variant flags = VarArrayCreate({0, 0}, varBoolean);
    EXPECT_EQ(VarToStr(flags.GetElement({0})), "False");
    Variant any = VarArrayCreate({0, 0}, varVariant);
    EXPECT_TRUE(VarIsEmpty(any.GetElement({0})));
}

TEST(VariantArray, BadCreationAndIndexes) {
    const struct {
        std::vector<int> bounds;
        TVarType type;
    } badCreations[] = {
        {{}, varInteger}, {{0}, varInteger}, {{5, 3}, varInteger}, {{0, 1}, varString}, {{0, 1}, varNull},
    };
    // Rejected: no bounds, an odd count, a low bound more than one above its high bound, and
    // element types such as varString or varNull.
    for (const auto& c : badCreations) EXPECT_THROW(VarArrayCreate(c.bounds, c.type), EVariantArrayCreateError);
    EXPECT_EQ(VarArrayHighBound(VarArrayCreate({3, 2}, varInteger), 1), 2);  // empty: high = low - 1

    Variant a = VarArrayCreate({1, 2}, varVariant);
    EXPECT_THROW(a.GetElement({0}), EVariantBadIndexError);
    EXPECT_THROW(a.GetElement({3}), EVariantBadIndexError);
    // An index count that differs from the dimension count is also a bad index.
    EXPECT_THROW(a.GetElement({1, 1}), EVariantBadIndexError);
    EXPECT_THROW(a.PutElement({3}, 1), EVariantBadIndexError);
    // Dimension numbers are 1-based.
    EXPECT_THROW(VarArrayLowBound(a, 0), EVariantBadIndexError);
    EXPECT_THROW(VarArrayHighBound(a, 2), EVariantBadIndexError);

    Variant scalar = 5;
    EXPECT_EQ(VarArrayDimCount(scalar), 0);
    // A scalar has zero dimensions, and array routines on it raise EVariantNotAnArrayError.
    EXPECT_THROW(VarArrayLowBound(scalar, 1), EVariantNotAnArrayError);
    EXPECT_THROW(scalar.GetElement({0}), EVariantNotAnArrayError);
    EXPECT_THROW(VarArrayRedim(scalar, 3), EVariantNotAnArrayError);
}

TEST(VariantArray, ArrayOfHoldsAnyValues) {
    // A one-dimensional varVariant array based at 0 whose elements may be arrays; an empty list
    // gives high bound -1.
    Variant a = VarArrayOf({1, "two", Null(), VarArrayOf({3})});
    EXPECT_EQ(VarType(a), varArray | varVariant);
    EXPECT_EQ(VarArrayLowBound(a, 1), 0);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    EXPECT_EQ(VarType(a.GetElement({0})), varInteger);
    EXPECT_EQ(a.GetElement({1}).AsString(), "two");
    EXPECT_TRUE(VarIsNull(a.GetElement({2})));
    EXPECT_EQ(a.GetElement({3}).GetElement({0}).AsInteger(), 3);
    EXPECT_EQ(VarArrayHighBound(VarArrayOf({}), 1), -1);
}

TEST(VariantArray, CopiesAreDeep) {
    Variant a = VarArrayOf({1, 2});
    // Assigning copies the elements, so writing b leaves a as it was.
    Variant b = a;
    b.PutElement({0}, 99);
    EXPECT_EQ(a.GetElement({0}).AsInteger(), 1);
    EXPECT_EQ(b.GetElement({0}).AsInteger(), 99);

    // Storing an array into itself keeps a snapshot, not a cycle.
    a.PutElement({1}, a);
    // Element 1 holds a as it was before the store, with 2 at its index 1.
    EXPECT_EQ(a.GetElement({1}).GetElement({1}).AsInteger(), 2);
}

// An element changed in place is changed in this array only: a copy taken
// before keeps its own, and a text the element shares stays as it was.
TEST(VariantArray, ElementsChangedInPlaceLeaveCopiesAlone) {
    Variant a = VarArrayCreate({0, 1, 1, 2}, varVariant);
    a.PutElement({1, 2}, "ab");
    const Variant copy = a;
    const Variant text = a.GetElement({1, 2});
    // MutableElement points at the element inside a, and MutableString lets its text be edited;
    // copy and text, both taken before, do not see the append.
    Variant* element = VariantAccess::MutableElement(a, std::vector<int>{1, 2});
    ASSERT_NE(element, nullptr);
    VariantAccess::MutableString(*element)->append("c");
    EXPECT_EQ(a.GetElement({1, 2}).AsString(), "abc");
    EXPECT_EQ(copy.GetElement({1, 2}).AsString(), "ab");
    EXPECT_EQ(text.AsString(), "ab");
    // Once nothing else holds the array, it is the same array after.
    Variant* again = VariantAccess::MutableElement(a, std::vector<int>{1, 2});
    // With a now the only holder, a second call does not copy again, so both calls give the same
    // address.
    EXPECT_EQ(again, VariantAccess::MutableElement(a, std::vector<int>{1, 2}));
    EXPECT_EQ(again->AsString(), "abc");

    // Null for an index out of range or a wrong index count, and for a non-array.
    for (const std::vector<int>& outside : {std::vector<int>{2, 1}, {0, 0}, {0, 3}, {0}, {0, 1, 1}})
        EXPECT_EQ(VariantAccess::MutableElement(a, outside), nullptr);
    Variant scalar = "x";
    EXPECT_EQ(VariantAccess::MutableElement(scalar, std::vector<int>{0}), nullptr);
}

TEST(VariantArray, RedimGrowsAndShrinksTheLastDimension) {
    Variant a = VarArrayCreate({0, 1, 1, 2}, varInteger);
    a.PutElement({0, 1}, 1);
    a.PutElement({1, 2}, 4);
    Variant before = a;
    // Only the last dimension's high bound changes. Kept elements stay at their indexes, new ones
    // are zero, and the earlier copy keeps bounds 1..2.
    VarArrayRedim(a, 3);
    EXPECT_EQ(VarArrayHighBound(a, 2), 3);
    EXPECT_EQ(a.GetElement({0, 1}).AsInteger(), 1);
    EXPECT_EQ(a.GetElement({1, 2}).AsInteger(), 4);
    EXPECT_EQ(a.GetElement({1, 3}).AsInteger(), 0);
    EXPECT_EQ(VarArrayHighBound(before, 2), 2);

    VarArrayRedim(a, 1);
    EXPECT_EQ(a.GetElement({0, 1}).AsInteger(), 1);
    EXPECT_THROW(a.GetElement({1, 2}), EVariantBadIndexError);
    // With low bound 1, a high bound of -1 is more than one below it, so the resize is rejected.
    EXPECT_THROW(VarArrayRedim(a, -1), EVariantArrayCreateError);
}

}  // namespace
