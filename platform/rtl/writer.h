// TWriter: the form description of a component and what it owns, as text
// or in the binary form format. Writes what a reader needs to rebuild the
// components: stored properties that differ from their defaults, defined
// properties, references by name, handlers by name, nested owned objects
// ("Font.Name") and collections. A form inheriting another is written
// against its ancestor: only what differs from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/formtree.h"

class TCollection;

class TWriter : public TFiler {
    SERVIORA_CLASS(TWriter, TFiler)
public:
    TWriter();
    ~TWriter() override;

    // Describes root, its properties and (through GetChildren) its children.
    void WriteRootComponent(TComponent* root);
    // Describes root as a descendant of ancestor (a form inheriting
    // another): a child the ancestor has by name is written "inherited",
    // and a property is written only where it differs from the ancestor's
    // counterpart, even when it is back at its default. Defined properties
    // compare themselves through Ancestor. A nullptr ancestor writes root
    // whole, as WriteRootComponent does.
    void WriteDescendent(TComponent* root, TComponent* ancestor);
    // The ancestor of the root being written, or nullptr.
    TComponent* RootAncestor() const { return rootAncestor_; }
    const TFormObject& Description() const { return result_; }
    std::string Text() const { return FormatFormText(result_); }
    std::string Binary() const { return FormatFormBinary(result_); }

    // The properties and children of instance into the current object
    // (TComponent::WriteState calls it).
    void WriteData(TComponent* instance);

    // Values, for DefineProperty writers.
    void WriteInteger(Int64 value);
    void WriteBoolean(bool value);
    void WriteFloat(double value);
    void WriteString(const AnsiString& value);
    void WriteWideString(const WideString& value);
    void WriteIdent(const AnsiString& ident);
    void WriteListBegin();
    void WriteListEnd();
    // A nullptr collection is written as an empty one.
    void WriteCollection(TCollection* collection);

    void DefineProperty(const AnsiString& name, TReaderProc readData, TWriterProc writeData, bool hasData) override;
    void DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

private:
    void WriteComponent(TComponent* component);
    void WriteProperties(TPersistent* instance, const std::string& prefix);
    void WriteProperty(TPersistent* instance, PPropInfo prop, const std::string& prefix);
    void WriteOwnedObject(TObject* object, TObject* ancestorObject, const std::string& name, bool hasAncestor);
    std::optional<TFormValue> PropertyValue(TPersistent* instance, PPropInfo prop, TComponent* root) const;
    void AddProperty(std::string name, TFormValue value);
    void AddValue(TFormValue value);
    TFormValue CollectionValue(TCollection* collection);
    static std::string ReferenceName(TComponent* component, TComponent* root);

    TComponent* rootAncestor_ = nullptr;
    TFormObject result_;
    TFormObject* object_ = nullptr;
    std::vector<TFormProperty>* properties_ = nullptr;
    std::string prefix_;
    // Values written by a DefineProperty writer; the innermost open list last.
    std::vector<std::vector<TFormValue>> values_;

    friend bool CollectionsEqual(TCollection*, TCollection*, TComponent*, TComponent*);
};

// Whether two collections are written alike: of one class, as many items,
// and each item's properties equal, references named as seen from owner1
// and owner2 (the roots their descriptions are written from).
bool CollectionsEqual(TCollection* c1, TCollection* c2, TComponent* owner1, TComponent* owner2);

// Conveniences over TReader and TWriter.
std::string ComponentToText(TComponent* root);
std::string ComponentToBinary(TComponent* root);
// Reads a description (text or binary) into root, or creates the described
// root when root is nullptr.
TComponent* ReadComponentFromString(const std::string& description, TComponent* root);
