// Name resolution of the binding registry: what a name means with or
// without the object it is called on, for reading and for writing.
#include "platform/rtl/automation.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/typinfo.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_dispatch.h"
#include "script/qm_kpinterpreter_inuse.h"
#include "script/qm_kpinterpreter_library.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// Object instances and class references are the call objects that the registered method lists
// serve.
bool IsObjectOrClass(const TKpInterpreterArgs& frame) {
    return frame.CallObjectType() == ObjectVarType() || frame.CallObjectType() == ClassVarType();
}

// An object call object matches a member of its class or an ancestor's; a
// class reference only a member of exactly its class.
bool CallObjectMatches(const TKpInterpreterArgs& frame, TClass memberClass) {
    // A member registered on a base class answers an instance of a descendant but not a class
    // reference to that descendant. A nil object matches nothing.
    if (frame.CallObjectType() == ObjectVarType()) {
        TObject* object = VariantToObject(frame.CallObject());
        return object && object->InheritsFrom(memberClass);
    }
    return VariantToClass(frame.CallObject()) == memberClass;
}

// Setters serve the call object's class and its descendants alike.
bool CallObjectInherits(const TKpInterpreterArgs& frame, TClass memberClass) {
    // Unlike CallObjectMatches, a class reference to a descendant also qualifies. A nil object or
    // class matches nothing.
    if (frame.CallObjectType() == ObjectVarType()) {
        TObject* object = VariantToObject(frame.CallObject());
        return object && object->InheritsFrom(memberClass);
    }
    TClass cls = VariantToClass(frame.CallObject());
    return cls && cls->InheritsFrom(memberClass);
}

// The first entry of the name in a sorted list that `match` accepts.
template <class Entry, class Match>
Entry* FirstOfName(const TKpInterpreterIdentifierList<Entry>& list, const AnsiString& name, Match match) {
    // Find locates the name in the sorted list. The loop then walks on while names compare equal,
    // so registrations of one name for several classes are tried in list order until match accepts
    // one.
    int index = 0;
    if (!list.Find(name, index)) return nullptr;
    for (; index < list.Count() && CompareIdentifiers(list[index].EntryName, name) == 0; ++index)
        if (match(list[index])) return &list[index];
    return nullptr;
}

const TKpInterpreterRecMethod* RecordMember(const TKpInterpreterIdentifierList<TKpInterpreterRecMethod>& list,
                                            const TKpInterpreterRecord* record, const AnsiString& name) {
    // A linear search that compares the owner by descriptor address, so only members registered on
    // this exact record type answer.
    for (const auto& entry : list)
        if (entry->OwnerRecord == record && SameIdentifier(entry->EntryName, name)) return entry.get();
    return nullptr;
}

// The first default member (in registration order) of the object's class
// or an ancestor's.
const TKpInterpreterMethod* DefaultMember(const TKpInterpreterIdentifierList<TKpInterpreterMethod>& list,
                                          const Variant& object) {
    // Only instances have default members here; a class reference or a nil object gets none. The
    // first entry in list order whose ClassRef the instance inherits wins, so a base class's
    // default registered before a descendant's also answers for the descendant.
    if (object.VarType() != ObjectVarType()) return nullptr;
    TObject* instance = VariantToObject(object);
    for (const auto& entry : list)
        if (instance && instance->InheritsFrom(entry->ClassRef)) return entry.get();
    return nullptr;
}

// Only instances expose published properties. A class reference or a nil object gives nullptr.
PPropInfo PublishedProperty(const TKpInterpreterArgs& frame, const AnsiString& name) {
    if (frame.CallObjectType() != ObjectVarType()) return nullptr;
    TObject* object = VariantToObject(frame.CallObject());
    return object ? GetPropInfo(object, name) : nullptr;
}

// Returns false for kinds it does not read, so the caller goes on to the registered getters.
bool ReadPublished(TObject* object, PPropInfo prop, Variant& value) {
    switch (prop->Kind()) {
        case tkInteger:
        case tkEnumeration:
            // Boolean is an enumeration told apart by its type name and read as true or false.
            // Other enumerations read as their ordinal.
            if (prop->PropType()->Name == "Boolean") value = GetOrdProp(object, prop) != 0;
            else value = Integer(GetOrdProp(object, prop));
            return true;
        case tkInt64: value = GetOrdProp(object, prop); return true;
        // A character reads as a one-character string, and a wide character is converted to ANSI.
        case tkChar: value = AnsiString(1, char(GetOrdProp(object, prop))); return true;
        case tkWChar: value = WideToAnsi(std::u16string(1, char16_t(GetOrdProp(object, prop)))); return true;
        case tkFloat: value = prop->Access().GetFloat(object); return true;
        case tkString:
        case tkLString: value = GetStrProp(object, prop); return true;
        case tkWString: value = WideToAnsi(prop->Access().GetWideStr(object)); return true;
        // A set is read through its bits held in a Cardinal.
        case tkSet: value = SetToVariant(Cardinal(GetOrdProp(object, prop))); return true;
        case tkClass: value = ObjectToVariant(prop->Access().GetObject(object)); return true;
        default: return false;
    }
}

bool WritePublished(TObject* object, PPropInfo prop, const Variant& value) {
    // A read-only property answers false here, so SetMember falls through to the registered
    // setters.
    if (!prop->Writable()) return false;
    switch (prop->Kind()) {
        case tkInteger:
        case tkEnumeration:
        // Ordinal kinds take the value converted to an integer Variant and passed on as 64 bits.
        case tkInt64: SetOrdProp(object, prop, ConvertToType(value, varInteger).AsInt64()); return true;
        case tkChar:
        case tkWChar: {
            const AnsiString text = VarToStr(value);
            // A character takes the first byte of the text, or 0 for empty text. For example,
            // "abc" stores 97.
            SetOrdProp(object, prop, text.empty() ? 0 : static_cast<unsigned char>(text[0]));
            return true;
        }
        case tkFloat: prop->Access().SetFloat(object, value.AsDouble()); return true;
        case tkString:
        case tkLString: SetStrProp(object, prop, VarToStr(value)); return true;
        case tkWString: prop->Access().SetWideStr(object, AnsiToWide(VarToStr(value))); return true;
        case tkSet: SetOrdProp(object, prop, VariantToSet(value)); return true;
        // A class property takes the object that the value holds.
        case tkClass: prop->Access().SetObject(object, VariantToObject(value)); return true;
        default: return false;
    }
}

using AutomationFactory = IAutomationObjectPtr (*)(const AnsiString&);

// Maps the names of the three automation factories to their functions, and gives nullptr for any
// other name.
AutomationFactory AutomationFactoryNamed(const AnsiString& name) {
    if (SameIdentifier(name, "CreateOleObject")) return &CreateOleObject;
    if (SameIdentifier(name, "GetActiveOleObject")) return &GetActiveOleObject;
    if (SameIdentifier(name, "GetOleObject")) return &GetOleObject;
    return nullptr;
}

// These two names answer before any registered constant, so GetConstant never reaches a registered
// constant of either name.
bool IsBuiltInConstant(const AnsiString& name) {
    return SameIdentifier(name, "nil") || SameIdentifier(name, "Null");
}

}  // namespace

// By default nothing happens before a host call; the entry's tag is passed in for any that want
// it.
void TKpInterpreterAdapter::BeforeHostCall(TKpInterpreterExpression*, TKpInterpreterArgs&, Cardinal) {}

bool TKpInterpreterAdapter::ResolveGet(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                       TKpInterpreterArgs& frame, Variant& value) {
    // The site is taken and cleared on entry, so it serves this one lookup only.
    TKpResolveSite* site = std::exchange(site_, nullptr);
    if (!sorted_) SortLists();
    // When the variables' stamp differs, misses noted before the variables changed are dropped.
    cache_.Validate(variables_.Stamp());
    // A free name has no index and no call object. Only free names use the miss caches.
    const bool freeName = !frame.Indexed && frame.CallObjectType() == varEmpty;
    const bool withArguments = frame.ArgCount > 0;
    // A miss the site kept for the same stamp and the same presence of arguments counts first;
    // otherwise the adapter's cache is asked.
    const bool knownMiss = freeName && (site && site->HoldsMiss(variables_.Stamp(), withArguments)
                                            ? true
                                            : cache_.KnownMiss(name, withArguments));
    if (!knownMiss) {
        bool found = false;
        if (frame.Indexed) found = GetIndexed(interpreter, name, frame, value);
        else if (!freeName) found = GetMember(interpreter, name, frame, value, site);
        else found = GetFreeName(interpreter, name, frame, value);
        // Registered entries come before the registry's variables, and the variables before script
        // units. Script units are not looked up for objects or class references.
        if (found || variables_.ReadVar(name, value, frame)) return true;
        if (!IsObjectOrClass(frame) && GetUnitObject(name, frame, value)) return true;
        // The name is noted as a miss only after every list has failed.
        if (freeName) cache_.NoteMiss(name, withArguments);
    }
    // The miss is kept on the site even when it came from the cache, so the next lookup through
    // this site goes straight to the hooks.
    if (freeName && site) site->KeepMiss(variables_.Stamp(), withArguments);
    // Hooks run even for a known miss, because their answers are never cached.
    for (const TKpGetHook& hook : getHooks_)
        if (hook(interpreter, name, frame, value)) return true;
    return false;
}

bool TKpInterpreterAdapter::GetIndexed(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                       TKpInterpreterArgs& frame, Variant& value) {
    // Record members are read by name, and the index is left unapplied (IndexedDone false). The
    // host's indexed getters below consume it instead.
    if (frame.CallObjectType() == RecordVarType()) {
        const bool found = GetRecordMember(interpreter, name, frame, value);
        frame.IndexedDone = false;
        return found;
    }
    if (!IsObjectOrClass(frame)) return false;
    // Indexed getters follow CallObjectMatches: an instance reaches its ancestors' entries, a
    // class reference only its exact class.
    TKpInterpreterMethod* entry = FirstOfName(indexedGetters_, name, [&](const TKpInterpreterMethod& m) {
        return m.GetCallback && CallObjectMatches(frame, m.ClassRef);
    });
    if (!entry) return false;
    CallEntry(interpreter, name, frame, *entry, entry->GetCallback, value);
    frame.IndexedDone = true;
    return true;
}

bool TKpInterpreterAdapter::GetMember(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                      TKpInterpreterArgs& frame, Variant& value, TKpResolveSite* site) {
    const TVarType type = frame.CallObjectType();
    if (type == ObjectVarType() || type == ClassVarType())
        return GetObjectMember(interpreter, name, frame, value, site);
    if (type == RecordVarType()) return GetRecordMember(interpreter, name, frame, value);
    // An automation object answers every name through AutomationGet, so the lookup never falls
    // through to the variables.
    if (type == varDispatch) {
        AutomationGet(name, frame, value);
        return true;
    }
    if (type == varUnknown) {
        const std::shared_ptr<IInterface> object = frame.CallObject().AsInterface();
        if (!object) return false;
        // The answer is the first interface member of the name whose InterfaceId accepts the
        // object.
        TKpInterpreterIntfMethod* entry = FirstOfName(interfaceMethods_, name, [&](const TKpInterpreterIntfMethod& m) {
            return m.GetCallback && m.InterfaceId && m.InterfaceId(*object);
        });
        if (!entry) return false;
        CallEntry(interpreter, name, frame, *entry, entry->GetCallback, value);
        return true;
    }
    return false;
}

bool TKpInterpreterAdapter::GetObjectMember(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                            TKpInterpreterArgs& frame, Variant& value, TKpResolveSite* site) {
    // A class reference is served only by registered getters for exactly its class.
    if (frame.CallObjectType() != ObjectVarType()) {
        TKpInterpreterMethod* entry = FirstOfName(getters_, name, [&](const TKpInterpreterMethod& m) {
            return m.GetCallback && CallObjectMatches(frame, m.ClassRef);
        });
        if (!entry) return false;
        CallEntry(interpreter, name, frame, *entry, entry->GetCallback, value);
        return true;
    }
    TObject* object = VariantToObject(frame.CallObject());
    const TClass cls = object ? object->ClassType() : nullptr;
    // What a class answers to a name is looked up on the site first, then in the adapter's cache,
    // and only then searched. A new finding is cached per class and name and kept on the site. A
    // nil object has no class, so nothing is cached for it.
    const TKpMemberFinding* finding = site && cls ? site->MemberOf(cls) : nullptr;
    if (!finding && cls) finding = cache_.FindMember(cls, name);
    const TKpMemberFinding found = finding ? *finding : FindObjectMember(object, name);
    if (cls && !finding) finding = &cache_.AddMember(cls, name, found);
    if (site && finding) site->KeepMember(cls, *finding);
    // The order of preference is published property, registered getter, Free, then direct method.
    // A property whose kind ReadPublished does not read falls through to the getter.
    if (found.Prop && ReadPublished(object, found.Prop, value)) {
        // Objects read from a class property, or returned by a getter without parameters, are
        // noted as parts of their owner, and Free then refuses to delete them.
        if (found.Prop->Kind() == tkClass) NoteObjectPart(value);
        return true;
    }
    if (found.Getter) {
        CallEntry(interpreter, name, frame, *found.Getter, found.Getter->GetCallback, value);
        if (found.Getter->Signature.DeclaredCount == 0) NoteObjectPart(value);
        return true;
    }
    if (found.Free) {
        // An exception being handled goes with its handler: only the
        // script's references to it end. Any other object tells of its own
        // end, and of the objects it owns.
        if (HandledExceptionOf(object)) {
            // Only the script's references to a handled exception end; its handler keeps the
            // object.
            NoteObjectFreed(object);
        } else {
            if (IsObjectPart(object)) throw EInvalidOperation("Cannot free an object that its owner frees");
            // RefuseFreeOfObjectInUse is consulted after the owner check and before the delete.
            RefuseFreeOfObjectInUse(object);
            delete object;
        }
        // After Free, the call object is cleared and the expression yields Null, so this frame no
        // longer refers to the freed object.
        frame.ClearCallObject();
        value = Null();
        return true;
    }
    if (found.Direct) {
        CallEntry(interpreter, name, frame, *found.Direct, found.Direct->GetCallback, value);
        return true;
    }
    return false;
}

std::optional<bool> TKpInterpreterAdapter::MemberGetterAt(const TKpResolveSite& site, TClass cls,
                                                         const TKpInterpreterMethod*& getter) const {
    const TKpMemberFinding* finding = site.MemberOf(cls);
    // nullopt means the site cannot answer on its own. That is the case with no finding yet, with
    // a property, Free or direct method, which need the object itself, or with get hooks that
    // might answer instead.
    if (!finding || finding->Prop || finding->Free || finding->Direct || !getHooks_.empty()) return std::nullopt;
    // The registry's variables answer only a script unit's members.
    if (variables_.Count() != 0 && cls->InheritsFrom(TKpInterpreterSrcUnit::StaticClass())) return std::nullopt;
    // Otherwise true hands over the getter to call directly, and false tells that nothing
    // registered answers the name.
    getter = finding->Getter;
    return getter != nullptr;
}

// What an object of the class (nil: none) answers to the name: a published
// property, a registered getter of its class or an ancestor's, Free, a
// direct method.
TKpMemberFinding TKpInterpreterAdapter::FindObjectMember(TObject* object, const AnsiString& name) {
    TKpMemberFinding found;
    // A nil object answers only to Free.
    if (!object) {
        found.Free = SameIdentifier(name, "Free");
        return found;
    }
    // Every kind is searched, and GetObjectMember chooses among them. Direct methods are scanned
    // in list order, and the first whose class the object inherits wins.
    found.Prop = GetPropInfo(object, name);
    found.Getter = FirstOfName(getters_, name, [&](const TKpInterpreterMethod& m) {
        return m.GetCallback && object->InheritsFrom(m.ClassRef);
    });
    found.Free = SameIdentifier(name, "Free");
    for (const auto& entry : directMethods_)
        if (object->InheritsFrom(entry->ClassRef) && SameIdentifier(entry->EntryName, name)) {
            found.Direct = entry.get();
            break;
        }
    return found;
}

bool TKpInterpreterAdapter::GetRecordMember(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                            TKpInterpreterArgs& frame, Variant& value) {
    TKpInterpreterRecHolder* holder = ResolvedHolder(frame.CallObject());
    if (!holder) return false;
    // Fields come before record getters, so a field hides a getter of the same name.
    if (const TKpInterpreterRecField* field = holder->Descriptor->FindField(name)) {
        value = ReadRecordField(*holder, *field);
        return true;
    }
    const TKpInterpreterRecMethod* entry = RecordMember(recordGetters_, holder->Descriptor, name);
    if (!entry) return false;
    CallEntry(interpreter, name, frame, *entry, entry->GetCallback, value);
    return true;
}

bool TKpInterpreterAdapter::GetFreeName(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                        TKpInterpreterArgs& frame, Variant& value) {
    // The first list holding the name answers, in this order: classes (as reference or cast),
    // constants, host functions, library functions, automation factories, then type casts.
    if (GetClassOrCast(interpreter, name, frame, value) || GetConstant(interpreter, name, frame, value)) return true;
    if (TKpInterpreterMethod* entry = FirstOfName(functions_, name, [](const TKpInterpreterMethod&) { return true; })) {
        CallEntry(interpreter, name, frame, *entry, entry->GetCallback, value);
        // The result of a host function declared without parameters is noted as a host object.
        if (entry->Signature.DeclaredCount == 0) NoteHostObject(value);
        return true;
    }
    if (TKpInterpreterExtFun* entry = libraryFunctions_.FindIdentifier(AnsiString(), name)) {
        // The name is set, the host call is announced and the arguments are checked before the
        // library function runs.
        frame.CallName = name;
        BeforeHostCall(interpreter, frame, entry->EntryTag);
        CheckArguments(frame, entry->Desc.Signature);
        CallLibraryFunction(*entry, frame, value);
        return true;
    }
    return GetAutomationFactory(name, frame, value) || GetTypeCast(name, frame, value);
}

// The lists GetFreeName asks, in its order, for a name without arguments
// (a type name answers only with them), told without calling anything.
bool TKpInterpreterAdapter::ListsAnswerFreeName(const AnsiString& name) const {
    // Follows GetFreeName's order without calling anything. Type casts are left out because they
    // need arguments.
    int index = 0;
    return classes_.Find(name, index) || IsBuiltInConstant(name) || constants_.Find(name, index) ||
           functions_.Find(name, index) || libraryFunctions_.FindIdentifier(AnsiString(), name) ||
           AutomationFactoryNamed(name);
}

TKpInterpreterVar* TKpInterpreterAdapter::FreeVariable(const AnsiString& name) {
    // With no variables there is nothing to find, and the lists need not be sorted.
    if (variables_.Count() == 0) return nullptr;
    if (!sorted_) SortLists();
    // A variable shadowed by any name GetFreeName answers is not returned, which matches what
    // ResolveGet would read.
    return ListsAnswerFreeName(name) ? nullptr : variables_.Lookup(AnsiString(), name);
}

bool TKpInterpreterAdapter::GetClassOrCast(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                           TKpInterpreterArgs& frame, Variant& value) {
    TKpInterpreterClass* entry = FirstOfName(classes_, name, [](const TKpInterpreterClass&) { return true; });
    if (!entry) return false;
    // A class name alone gives its class reference. With one argument it casts: a class reference
    // passes unchanged, and anything else becomes the object it holds. Two or more arguments give
    // 181.
    if (frame.ArgCount == 0) {
        value = ClassToVariant(entry->ClassRef);
        return true;
    }
    if (frame.ArgCount > 1) RaiseScriptError(181, -1);
    BeforeHostCall(interpreter, frame, entry->EntryTag);
    const Variant& argument = frame.ArgValues[0];
    value = argument.VarType() == ClassVarType() ? argument : ObjectToVariant(VariantToObject(argument));
    return true;
}

bool TKpInterpreterAdapter::GetConstant(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                        TKpInterpreterArgs& frame, Variant& value) {
    if (IsBuiltInConstant(name)) {
        // nil is a nil pointer and Null is the Null Variant. BeforeHostCall runs only for
        // registered constants.
        value = SameIdentifier(name, "nil") ? PointerToVariant(nullptr) : Null();
        return true;
    }
    TKpInterpreterConst* entry = FirstOfName(constants_, name, [](const TKpInterpreterConst&) { return true; });
    if (!entry) return false;
    BeforeHostCall(interpreter, frame, entry->EntryTag);
    value = entry->ConstValue;
    return true;
}

bool TKpInterpreterAdapter::GetAutomationFactory(const AnsiString& name, TKpInterpreterArgs& frame, Variant& value) {
    const AutomationFactory factory = AutomationFactoryNamed(name);
    if (!factory) return false;
    TKpSignature signature;
    // The factory takes one string argument, which CheckArguments checks before the call.
    signature.DeclaredCount = 1;
    signature.DeclaredTypes[0] = varString;
    CheckArguments(frame, signature);
    value = DispatchToVariant(factory(VarToStr(frame.ArgValues[0])));
    return true;
}

bool TKpInterpreterAdapter::GetTypeCast(const AnsiString& name, TKpInterpreterArgs& frame, Variant& value) {
    // A type name without arguments is not a cast. A 0 from TypeCodeOfName means the name is not a
    // type.
    if (frame.ArgCount == 0) return false;
    const TVarType type = TypeCodeOfName(name);
    if (type == 0) return false;
    if (frame.ArgCount > 1) RaiseScriptError(181, -1);
    value = ConvertToType(frame.ArgValues[0], type);
    return true;
}

bool TKpInterpreterAdapter::GetUnitObject(const AnsiString& name, TKpInterpreterArgs& frame, Variant& value) {
    // Script units are matched by name in a linear scan, and must be named without arguments.
    for (const auto& entry : scriptUnits_)
        if (SameIdentifier(entry->EntryName, name)) {
            TKpSignature none;
            none.DeclaredCount = 0;
            CheckArguments(frame, none);
            value = ObjectToVariant(entry.get());
            return true;
        }
    return false;
}

bool TKpInterpreterAdapter::ResolveSet(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                       TKpInterpreterArgs& frame, const Variant& value) {
    // Sets have no miss cache. Each set tries the member or indexed entries, then the variables,
    // then the set hooks.
    if (!sorted_) SortLists();
    if (frame.Indexed ? SetIndexed(interpreter, name, frame, value) : SetMember(interpreter, name, frame, value))
        return true;
    if (variables_.WriteVar(name, value, frame)) return true;
    for (const TKpSetHook& hook : setHooks_)
        if (hook(interpreter, name, frame, value)) return true;
    return false;
}

bool TKpInterpreterAdapter::SetIndexed(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                       TKpInterpreterArgs& frame, const Variant& value) {
    // Only instances and class references have indexed setters, and a class reference also reaches
    // its ancestors' setters.
    if (!IsObjectOrClass(frame)) return false;
    TKpInterpreterMethod* entry = FirstOfName(indexedSetters_, name, [&](const TKpInterpreterMethod& m) {
        return m.SetCallback && CallObjectInherits(frame, m.ClassRef);
    });
    if (!entry) return false;
    CallEntry(interpreter, name, frame, *entry, entry->SetCallback, value);
    frame.IndexedDone = true;
    return true;
}

bool TKpInterpreterAdapter::SetMember(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                      TKpInterpreterArgs& frame, const Variant& value) {
    const TVarType type = frame.CallObjectType();
    // The order is records, automation objects, then instances or class references. For the last
    // two, a published property comes before the registered setters.
    if (type == RecordVarType()) return SetRecordMember(interpreter, name, frame, value);
    if (type == varDispatch) {
        AutomationPut(name, frame, value);
        return true;
    }
    if (!IsObjectOrClass(frame)) return false;
    if (PPropInfo prop = PublishedProperty(frame, name)) {
        // The call object is held as in use while the property is written. When WritePublished
        // declines, because the property is read-only or of an unhandled kind, the registered
        // setters are tried.
        const TKpObjectsInUse inUse(frame.CallObject());
        if (WritePublished(VariantToObject(frame.CallObject()), prop, value)) return true;
    }
    TKpInterpreterMethod* entry = FirstOfName(setters_, name, [&](const TKpInterpreterMethod& m) {
        return m.SetCallback && CallObjectInherits(frame, m.ClassRef);
    });
    if (!entry) return false;
    CallEntry(interpreter, name, frame, *entry, entry->SetCallback, value);
    return true;
}

bool TKpInterpreterAdapter::SetRecordMember(TKpInterpreterExpression* interpreter, const AnsiString& name,
                                            TKpInterpreterArgs& frame, const Variant& value) {
    TKpInterpreterRecHolder* holder = ResolvedHolder(frame.CallObject());
    if (!holder) return false;
    // Fields come before record setters, as they do for reads.
    if (const TKpInterpreterRecField* field = holder->Descriptor->FindField(name)) {
        WriteRecordField(*holder, *field, value);
        return true;
    }
    const TKpInterpreterRecMethod* entry = RecordMember(recordSetters_, holder->Descriptor, name);
    if (!entry) return false;
    CallEntry(interpreter, name, frame, *entry, entry->SetCallback, value);
    return true;
}

bool TKpInterpreterAdapter::GetDefaultIndexed(TKpInterpreterExpression* interpreter, const Variant& object,
                                              TKpInterpreterArgs& frame, Variant& value) {
    const TKpInterpreterMethod* entry = DefaultMember(defaultGetters_, object);
    if (!entry) return false;
    // The default entry is called with the object set as the call object and with an empty name.
    frame.SetCallObject(object);
    CallEntry(interpreter, AnsiString(), frame, *entry, entry->GetCallback, value);
    return true;
}

bool TKpInterpreterAdapter::SetDefaultIndexed(TKpInterpreterExpression* interpreter, const Variant& object,
                                              TKpInterpreterArgs& frame, const Variant& value) {
    const TKpInterpreterMethod* entry = DefaultMember(defaultSetters_, object);
    if (!entry) return false;
    frame.SetCallObject(object);
    CallEntry(interpreter, AnsiString(), frame, *entry, entry->SetCallback, value);
    return true;
}
