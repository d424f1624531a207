// The binding registry: registration, maintenance and the look-ups that
// are not name resolution (see qm_kpinterpreter_resolve.cpp).
#include "script/qm_kpinterpreter_adapter.h"

#include "platform/rtl/sysutils.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"
#include "script/qm_kpinterpreterparser.h"

namespace {

// Raises script error 2 once a count exceeds MaxScriptArgs; every list that is later copied into a
// fixed-size signature or name array passes through here first, so the copies that follow cannot
// overrun.
void CheckCount(std::size_t count, const char* what, const AnsiString& name) {
    if (count > std::size_t(MaxScriptArgs))
        RaiseScriptError1(2, -1, AnsiString("more than 33 ") + what + " registered for '" + name + "'");
}

// Builds the fixed-size signature shared by every callable entry: the declared types are copied
// into the front of DeclaredTypes after their count is checked. A DeclaredCount of -1 stays as it
// is and makes CheckArguments accept any argument count.
TKpSignature MakeSignature(int declaredCount, const TKpTypeList& declaredTypes, Word resultType,
                           const AnsiString& name) {
    CheckCount(declaredTypes.size(), "declared types", name);
    // A negative declared count skips this check, so -1 passes through unchanged.
    if (declaredCount > MaxScriptArgs) CheckCount(std::size_t(declaredCount), "parameters", name);
    TKpSignature signature;
    signature.DeclaredCount = declaredCount;
    // Slots past the given types keep the signature's default values.
    std::copy(declaredTypes.begin(), declaredTypes.end(), signature.DeclaredTypes.begin());
    signature.ResultType = resultType;
    return signature;
}

// Creates an entry from unit and name, stamps the tag later handed to BeforeHostCall, and hands
// ownership to the list. The returned reference points at the heap entry, so it stays valid while
// the list keeps it.
template <class Entry>
Entry& AddEntry(TKpInterpreterIdentifierList<Entry>& list, const AnsiString& unit, const AnsiString& name,
                Cardinal tag) {
    auto entry = std::make_unique<Entry>(unit, name);
    entry->EntryTag = tag;
    return list.Add(std::move(entry));
}

template <class Entry>
void CopyEntries(TKpInterpreterIdentifierList<Entry>& to, const TKpInterpreterIdentifierList<Entry>& from) {
    // Each entry is copy-constructed, so the target receives its own entries with their tags
    // rather than sharing the source's.
    for (const auto& entry : from) to.Add(std::make_unique<Entry>(*entry));
}

}  // namespace

// Counts the class and each of its ancestors. A null ClassRef gives 0; a class whose parent is a
// root class with no parent gives 2.
int TKpInterpreterMethod::ClassDepth() const {
    int depth = 0;
    for (TClass cls = ClassRef; cls; cls = cls->ClassParent()) ++depth;
    return depth;
}

TKpInterpreterAdapter::TKpInterpreterAdapter(TKpInterpreterExpression* owner) : owner_(owner) {}

// Clearing also releases the raw record pointers in firstRecordOfName_ before the owning records
// go away.
TKpInterpreterAdapter::~TKpInterpreterAdapter() { ClearAll(); }

// Searching before adding keeps at most one script unit per name, because this is the only place
// scriptUnits_ grows. Once a unit has source text, later calls return it unchanged, so the first
// definition that has source wins.
TKpInterpreterSrcUnit& TKpInterpreterAdapter::DefineScriptUnit(const AnsiString& unit, const AnsiString& source,
                                                               const AnsiString& uses, Cardinal tag) {
    TKpInterpreterSrcUnit* entry = nullptr;
    for (const auto& existing : scriptUnits_)
        if (SameIdentifier(existing->EntryName, unit)) entry = existing.get();
    // A fresh unit is created with tag 0 and empty source, so the fill below always runs for it.
    if (!entry) entry = &AddEntry(scriptUnits_, unit, unit, 0);
    if (!entry->SourceText.empty()) return *entry;
    entry->EntryName = unit;
    entry->SourceText = source;
    entry->EntryTag = tag;
    entry->UsesList.clear();
    // Splits the comma-separated uses list, trimming each item. The loop stops at the first empty
    // item, so "A,,B" records only A.
    for (int i = 0;; ++i) {
        const AnsiString item = Trim(SeparatedItem(uses, i, ","));
        if (item.empty()) break;
        entry->UsesList.push_back(item);
    }
    // The check runs after the list is stored, so an overlong list raises with the unit already
    // filled in.
    CheckCount(entry->UsesList.size(), "used units", unit);
    return *entry;
}

void TKpInterpreterAdapter::DefineUnit(const AnsiString& unit, Cardinal tag) { AddEntry(units_, unit, unit, tag); }

void TKpInterpreterAdapter::DefineClass(const AnsiString& unit, TClass cls, const AnsiString& scriptName,
                                        Cardinal tag) {
    // An empty scriptName registers the class under cls->ClassName().
    AddEntry(classes_, unit, scriptName.empty() ? cls->ClassName() : scriptName, tag).ClassRef = cls;
    // Marks the sorted lists stale; SortLists sets the flag again.
    sorted_ = false;
}

// Shared by getters, setters, their indexed and default forms, and functions. Entries made here
// carry no unit, and ClassRef is null for functions.
template <class List>
TKpInterpreterMethod& TKpInterpreterAdapter::AddMethod(List& list, TClass cls, const AnsiString& name,
                                                       int declaredCount, const TKpTypeList& declaredTypes,
                                                       Word resultType, Cardinal tag) {
    TKpInterpreterMethod& entry = AddEntry(list, AnsiString(), name, tag);
    entry.ClassRef = cls;
    entry.Signature = MakeSignature(declaredCount, declaredTypes, resultType, name);
    sorted_ = false;
    return entry;
}

void TKpInterpreterAdapter::DefineGetter(TClass cls, const AnsiString& name, THostGetCallback callback,
                                         int declaredCount, const TKpTypeList& declaredTypes, Word resultType,
                                         Cardinal tag) {
    AddMethod(getters_, cls, name, declaredCount, declaredTypes, resultType, tag).GetCallback = callback;
}

void TKpInterpreterAdapter::DefineSetter(TClass cls, const AnsiString& name, THostSetCallback callback,
                                         int declaredCount, const TKpTypeList& declaredTypes, Cardinal tag) {
    AddMethod(setters_, cls, name, declaredCount, declaredTypes, 0, tag).SetCallback = callback;
}

void TKpInterpreterAdapter::DefineIndexedGetter(TClass cls, const AnsiString& name, THostGetCallback callback,
                                                int declaredCount, const TKpTypeList& declaredTypes,
                                                Word resultType, Cardinal tag) {
    AddMethod(indexedGetters_, cls, name, declaredCount, declaredTypes, resultType, tag).GetCallback = callback;
}

void TKpInterpreterAdapter::DefineIndexedSetter(TClass cls, const AnsiString& name, THostSetCallback callback,
                                                int declaredCount, const TKpTypeList& declaredTypes, Cardinal tag) {
    AddMethod(indexedSetters_, cls, name, declaredCount, declaredTypes, 0, tag).SetCallback = callback;
}

void TKpInterpreterAdapter::DefineDefaultGetter(TClass cls, THostGetCallback callback, int declaredCount,
                                                const TKpTypeList& declaredTypes, Word resultType, Cardinal tag) {
    // Default getters and setters are stored with an empty name; the header describes them as
    // serving object[index] for objects of their class.
    AddMethod(defaultGetters_, cls, AnsiString(), declaredCount, declaredTypes, resultType, tag).GetCallback =
        callback;
}

void TKpInterpreterAdapter::DefineDefaultSetter(TClass cls, THostSetCallback callback, int declaredCount,
                                                const TKpTypeList& declaredTypes, Cardinal tag) {
    AddMethod(defaultSetters_, cls, AnsiString(), declaredCount, declaredTypes, 0, tag).SetCallback = callback;
}

void TKpInterpreterAdapter::DefineDirectMethod(TClass cls, const AnsiString& name, THostGetCallback method,
                                               int declaredCount, const TKpTypeList& declaredTypes, Word resultType,
                                               Byte callConvention, Cardinal tag) {
    // Direct methods are stored like getters but also keep a call convention. This list is not
    // among those SortLists orders, and adding to it leaves sorted_ as it was.
    TKpInterpreterDMethod& entry = AddEntry(directMethods_, AnsiString(), name, tag);
    entry.ClassRef = cls;
    entry.Signature = MakeSignature(declaredCount, declaredTypes, resultType, name);
    entry.GetCallback = method;
    entry.CallConvention = callConvention;
}

void TKpInterpreterAdapter::DefineFunction(const AnsiString& unit, const AnsiString& name, THostGetCallback callback,
                                           int declaredCount, const TKpTypeList& declaredTypes, Word resultType,
                                           Cardinal tag) {
    // Functions are global by name: the unit is not kept.
    static_cast<void>(unit);
    AddMethod(functions_, nullptr, name, declaredCount, declaredTypes, resultType, tag).GetCallback = callback;
}

void TKpInterpreterAdapter::DefineRecord(const AnsiString& unit, const AnsiString& name, int recordSize,
                                         const std::vector<TKpInterpreterRecField>& fields,
                                         TRecordCreateRoutine createRoutine, TRecordFreeRoutine freeRoutine,
                                         TRecordCopyRoutine copyRoutine, Cardinal tag) {
    // Runs before anything is stored, so a rejected record leaves the registry unchanged.
    CheckCount(fields.size(), "record fields", name);
    for (const TKpInterpreterRecField& field : fields) {
        // Type 0 is stored as a whole Variant and varString as an AnsiString; any other type takes
        // its FieldStorageSize.
        const int size = field.FieldType == 0 ? int(sizeof(Variant))
                         : field.FieldType == varString ? int(sizeof(AnsiString))
                                                        : FieldStorageSize(field.FieldType);
        // For example, with recordSize 16, a 4-byte field at offset 12 ends at exactly 16 and
        // passes, while an 8-byte field at offset 12 ends at 20 and raises.
        if (field.FieldOffset < 0 || field.FieldOffset + size > recordSize)
            RaiseScriptError1(2, -1, "field '" + field.FieldName + "' lies outside record '" + name + "'");
    }
    // Create and free routines must be given together or not at all; the copy routine may be given
    // alone.
    if (bool(createRoutine) != bool(freeRoutine))
        RaiseScriptError1(2, -1, "record '" + name + "' needs both a create and a free routine");
    TKpInterpreterRecord& entry = AddEntry(records_, unit, name, tag);
    // try_emplace keeps the first record of each name, compared in upper case. A later record of
    // the same name is still added to records_, but FindRecord never returns it.
    firstRecordOfName_.try_emplace(UpperCase(name), &entry);
    entry.RecordSize = recordSize;
    entry.Fields = fields;
    entry.CreateRoutine = createRoutine;
    entry.FreeRoutine = freeRoutine;
    entry.CopyRoutine = copyRoutine;
}

void TKpInterpreterAdapter::DefineRecordGetter(const AnsiString& unit, const AnsiString& recordType,
                                               const AnsiString& name, THostGetCallback callback, int declaredCount,
                                               const TKpTypeList& declaredTypes, Word resultType, Cardinal tag) {
    TKpInterpreterRecMethod& entry = AddEntry(recordGetters_, unit, name, tag);
    // The record type must already be registered. Otherwise OwnerRecord is null, because
    // FindRecord answers only for records defined earlier.
    entry.OwnerRecord = FindRecord(recordType);
    entry.Signature = MakeSignature(declaredCount, declaredTypes, resultType, name);
    entry.GetCallback = callback;
}

void TKpInterpreterAdapter::DefineRecordSetter(const AnsiString& unit, const AnsiString& recordType,
                                               const AnsiString& name, THostSetCallback callback, int declaredCount,
                                               const TKpTypeList& declaredTypes, Cardinal tag) {
    TKpInterpreterRecMethod& entry = AddEntry(recordSetters_, unit, name, tag);
    entry.OwnerRecord = FindRecord(recordType);
    // Setters declare no result, so the result type is 0.
    entry.Signature = MakeSignature(declaredCount, declaredTypes, 0, name);
    entry.SetCallback = callback;
}

void TKpInterpreterAdapter::DefineConstant(const AnsiString& unit, const AnsiString& name, const Variant& value,
                                           Cardinal tag) {
    AddEntry(constants_, unit, name, tag).ConstValue = value;
    sorted_ = false;
}

void TKpInterpreterAdapter::DefineLibraryFunction(const AnsiString& unit, const AnsiString& name, HMODULE module,
                                                  const AnsiString& libraryName, const AnsiString& entryName,
                                                  int entryOrdinal, int declaredCount, const TKpTypeList& declaredTypes,
                                                  Word resultType, Cardinal tag) {
    // Both the entry name and the ordinal are stored; this code does not choose between them.
    TKpInterpreterExtFun& entry = AddEntry(libraryFunctions_, unit, name, tag);
    entry.Desc.DescUnit = unit;
    entry.Desc.DescName = name;
    entry.Desc.Signature = MakeSignature(declaredCount, declaredTypes, resultType, name);
    entry.Module = module;
    entry.LibraryName = libraryName;
    entry.EntryPoint = entryName;
    entry.EntryOrdinal = entryOrdinal;
}

void TKpInterpreterAdapter::DefineScriptFunction(const AnsiString& unit, const AnsiString& name, int bodyStart,
                                                 int bodyEnd, int declaredCount, const TKpTypeList& declaredTypes,
                                                 const TKpNameList& paramNames, Word resultType,
                                                 TKpDataTypePtr resultDataType, Cardinal tag) {
    // Checked before the entry exists, because the names are copied into the fixed ParamNames
    // array below.
    CheckCount(paramNames.size(), "parameter names", name);
    TKpInterpreterSrcFun& entry = AddEntry(scriptFunctions_, unit, name, tag);
    entry.Desc.DescUnit = unit;
    entry.Desc.DescName = name;
    entry.Desc.Signature = MakeSignature(declaredCount, declaredTypes, resultType, name);
    std::copy(paramNames.begin(), paramNames.end(), entry.Desc.ParamNames.begin());
    entry.Desc.ResultDataType = std::move(resultDataType);
    entry.Desc.BodyStart = bodyStart;
    entry.Desc.BodyEnd = bodyEnd;
}

void TKpInterpreterAdapter::CheckEventClass(TKpInterpreterEventClass eventClass, TClass dispatchClass) const {
    // A null event class raises as well, so DefineEventType never stores an event type without a
    // class to create handlers from.
    if (!eventClass || !eventClass->InheritsFrom(dispatchClass))
        RaiseScriptError1(2, -1, "an event class must have the class of its dispatch member");
}

void TKpInterpreterAdapter::AddEventType(const AnsiString& unit, const AnsiString& name,
                                         TKpInterpreterEventClass eventClass, Cardinal tag,
                                         std::function<TMethod(TKpInterpreterEvent&)> dispatchCode) {
    // DispatchCode is the lambda built by DefineEventType; MakeEventHandler runs it on each new
    // handler to obtain the method the event calls.
    TKpInterpreterEventDesc& entry = AddEntry(eventTypes_, unit, name, tag);
    entry.EventClass = eventClass;
    entry.DispatchCode = std::move(dispatchCode);
}

void TKpInterpreterAdapter::DefineEvent(const AnsiString& unit, TClass cls, const AnsiString& eventName,
                                        Cardinal tag) {
    AddEntry(events_, unit, eventName, tag).ClassRef = cls;
}

void TKpInterpreterAdapter::DefineScriptVariable(const AnsiString& unit, const AnsiString& name,
                                                 const AnsiString& typeName, TVarType typeCode, const Variant& value) {
    // Script variables live in variables_, whose Stamp the resolve sites compare when they decide
    // whether a remembered miss still holds.
    variables_.Declare(unit, name, typeName, typeCode, value);
}

void TKpInterpreterAdapter::DefineInterfaceMethod(TKpInterfaceTest interfaceId, const AnsiString& name,
                                                  THostGetCallback callback, int declaredCount,
                                                  const TKpTypeList& declaredTypes, Word resultType, Cardinal tag) {
    TKpInterpreterIntfMethod& entry = AddEntry(interfaceMethods_, AnsiString(), name, tag);
    entry.InterfaceId = interfaceId;
    entry.Signature = MakeSignature(declaredCount, declaredTypes, resultType, name);
    entry.GetCallback = callback;
    // Unlike record members and events, interface methods are sorted by SortLists, so adding one
    // marks the lists stale.
    sorted_ = false;
}

// Host registrations, hooks and the resolve cache are left untouched.
void TKpInterpreterAdapter::ClearScript() {
    scriptUnits_.Clear();
    scriptFunctions_.Clear();
    variables_.Clear();
    scriptClasses_.Clear();
}

void TKpInterpreterAdapter::ClearHost() {
    units_.Clear();
    classes_.Clear();
    getters_.Clear();
    setters_.Clear();
    indexedGetters_.Clear();
    indexedSetters_.Clear();
    defaultGetters_.Clear();
    defaultSetters_.Clear();
    interfaceMethods_.Clear();
    directMethods_.Clear();
    functions_.Clear();
    constants_.Clear();
    recordGetters_.Clear();
    recordSetters_.Clear();
    records_.Clear();
    // Cleared together with records_, since the map holds raw pointers into that list.
    firstRecordOfName_.clear();
    libraryFunctions_.Clear();
    eventTypes_.Clear();
    events_.Clear();
    getHooks_.clear();
    setHooks_.clear();
}

void TKpInterpreterAdapter::ClearAll() {
    ClearScript();
    ClearHost();
}

// Sorts the eight lists that resolution searches by name. Default members, direct methods,
// records, events and library functions keep their registration order.
void TKpInterpreterAdapter::SortLists() {
    constants_.Sort();
    classes_.Sort();
    functions_.Sort();
    getters_.Sort();
    interfaceMethods_.Sort();
    setters_.Sort();
    indexedGetters_.Sort();
    indexedSetters_.Sort();
    sorted_ = true;
}

// Appends without clearing, so entries already here keep their place ahead of the copies. Script
// units, routines, variables and classes are not copied.
void TKpInterpreterAdapter::CopyFrom(const TKpInterpreterAdapter& other) {
    CopyEntries(units_, other.units_);
    CopyEntries(classes_, other.classes_);
    CopyEntries(getters_, other.getters_);
    CopyEntries(setters_, other.setters_);
    CopyEntries(indexedGetters_, other.indexedGetters_);
    CopyEntries(indexedSetters_, other.indexedSetters_);
    CopyEntries(defaultGetters_, other.defaultGetters_);
    CopyEntries(defaultSetters_, other.defaultSetters_);
    CopyEntries(interfaceMethods_, other.interfaceMethods_);
    CopyEntries(directMethods_, other.directMethods_);
    CopyEntries(functions_, other.functions_);
    CopyEntries(constants_, other.constants_);
    CopyEntries(records_, other.records_);
    // Indexes over all of records_, so a name already registered here keeps pointing at the
    // existing record, not at the copy.
    for (const auto& record : records_) firstRecordOfName_.try_emplace(UpperCase(record->EntryName), record.get());
    // Record members point at this registry's copy of their record.
    auto copyRecordMembers = [this](auto& to, const auto& from) {
        for (const auto& entry : from) {
            auto copy = std::make_unique<TKpInterpreterRecMethod>(*entry);
            // The copied member is re-pointed by name into this registry; if a record of that name
            // already existed here, it gets that earlier record.
            copy->OwnerRecord = entry->OwnerRecord ? FindRecord(entry->OwnerRecord->EntryName) : nullptr;
            to.Add(std::move(copy));
        }
    };
    copyRecordMembers(recordGetters_, other.recordGetters_);
    copyRecordMembers(recordSetters_, other.recordSetters_);
    CopyEntries(libraryFunctions_, other.libraryFunctions_);
    CopyEntries(eventTypes_, other.eventTypes_);
    CopyEntries(events_, other.events_);
    // The registry generation is advanced only when get hooks actually arrive, as in AddGetHook.
    // Set hooks never advance it.
    if (!other.getHooks_.empty()) {
        getHooks_.insert(getHooks_.end(), other.getHooks_.begin(), other.getHooks_.end());
        NextRegistryGeneration();
    }
    setHooks_.insert(setHooks_.end(), other.setHooks_.begin(), other.setHooks_.end());
    sorted_ = false;
}

const TKpInterpreterRecord* TKpInterpreterAdapter::FindRecord(const AnsiString& name) const {
    // Case-insensitive, because both the key stored and the key searched are upper-cased.
    const auto found = firstRecordOfName_.find(UpperCase(name));
    return found == firstRecordOfName_.end() ? nullptr : found->second;
}

bool TKpInterpreterAdapter::NewRecordValue(const AnsiString& recordTypeName, Variant& value) {
    const TKpInterpreterRecord* record = FindRecord(recordTypeName);
    if (!record) return false;
    // Qualified with :: to call the free function that builds a value of the record, not this
    // member.
    value = ::NewRecordValue(*record);
    return true;
}

const TKpInterpreterFunDesc* TKpInterpreterAdapter::FindScriptFunction(const AnsiString& unit,
                                                                       const AnsiString& name) const {
    const TKpInterpreterSrcFun* found = scriptFunctions_.FindIdentifier(unit, name);
    // Retries with an empty unit only when a unit was given, so a call that already uses an empty
    // unit searches once.
    if (!found && !unit.empty()) found = scriptFunctions_.FindIdentifier(AnsiString(), name);
    return found ? &found->Desc : nullptr;
}

AnsiString TKpInterpreterAdapter::UnitSource(const AnsiString& unit) const {
    // Returns an empty string both for an unknown unit and for a unit defined without source.
    for (const auto& entry : scriptUnits_)
        if (SameIdentifier(entry->EntryName, unit)) return entry->SourceText;
    return AnsiString();
}

bool TKpInterpreterAdapter::UnitKnown(const AnsiString& unit) const {
    // Script units are searched before host units; a name found in either list counts as known.
    for (const auto& entry : scriptUnits_)
        if (SameIdentifier(entry->EntryName, unit)) return true;
    for (const auto& entry : units_)
        if (SameIdentifier(entry->EntryName, unit)) return true;
    return false;
}

bool TKpInterpreterAdapter::ClassHasEvent(TObject* object, const AnsiString& name) const {
    if (!object) return false;
    for (const auto& entry : events_)
        if (SameIdentifier(entry->EntryName, name) && object->InheritsFrom(entry->ClassRef)) return true;
    return false;
}

TKpEventHandler TKpInterpreterAdapter::MakeEventHandler(TKpInterpreterExpression* interpreter, TObject* instance,
                                                        const AnsiString& unit, const AnsiString& procName,
                                                        const AnsiString& eventTypeName) {
    TKpEventHandler result;
    for (const auto& entry : eventTypes_) {
        if (!SameIdentifier(entry->EntryName, eventTypeName)) continue;
        // The handler takes ownership of the object the event class creates. Only the first event
        // type of that name is used.
        result.Handler.reset(entry->EventClass->Create(interpreter, instance, unit, procName));
        // The method is bound to the handler just created, so it remains usable only while
        // result.Handler holds that object.
        result.Method = entry->DispatchCode(*result.Handler);
        break;
    }
    return result;
}

void TKpInterpreterAdapter::AddScriptClass(std::unique_ptr<TKpInterpreterIdentifier> entry) {
    scriptClasses_.Add(std::move(entry));
}

TKpInterpreterIdentifier* TKpInterpreterAdapter::FindScriptClass(const AnsiString& name) const {
    return scriptClasses_.FindIdentifier(AnsiString(), name);
}

bool TKpInterpreterAdapter::ResolveRecordType(const Variant& value) const {
    TKpInterpreterRecHolder* holder = VariantToHolder(value);
    if (!holder) return false;
    const TKpInterpreterRecord* record = FindRecord(holder->TypeName);
    if (!record) return false;
    // Writes through a const method: the binding is stored in the holder that the variant refers
    // to, not in the registry.
    holder->Descriptor = record;
    return true;
}

TKpInterpreterRecHolder* TKpInterpreterAdapter::ResolvedHolder(const Variant& value) const {
    TKpInterpreterRecHolder* holder = VariantToHolder(value);
    // Binds the type lazily, only on the first use of a holder whose descriptor is still unset. An
    // unknown type name returns nullptr and is looked up again on the next call.
    if (holder && !holder->Descriptor) ResolveRecordType(value);
    return holder && holder->Descriptor ? holder : nullptr;
}
