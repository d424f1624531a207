/*
 * Checks the class data added to TObject: names, parents and inheritance on class references from
 * StaticClass, ObjectAs against dynamic_cast, instance size and type info, shared_ptr counts on
 * TInterfacedObject, creation through a class reference, the registry of classes by name, and the
 * class data of exceptions. The test classes are declared with the SERVIORA_HIERARCHY and
 * SERVIORA_CLASS macros; TShape's macro names an int argument, and that is what Create on a class
 * reference of its hierarchy takes.
 */
#include "platform/rtl/metaclass.h"

#include <gtest/gtest.h>

#include "platform/rtl/automation.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/objectas.h"
#include "platform/rtl/typinfo.h"

namespace {

// Area is pure virtual, so TShape itself cannot be built.
struct TShape : TObject {
    SERVIORA_HIERARCHY(TShape, TObject, int /*size*/)
public:
    explicit TShape(int size) : size(size) {}
    virtual int Area() const = 0;
    int size;
};
using TShapeClass = const TShape::MetaClassType*;

// TSquare inherits TShape's int constructor, which is what lets its class reference's Create(4)
// build one.
struct TSquare : TShape {
    SERVIORA_CLASS(TSquare, TShape)
public:
    using TShape::TShape;
    int Area() const override { return size * size; }
};

struct TPrintable {
    virtual ~TPrintable() = default;
};
// TPrintable lies outside the TObject tree, so TPrintableSquare's class parent is TSquare alone,
// and only Supports reaches its TPrintable base.
struct TPrintableSquare : TSquare, TPrintable {
    SERVIORA_CLASS(TPrintableSquare, TSquare)
public:
    using TSquare::TSquare;
};

TEST(Metaclass, NameParentAndInheritance) {
    TPrintableSquare square(3);
    TObject& object = square;
    EXPECT_EQ(object.ClassName(), "TPrintableSquare");
    EXPECT_EQ(object.ClassType(), TPrintableSquare::StaticClass());
    EXPECT_EQ(object.ClassParent(), TSquare::StaticClass());
    EXPECT_TRUE(object.InheritsFrom(TShape::StaticClass()));
    EXPECT_TRUE(object.InheritsFrom(TObject::StaticClass()));
    // InheritsFrom looks only upward, so a parent never inherits from its own child.
    EXPECT_FALSE(TSquare::StaticClass()->InheritsFrom(TPrintableSquare::StaticClass()));
    EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
    TPrintable* printable = nullptr;
    // Supports finds the TPrintable base through a TObject reference and sets the pointer to the
    // address a static_cast gives.
    EXPECT_TRUE(Supports(&object, printable));
    EXPECT_EQ(printable, static_cast<TPrintable*>(&square));
    TSquare plain(1);
    EXPECT_FALSE(Supports<TPrintable>(&plain));
}

TEST(Metaclass, ObjectAsAnswersAsDynamicCastDoes) {
    TSquare square(2);
    TPrintableSquare printable(3);
    struct Case {
        TShape* object;
        TSquare* asSquare;
        TPrintableSquare* asPrintable;
    };
    // The expected pointers come from dynamic_cast itself: null in, a TSquare that is no
    // TPrintableSquare, and a cast through the class with two bases.
    const Case cases[] = {
        {nullptr, nullptr, nullptr},
        {&square, dynamic_cast<TSquare*>(static_cast<TShape*>(&square)),
         dynamic_cast<TPrintableSquare*>(static_cast<TShape*>(&square))},
        {&printable, dynamic_cast<TSquare*>(static_cast<TShape*>(&printable)),
         dynamic_cast<TPrintableSquare*>(static_cast<TShape*>(&printable))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectAs<TSquare>(c.object), c.asSquare);
        EXPECT_EQ(ObjectAs<TPrintableSquare>(c.object), c.asPrintable);
    }
    EXPECT_EQ(ObjectAs<TPrintableSquare>(&square), nullptr);
    EXPECT_EQ(ObjectAs<TSquare>(static_cast<TShape*>(&printable)), &printable);
}

TEST(Metaclass, InstanceSizeAndClassInfo) {
    EXPECT_EQ(TPrintableSquare::StaticClass()->InstanceSize(), sizeof(TPrintableSquare));
    EXPECT_EQ(TObject::StaticClass()->InstanceSize(), sizeof(TObject));
    const TTypeInfo* info = TSquare::StaticClass()->ClassInfo();
    ASSERT_NE(info, nullptr);
    // ClassInfo gives the same pointer on every call.
    EXPECT_EQ(info, TSquare::StaticClass()->ClassInfo());
    EXPECT_EQ(info->Kind, tkClass);
    EXPECT_EQ(info->Name, "TSquare");
    EXPECT_EQ(info->ClassType, TSquare::StaticClass());
}

TEST(Metaclass, AnInterfacedObjectCountsItsHolders) {
    auto object = std::make_shared<TInterfacedObject>();
    // RefCount reports how many shared_ptr hold the object: two after a copy as IInterface, one
    // again after reset, and zero for an object not held by any.
    EXPECT_EQ(object->RefCount(), 1);
    std::shared_ptr<IInterface> asInterface = object;
    EXPECT_EQ(object->RefCount(), 2);
    asInterface.reset();
    EXPECT_EQ(object->RefCount(), 1);
    TInterfacedObject unheld;
    EXPECT_EQ(unheld.RefCount(), 0);
}

TEST(Metaclass, CreatesByClassWithTheHierarchysConstructor) {
    TShapeClass cls = TSquare::StaticClass();
    std::unique_ptr<TShape> shape(cls->Create(4));
    EXPECT_EQ(shape->Area(), 16);
    EXPECT_EQ(shape->ClassName(), "TSquare");
    // TShape is abstract, so Create on its own class reference throws EInvalidOperation instead of
    // building an object.
    EXPECT_THROW(TShape::StaticClass()->Create(1), EInvalidOperation);
}

TEST(ClassRegistry, FindsRegisteredClassesByName) {
    RegisterClasses({TSquare::StaticClass(), TPrintableSquare::StaticClass()});
    // Registering a class already registered is accepted.
    RegisterClass(TSquare::StaticClass());
    // FindClass ignores case; GetClass returns null for an unknown name where FindClass throws
    // EClassNotFound with the message below.
    EXPECT_EQ(FindClass("tsquare"), TSquare::StaticClass());
    EXPECT_EQ(GetClass("TCircle"), nullptr);
    try {
        FindClass("TCircle");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TCircle not found");
    }
    UnRegisterClass(TPrintableSquare::StaticClass());
    EXPECT_EQ(GetClass("TPrintableSquare"), nullptr);
}

}  // namespace

namespace {

TEST(Metaclass, ExceptionsKnowTheirClass) {
    EConvertError error("bad");
    const Exception& base = error;
    EXPECT_EQ(base.ClassName(), "EConvertError");
    EXPECT_TRUE(base.InheritsFrom(Exception::StaticClass()));
    // Exceptions carry the same class data: ClassNameIs ignores case, and EClassNotFound's parent
    // is EFilerError.
    EXPECT_TRUE(base.ClassNameIs("econverterror"));
    EXPECT_EQ(EClassNotFound("x").ClassParent()->ClassName(), "EFilerError");
}

}  // namespace
