/*
 * Tests for the script array helpers. Arrays are built from lists of low and high bounds and hold
 * elements of one type. Elements are read and written through index lists, and bad dimensions or
 * indexes become interpreter error codes, checked with ErrorCode. The tests cover resizing,
 * deleting and inserting on one-dimensional arrays, sharing through Variant copies, and conversion
 * to open arrays that Format accepts.
 */
#include "script/qm_kpinterpreter_arrays.h"

#include <gtest/gtest.h>

#include "script_test_helpers.h"

#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// Passes the single bound pair by address as one-element bound lists, with null for the fourth
// argument, and wraps the new array in a Variant.
Variant OneDimension(int low, int high, TVarType type) {
    return ArrayToVariant(NewScriptArray(1, &low, &high, nullptr, type));
}

// Walks from ArrayLow to ArrayHigh and turns each element into a string, so a test can compare the
// whole contents in order with one expectation.
std::vector<AnsiString> Texts(const Variant& array) {
    std::vector<AnsiString> texts;
    for (int i = ArrayLow(array); i <= ArrayHigh(array); ++i) texts.push_back(VarToStr(GetArrayElement(*VariantToArray(array), &i)));
    return texts;
}

// The bounds give 3 by 2 positions, so there are 6 elements. For {2,2} the offset is (2-1) +
// (2-1)*3 = 4. The stored text "7" comes back as an integer, so storing converts to the element
// type. Index 4 is past the first dimension's high of 3, so it gives 171.
TEST(ScriptArrays, LayoutIsFirstIndexFastest) {
    const int low[] = {1, 1}, high[] = {3, 2};
    auto array = NewScriptArray(2, low, high, nullptr, varInteger);
    EXPECT_EQ(array->ElemCount, 6);
    const int at[] = {2, 2};
    EXPECT_EQ(ArrayElementIndex(*array, at), 4);
    SetArrayElement(*array, at, Variant("7"));
    EXPECT_EQ(GetArrayElement(*array, at).VarType(), varInteger);
    EXPECT_EQ(GetArrayElement(*array, at).AsInteger(), 7);
    const int outside[] = {4, 1};
    EXPECT_EQ(ErrorCode([&] { GetArrayElement(*array, outside); }), 171);
}

TEST(ScriptArrays, BoundsAreChecked) {
    // Both 0 and 11 dimensions are refused with 174. A low above its high (5..4) is 175, and index
    // 3 on a 0..2 array is 171.
    const int low[11] = {}, high[11] = {};
    EXPECT_EQ(ErrorCode([&] { NewScriptArray(0, low, high, nullptr, 0); }), 174);
    EXPECT_EQ(ErrorCode([&] { NewScriptArray(11, low, high, nullptr, 0); }), 174);
    const int from[] = {5}, to[] = {4};
    EXPECT_EQ(ErrorCode([&] { NewScriptArray(1, from, to, nullptr, 0); }), 175);
    Variant array = OneDimension(0, 2, varInteger);
    const int beyond = 3;
    EXPECT_EQ(ErrorCode([&] { SetArrayElement(*VariantToArray(array), &beyond, 1); }), 171);
}

// Bounds 0..-1 make an empty array. ArraySetLength keeps the low at 0, and deleting index 0 shifts
// "b" and "c" down. The inserted 5 is stored as "5" because the elements are strings. Inserting at
// 3 when the high is 2, or deleting at -1, is out of range and gives 171.
TEST(ScriptArrays, DynamicArraysGrowShrinkDeleteAndInsert) {
    Variant array = OneDimension(0, -1, varString);
    EXPECT_EQ(ArrayLength(array), 0);
    ArraySetLength(array, 3, 1);
    EXPECT_EQ(ArrayLow(array), 0);
    EXPECT_EQ(ArrayHigh(array), 2);
    for (int i = 0; i < 3; ++i) SetArrayElement(*VariantToArray(array), &i, Variant(AnsiString(1, char('a' + i))));
    EXPECT_EQ(Texts(array), (std::vector<AnsiString>{"a", "b", "c"}));
    ArrayDelete(array, 0);
    EXPECT_EQ(Texts(array), (std::vector<AnsiString>{"b", "c"}));
    EXPECT_EQ(ArrayHigh(array), 1);
    ArrayInsert(array, 1, Variant(5));
    EXPECT_EQ(Texts(array), (std::vector<AnsiString>{"b", "5", "c"}));
    EXPECT_EQ(ErrorCode([&] { ArrayInsert(array, 3, Variant("x")); }), 171);
    EXPECT_EQ(ErrorCode([&] { ArrayDelete(array, -1); }), 171);
    ArraySetLength(array, 1, 1);
    EXPECT_EQ(Texts(array), (std::vector<AnsiString>{"b"}));
}

// A fresh boolean element reads false, and a stored true keeps the varBoolean type.
TEST(ScriptArrays, BooleanElementsAreStored) {
    Variant flags = OneDimension(1, 2, varBoolean);
    int i = 2;
    EXPECT_FALSE(GetArrayElement(*VariantToArray(flags), &i).AsBoolean());
    SetArrayElement(*VariantToArray(flags), &i, true);
    EXPECT_EQ(GetArrayElement(*VariantToArray(flags), &i).VarType(), varBoolean);
    EXPECT_TRUE(GetArrayElement(*VariantToArray(flags), &i).AsBoolean());
}

// A copy of the Variant refers to the same array, so a write through b shows in a. Freeing b with
// FreeScriptValue still leaves a readable.
TEST(ScriptArrays, CopiesShareTheArray) {
    Variant a = OneDimension(0, 1, 0);
    Variant b = a;
    int i = 1;
    SetArrayElement(*VariantToArray(b), &i, "shared");
    EXPECT_EQ(GetArrayElement(*VariantToArray(a), &i).AsString(), "shared");
    FreeScriptValue(b);
    EXPECT_EQ(GetArrayElement(*VariantToArray(a), &i).AsString(), "shared");
}

// Each one-dimensional operation on a 2x2 grid must throw a plain Exception with exactly this
// text. The texts are compared literally, including their different spacing after "Sorry.".
TEST(ScriptArrays, OneDimensionalOperationsRefuseLargerArrays) {
    const int low[] = {0, 0}, high[] = {1, 1};
    Variant grid = ArrayToVariant(NewScriptArray(2, low, high, nullptr, 0));
    struct Case {
        std::function<void()> action;
        const char* text;
    } cases[] = {
        {[&] { ArraySetLength(grid, 3, 1); }, "Sorry. Dynamic arrays support is made for one-dimensional arrays only."},
        {[&] { ArrayLength(grid); }, "Sorry. For one-dimensional arrays only."},
        {[&] { ArrayDelete(grid, 0); }, "Sorry. For one-dimensional arrays only."},
        {[&] { ArrayInsert(grid, 0, 1); }, "Sorry.For one-dimensional arrays only."},
        {[&] {
             std::vector<TVarRec> constants;
             ArrayToOpenArray(grid, constants);
         },
         "Sorry.For one-dimensional arrays only."},
    };
    // A case that does not throw, or that throws EKpInterpreterError, reports its expected text as
    // a failure.
    for (const Case& c : cases) {
        try {
            c.action();
            ADD_FAILURE() << c.text;
        } catch (const EKpInterpreterError&) {
            ADD_FAILURE() << c.text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

// Four mixed values give four entries, and the last is a boolean. Popping it leaves the three that
// match the format. Reusing the vector then yields "0,42", so the old entries are replaced, not
// appended. Element 0 was never set and reads as 0.
TEST(ScriptArrays, OpenArraysFeedFormat) {
    std::vector<TVarRec> constants;
    EXPECT_EQ(ArrayToOpenArray(VarArrayOf({1, "a", 2.5, true}), constants), 4);
    EXPECT_EQ(constants[3].kind(), TVarRec::Kind::Boolean);
    constants.pop_back();
    EXPECT_EQ(Format("%d %s %.1f", constants), "1 a 2.5");
    Variant script = OneDimension(0, 1, varInteger);
    int i = 1;
    SetArrayElement(*VariantToArray(script), &i, 42);
    EXPECT_EQ(ArrayToOpenArray(script, constants), 2);
    EXPECT_EQ(Format("%d,%d", constants), "0,42");
}

}  // namespace
