// The six custom Variant types of script values, their converters and the
// value operations of the interpreter.
#include "script/qm_kpinterpreter_values.h"

#include <array>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/rtl/collection.h"
#include "platform/rtl/component.h"
#include "platform/rtl/custom_variant.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/identifier.h"
#include "platform/rtl/pchar.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// Copies share the payload (a counted holder or array, or a plain
// reference); clearing releases only the Variant's own hold.
class TKpSimpleVariantType : public TCustomVariantType {
public:
    using TCustomVariantType::TCustomVariantType;
};

// Whether the payload is a record or array that nothing else holds.
bool LastHold(const std::any& data) noexcept {
    const auto* array = std::any_cast<std::shared_ptr<TKpInterpreterArrayRec>>(&data);
    const auto* holder = std::any_cast<std::shared_ptr<TKpInterpreterRecHolder>>(&data);
    return (array && array->use_count() == 1) || (holder && holder->use_count() == 1);
}

// The records and arrays going on this thread, when one is going.
thread_local std::vector<std::any>* goingValues = nullptr;

// A record or array that nothing else holds goes here, and the records and
// arrays nested in it that nothing else holds go one after another rather
// than one inside another: each that goes while another goes is left to the
// first one's loop. A nesting a hundred thousand deep would otherwise take
// as many frames of the stack.
class TKpNestingVariantType : public TKpSimpleVariantType {
public:
    using TKpSimpleVariantType::TKpSimpleVariantType;
    void Clear(std::any& data) const override {
        if (!LastHold(data)) return;
        if (goingValues) {
            goingValues->emplace_back().swap(data);
            return;
        }
        std::vector<std::any> going;
        going.emplace_back().swap(data);
        goingValues = &going;
        while (!going.empty()) {
            std::any next = std::move(going.back());
            going.pop_back();
            next.reset();
        }
        goingValues = nullptr;
    }
};

class TKpRecordVariantType : public TKpNestingVariantType {
public:
    TKpRecordVariantType() : TKpNestingVariantType("Record") {}
};

// Object, class and pointer values: a cast takes another reference kind or
// a nil value (Empty, Null, 0) and nothing else.
const Variant& ReferenceOrNil(const Variant& source, TVarType to);

template <auto ToVariant, auto FromVariant>
class TKpReferenceVariantType : public TKpSimpleVariantType {
public:
    using TKpSimpleVariantType::TKpSimpleVariantType;
    Variant Cast(const Variant& source) const override {
        return ToVariant(FromVariant(ReferenceOrNil(source, VarType())));
    }
};

class TKpObjectVariantType : public TKpReferenceVariantType<ObjectToVariant, VariantToObject> {
public:
    TKpObjectVariantType() : TKpReferenceVariantType("Object") {}
};

class TKpClassVariantType : public TKpReferenceVariantType<ClassToVariant, VariantToClass> {
public:
    TKpClassVariantType() : TKpReferenceVariantType("Class") {}
};

class TKpPointerVariantType : public TKpReferenceVariantType<PointerToVariant, VariantToPointer> {
public:
    TKpPointerVariantType() : TKpReferenceVariantType("Pointer") {}
};

class TKpSetVariantType : public TKpSimpleVariantType {
public:
    TKpSetVariantType() : TKpSimpleVariantType("Set") {}
    Variant Cast(const Variant& source) const override { return SetToVariant(VariantToSet(source)); }
};

class TKpArrayVariantType : public TKpNestingVariantType {
public:
    TKpArrayVariantType() : TKpNestingVariantType("ScriptArray") {}
};

enum ScriptType { recordType, objectType, classType, pointerType, setType, arrayType, scriptTypeCount };
static_assert(scriptTypeCount == 6, "the header numbers the six types");

std::array<std::unique_ptr<TCustomVariantType>, scriptTypeCount>& ScriptTypes() {
    static std::array<std::unique_ptr<TCustomVariantType>, scriptTypeCount> types;
    return types;
}

// The type at `index`; raises while the types are not created, as the
// codes of ScriptVarTypeCode do (a script compiled before the interpreter
// was started declares values of them).
const TCustomVariantType& ScriptType(std::size_t index) {
    const std::unique_ptr<TCustomVariantType>& type = ScriptTypes()[index];
    if (!type) RaiseScriptTypesNotCreated();
    return *type;
}

bool IsNilValue(const Variant& value) {
    const TVarType type = value.VarType();
    if (type == varEmpty || type == varNull) return true;
    return VarIsOrdinal(value) && type != varBoolean && value.AsInt64() == 0;
}

template <class Payload>
Payload PayloadOf(const Variant& value) {
    return std::any_cast<Payload>(value.CustomData());
}

// Object, class and pointer references and set masks are held inline in
// the Variant: the interpreter copies them on nearly every step.
template <class Reference>
Reference InlinePayload(const Variant& value) {
    return reinterpret_cast<Reference>(*value.CustomWord());
}

const Variant& ReferenceOrNil(const Variant& source, TVarType to) {
    const TVarType from = source.VarType();
    if (from != ObjectVarType() && from != ClassVarType() && from != PointerVarType() && !IsNilValue(source))
        VarCastError(from, to);
    return source;
}

}  // namespace

void CreateScriptVariantTypes() {
    auto& types = ScriptTypes();
    types[recordType] = std::make_unique<TKpRecordVariantType>();
    types[objectType] = std::make_unique<TKpObjectVariantType>();
    types[classType] = std::make_unique<TKpClassVariantType>();
    types[pointerType] = std::make_unique<TKpPointerVariantType>();
    types[setType] = std::make_unique<TKpSetVariantType>();
    types[arrayType] = std::make_unique<TKpArrayVariantType>();
    for (std::size_t i = 0; i < types.size(); ++i) scriptVarTypeCodes[i] = types[i]->VarType();
}

void FreeScriptVariantTypes() {
    scriptVarTypeCodes.fill(0);
    for (auto& type : ScriptTypes()) type.reset();
}

std::array<TVarType, 6> scriptVarTypeCodes{};

void RaiseScriptTypesNotCreated() { throw EVariantInvalidOpError("Script variant types are not created"); }

namespace {

// The tag of a reference made afresh to an address where an object the
// script referred to ended: no object holds it.
constexpr std::uint32_t endedTag = 0xFFFFFFFF;

// Told of by objects' destructors until the process's last one: never
// destroyed itself. An entry ends with its object, or with the next object
// made at its address: the notes are bounded by the objects that live and
// the places they left that no object took since, not by how many ended.
struct ObjectNotes {
    std::mutex lock;
    // The objects the script was given a reference to, while they live,
    // with the tag their references keep: how many such objects had ended
    // when the object was first referred to. An object made later at the
    // address of one that ended is given a greater tag.
    std::unordered_map<const TObject*, std::uint32_t> live;
    // Addresses where such an object ended and no object was made since:
    // a reference made afresh there points into freed memory.
    std::unordered_set<const TObject*> vacant;
    // Objects the script made a pointer of, until they end: the only
    // addresses where a pointer it casts back finds an object.
    std::unordered_set<const TObject*> pointed;
    // Objects the script reached as a property of another object, until
    // they end (ObjectPartToVariant).
    std::unordered_set<const TObject*> parts;
};
ObjectNotes& objectNotes = *new ObjectNotes;
thread_local std::vector<std::pair<const TObject*, std::exception_ptr>> handledExceptions;

// The address holds an object again.
void NoteObjectMade(const TObject* object) noexcept {
    if (endedObjectCount.load(std::memory_order_relaxed) == 0) return;
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    objectNotes.vacant.erase(object);
}

}  // namespace

std::atomic<std::uint32_t> endedObjectCount{0};

void NoteObjectFreed(const TObject* object) noexcept {
    if (!object) return;
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    // Objects made later at these addresses are told of from now on.
    std::uint32_t ended = endedObjectCount.load(std::memory_order_relaxed);
    if (ended == 0) SetInitInstanceHook(NoteObjectMade);
    objectNotes.pointed.erase(object);
    objectNotes.parts.erase(object);
    objectNotes.live.erase(object);
    objectNotes.vacant.insert(object);
    // After four thousand million ends the count comes round, passing
    // over 0 (the tag of objects referred to before any ended) and the
    // ended tag.
    if (++ended == endedTag) ended = 1;
    endedObjectCount.store(ended, std::memory_order_relaxed);
}

namespace {

// Every object a script was given a reference to tells of its end, whoever
// ends it.
const bool freeNoticesHeard = (SetFreeInstanceHook(NoteObjectFreed), true);

}  // namespace

std::size_t ObjectBookkeepingEntries() {
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    return objectNotes.live.size() + objectNotes.vacant.size() + objectNotes.pointed.size() +
           objectNotes.parts.size();
}

bool ReferenceLives(const TObject* object, std::uint32_t tag) {
    if (!object) return true;
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    const auto found = objectNotes.live.find(object);
    return found != objectNotes.live.end() && found->second == tag;
}

constinit thread_local const TObject* lastReferredBeforeAnyEnd = nullptr;

std::uint32_t ReferenceTo(TObject* object) {
    if (!object) return 0;
    const bool noneEnded = endedObjectCount.load(std::memory_order_relaxed) == 0;
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    if (objectNotes.vacant.count(object)) return endedTag;
    const auto [noted, first] =
        objectNotes.live.try_emplace(object, endedObjectCount.load(std::memory_order_relaxed));
    if (first) object->RequestFreeNotice();
    if (noneEnded) lastReferredBeforeAnyEnd = object;
    return noted->second;
}

Variant ObjectPointerToVariant(TObject* object) {
    // Where no object is now, the pointer finds none.
    if (object && ReferenceTo(object) != endedTag) {
        const std::lock_guard<std::mutex> hold(objectNotes.lock);
        objectNotes.pointed.insert(object);
    }
    return PointerToVariant(object);
}

namespace {

// Notes the object of `value` as one the script may not free, unless
// `leaves` tells that it leaves whatever keeps it as it ends.
template <class Leaves>
void NoteKeptObject(const Variant& value, Leaves leaves) {
    if (value.VarType() != ObjectVarType()) return;
    const TObject* object = InlinePayload<TObject*>(value);
    if (!object || leaves(*object)) return;
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    objectNotes.parts.insert(object);
}

}  // namespace

void NoteObjectPart(const Variant& value) {
    NoteKeptObject(value, [](const TObject& object) {
        return object.InheritsFrom(TComponent::StaticClass()) || object.InheritsFrom(TCollectionItem::StaticClass());
    });
}

void NoteHostObject(const Variant& value) {
    NoteKeptObject(value, [](const TObject& object) {
        if (const auto* component = dynamic_cast<const TComponent*>(&object)) return component->Owner() != nullptr;
        if (const auto* item = dynamic_cast<const TCollectionItem*>(&object)) return item->Collection() != nullptr;
        return false;
    });
}

bool IsObjectPart(const TObject* object) {
    const std::lock_guard<std::mutex> hold(objectNotes.lock);
    return objectNotes.parts.count(object) != 0;
}

// A pointer to memory that holds no object would be read as one (its
// virtual table, its fields) and end the host: only the address of a live
// object the script made a pointer of is an object again. Where such an
// object ended, whatever the memory holds now, the pointer is a reference
// kept past its object's end.
TObject* OtherValueToObject(const Variant& value) {
    const TVarType type = value.VarType();
    if (type == PointerVarType()) {
        auto* object = static_cast<TObject*>(InlinePayload<void*>(value));
        if (!object) return nullptr;
        bool pointed = false, ended = false;
        {
            // An exception made is an object, which notes itself here.
            const std::lock_guard<std::mutex> hold(objectNotes.lock);
            pointed = objectNotes.pointed.count(object) != 0;
            ended = objectNotes.vacant.count(object) != 0;
        }
        if (pointed) return object;
        // Memory AllocMem hands out holds no object, whatever ended there
        // before the allocator gave the address again.
        if (ended && AllocMemAvailable(object) == 0) throw EInvalidPointer("Invalid pointer operation");
        throw EInvalidCast("Invalid class typecast");
    }
    if (!IsNilValue(value)) RaiseScriptError(109, -1);
    return nullptr;
}

void CheckObjectNotFreed(const TObject* object, std::uint32_t tag) {
    if (!ReferenceLives(object, tag)) throw EInvalidPointer("Invalid pointer operation");
}

void BeginHandlingException(const std::exception_ptr& error, const TObject* object) {
    NoteObjectMade(object);
    handledExceptions.emplace_back(object, error);
}

void EndHandlingException() { handledExceptions.pop_back(); }

std::exception_ptr HandledExceptionOf(const TObject* object) {
    for (auto it = handledExceptions.rbegin(); it != handledExceptions.rend(); ++it)
        if (object && it->first == object) return it->second;
    return nullptr;
}

TClass VariantToClass(const Variant& value) {
    const TVarType type = value.VarType();
    if (type == ClassVarType()) return InlinePayload<TClass>(value);
    if (type == ObjectVarType()) {
        TObject* object = VariantToObject(value);
        return object ? object->ClassType() : nullptr;
    }
    // A pointer says nothing about a class; only a nil one passes.
    if (type == PointerVarType() && !InlinePayload<void*>(value)) return nullptr;
    if (!IsNilValue(value)) RaiseScriptError(109, -1);
    return nullptr;
}

void* VariantToPointer(const Variant& value) {
    const TVarType type = value.VarType();
    if (type == PointerVarType()) return InlinePayload<void*>(value);
    if (type == ObjectVarType()) return VariantToPointer(ObjectPointerToVariant(InlinePayload<TObject*>(value)));
    if (type == ClassVarType()) return const_cast<TMetaClass*>(InlinePayload<TClass>(value));
    if (!IsNilValue(value)) RaiseScriptError(109, -1);
    return nullptr;
}

Variant SetToVariant(Cardinal mask) { return ScriptType(setType).MakeInlineValue(mask); }

Cardinal VariantToSet(const Variant& value) {
    if (value.VarType() == SetVarType()) return Cardinal(*value.CustomWord());
    if (VarIsArray(value)) {
        Cardinal mask = 0;
        if (VarArrayDimCount(value) != 1) return mask;
        for (int i = VarArrayLowBound(value, 1); i <= VarArrayHighBound(value, 1); ++i)
            mask |= Cardinal(1) << (((VarArrayGet(value, {i}).AsInteger() % 32) + 32) % 32);
        return mask;
    }
    return Cardinal(value.AsInt64());
}

Variant ArrayToVariant(std::shared_ptr<TKpInterpreterArrayRec> array) {
    return ScriptType(arrayType).MakeValue(std::move(array));
}

TKpInterpreterArrayRec* VariantToArray(const Variant& value) {
    if (value.VarType() != ArrayVarType()) return nullptr;
    return PayloadOf<std::shared_ptr<TKpInterpreterArrayRec>>(value).get();
}

long ScriptArrayHolders(const Variant& value) {
    if (value.VarType() != ArrayVarType()) return 0;
    const auto* array = std::any_cast<std::shared_ptr<TKpInterpreterArrayRec>>(&value.CustomData());
    return array ? array->use_count() : 0;
}

Variant HolderToVariant(std::shared_ptr<TKpInterpreterRecHolder> holder) {
    return ScriptType(recordType).MakeValue(std::move(holder));
}

TKpInterpreterRecHolder* VariantToHolder(const Variant& value) {
    // The platform's own types come first, and they are most of what is asked.
    if (value.VarType() < CFirstUserType || value.VarType() != RecordVarType()) return nullptr;
    return PayloadOf<std::shared_ptr<TKpInterpreterRecHolder>>(value).get();
}

long ScriptRecordHolders(const Variant& value) {
    if (value.VarType() != RecordVarType()) return 0;
    const auto* holder = std::any_cast<std::shared_ptr<TKpInterpreterRecHolder>>(&value.CustomData());
    return holder ? holder->use_count() : 0;
}

void CopyScriptVariant(Variant& destination, const Variant& source) { destination = source; }

namespace {

// A static array given one of its shape takes its elements into its own
// places, as a record takes fields: a var parameter given the array, one of
// its elements or a field of one goes on standing for it.
bool AssignStaticArray(Variant& destination, const Variant& source) {
    const TKpInterpreterArrayRec* from = VariantToArray(source);
    TKpInterpreterArrayRec* to = VariantToArray(destination);
    if (!from || !to || !from->Fixed || !to->Fixed) return false;
    if (to == from) return true;
    if (from->DimCount != to->DimCount || from->ElemType != to->ElemType || from->LowBound != to->LowBound ||
        from->HighBound != to->HighBound || from->Elements.size() != to->Elements.size())
        return false;
    // Variant elements holding records of other types than their
    // counterparts take them only by a copy of the whole array: nothing is
    // half assigned.
    for (std::size_t i = 0; i < to->Elements.size(); ++i) {
        const TKpInterpreterRecHolder* held = VariantToHolder(to->Elements[i]);
        const TKpInterpreterRecHolder* given = VariantToHolder(from->Elements[i]);
        if (held && given && (!held->Descriptor || held->Descriptor != given->Descriptor)) return false;
    }
    for (std::size_t i = 0; i < to->Elements.size(); ++i) AssignScriptValue(to->Elements[i], from->Elements[i]);
    return true;
}

}  // namespace

void AssignScriptValue(Variant& destination, const Variant& source) {
    if (TKpInterpreterRecHolder* from = VariantToHolder(source)) {
        TKpInterpreterRecHolder* to = VariantToHolder(destination);
        if (to == from) return;
        if (to) {
            CopyRecordInto(*to, source);
            return;
        }
    }
    if (AssignStaticArray(destination, source)) return;
    destination = OwnCopyOfScriptValue(source);
}

Variant OwnCopyOfScriptValue(const Variant& value) {
    if (VariantToHolder(value)) return CloneRecordValue(value);
    const TKpInterpreterArrayRec* array = VariantToArray(value);
    if (!array || !array->Fixed) return value;
    auto copy = std::make_shared<TKpInterpreterArrayRec>(*array);
    // Elements of a record or static array type have their own copies
    // made, one level of declared type at a time.
    if (array->ElemType == 0 && array->ElemDataType)
        for (Variant& element : copy->Elements) element = OwnCopyOfScriptValue(element);
    return ArrayToVariant(std::move(copy));
}

void FreeScriptValue(Variant& value) { value = Null(); }

Variant ConvertToType(const Variant& value, TVarType type) {
    if (type == 0) return value;
    try {
        if (value.VarType() == varEmpty || value.VarType() == varNull) {
            switch (type) {
                case varSmallint:
                case varInteger:
                case varByte: return Variant(0);
                case varSingle:
                case varDouble:
                case varCurrency:
                case varDate: return Variant(0.0);
                case varOleStr:
                case varString: return Variant(AnsiString());
                case varBoolean: return Variant(false);
                case varVariant: return Null();
                default: break;
            }
        }
        if (type == varInteger && value.VarType() == varBoolean) return Variant(value.AsBoolean() ? 1 : 0);
        return VarAsType(value, type);
    } catch (const EVariantError&) {
        RaiseScriptError(53, -1);
    }
}

Variant ConvertForVariable(const Variant& value, TVarType type) {
    if (VariantToArray(value) && type != 0 && type != ArrayVarType()) RaiseScriptError(53, -1);
    return ConvertToType(value, type);
}

int TypeSize(TVarType type) {
    switch (type) {
        case 0: return 16;
        case varSmallint: return 2;
        case varInteger: return 4;
        case varDouble:
        case varDate: return 8;
        case varByte: return 1;
        default: return type == ObjectVarType() ? int(sizeof(TObject*)) : 0;
    }
}

TVarType TypeCodeOfName(const AnsiString& name) {
    struct Entry {
        std::string_view name;
        TVarType type;
    };
    static constexpr Entry names[] = {
        {"integer", varInteger}, {"longint", varInteger}, {"dword", varInteger},   {"word", varSmallint},
        {"smallint", varSmallint}, {"byte", varByte},     {"wordbool", varBoolean}, {"boolean", varBoolean},
        {"bool", varBoolean},    {"string", varString},  {"PChar", varString},     {"ANSIString", varString},
        {"ShortString", varString}, {"char", varString}, {"double", varDouble},    {"tdatetime", varDate},
    };
    for (const Entry& entry : names)
        if (SameIdentifier(entry.name, name)) return entry.type;
    if (SameIdentifier("tobject", name)) return ObjectVarType();
    return 0;
}
