// TWriter: form descriptions from components.
#include "platform/rtl/writer.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// A component a property points at rather than owns: written by name.
bool IsReference(TObject* object) {
    // A null object fails the dynamic_cast and so is no reference; a sub-component is owned by its
    // property and is written nested, property by property.
    auto* component = dynamic_cast<TComponent*>(object);
    return component && !component->ComponentStyle().Contains(csSubComponent);
}

// Whether prop, whose value is value, holds what a description leaves out
// when no ancestor says otherwise: its declared default, zero, or empty
// text; references, handlers and variants are left out only when unset.
bool IsDefaultValue(TPersistent* instance, PPropInfo prop, const TFormValue& value) {
    // Ordinal kinds (integers, chars, enumerations, sets) are left out only when the property
    // declares a default that equals the current ordinal, so an integer at 0 with no declared
    // default is still written. Class, method and variant values only reach here when
    // PropertyValue produced one, so they are always written.
    switch (prop->Kind()) {
    case tkFloat:
        return value.real == 0;
    case tkString:
    case tkLString:
    case tkWString:
        return value.text.empty();
    case tkClass:
    case tkMethod:
    case tkVariant:
        return false;
    default:
        return prop->Default() && *prop->Default() == prop->Access().GetOrd(instance);
    }
}

// Names match without regard to case and the first match wins. nullptr means the ancestor has no
// child of that name, and the child is then written as a plain Object.
TComponent* FindChild(const std::vector<TComponent*>& children, const AnsiString& name) {
    for (TComponent* child : children)
        if (SameText(child->Name(), name))
            return child;
    return nullptr;
}

}  // namespace

TWriter::TWriter() = default;
TWriter::~TWriter() = default;

void TWriter::WriteRootComponent(TComponent* root) {
    WriteDescendent(root, nullptr);
}

void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
    // Root and Ancestor change as children and owned objects are entered. rootAncestor_ stays
    // fixed for the whole write, so values read from any ancestor object can be named from the
    // ancestor root.
    SetRoot(root);
    SetAncestor(ancestor);
    rootAncestor_ = ancestor;
    // Clearing result_ lets one writer describe several roots in turn. object_ points at result_
    // so that WriteData, called from the root's WriteState, fills the root's own object.
    result_ = TFormObject{};
    result_.kind = ancestor ? TFormObjectKind::Inherited : TFormObjectKind::Object;
    result_.name = root->Name();
    result_.className = root->ClassName();
    object_ = &result_;
    // csWriting is cleared on the normal path and on the exceptional one, so a WriteState that
    // throws does not leave the root flagged as writing.
    root->SetComponentState(csWriting, true);
    try {
        root->WriteState(this);
    } catch (...) {
        root->SetComponentState(csWriting, false);
        throw;
    }
    root->SetComponentState(csWriting, false);
}

void TWriter::WriteData(TComponent* instance) {
    // object_ is saved because WriteComponent points it at each child in turn. Restoring it at the
    // end makes this object current again for the caller.
    TFormObject* object = object_;
    properties_ = &object->properties;
    WriteProperties(instance, "");
    // Each child is written against the ancestor's child of its name.
    TPersistent* ancestor = Ancestor();
    // The ancestor's children are listed with rootAncestor_ as the root, just as the instance's
    // children are listed against Root(). Each side therefore yields the children belonging to its
    // own root.
    std::vector<TComponent*> ancestorChildren;
    if (auto* ancestorComponent = dynamic_cast<TComponent*>(ancestor))
        ancestorComponent->GetChildren([&](TComponent* child) { ancestorChildren.push_back(child); }, rootAncestor_);
    instance->GetChildren(
        [&](TComponent* child) {
            // Each child is written against its same-named counterpart in the ancestor, or against
            // none. WriteComponent marks it Inherited or Object from that, and the parent's
            // ancestor is restored after the loop.
            SetAncestor(FindChild(ancestorChildren, child->Name()));
            WriteComponent(child);
        },
        Root());
    SetAncestor(ancestor);
    object_ = object;
}

// Appends the child's object to the current one and makes it current while the child's WriteState
// runs, which calls back into WriteData. It then makes the parent current again.
void TWriter::WriteComponent(TComponent* component) {
    TFormObject* parent = object_;
    TFormObject child;
    child.kind = Ancestor() ? TFormObjectKind::Inherited : TFormObjectKind::Object;
    child.name = component->Name();
    child.className = component->ClassName();
    parent->children.push_back(std::move(child));
    object_ = &parent->children.back();
    component->WriteState(this);
    object_ = parent;
    // WriteData had pointed properties_ at the child's list; resetting it sends anything added
    // afterwards to the parent.
    properties_ = &parent->properties;
}

// Stored published properties come first, then the instance's defined properties. prefix_ carries
// the nesting prefix (such as "Font.") into DefineProperty, and it is restored afterwards so an
// enclosing WriteProperties keeps its own prefix.
void TWriter::WriteProperties(TPersistent* instance, const std::string& prefix) {
    for (PPropInfo prop : GetPropList(instance))
        if (prop->IsStored(instance))
            WriteProperty(instance, prop, prefix);
    const std::string savedPrefix = prefix_;
    prefix_ = prefix;
    CallDefineProperties(instance, this);
    prefix_ = savedPrefix;
}

void TWriter::AddProperty(std::string name, TFormValue value) {
    properties_->push_back({std::move(name), std::move(value)});
}

// Example with root Form1: a Button1 owned by Form1 (or unowned) gives "Button1", and one owned by
// DataModule2 gives "DataModule2.Button1". An owner with an empty name gives "", which
// PropertyValue treats as unnamed and leaves out.
std::string TWriter::ReferenceName(TComponent* component, TComponent* root) {
    if (component == root || component->Owner() == root || !component->Owner())
        return component->Name();
    if (component->Owner()->Name().empty())
        return {};
    return component->Owner()->Name() + "." + component->Name();
}

void TWriter::WriteProperty(TPersistent* instance, PPropInfo prop, const std::string& prefix) {
    std::string name = prefix + prop->Name();
    TPersistent* ancestor = Ancestor();
    // The ancestor's counterpart is found by name. If its kind differs, the property is handled as
    // though the ancestor lacked it.
    PPropInfo ancestorProp = ancestor ? GetPropInfo(ancestor, prop->Name()) : nullptr;
    if (ancestorProp && ancestorProp->Kind() != prop->Kind())
        ancestorProp = nullptr;
    // An owned object is written nested rather than as a value. A nil or referenced object falls
    // through and is handled as a value.
    if (prop->Kind() == tkClass) {
        TObject* object = prop->Access().GetObject(instance);
        if (object && !IsReference(object)) {
            WriteOwnedObject(object, ancestorProp ? ancestorProp->Access().GetObject(ancestor) : nullptr, name,
                             ancestorProp != nullptr);
            return;
        }
    }
    std::optional<TFormValue> value = PropertyValue(instance, prop, Root());
    // With no ancestor counterpart, defaults decide: a missing value or a default one writes
    // nothing.
    if (!ancestorProp) {
        if (value && !IsDefaultValue(instance, prop, *value))
            AddProperty(std::move(name), std::move(*value));
        return;
    }
    // With a counterpart, only equality with the ancestor's value decides, its references named
    // from the ancestor root. Two missing values count as equal.
    if (value == PropertyValue(ancestor, ancestorProp, rootAncestor_))
        return;
    // The descendant has no value where the ancestor had one. Class, handler and variant
    // properties are then written as nil to clear the inherited value; other kinds write nothing.
    if (value)
        AddProperty(std::move(name), std::move(*value));
    else if (prop->Kind() == tkClass || prop->Kind() == tkMethod || prop->Kind() == tkVariant)
        AddProperty(std::move(name), TFormValue::OfIdent("nil"));
}

// A collection is written whole where it differs from the ancestor's (or,
// without one, where it has items); any other owned object property by
// property against the ancestor's counterpart.
void TWriter::WriteOwnedObject(TObject* object, TObject* ancestorObject, const std::string& name, bool hasAncestor) {
    // With an ancestor, CollectionsEqual decides whether the collection is written. Without one,
    // an empty collection is left out.
    if (auto* collection = dynamic_cast<TCollection*>(object)) {
        const bool differs =
            hasAncestor ? !CollectionsEqual(collection, dynamic_cast<TCollection*>(ancestorObject), Root(), rootAncestor_)
                        : collection->Count() > 0;
        if (differs)
            AddProperty(name, CollectionValue(collection));
    } else if (auto* persistent = dynamic_cast<TPersistent*>(object)) {
        TPersistent* ancestor = Ancestor();
        // The nested object's properties are compared with the ancestor's counterpart object, or
        // with none when that is nullptr. Their names carry the dotted prefix, and the outer
        // ancestor is restored afterwards.
        SetAncestor(dynamic_cast<TPersistent*>(ancestorObject));
        WriteProperties(persistent, name + ".");
        SetAncestor(ancestor);
    }
}

// prop's value in instance as a description holds it, references and
// handlers named as seen from root; nothing for a nil or unnamed reference,
// an unassigned handler or an empty variant.
std::optional<TFormValue> TWriter::PropertyValue(TPersistent* instance, PPropInfo prop, TComponent* root) const {
    const TPropAccessor& access = prop->Access();
    PTypeInfo type = prop->PropType();
    switch (prop->Kind()) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet: {
        const Int64 value = access.GetOrd(instance);
        AnsiString ident;
        // Enumerations are written by name; for example, ordinal 2 gives the type's third name.
        if (prop->Kind() == tkEnumeration)
            return TFormValue::OfIdent(GetEnumName(type, static_cast<int>(value)));
        if (prop->Kind() == tkSet) {
            TFormValue set;
            set.kind = TFormValueKind::Set;
            // Each set bit i adds the name of element i of the set's element type. For example,
            // value 5 (bits 0 and 2) gives the first and third names.
            for (int i = 0; i < 64; ++i)
                if (static_cast<std::uint64_t>(value) & (std::uint64_t{1} << i))
                    set.names.push_back(GetEnumName(type->CompType, i));
            return set;
        }
        // A char becomes a one-character string converted to UTF-8.
        if (prop->Kind() == tkChar)
            return TFormValue::OfString(AnsiToUtf8(AnsiString(1, static_cast<char>(value))));
        if (prop->Kind() == tkWChar)
            return TFormValue::OfString(WideToUtf8(WideString(1, static_cast<char16_t>(value))));
        // An integer is written as an identifier when IntToIdent knows a name for this value of
        // its type, and as a number otherwise.
        if (IntToIdent(type->Name, value, ident))
            return TFormValue::OfIdent(ident);
        return TFormValue::OfInteger(value);
    }
    case tkFloat:
        return TFormValue::OfFloat(access.GetFloat(instance));
    case tkString:
    case tkLString:
        return TFormValue::OfString(AnsiToUtf8(access.GetStr(instance)));
    case tkWString:
        return TFormValue::OfString(WideToUtf8(access.GetWideStr(instance)));
    case tkClass: {
        TObject* object = access.GetObject(instance);
        // Owned objects yield nothing here, because WriteProperty writes them nested.
        if (!IsReference(object))
            return std::nullopt;
        const std::string reference = ReferenceName(static_cast<TComponent*>(object), root);
        if (reference.empty())
            return std::nullopt;
        return TFormValue::OfIdent(reference);
    }
    case tkVariant: {
        const Variant value = access.GetVariant(instance);
        // Null is tested first. Booleans are tested before ordinals, so they become True or False
        // rather than a number. Dates are written as their float value, and any other variant
        // yields nothing.
        if (VarIsNull(value))
            return TFormValue::OfIdent("Null");
        if (VarType(value) == varBoolean)
            return TFormValue::OfIdent(value.AsBoolean() ? "True" : "False");
        if (VarIsOrdinal(value))
            return TFormValue::OfInteger(value.AsInt64());
        if (VarIsFloat(value) || VarType(value) == varDate)
            return TFormValue::OfFloat(value.AsDouble());
        if (VarIsStr(value))
            return TFormValue::OfString(AnsiToUtf8(value.AsString()));
        return std::nullopt;
    }
    case tkMethod: {
        const TMethod method = access.GetMethod(instance);
        if (!method.Assigned())
            return std::nullopt;
        // The handler's recorded name is used first. Failing that, MethodName looks the method up
        // on root, and a handler still unnamed is left out.
        AnsiString handler = method.Name;
        if (handler.empty())
            handler = MethodName(root, method);
        if (handler.empty())
            return std::nullopt;
        return TFormValue::OfIdent(handler);
    }
    default:
        return std::nullopt;
    }
}

// Items are written whole, against no ancestor.
TFormValue TWriter::CollectionValue(TCollection* collection) {
    TFormValue value;
    value.kind = TFormValueKind::Collection;
    // A nullptr collection gives an empty collection value.
    if (!collection)
        return value;
    std::vector<TFormProperty>* saved = properties_;
    TPersistent* ancestor = Ancestor();
    // Items are written against no ancestor, so only their non-default properties appear.
    // properties_ and Ancestor are restored so the caller's object receives later properties.
    SetAncestor(nullptr);
    for (int i = 0; i < collection->Count(); ++i) {
        value.collectionItems.emplace_back();
        properties_ = &value.collectionItems.back().properties;
        WriteProperties(collection->Items(i), "");
    }
    SetAncestor(ancestor);
    properties_ = saved;
    return value;
}

bool CollectionsEqual(TCollection* c1, TCollection* c2, TComponent* owner1, TComponent* owner2) {
    // Identical pointers, including two nullptrs, are equal. Otherwise both must exist and match
    // in class and count before their items are compared.
    if (c1 == c2)
        return true;
    if (!c1 || !c2 || c1->ClassType() != c2->ClassType() || c1->Count() != c2->Count())
        return false;
    // Each collection is written by a fresh writer rooted at its own owner, so references inside
    // items are named as seen from that owner. The two written values are then compared.
    TWriter first;
    first.SetRoot(owner1);
    TWriter second;
    second.SetRoot(owner2);
    return first.CollectionValue(c1) == second.CollectionValue(c2);
}

void TWriter::DefineProperty(const AnsiString& name, TReaderProc, TWriterProc writeData, bool hasData) {
    // readData is unused. Without data or a writer, nothing is written.
    if (!hasData || !writeData)
        return;
    // writeData writes into a fresh level of values_. It must leave exactly one value there, for
    // example one WriteInteger or one list from begin to end; zero or several values raise
    // EWriteError.
    values_.emplace_back();
    writeData(this);
    std::vector<TFormValue> written = std::move(values_.back());
    values_.pop_back();
    if (written.size() != 1)
        throw EWriteError("Property " + name + " must write one value");
    AddProperty(prefix_ + name, std::move(written.front()));
}

void TWriter::DefineBinaryProperty(const AnsiString& name, TStreamProc, TStreamProc writeData, bool hasData) {
    if (!hasData || !writeData)
        return;
    TMemoryStream stream;
    writeData(&stream);
    // The stream's bytes, Size() of them, become a binary value named prefix_ + name.
    const auto* bytes = static_cast<const char*>(stream.Memory());
    AddProperty(prefix_ + name, TFormValue::OfBinary(std::string(bytes, bytes + stream.Size())));
}

void TWriter::AddValue(TFormValue value) {
    // values_ has a level only while a DefineProperty writer runs, so writing a value at any other
    // time throws.
    if (values_.empty())
        throw EWriteError("No property is being written");
    values_.back().push_back(std::move(value));
}

void TWriter::WriteInteger(Int64 value) {
    AddValue(TFormValue::OfInteger(value));
}

void TWriter::WriteBoolean(bool value) {
    AddValue(TFormValue::OfIdent(value ? "True" : "False"));
}

void TWriter::WriteFloat(double value) {
    AddValue(TFormValue::OfFloat(value));
}

void TWriter::WriteString(const AnsiString& value) {
    AddValue(TFormValue::OfString(AnsiToUtf8(value)));
}

void TWriter::WriteWideString(const WideString& value) {
    AddValue(TFormValue::OfString(WideToUtf8(value)));
}

void TWriter::WriteIdent(const AnsiString& ident) {
    AddValue(TFormValue::OfIdent(ident));
}

void TWriter::WriteListBegin() {
    values_.emplace_back();
}

void TWriter::WriteListEnd() {
    // Two levels are needed, the list's own and the one it closes into. This keeps a stray
    // WriteListEnd from consuming the property's level.
    if (values_.size() < 2)
        throw EWriteError("WriteListEnd without WriteListBegin");
    TFormValue list;
    list.kind = TFormValueKind::List;
    list.items = std::move(values_.back());
    values_.pop_back();
    AddValue(std::move(list));
}

void TWriter::WriteCollection(TCollection* collection) {
    AddValue(CollectionValue(collection));
}

std::string ComponentToText(TComponent* root) {
    // Each convenience writes with a fresh writer and no ancestor, so defaults decide what is left
    // out.
    TWriter writer;
    writer.WriteRootComponent(root);
    return writer.Text();
}

std::string ComponentToBinary(TComponent* root) {
    TWriter writer;
    writer.WriteRootComponent(root);
    return writer.Binary();
}

TComponent* ReadComponentFromString(const std::string& description, TComponent* root) {
    TReader reader(description);
    return reader.ReadRootComponent(root);
}
