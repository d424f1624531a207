// TReader: components from form descriptions.
#include "platform/rtl/reader.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/identifier.h"
#include "platform/rtl/moduleregistry.h"
#include "platform/rtl/programlong.h"
#include "platform/rtl/streams.h"

namespace {

// A reference read before the component it names could be found.
struct Fixup {
    // The component whose reading recorded the reference; ResolveReference starts its search
    // there, and RemoveFixupReferences and Finish select entries by it.
    TComponent* root;
    // The object whose property receives the component once it is found; it need not be a
    // component itself, for example a nested persistent reached through a dotted property path.
    TPersistent* instance;
    PPropInfo prop;
    // The reference exactly as the description spelled it, for example "DataSource7" or
    // "DM1.DataSource7".
    std::string name;
};

// One list shared by every thread and every reader; each access goes through the mutex, and that
// mutex is never held while a property is set.
struct FixupList {
    std::mutex mutex;
    std::vector<Fixup> pending;
};

// Components leave it from their destructors, whenever those run.
FixupList& Fixups() {
    static ProgramLong<FixupList> list;
    return *list;
}

// Components whose Loaded waits for the outermost EndGlobalLoading.
struct GlobalLoading {
    // The number of BeginGlobalLoading calls not yet matched by EndGlobalLoading or
    // CancelGlobalLoading; Finish defers Loaded while it is above zero.
    int depth = 0;
    std::vector<TComponent*> loaded;
};
// Per thread, so loading on one thread never defers or runs Loaded for components read on another.
thread_local GlobalLoading globalLoading;

struct IdentMaps {
    std::mutex mutex;
    // Keyed by type name; RegisterIntegerConsts replaces a type's whole list rather than merging
    // into it.
    std::map<std::string, std::vector<TIdentMapEntry>> byType;
};

IdentMaps& TheIdentMaps() {
    static IdentMaps maps;
    return maps;
}

// The component a reference names: the root itself, a component under the
// root, or a component of another module ("DM1.DataSource7").
TComponent* ResolveReference(TComponent* root, const std::string& name) {
    // The search order matters: a component under the root shadows a module of the same name. For
    // "DM1.DataSource7", when neither the root nor a nested path of that name matches, the module
    // "DM1" is looked up and then "DataSource7" is searched under it.
    if (SameIdentifier(root->Name(), name))
        return root;
    if (TComponent* local = FindNestedComponent(root, name))
        return local;
    const auto dot = name.find('.');
    TComponent* module = FindGlobalComponent(name.substr(0, dot));
    // Without a dot, substr(0, npos) is the whole name, so the name refers to a module itself; a
    // null module ends the search either way.
    if (!module || dot == std::string::npos)
        return module;
    return FindNestedComponent(module, name.substr(dot + 1));
}

// Tries each fixup; answers those still unresolved.
std::vector<Fixup> Resolve(std::vector<Fixup> fixups) {
    // Unresolved entries keep their order; resolved ones are consumed and never come back.
    std::vector<Fixup> unresolved;
    for (Fixup& fixup : fixups) {
        if (TComponent* target = ResolveReference(fixup.root, fixup.name))
            fixup.prop->Access().SetObject(fixup.instance, target);
        else
            unresolved.push_back(std::move(fixup));
    }
    return unresolved;
}

void AddPending(std::vector<Fixup> fixups) {
    FixupList& list = Fixups();
    std::lock_guard lock(list.mutex);
    for (Fixup& fixup : fixups) {
        // csFixups is set on the root and, when the instance is itself a component, on it as well;
        // nothing here clears it.
        fixup.root->SetComponentState(csFixups, true);
        if (auto* component = dynamic_cast<TComponent*>(fixup.instance))
            component->SetComponentState(csFixups, true);
        list.pending.push_back(std::move(fixup));
    }
}

// A variant property's value: numbers, text, True/False, Null, and nil for
// one left empty where its ancestor's had a value.
Variant VariantOf(const TFormValue& value) {
    switch (value.kind) {
    case TFormValueKind::Integer:
        // Values that fit in 32 bits become an Integer variant; anything wider keeps 64 bits. For
        // example, 3000000000 exceeds INT32_MAX and becomes a long long variant.
        if (value.integer >= INT32_MIN && value.integer <= INT32_MAX)
            return Variant(static_cast<Integer>(value.integer));
        return Variant(static_cast<long long>(value.integer));
    case TFormValueKind::Float:
        return Variant(value.real);
    case TFormValueKind::String:
        return Variant(Utf8ToAnsi(value.text));
    case TFormValueKind::Ident:
        // True and False become booleans. Any other identifier besides Null and nil falls through
        // to the error below.
        if (SameIdentifier(value.text, "True") || SameIdentifier(value.text, "False"))
            return Variant(SameIdentifier(value.text, "True"));
        if (SameIdentifier(value.text, "Null"))
            return Null();
        if (SameIdentifier(value.text, "nil"))
            return Variant();
        break;
    default:
        break;
    }
    // Sets, lists, binary data, collections and unknown identifiers all end here.
    throw EReadError("Invalid property value");
}

std::string ReadWholeStream(TStream* stream) {
    // Only the bytes from the current position to the end are taken; an empty remainder skips
    // ReadBuffer.
    std::string bytes(static_cast<std::size_t>(stream->Size() - stream->Position()), '\0');
    if (!bytes.empty())
        stream->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    return bytes;
}

TFormObject Parse(const std::string& description) {
    return IsFormBinary(description) ? ParseFormBinary(description) : ParseFormText(description);
}

}  // namespace

void RegisterIntegerConsts(const AnsiString& typeName, std::vector<TIdentMapEntry> map) {
    IdentMaps& maps = TheIdentMaps();
    std::lock_guard lock(maps.mutex);
    // Registering a second time for the same type name discards the earlier list.
    maps.byType[typeName] = std::move(map);
}

namespace {

// The first entry of typeName's map that matches, copied out under the lock.
template <class Match>
bool FindIdentEntry(const AnsiString& typeName, Match match, TIdentMapEntry& found) {
    IdentMaps& maps = TheIdentMaps();
    std::lock_guard lock(maps.mutex);
    auto it = maps.byType.find(typeName);
    if (it == maps.byType.end())
        return false;
    for (const TIdentMapEntry& entry : it->second)
        if (match(entry)) {
            // The entry is copied while the lock is held, so the caller can use it after the map
            // changes. Only the first match counts: when two names share a value, IntToIdent
            // always answers the earlier one.
            found = entry;
            return true;
        }
    return false;
}

}  // namespace

bool IdentToInt(const AnsiString& typeName, const AnsiString& ident, Int64& value) {
    TIdentMapEntry entry{};
    if (!FindIdentEntry(typeName, [&](const TIdentMapEntry& e) { return SameIdentifier(e.name, ident); }, entry))
        return false;
    value = entry.value;
    return true;
}

bool IntToIdent(const AnsiString& typeName, Int64 value, AnsiString& ident) {
    TIdentMapEntry entry{};
    if (!FindIdentEntry(typeName, [&](const TIdentMapEntry& e) { return e.value == value; }, entry))
        return false;
    ident = entry.name;
    return true;
}

TComponent* FindNestedComponent(TComponent* base, const AnsiString& path) {
    std::string_view rest = path;
    TComponent* current = base;
    while (current && !rest.empty()) {
        const auto dot = rest.find('.');
        // Each dotted part is looked up among the components of the previous one, so for
        // "Panel1.Button1" it searches Panel1 for Button1; a missing part makes current null and
        // ends the loop.
        current = current->FindComponent(AnsiString(rest.substr(0, dot)));
        rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
    }
    // An empty path leaves current at base, and that is answered as null, so the base itself is
    // never a match.
    return current == base ? nullptr : current;
}

void BeginGlobalLoading() {
    // Each call must be paired with EndGlobalLoading or CancelGlobalLoading on the same thread,
    // because the depth is thread_local.
    ++globalLoading.depth;
}

void EndGlobalLoading() {
    // Only the outermost End runs Loaded; inner ones just unwind the depth.
    if (--globalLoading.depth > 0)
        return;
    std::vector<TComponent*> loaded;
    // The list is swapped out before Loaded runs, so a Loaded that starts loading again adds to a
    // fresh list instead of the one being walked.
    loaded.swap(globalLoading.loaded);
    for (TComponent* component : loaded)
        component->Loaded();
}

void CancelGlobalLoading() {
    // Reaching zero drops the deferred components without calling Loaded; a nested cancel keeps
    // them for the outer End.
    if (--globalLoading.depth == 0)
        globalLoading.loaded.clear();
}

void GlobalFixupReferences() {
    std::vector<Fixup> pending;
    {
        FixupList& list = Fixups();
        std::lock_guard lock(list.mutex);
        // Entries are taken out under the lock and resolved after it is released, because
        // AddPending locks the same non-recursive mutex again.
        pending.swap(list.pending);
    }
    AddPending(Resolve(std::move(pending)));
}

void RemoveFixupReferences(TComponent* component) {
    FixupList& list = Fixups();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.pending, [component](const Fixup& fixup) {
        // Each pending entry whose root or instance is the component is dropped, so later
        // resolution never sets a property through a pointer to it.
        return fixup.root == component || fixup.instance == component;
    });
}

// The rest of the stream is copied at construction, so the stream is not read again afterwards.
TReader::TReader(TStream* stream) : TReader(ReadWholeStream(stream)) {}

TReader::TReader(std::string description) : description_(std::move(description)) {}

TReader::~TReader() = default;

TComponent* TReader::ReadRootComponent(TComponent* root) {
    const TFormObject object = Parse(description_);
    const bool created = root == nullptr;
    if (created)
        root = FindComponentClass(object.className)->Create(nullptr);
    try {
        SetRoot(root);
        // The root owns the top-level components the description creates, and loaded_ starts with
        // it, so Finish runs its Loaded first.
        owner_ = root;
        parent_ = nullptr;
        root->SetComponentState(csLoading, true);
        root->SetComponentState(csReading, true);
        loaded_.assign(1, root);
        if (!object.name.empty() && !SameIdentifier(root->Name(), object.name))
            root->SetName(UniqueModuleName(object.name, root));
        // ReadData dereferences object_, so it must point at the parsed object while ReadState
        // runs; it is cleared on success because that object is a local that ends with this call.
        object_ = &object;
        root->ReadState(this);
        object_ = nullptr;
        Finish();
    } catch (...) {
        // On failure, the fixups recorded for this root are dropped. Only a root created here is
        // deleted; a root the caller supplied survives with whatever was read into it.
        RemoveFixupReferences(root);
        if (created)
            delete root;
        throw;
    }
    return root;
}

// References first (so Loaded sees them), then Loaded on every component.
void TReader::Finish() {
    for (TComponent* component : loaded_)
        component->SetComponentState(csReading, false);
    std::vector<Fixup> pending;
    {
        FixupList& list = Fixups();
        std::lock_guard lock(list.mutex);
        // Only this root's entries are taken; entries left by other roots stay pending for
        // GlobalFixupReferences.
        std::erase_if(list.pending, [&](Fixup& fixup) {
            if (fixup.root != Root())
                return false;
            pending.push_back(std::move(fixup));
            return true;
        });
    }
    AddPending(Resolve(std::move(pending)));
    // A second pass over every pending entry lets references recorded earlier by other roots find
    // this newly loaded root or its components.
    GlobalFixupReferences();
    // While global loading is open, Loaded is deferred to the outermost EndGlobalLoading; a
    // component already on that list is not added twice.
    if (globalLoading.depth > 0) {
        for (TComponent* component : loaded_)
            if (std::find(globalLoading.loaded.begin(), globalLoading.loaded.end(), component) ==
                globalLoading.loaded.end())
                globalLoading.loaded.push_back(component);
        return;
    }
    // Loaded runs in load order: the root first, then each component as ReadObject reached it.
    for (TComponent* component : loaded_)
        component->Loaded();
}

void TReader::ReadData(TComponent* instance) {
    const TFormObject& object = *object_;
    ReadProperties(instance, object.properties);
    TComponent* savedParent = parent_;
    parent_ = instance;
    // Each child is read with parent_ set to this instance and gets it as its parent component;
    // ReadObject repoints object_ at that child.
    for (const TFormObject& child : object.children)
        ReadObject(child, instance);
    parent_ = savedParent;
    // object_ is restored after the children, so that when ReadData returns it refers to this
    // instance's object again rather than to its last child.
    object_ = &object;
}

void TReader::ReadObject(const TFormObject& object, TComponent* parent) {
    // Any kind other than Object names a component that already exists in owner_; such a component
    // is neither renamed nor deleted on failure.
    const bool existing = object.kind != TFormObjectKind::Object;
    TComponent* component = CreateComponent(object);
    TComponent* savedOwner = owner_;
    try {
        component->SetComponentState(csLoading, true);
        component->SetComponentState(csReading, true);
        if (!existing && !object.name.empty())
            component->SetName(object.name);
        component->SetParentComponent(parent);
        if (object.kind == TFormObjectKind::Inline)
            owner_ = component;
        loaded_.push_back(component);
        object_ = &object;
        component->ReadState(this);
        owner_ = savedOwner;
    } catch (...) {
        owner_ = savedOwner;
        if (!existing) {
            // A component created here is removed from loaded_ before it is deleted, so Finish
            // never runs Loaded on freed memory.
            std::erase(loaded_, component);
            delete component;
        }
        throw;
    }
}

TComponent* TReader::CreateComponent(const TFormObject& object) {
    if (object.kind == TFormObjectKind::Object)
        return FindComponentClass(object.className)->Create(owner_);
    TComponent* component = owner_->FindComponent(object.name);
    if (!component)
        throw EReadError("Ancestor for '" + object.name + "' not found");
    return component;
}

TComponentClass TReader::FindComponentClass(const std::string& className) {
    TComponentClass cls = nullptr;
    // The handler gets the first chance; the registry and then the root's field classes are tried
    // only while nothing has been found. A class that is not a component class casts to null, so
    // the next source is tried.
    if (onFindComponentClass_)
        onFindComponentClass_(this, className, cls);
    if (!cls)
        cls = dynamic_cast<TComponentClass>(GetClass(className));
    // A class the root declares a field of needs no registration.
    if (!cls && Root())
        cls = dynamic_cast<TComponentClass>(FieldClassNamed(Root(), className));
    if (!cls)
        throw EClassNotFound("Class " + className + " not found");
    return cls;
}

TMethod TReader::FindMethod(TComponent* root, const AnsiString& methodName) {
    TMethod method = MethodAddress(root, methodName);
    // The handler can supply a method or change the error flag either way; only the flag it leaves
    // decides whether the lookup throws.
    bool error = !method.Assigned();
    if (onFindMethod_)
        onFindMethod_(this, methodName, method, error);
    if (error)
        throw EReadError("Method " + methodName + " not found");
    return method;
}

void TReader::ReadProperties(TPersistent* instance, const std::vector<TFormProperty>& properties) {
    for (const TFormProperty& prop : properties) {
        try {
            ReadProperty(instance, prop);
        } catch (const Exception& e) {
            // A failing property is offered to onError_; when it is marked handled, reading
            // continues with the next property. Exceptions not derived from Exception always
            // propagate.
            bool handled = false;
            if (onError_)
                onError_(this, e.Message(), handled);
            if (!handled)
                throw;
        }
    }
}

// "Font.Name": every part but the last names an object property.
void TReader::ReadProperty(TPersistent* instance, const TFormProperty& prop) {
    std::string_view path = prop.name;
    TPersistent* target = instance;
    // Every part before the last must be a class property that holds a persistent object. For
    // "Font.Name", Font is fetched from the instance, and Name is then set on the font it returns.
    for (auto dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        PPropInfo part = GetPropInfo(target, AnsiString(path.substr(0, dot)));
        TPersistent* next = nullptr;
        if (part && part->Kind() == tkClass)
            next = dynamic_cast<TPersistent*>(part->Access().GetObject(target));
        if (!next)
            throw EReadError("Property " + prop.name + " does not exist");
        target = next;
        path.remove_prefix(dot + 1);
    }
    const std::string name(path);
    // Published properties take precedence; a name none declares is offered to the instance's
    // DefineProperties.
    if (PPropInfo info = GetPropInfo(target, name))
        ReadPropValue(target, info, prop.value);
    else if (!ReadDefinedProperty(target, name, prop.value))
        throw EReadError("Property " + prop.name + " does not exist");
}

void TReader::PropertyValueError() const {
    throw EReadError("Invalid property value");
}

void TReader::ReadPropValue(TPersistent* instance, PPropInfo prop, const TFormValue& value) {
    const TPropAccessor& access = prop->Access();
    const bool isInteger = value.kind == TFormValueKind::Integer;
    const bool isIdent = value.kind == TFormValueKind::Ident;
    switch (prop->Kind()) {
    case tkInteger:
    case tkInt64: {
        Int64 number = value.integer;
        // A whole number is taken as it is; an identifier is taken only when it is registered with
        // RegisterIntegerConsts under the property type's name.
        if (!isInteger && !(isIdent && IdentToInt(prop->PropType()->Name, value.text, number)))
            PropertyValueError();
        access.SetOrd(instance, number);
        break;
    }
    case tkChar:
    case tkWChar:
        if (isInteger) {
            access.SetOrd(instance, value.integer);
        } else if (value.kind == TFormValueKind::String) {
            if (prop->Kind() == tkChar) {
                const AnsiString ansi = Utf8ToAnsi(value.text);
                // The byte goes through unsigned char, so a byte such as 0xE9 becomes 233 rather
                // than a negative number. An empty string sets 0.
                access.SetOrd(instance, ansi.empty() ? 0 : static_cast<unsigned char>(ansi[0]));
            } else {
                const WideString wide = Utf8ToWide(value.text);
                access.SetOrd(instance, wide.empty() ? 0 : wide[0]);
            }
        } else {
            PropertyValueError();
        }
        break;
    case tkEnumeration: {
        // A value that is not an identifier is given -1 as its ordinal, so it is rejected as an
        // unknown name would be.
        const int ordinal = isIdent ? GetEnumValue(prop->PropType(), value.text) : -1;
        if (ordinal < 0)
            PropertyValueError();
        access.SetOrd(instance, ordinal);
        break;
    }
    case tkSet: {
        if (value.kind != TFormValueKind::Set)
            PropertyValueError();
        std::uint64_t bits = 0;
        for (const std::string& name : value.names) {
            const int ordinal = GetEnumValue(prop->PropType()->CompType, name);
            if (ordinal < 0)
                PropertyValueError();
            // Each element name sets the bit at its ordinal; for example, names with ordinals 0
            // and 2 give 0b101, which is 5.
            bits |= std::uint64_t{1} << ordinal;
        }
        access.SetOrd(instance, static_cast<Int64>(bits));
        break;
    }
    case tkFloat:
        if (value.kind == TFormValueKind::Float)
            access.SetFloat(instance, value.real);
        else if (isInteger)
            access.SetFloat(instance, static_cast<double>(value.integer));
        else
            PropertyValueError();
        break;
    case tkString:
    case tkLString:
        if (value.kind != TFormValueKind::String)
            PropertyValueError();
        access.SetStr(instance, Utf8ToAnsi(value.text));
        break;
    case tkWString:
        if (value.kind != TFormValueKind::String)
            PropertyValueError();
        access.SetWideStr(instance, Utf8ToWide(value.text));
        break;
    case tkClass:
        if (isIdent && SameIdentifier(value.text, "nil")) {
            access.SetObject(instance, nullptr);
        } else if (isIdent) {
            // A reference to a component is never set directly, even when its target is already
            // loaded; it is queued with this reader's root and resolved in Finish.
            AddPending({{Root(), instance, prop, value.text}});
        } else if (value.kind == TFormValueKind::Collection) {
            auto* collection = dynamic_cast<TCollection*>(access.GetObject(instance));
            if (!collection)
                PropertyValueError();
            // The value is wrapped in a one-element list on a new cursor, so that Next inside
            // ReadCollection finds it.
            std::vector<TFormValue> single{value};
            cursors_.push_back({&single, 0});
            ReadCollection(collection);
            cursors_.pop_back();
        } else {
            PropertyValueError();
        }
        break;
    case tkVariant:
        access.SetVariant(instance, VariantOf(value));
        break;
    case tkMethod:
        if (!isIdent)
            PropertyValueError();
        // "nil" clears the handler; any other name must resolve on the root, or FindMethod throws.
        access.SetMethod(instance, SameIdentifier(value.text, "nil") ? TMethod{} : FindMethod(Root(), value.text));
        break;
    default:
        PropertyValueError();
    }
}

bool TReader::ReadDefinedProperty(TPersistent* instance, const std::string& name, const TFormValue& value) {
    definedName_ = &name;
    definedValue_ = &value;
    // The DefineProperty calls made during CallDefineProperties read these members; definedName_
    // is cleared on both paths, so calls made outside a search are ignored.
    definedFound_ = false;
    try {
        CallDefineProperties(instance, this);
    } catch (...) {
        definedName_ = nullptr;
        throw;
    }
    definedName_ = nullptr;
    return definedFound_;
}

void TReader::DefineProperty(const AnsiString& name, TReaderProc readData, TWriterProc, bool) {
    // The first matching definition wins; later matches, definitions with no reader, and other
    // names are ignored.
    if (!definedName_ || definedFound_ || !readData || !SameIdentifier(name, *definedName_))
        return;
    definedFound_ = true;
    std::vector<TFormValue> single{*definedValue_};
    const std::size_t depth = cursors_.size();
    cursors_.push_back({&single, 0});
    readData(this);
    // The reader must consume exactly the one value and close every list it opened. For example, a
    // ReadListBegin without a ReadListEnd leaves depth+2 cursors, and a reader that reads nothing
    // leaves the index at 0; both are errors.
    if (cursors_.size() != depth + 1 || !EndOfList())
        PropertyValueError();
    cursors_.pop_back();
}

void TReader::DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc, bool) {
    if (!definedName_ || definedFound_ || !readData || !SameIdentifier(name, *definedName_))
        return;
    definedFound_ = true;
    if (definedValue_->kind != TFormValueKind::Binary)
        PropertyValueError();
    TMemoryStream stream;
    const std::string& bytes = definedValue_->bytes;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream.SetPosition(0);
    readData(&stream);
}

const TFormValue& TReader::Current() const {
    // The cursor is checked for emptiness first, because EndOfList requires one; Current never
    // advances.
    if (cursors_.empty() || EndOfList())
        PropertyValueError();
    const Cursor& cursor = cursors_.back();
    return (*cursor.values)[cursor.index];
}

const TFormValue& TReader::Next(TFormValueKind kind) {
    const TFormValue& value = Current();
    // A kind mismatch throws without advancing, so the value stays current.
    if (value.kind != kind)
        PropertyValueError();
    ++cursors_.back().index;
    return value;
}

bool TReader::EndOfList() const {
    // Requires at least one cursor; every caller either checks for one or has just pushed one.
    const Cursor& cursor = cursors_.back();
    return cursor.index >= cursor.values->size();
}

TFormValueKind TReader::NextValue() const {
    return Current().kind;
}

void TReader::SkipValue() {
    // Current is called only for its check, so skipping past the end throws.
    Current();
    ++cursors_.back().index;
}

Int64 TReader::ReadInteger() {
    return Next(TFormValueKind::Integer).integer;
}

bool TReader::ReadBoolean() {
    // Any other identifier throws after it has been consumed.
    const AnsiString ident = ReadIdent();
    if (SameIdentifier(ident, "True"))
        return true;
    if (SameIdentifier(ident, "False"))
        return false;
    PropertyValueError();
}

double TReader::ReadFloat() {
    // A whole number is accepted where a float is read.
    if (Current().kind == TFormValueKind::Integer)
        return static_cast<double>(ReadInteger());
    return Next(TFormValueKind::Float).real;
}

AnsiString TReader::ReadString() {
    return Utf8ToAnsi(Next(TFormValueKind::String).text);
}

WideString TReader::ReadWideString() {
    return Utf8ToWide(Next(TFormValueKind::String).text);
}

AnsiString TReader::ReadIdent() {
    return Next(TFormValueKind::Ident).text;
}

void TReader::ReadListBegin() {
    const TFormValue& list = Next(TFormValueKind::List);
    // The list value is consumed at the outer level, and its items become the current cursor until
    // ReadListEnd.
    cursors_.push_back({&list.items, 0});
}

void TReader::ReadListEnd() {
    // Fewer than two cursors means no list is open, only the base cursor pushed for the value
    // itself, which must not be popped here.
    if (cursors_.size() < 2 || !EndOfList())
        PropertyValueError();
    cursors_.pop_back();
}

void TReader::ReadCollection(TCollection* collection) {
    const TFormValue& value = Next(TFormValueKind::Collection);
    WithinUpdate(*collection, [&] {
        // Existing items are discarded; each described item is added and gets its own properties.
        collection->Clear();
        for (const TFormCollectionItem& item : value.collectionItems)
            ReadProperties(collection->Add(), item.properties);
    });
}
