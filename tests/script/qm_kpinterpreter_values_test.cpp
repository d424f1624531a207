/*
 * Exercises the value layer that scripts run on. It covers the user variant type codes, which are
 * made as one consecutive block, and object references that share their object, free nothing and
 * refuse objects that have ended, even when a new object sits at the same address. It also covers
 * the nil and wrong-kind rules of the reference converters, sets as bit masks, ConvertToType, and
 * type-name codes and sizes. Record values are built from a TKpInterpreterRecord descriptor laid
 * over the C++ struct Contact and read and written through holder helpers.
 */
#include "script/qm_kpinterpreter_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "script_test_helpers.h"

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

TEST(ScriptValues, TypesAreCreatedTogetherInOrder) {
    // The codes run consecutively from RecordVarType: record, object, class, pointer, set, array.
    EXPECT_GE(RecordVarType(), CFirstUserType);
    EXPECT_EQ(ObjectVarType(), RecordVarType() + 1);
    EXPECT_EQ(ClassVarType(), RecordVarType() + 2);
    EXPECT_EQ(PointerVarType(), RecordVarType() + 3);
    EXPECT_EQ(SetVarType(), RecordVarType() + 4);
    EXPECT_EQ(ArrayVarType(), RecordVarType() + 5);
}

// A copied object variant points at the same component. FreeScriptValue nulls only a, and b can
// still be read as object, class or pointer.
TEST(ScriptValues, ObjectCopiesShareTheObjectAndFreeNothing) {
    TComponent component(nullptr);
    Variant a = ObjectToVariant(&component);
    Variant b;
    CopyScriptVariant(b, a);
    EXPECT_EQ(VariantToObject(b), &component);
    FreeScriptValue(a);
    EXPECT_TRUE(VarIsNull(a));
    EXPECT_EQ(VariantToObject(b), &component);
    EXPECT_EQ(VariantToClass(b), TComponent::StaticClass());
    EXPECT_EQ(VariantToPointer(b), static_cast<void*>(static_cast<TObject*>(&component)));
}

// A raw pointer the script kept to an object that ended, made into a
// reference again, writes nothing into the memory: the heap may have given
// it to anything since. The reference fails at its first use.
TEST(ScriptValues, AReferenceToAnEndedObjectWritesNothingWhereItWas) {
    // The storage belongs to the test, so it can still be inspected after the destructor runs. The
    // fill pattern is counted afterwards to show that ObjectToVariant wrote none of it.
    alignas(TComponent) std::array<unsigned char, sizeof(TComponent)> place{};
    auto* component = ::new (place.data()) TComponent(nullptr);
    const Variant kept = ObjectToVariant(component);
    component->~TComponent();
    place.fill(0xA5);
    const Variant again = ObjectToVariant(reinterpret_cast<TObject*>(place.data()));
    EXPECT_EQ(std::count(place.begin(), place.end(), 0xA5), std::ptrdiff_t(place.size()));
    // Both the reference made again from the address and the one kept from before the end throw
    // EInvalidPointer on use.
    EXPECT_THROW(VariantToObject(again), EInvalidPointer);
    EXPECT_THROW(VariantToObject(kept), EInvalidPointer);
}

// A long day's objects: each the script referred to ends, and another
// object, one the script never saw, is made where it was. The notes kept
// for the objects hold no more after 6,000 than after 600, and every
// reference kept past its object's end is refused, though an object lives
// at its address again. The places are the test's own, so that each object
// the script sees has an address of its own whatever the heap does.
TEST(ScriptValues, ObjectsThatEndedLeaveNoNotesAndTheirReferencesAreRefused) {
    // The bookkeeping is sampled at count / 10 = 600 objects and compared with the total after
    // 6,000.
    constexpr int count = 6000;
    struct alignas(TComponent) Place {
        unsigned char bytes[sizeof(TComponent)];
    };
    std::vector<Place> places(count);
    std::vector<Variant> kept;
    std::size_t notesEarly = 0;
    for (int i = 0; i < count; ++i) {
        // Each pass constructs an object, keeps a reference to it, destroys it, then constructs an
        // unseen object in the same place.
        auto* seen = ::new (places[std::size_t(i)].bytes) TComponent(nullptr);
        kept.push_back(ObjectToVariant(seen));
        seen->~TComponent();
        ::new (places[std::size_t(i)].bytes) TComponent(nullptr);
        if (i + 1 == count / 10) notesEarly = ObjectBookkeepingEntries();
    }
    // Ended objects must not grow the bookkeeping: the entry count after 6,000 may not exceed the
    // count after 600.
    EXPECT_LE(ObjectBookkeepingEntries(), notesEarly);
    // A live TComponent sits at every address, yet each kept reference is refused.
    for (const Variant& reference : kept) ASSERT_THROW(VariantToObject(reference), EInvalidPointer);
    // Destroys the unseen objects; std::launder is used because each place was reused for a new
    // object.
    for (Place& place : places) std::launder(reinterpret_cast<TComponent*>(place.bytes))->~TComponent();
}

TEST(ScriptValues, ReferenceConvertersAcceptOnlyReferencesAndNil) {
    // Empty, Null, integer 0 and a null pointer all convert to nullptr in each of the three
    // converters.
    for (const Variant& nil : {Variant(), Null(), Variant(0), PointerToVariant(nullptr)}) {
        EXPECT_EQ(VariantToObject(nil), nullptr);
        EXPECT_EQ(VariantToClass(nil), nullptr);
        EXPECT_EQ(VariantToPointer(nil), nullptr);
    }
    // Any value that is not a reference, a set included, fails with code 109.
    for (const Variant& wrong : {Variant(5), Variant("TObject"), Variant(2.5), Variant(true), SetToVariant(1)}) {
        EXPECT_EQ(ErrorCode([&] { VariantToObject(wrong); }), 109);
        EXPECT_EQ(ErrorCode([&] { VariantToClass(wrong); }), 109);
        EXPECT_EQ(ErrorCode([&] { VariantToPointer(wrong); }), 109);
    }
    // A class variant is not an object (109), but VariantToClass accepts it.
    EXPECT_EQ(ErrorCode([] { VariantToObject(ClassToVariant(TComponent::StaticClass())); }), 109);
    EXPECT_EQ(VariantToClass(ClassToVariant(TComponent::StaticClass())), TComponent::StaticClass());
}

TEST(ScriptValues, Sets) {
    // Element indices become bits: 0 and 3 give 1 + 8 = 9, and 35 adds nothing. An Integer or a
    // set variant is taken as the mask itself.
    EXPECT_EQ(VariantToSet(VarArrayOf({0, 3, 35})), 9u);
    EXPECT_EQ(VariantToSet(VarArrayOf({})), 0u);
    EXPECT_EQ(VariantToSet(SetToVariant(6)), 6u);
    EXPECT_EQ(VariantToSet(Variant(5)), 5u);
    EXPECT_EQ(SetToVariant(6).VarType(), SetVarType());
}

TEST(ScriptValues, ConvertToType) {
    struct Case {
        Variant value;
        TVarType type;
        Variant expected;
    } cases[] = {
        {Variant(), varInteger, Variant(0)},        {Null(), varString, Variant("")},
        {Variant(), varBoolean, Variant(false)},    {Variant(), varDouble, Variant(0.0)},
        {Variant(true), varInteger, Variant(1)},    {Variant(false), varInteger, Variant(0)},
        {Variant("12"), varInteger, Variant(12)},   {Variant(7), varString, Variant("7")},
        {Variant(3), varByte, Variant((unsigned char)3)},
    };
    for (const Case& c : cases) {
        const Variant result = ConvertToType(c.value, c.type);
        EXPECT_EQ(result.VarType(), c.expected.VarType()) << VarToStr(c.value);
        EXPECT_TRUE(VarSameValue(result, c.expected)) << VarToStr(c.value);
    }
    // varVariant keeps Null, and type code 0 returns the value unchanged.
    EXPECT_TRUE(VarIsNull(ConvertToType(Variant(), varVariant)));
    EXPECT_EQ(ConvertToType(Variant("x"), 0).AsString(), "x");
    // Failures give 53: an unparsable string, 100000 beyond the varSmallint range, a string to an
    // object. Empty to an object gives nil instead.
    EXPECT_EQ(ErrorCode([] { ConvertToType(Variant("abc"), varInteger); }), 53);
    EXPECT_EQ(ErrorCode([] { ConvertToType(Variant(100000), varSmallint); }), 53);
    EXPECT_EQ(ErrorCode([] { ConvertToType(Variant("abc"), ObjectVarType()); }), 53);
    EXPECT_EQ(VariantToObject(ConvertToType(Variant(), ObjectVarType())), nullptr);
}

TEST(ScriptValues, TypeNamesAndSizes) {
    struct Case {
        const char* name;
        TVarType type;
    } cases[] = {{"Integer", 3},  {"LONGINT", 3},  {"dword", 3},      {"Word", 2},        {"smallint", 2},
                 {"byte", 17},    {"WordBool", 11}, {"boolean", 11},  {"bool", 11},       {"string", 256},
                 {"pchar", 256},  {"AnsiString", 256}, {"shortstring", 256}, {"char", 256}, {"double", 5},
                 {"TDateTime", 7}, {"Variant", 0},  {"TPoint", 0}};
    // Names match without regard to case and several aliases share one code; TPoint maps to 0, as
    // Variant does.
    for (const Case& c : cases) EXPECT_EQ(TypeCodeOfName(c.name), c.type) << c.name;
    EXPECT_EQ(TypeCodeOfName("TObject"), ObjectVarType());
    // Code 0 takes 16 bytes and varString 0.
    EXPECT_EQ(TypeSize(0), 16);
    EXPECT_EQ(TypeSize(varSmallint), 2);
    EXPECT_EQ(TypeSize(varInteger), 4);
    EXPECT_EQ(TypeSize(varDate), 8);
    EXPECT_EQ(TypeSize(varByte), 1);
    EXPECT_EQ(TypeSize(varString), 0);
}

// The layout whose offsetof values feed the record descriptor below.
struct Contact {
    Variant Extra;
    AnsiString Name;
    std::int32_t Age = 0;
    std::int32_t Vip = 0;
};

class RecordValues : public testing::Test {
protected:
    RecordValues() {
        type.EntryName = "TContact";
        type.RecordSize = sizeof(Contact);
        // Each field is a name, an offset into Contact and a type code. Extra's code 0 holds any
        // Variant.
        type.Fields = {MakeRecField("Extra", offsetof(Contact, Extra), 0),
                       MakeRecField("Name", offsetof(Contact, Name), varString),
                       MakeRecField("Age", offsetof(Contact, Age), varInteger),
                       MakeRecField("Vip", offsetof(Contact, Vip), varBoolean)};
    }
    Variant Field(const Variant& record, const char* name) {
        return ReadRecordField(*VariantToHolder(record), *type.FindField(name));
    }
    void SetField(const Variant& record, const char* name, const Variant& value) {
        WriteRecordField(*VariantToHolder(record), *type.FindField(name), value);
    }
    TKpInterpreterRecord type;
};

TEST_F(RecordValues, CopiesShareAndAssignmentCopiesEveryField) {
    // Plain Variant copies share one record, AssignScriptValue copies every field into another,
    // and CloneRecordValue makes an independent copy.
    Variant a = NewRecordValue(type);
    SetField(a, "Name", "张三");
    SetField(a, "Age", 30);
    SetField(a, "Vip", true);
    SetField(a, "Extra", "note");

    Variant alias = a;
    SetField(alias, "Age", 31);
    EXPECT_EQ(Field(a, "Age").AsInteger(), 31);

    Variant b = NewRecordValue(type);
    AssignScriptValue(b, a);
    SetField(a, "Name", "李四");
    EXPECT_EQ(Field(b, "Name").AsString(), "张三");
    EXPECT_EQ(Field(b, "Age").AsInteger(), 31);
    // Vip is stored in an int32 yet reads back with type varBoolean.
    EXPECT_EQ(Field(b, "Vip").VarType(), varBoolean);
    EXPECT_TRUE(Field(b, "Vip").AsBoolean());
    EXPECT_EQ(Field(b, "Extra").AsString(), "note");

    Variant clone = CloneRecordValue(a);
    SetField(clone, "Age", 1);
    EXPECT_EQ(Field(a, "Age").AsInteger(), 31);
    EXPECT_EQ(Field(clone, "Name").AsString(), "李四");

    // Freeing a releases only that variant, so alias still reads the shared record.
    FreeScriptValue(a);
    EXPECT_EQ(Field(alias, "Name").AsString(), "李四");
}

TEST_F(RecordValues, RecordConvertersCheckTheirValue) {
    auto contact = std::make_unique<Contact>();
    contact->Age = 4;
    // RecordToVariant takes ownership of the struct, and the holder has no descriptor.
    Variant made = RecordToVariant("TContact", std::move(contact));
    EXPECT_EQ(static_cast<Contact*>(VariantToRecord(made))->Age, 4);
    EXPECT_EQ(VariantToHolder(made)->Descriptor, nullptr);
    EXPECT_EQ(static_cast<Contact*>(HolderToRecord(VariantToHolder(made)))->Age, 4);
    EXPECT_EQ(ErrorCode([] { VariantToRecord(Variant(3)); }), 109);
    TComponent other(nullptr);
    // A holder that is not a record fails with 109.
    EXPECT_EQ(ErrorCode([&] { HolderToRecord(&other); }), 109);

    TKpInterpreterRecord otherType;
    otherType.EntryName = "TOther";
    Variant foreign = NewRecordValue(otherType);
    Variant mine = NewRecordValue(type);
    // Records of different descriptors cannot be assigned to each other (53).
    EXPECT_EQ(ErrorCode([&] { AssignScriptValue(mine, foreign); }), 53);
}

}  // namespace
