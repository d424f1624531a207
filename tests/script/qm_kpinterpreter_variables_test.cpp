/*
 * Tests for the script variable list and data types. Variables are declared per unit, with names
 * and units compared case-insensitively. A duplicate raises error 111 unless the declaration is
 * marked as shadowing. Look-ups without a unit find the newest declaration of the name, and
 * removing it uncovers the one before. Writes convert the value to the declared type. A long
 * randomized run checks the list against a plain vector searched from the back, after every step.
 */
#include "script/qm_kpinterpreter_variables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "script_test_helpers.h"

#include "platform/rtl/sysutils.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_datatypes.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// Unit2's Total is allowed because its unit differs. An unqualified read then finds it as the
// newest (3), and removing it brings Unit1's (1) back. With a call object set in the args, neither
// ReadVar nor WriteVar resolves Total against the list: both answer false.
TEST(ScriptVariables, DeclarationRules) {
    TKpInterpreterVarList vars;
    vars.Declare("Unit1", "Total", "Integer", varInteger, 1);
    EXPECT_EQ(ErrorCode([&] { vars.Declare("unit1", "TOTAL", "Integer", varInteger, 2); }), 111);
    vars.Declare("Unit2", "Total", "Integer", varInteger, 3);
    TKpInterpreterArgs free;
    Variant value;
    ASSERT_TRUE(vars.ReadVar("total", value, free));
    EXPECT_EQ(value.AsInteger(), 3);
    EXPECT_EQ(vars.Lookup("Unit1", "Total")->Value.AsInteger(), 1);
    vars.Remove("Unit2", "Total");
    ASSERT_TRUE(vars.ReadVar("Total", value, free));
    EXPECT_EQ(value.AsInteger(), 1);
    TKpInterpreterArgs onObject;
    onObject.SetCallObject(Variant(5));
    EXPECT_FALSE(vars.ReadVar("Total", value, onObject));
    EXPECT_FALSE(vars.WriteVar("Total", 9, onObject));
}

// A list long enough to index its names, with shadowed names, the same
// name in several units, and removals anywhere in it, answers every
// look-up as a plain list searched newest first does.
TEST(ScriptVariables, ALongListAnswersAsAPlainListSearchedNewestFirst) {
    struct Declared {
        AnsiString unit, name;
        Integer value;
    };
    std::vector<Declared> model;
    // Walks the model from its end, so the newest declaration wins. An empty unit matches any
    // unit. Example: with (A,n5,10) then (b,N5,20), expected("", "n5") gives 20 and
    // expected("A","N5") gives 10.
    const auto expected = [&model](const AnsiString& unit, const AnsiString& name) -> const Declared* {
        for (auto it = model.rbegin(); it != model.rend(); ++it)
            if (SameText(it->name, name) && (unit.empty() || SameText(it->unit, unit))) return &*it;
        return nullptr;
    };
    TKpInterpreterVarList vars;
    // A fixed seed makes a failing step repeat at the same place.
    std::mt19937 random(133);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    const AnsiString units[] = {"", "A", "b"};
    for (int step = 0; step < 4000; ++step) {
        const AnsiString unit = units[pick(3)];
        // Only 300 numbers in two letter cases over 4000 steps, so names recur often and the
        // case-insensitive match is exercised.
        const AnsiString name = (pick(2) ? "n" : "N") + IntToStr(pick(300));
        SCOPED_TRACE(unit + "." + name + " at step " + IntToStr(step));
        // Values 0 and 1 declare (half the steps), 2 removes, and 3 only looks up.
        switch (pick(4)) {
            case 0:
            case 1: {
                const bool shadow = pick(3) == 0;
                const bool taken = expected(unit, name) != nullptr;
                const int code = ErrorCode([&] { vars.Declare(unit, name, "Integer", varInteger, step, shadow); });
                // The clash test uses the same matching as look-up. Declaring n7 with no unit
                // while A.n7 exists therefore fails with 111 unless shadow is set.
                EXPECT_EQ(code, taken && !shadow ? 111 : 0);
                // Each step's number becomes the value, so every entry is distinguishable when its
                // look-up is checked.
                if (code == 0) model.push_back({unit, name, step});
                break;
            }
            case 2: {
                const Declared* newest = expected(unit, name);
                vars.Remove(unit, name);
                // Remove takes only the newest match, mirrored by erasing the entry expected()
                // returned. The pointer difference turns that entry into an index. With no match,
                // both sides stay unchanged.
                if (newest) model.erase(model.begin() + (newest - model.data()));
                break;
            }
            default: break;
        }
        const Declared* want = expected(unit, name);
        const TKpInterpreterVar* found = vars.Lookup(unit, name);
        ASSERT_EQ(found != nullptr, want != nullptr);
        if (found) {
            EXPECT_EQ(found->Value.AsInteger(), want->value);
        }
        // Count must track the model, so a removal that matches nothing must not change it.
        ASSERT_EQ(vars.Count(), int(model.size()));
    }
    for (const Declared& each : model) {
        const TKpInterpreterVar* found = vars.Lookup(each.unit, each.name);
        ASSERT_NE(found, nullptr);
        // Compared with expected() rather than each.value, because an older shadowed entry is
        // hidden behind a newer one of the same unit and name.
        EXPECT_EQ(found->Value.AsInteger(), expected(each.unit, each.name)->value);
    }
}

// "42" becomes the integer 42, and 7 becomes "7". The untyped Any keeps the double it is given.
// ByRef's varParamFlag does not stop conversion to Integer. A string that cannot convert raises
// 53, and an unknown name answers false instead of raising.
TEST(ScriptVariables, WritesConvertToTheDeclaredType) {
    TKpInterpreterVarList vars;
    vars.Declare("U", "Count", "Integer", varInteger, 0);
    vars.Declare("U", "Name", "string", varString, "");
    vars.Declare("U", "Any", "", 0, Variant());
    vars.Declare("U", "ByRef", "Integer", TVarType(varInteger | varParamFlag), 0);
    TKpInterpreterArgs frame;
    ASSERT_TRUE(vars.WriteVar("Count", Variant("42"), frame));
    EXPECT_EQ(vars.Lookup("", "Count")->Value.VarType(), varInteger);
    EXPECT_EQ(vars.Lookup("", "Count")->Value.AsInteger(), 42);
    ASSERT_TRUE(vars.WriteVar("Name", Variant(7), frame));
    EXPECT_EQ(vars.Lookup("", "Name")->Value.AsString(), "7");
    ASSERT_TRUE(vars.WriteVar("Any", Variant(2.5), frame));
    EXPECT_EQ(vars.Lookup("", "Any")->Value.VarType(), varDouble);
    ASSERT_TRUE(vars.WriteVar("ByRef", Variant("8"), frame));
    EXPECT_EQ(vars.Lookup("", "ByRef")->Value.VarType(), varInteger);
    EXPECT_EQ(ErrorCode([&] { vars.WriteVar("Count", Variant("many"), frame); }), 53);
    EXPECT_FALSE(vars.WriteVar("Missing", 1, frame));

    // A dynamic array is shared by the variable it is written into.
    const int low = 0, high = -1;
    // One dimension from 0 to -1, so the array has no elements.
    const Variant array = ArrayToVariant(NewScriptArray(1, &low, &high, nullptr, varInteger));
    EXPECT_EQ(ErrorCode([&] { vars.WriteVar("Count", array, frame); }), 53);
    vars.Declare("U", "List", "array", ArrayVarType(), Variant());
    ASSERT_TRUE(vars.WriteVar("List", array, frame));
    // Equal array pointers show the variable holds the same array object, not a copy.
    EXPECT_EQ(VariantToArray(vars.Lookup("", "List")->Value), VariantToArray(array));
}

TEST(ScriptDataTypes, NewValues) {
    Variant value;
    TKpInterpreterSimpleDataType(varString).NewValue(value);
    EXPECT_EQ(value.VarType(), varString);
    TKpInterpreterSimpleDataType(varInteger).NewValue(value);
    EXPECT_EQ(value.AsInteger(), 0);
    std::array<int, 10> low{1, 1}, high{3, 2};
    // Only the first two of the ten bound slots are used: [1..3] by [1..2] gives 3×2 = 6 elements,
    // each created as a double.
    TKpInterpreterArrayDataType arrayType(2, low, high, 0, std::make_shared<TKpInterpreterSimpleDataType>(varDouble));
    EXPECT_EQ(arrayType.ValueType(), ArrayVarType());
    arrayType.NewValue(value);
    ASSERT_NE(VariantToArray(value), nullptr);
    EXPECT_EQ(VariantToArray(value)->ElemCount, 6);
    EXPECT_EQ(VariantToArray(value)->Elements[5].VarType(), varDouble);
}

}  // namespace
