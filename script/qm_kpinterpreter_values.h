// Script values: host objects, class references, pointers, records, sets
// and script arrays travel in Variants of six custom types. Records and
// arrays are shared by copies and counted, so a value lives as long as any
// variable, element or field still holds it.
#pragma once

#include <array>
#include <atomic>
#include <exception>
#include <memory>

#include "platform/rtl/object.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_rules.h"

class TKpInterpreterRecHolder;
struct TKpInterpreterArrayRec;

// Creates the six types in the order record, object, class, pointer, set,
// array (so their codes follow one another), and frees them again. Values
// of the types must be gone before they are freed.
void CreateScriptVariantTypes();
void FreeScriptVariantTypes();

// The codes of the six types in that order, asked for on every value the
// interpreter handles; 0 while they are not created.
extern std::array<TVarType, 6> scriptVarTypeCodes;
[[noreturn]] void RaiseScriptTypesNotCreated();
inline TVarType ScriptVarTypeCode(std::size_t index) {
    const TVarType code = scriptVarTypeCodes[index];
    if (!code) RaiseScriptTypesNotCreated();
    return code;
}
inline TVarType RecordVarType() { return ScriptVarTypeCode(0); }
inline TVarType ObjectVarType() { return ScriptVarTypeCode(1); }
inline TVarType ClassVarType() { return ScriptVarTypeCode(2); }
inline TVarType PointerVarType() { return ScriptVarTypeCode(3); }
inline TVarType SetVarType() { return ScriptVarTypeCode(4); }
inline TVarType ArrayVarType() { return ScriptVarTypeCode(5); }

// Objects a script holds a reference to, checked as the reference is used:
// a reference keeps a tag its object was given as the script was first
// given a reference to it, so that a reference kept past the end of its
// object (freed by the script, its owner or the host, or an exception its
// handler ended) raises EInvalidPointer when it is used, in place of
// reaching freed memory or the next object made at that address. Every
// object a reference is made to asks for a free notice, which notes its
// end here.
void NoteObjectFreed(const TObject* object) noexcept;
// Whether the object a reference was made to (its address and the tag it
// keeps) still lives: true for nil.
bool ReferenceLives(const TObject* object, std::uint32_t tag);
// The tag a new reference to the object keeps, or one that no use matches
// where an object the script referred to ended and none was made since (a
// raw pointer the script kept, cast back to an object): memory where no
// object is now is not written.
std::uint32_t ReferenceTo(TObject* object);
// Raises EInvalidPointer when the object the reference was made to ended
// (`tag` is the tag it kept).
void CheckObjectNotFreed(const TObject* object, std::uint32_t tag);
// An object reached as a property of another object (a query's SQL, a
// control's Font, a bitmap's Canvas) is a part its owner keeps and frees
// with itself: the script's Free of it would leave the owner a freed part
// to free again. Components and collection items leave their owner as they
// end, and are no such parts. NoteObjectPart notes the object of a value
// read from such a property, until the object ends.
void NoteObjectPart(const Variant& value);
// An object the host answers a name without arguments with (its
// application object, a query it keeps) is the host's to free, like a
// part, unless it leaves an owner or a collection as it ends.
void NoteHostObject(const Variant& value);
bool IsObjectPart(const TObject* object);
// The exceptions whose except part runs, innermost last. Each object is
// owned by its exception: the script's Free of one only ends its
// references, and raising it hands that exception on. A handler that gets
// an exception gets a live object, whatever an inner handler did.
void BeginHandlingException(const std::exception_ptr& error, const TObject* object);
void EndHandlingException();
// The exception that owns `object` while its except part runs; empty for
// any other object.
std::exception_ptr HandledExceptionOf(const TObject* object);
// How many entries the notes above hold: bounded by the objects that live
// and the addresses where they ended and none was made since, not by how
// many ended.
std::size_t ObjectBookkeepingEntries();
// How many objects the script referred to ended (coming round after four
// thousand million, never to 0): while none did, every reference is to a
// live object, told without a look-up.
extern std::atomic<std::uint32_t> endedObjectCount;

// References are held inline in the Variant: the interpreter and its hosts
// make them on nearly every step.
// The thread's object last referred to while none had ended: the script
// refers to the same object over and over (a loop's calls of its methods),
// and until an object ends its tag is 0, told without a look-up or a call.
extern constinit thread_local const TObject* lastReferredBeforeAnyEnd;
inline Variant ObjectToVariant(TObject* object) {
    const bool known = object == lastReferredBeforeAnyEnd && endedObjectCount.load(std::memory_order_relaxed) == 0;
    const std::uint32_t tag = object && !known ? ReferenceTo(object) : 0;
    return VariantAccess::MakeInline(ObjectVarType(), reinterpret_cast<std::uintptr_t>(object), tag);
}
inline Variant ClassToVariant(TClass cls) {
    return VariantAccess::MakeInline(ClassVarType(), reinterpret_cast<std::uintptr_t>(cls));
}
inline Variant PointerToVariant(void* pointer) {
    return VariantAccess::MakeInline(PointerVarType(), reinterpret_cast<std::uintptr_t>(pointer));
}
// A pointer to an object, which a cast makes an object reference again.
Variant ObjectPointerToVariant(TObject* object);
// Object, class and pointer Variants give their reference (a class
// Variant gives no object; an object Variant gives its class); Empty, Null
// and the integer 0 give nil; anything else raises 109. A pointer gives an
// object only where a live object the script made a pointer of is; where
// such an object ended it raises EInvalidPointer, anywhere else
// EInvalidCast.
// VariantToObject for anything but an object Variant.
TObject* OtherValueToObject(const Variant& value);
inline TObject* VariantToObject(const Variant& value) {
    if (value.VarType() != ObjectVarType()) return OtherValueToObject(value);
    TObject* object = reinterpret_cast<TObject*>(*value.CustomWord());
    if (endedObjectCount.load(std::memory_order_relaxed) != 0)
        CheckObjectNotFreed(object, VariantAccess::InlineTag(value));
    return object;
}
TClass VariantToClass(const Variant& value);
void* VariantToPointer(const Variant& value);

Variant SetToVariant(Cardinal mask);
// An integer or set Variant as the mask; a Variant array ([a, b]) as the
// union of its elements, each taken mod 32.
Cardinal VariantToSet(const Variant& value);

Variant ArrayToVariant(std::shared_ptr<TKpInterpreterArrayRec> array);
// The array of a script-array Variant, or nullptr.
TKpInterpreterArrayRec* VariantToArray(const Variant& value);

// How many values hold the array of a script-array Variant (0 for any
// other value).
long ScriptArrayHolders(const Variant& value);

Variant HolderToVariant(std::shared_ptr<TKpInterpreterRecHolder> holder);
// The holder of a record Variant, or nullptr.
TKpInterpreterRecHolder* VariantToHolder(const Variant& value);
// How many values hold the record of a record Variant (0 for any other
// value).
long ScriptRecordHolders(const Variant& value);

// The text of a value without copying a string's own: a string value's
// text, any other value converted into `converted` as VarToStr does.
inline const AnsiString& TextOf(const Variant& value, AnsiString& converted) {
    if (const AnsiString* text = VariantAccess::Text(value)) return *text;
    converted = VarToStr(value);
    return converted;
}

// The copy shares a record or array with the source.
void CopyScriptVariant(Variant& destination, const Variant& source);
// Assignment into an existing value: a record is copied field by field into
// the destination's own record, a static array is copied, anything else
// replaces the destination (a dynamic array is then shared).
void AssignScriptValue(Variant& destination, const Variant& source);
// A value of its own: a record or a static array copied, with the records
// and static arrays it holds; anything else as it is.
Variant OwnCopyOfScriptValue(const Variant& value);
// Drops the value's hold on a record or array; the Variant becomes Null.
void FreeScriptValue(Variant& value);

// The value converted to the type code (0 keeps any value): Empty and Null
// give the type's zero value, Boolean to 3 gives 1 or 0. A value that does
// not convert raises 53.
Variant ConvertToType(const Variant& value, TVarType type);
// The conversion into a typed variable: as ConvertToType; a script array
// fits only a variable of the array type (else 53).
Variant ConvertForVariable(const Variant& value, TVarType type);
// Bytes per element of a type's raw storage; 0 for types without.
int TypeSize(TVarType type);
// The type code of a declared type name ("integer" 3, "string" 256...), 0
// for a Variant.
TVarType TypeCodeOfName(const AnsiString& name);
