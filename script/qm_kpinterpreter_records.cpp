// Record types, record holders and field access.
#include "script/qm_kpinterpreter_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/rtl/variant.h"
#include "script/qm_kpinterpreter_datatypes.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// The field must belong to the type this memory was laid out for. Its offset is added to the
// record's base address as a count of bytes, and whatever lies there is used as a T.
template <class T>
T* FieldAt(void* memory, const TKpInterpreterRecField& field) {
    return reinterpret_cast<T*>(static_cast<char*>(memory) + field.FieldOffset);
}

// Memory of a type without routines of its own: zero bytes, with string
// and Variant fields constructed in place.
void* AllocateFields(const TKpInterpreterRecord& type) {
    // calloc zeroes every byte, so integer, Boolean, byte, double and date fields start at 0. The
    // size is raised to at least 1 because calloc with size 0 may return nullptr, which the next
    // line would report as out of memory.
    void* memory = std::calloc(1, std::size_t(std::max(type.RecordSize, 1)));
    if (!memory) throw std::bad_alloc();
    for (const TKpInterpreterRecField& field : type.Fields) {
        // Zero bytes are not yet string or Variant objects. Placement new constructs them, so
        // WriteRecordField can assign to them and FreeFields can run their destructors.
        if (field.FieldType == varString) new (FieldAt<AnsiString>(memory, field)) AnsiString();
        else if (field.FieldType == 0) new (FieldAt<Variant>(memory, field)) Variant();
    }
    return memory;
}

// Whether a field of the record holds a record a copy into it would write
// in place (one the script reached by name): copying then reads a snapshot
// of the source, which may lie beneath the destination or hold it.
bool HoldsReachedRecord(const TKpInterpreterRecHolder& holder) {
    // A type with its own copy routine copies through that routine and needs no snapshot. An
    // unresolved holder has no layout to search. Both answer false.
    if (!holder.Descriptor || holder.Descriptor->CopyRoutine) return false;
    for (const TKpInterpreterRecField& field : holder.Descriptor->Fields) {
        if (field.FieldType != 0) continue;
        // Only Variant fields hold records. A held record that is not Shareable was made a field's
        // own by a read (OwnFieldRecord), so the script may hold it.
        const TKpInterpreterRecHolder* held = VariantToHolder(*FieldAt<Variant>(holder.RecordMemory, field));
        if (held && !held->Shareable) return true;
    }
    return false;
}

// Types are compared by descriptor address. Both holders must be resolved (else 31) and bound to
// the same registered type (else 53), even when two types share a name.
void CheckSameRecordType(const TKpInterpreterRecHolder& destination, const TKpInterpreterRecHolder& source) {
    if (!source.Descriptor || !destination.Descriptor) RaiseScriptError1(31, -1, "Unknown RecordType");
    if (source.Descriptor != destination.Descriptor) RaiseScriptError(53, -1);
}

// The value a field takes of `value`: a record the fields alone hold,
// shared; any other record copied, as a record the fields alone hold; any
// other value as OwnCopyOfScriptValue gives it.
Variant FieldCopyOf(const Variant& value) {
    // Example: a field holding a Shareable record gets the same Variant, so two fields share one
    // holder. A record some reader holds is cloned, and the clone is marked Shareable because no
    // reader has it yet.
    TKpInterpreterRecHolder* holder = VariantToHolder(value);
    if (!holder) return OwnCopyOfScriptValue(value);
    if (holder->Shareable) return value;
    Variant copy = CloneRecordValue(value);
    VariantToHolder(copy)->Shareable = true;
    return copy;
}

// A record a field holds becomes the field's own before anybody reaches
// it: a copy where other fields share it.
Variant& OwnFieldRecord(Variant& field) {
    // Runs on every read of a record from a Variant field. A non-record, or a record the field
    // already owns, passes through unchanged.
    TKpInterpreterRecHolder* holder = VariantToHolder(field);
    if (holder && holder->Shareable) {
        // When ScriptRecordHolders counts more than one holder, the field takes a clone, so the
        // others keep their contents when the reader writes. When it is the only holder, the
        // record just stops being Shareable.
        if (ScriptRecordHolders(field) > 1) field = CloneRecordValue(field);
        else holder->Shareable = false;
    }
    return field;
}

// A record stored into a field: a field the script reached keeps its place
// and takes the fields in place; any other takes a copy that shares what
// the source's fields alone hold.
void AssignFieldValue(Variant& field, const Variant& value) {
    TKpInterpreterRecHolder* from = VariantToHolder(value);
    if (!from) {
        AssignScriptValue(field, value);
        return;
    }
    TKpInterpreterRecHolder* to = VariantToHolder(field);
    // The field already holds this very record, so there is nothing to copy.
    if (to == from) return;
    // An empty or non-record field just takes the shared or copied value.
    if (!to) {
        field = FieldCopyOf(value);
        return;
    }
    CheckSameRecordType(*to, *from);
    // A Shareable record may be held by other fields, so writing into it would change them; it is
    // replaced instead. A record someone reached keeps its place and takes the new contents, so
    // whoever holds it sees them.
    if (to->Shareable) field = FieldCopyOf(value);
    else CopyRecordInto(*to, value);
}

// Undoes AllocateFields using the layout the memory was made with: it destroys each string and
// Variant field, then frees the calloc block.
void FreeFields(const std::vector<TKpInterpreterRecField>& fields, void* memory) {
    for (const TKpInterpreterRecField& field : fields) {
        if (field.FieldType == varString) FieldAt<AnsiString>(memory, field)->~AnsiString();
        else if (field.FieldType == 0) FieldAt<Variant>(memory, field)->~Variant();
    }
    std::free(memory);
}

}  // namespace

TKpInterpreterRecField MakeRecField(const AnsiString& name, int offset, TVarType type) {
    TKpInterpreterRecField field;
    field.FieldName = name;
    field.FieldOffset = offset;
    field.FieldType = type;
    return field;
}

// A linear scan in declaration order, comparing with SameIdentifier. The first matching field
// wins.
const TKpInterpreterRecField* TKpInterpreterRecord::FindField(const AnsiString& name) const {
    for (const TKpInterpreterRecField& field : Fields)
        if (SameIdentifier(field.FieldName, name)) return &field;
    return nullptr;
}

TKpInterpreterRecHolder::TKpInterpreterRecHolder(AnsiString typeName, void* memory, TFreeMemory freeMemory)
    : TypeName(std::move(typeName)), RecordMemory(memory), freeMemory_(std::move(freeMemory)) {}

// With no free routine, the holder leaves the memory to whoever allocated it.
TKpInterpreterRecHolder::~TKpInterpreterRecHolder() {
    if (freeMemory_ && RecordMemory) freeMemory_(RecordMemory);
}

Variant RecordToVariant(const AnsiString& typeName, void* memory, TKpInterpreterRecHolder::TFreeMemory freeMemory) {
    // No holder takes the memory over on this path, so it is released here before the error is
    // raised.
    if (typeName.empty()) {
        if (freeMemory) freeMemory(memory);
        RaiseScriptError1(2, -1, "a record value needs its type name");
    }
    // Descriptor stays unset until the interpreter binds it while resolving TypeName.
    return HolderToVariant(std::make_shared<TKpInterpreterRecHolder>(typeName, memory, std::move(freeMemory)));
}

void* VariantToRecord(const Variant& value) {
    TKpInterpreterRecHolder* holder = VariantToHolder(value);
    // Any value without a record holder gives error 109.
    if (!holder) RaiseScriptError(109, -1);
    return holder->RecordMemory;
}

void* HolderToRecord(TObject* object) {
    // A nil object, or one that is not a record holder, also gives 109.
    auto* holder = dynamic_cast<TKpInterpreterRecHolder*>(object);
    if (!holder) RaiseScriptError(109, -1);
    return holder->RecordMemory;
}

Variant NewRecordValue(const TKpInterpreterRecord& type) {
    void* memory = nullptr;
    TKpInterpreterRecHolder::TFreeMemory freeMemory;
    // A type with its own routines makes and frees its memory itself. Its fields stay as
    // CreateRoutine left them.
    if (type.CreateRoutine) {
        memory = type.CreateRoutine();
        freeMemory = type.FreeRoutine;
    } else {
        memory = AllocateFields(type);
        // The layout travels with the value, which may outlive its registry.
        freeMemory = [fields = type.Fields](void* m) { FreeFields(fields, m); };
    }
    // The value is bound to its type at once, so it needs no later resolution.
    auto holder = std::make_shared<TKpInterpreterRecHolder>(type.EntryName, memory, std::move(freeMemory));
    holder->Descriptor = &type;
    // Script fields with a declared type start from that type's new value. Other Variant fields
    // stay Empty.
    for (const TKpInterpreterRecField& field : type.Fields) {
        if (field.FieldType != 0 || !field.FieldDataType) continue;
        field.FieldDataType->NewFieldValue(*FieldAt<Variant>(memory, field));
    }
    return HolderToVariant(std::move(holder));
}

Variant CloneRecordValue(const Variant& record) {
    TKpInterpreterRecHolder* source = VariantToHolder(record);
    if (!source) RaiseScriptError(109, -1);
    // An unresolved source has no layout to build the copy from, so it raises 31.
    if (!source->Descriptor) RaiseScriptError1(31, -1, "Unknown RecordType");
    Variant copy = NewRecordValue(*source->Descriptor);
    CopyRecordFields(*VariantToHolder(copy), *source);
    return copy;
}

// Gives the bytes CopyRecordFields copies per plain field. Strings, Variants and unknown types
// give 0, because they are copied by assignment or not at all. Example: varSmallint copies 2 bytes
// and varDate 8.
int FieldStorageSize(TVarType type) {
    switch (type) {
        case varSmallint: return 2;
        case varInteger:
        case varBoolean: return 4;
        case varDouble:
        case varDate: return 8;
        case varByte: return 1;
        default: return 0;
    }
}

Variant ReadRecordField(TKpInterpreterRecHolder& holder, const TKpInterpreterRecField& field) {
    void* memory = holder.RecordMemory;
    switch (field.FieldType) {
        // The record becomes the field's own before a Variant of it is handed out, so a write
        // through the reader cannot show up in fields that shared it.
        case 0: return OwnFieldRecord(*FieldAt<Variant>(memory, field));
        case varSmallint: return Variant(*FieldAt<std::int16_t>(memory, field));
        case varInteger: return Variant(*FieldAt<std::int32_t>(memory, field));
        // Booleans are stored as a 32-bit value, and any nonzero value reads as true.
        case varBoolean: return Variant(*FieldAt<std::int32_t>(memory, field) != 0);
        case varByte: return Variant(*FieldAt<std::uint8_t>(memory, field));
        case varDouble: return Variant(*FieldAt<double>(memory, field));
        // A date is stored as a double and read back as a date Variant.
        case varDate: return VarFromDateTime(*FieldAt<double>(memory, field));
        case varString: return Variant(*FieldAt<AnsiString>(memory, field));
        default: return Variant();
    }
}

Variant* ScriptFieldValue(TKpInterpreterRecHolder& holder, const AnsiString& name) {
    if (!holder.Descriptor) return nullptr;
    const TKpInterpreterRecField* field = holder.Descriptor->FindField(name);
    // Only script-declared Variant fields qualify. A host record's fields and plain-typed fields
    // are left to ReadRecordField and WriteRecordField.
    if (!field || field->FieldType != 0 || !field->FieldDataType) return nullptr;
    // The pointer points into the record memory and is valid only while the holder and its memory
    // live.
    return &OwnFieldRecord(*FieldAt<Variant>(holder.RecordMemory, *field));
}

void WriteRecordField(TKpInterpreterRecHolder& holder, const TKpInterpreterRecField& field, const Variant& value) {
    void* memory = holder.RecordMemory;
    switch (field.FieldType) {
        case 0:
            // The field's current value goes to TKpPendingAppend::BeforeWrite before it is
            // overwritten.
            TKpPendingAppend::BeforeWrite(*FieldAt<Variant>(memory, field));
            AssignFieldValue(*FieldAt<Variant>(memory, field), value);
            break;
        // Narrowing keeps the low bits. In two's complement, 70000 stored as a smallint reads back
        // as 4464, and 300 stored as a byte reads back as 44.
        case varSmallint: *FieldAt<std::int16_t>(memory, field) = std::int16_t(value.AsInteger()); break;
        case varInteger: *FieldAt<std::int32_t>(memory, field) = value.AsInteger(); break;
        case varBoolean: *FieldAt<std::int32_t>(memory, field) = value.AsBoolean() ? 1 : 0; break;
        case varByte: *FieldAt<std::uint8_t>(memory, field) = std::uint8_t(value.AsInteger()); break;
        case varDouble:
        case varDate: *FieldAt<double>(memory, field) = value.AsDouble(); break;
        case varString: *FieldAt<AnsiString>(memory, field) = VarToStr(value); break;
        // Types with no storage here are ignored, matching ReadRecordField, which reads them as
        // Empty.
        default: break;
    }
}

void CopyRecordFields(TKpInterpreterRecHolder& destination, const TKpInterpreterRecHolder& source) {
    CheckSameRecordType(destination, source);
    // A type's own copy routine replaces the field-by-field copy entirely.
    if (source.Descriptor->CopyRoutine) {
        source.Descriptor->CopyRoutine(destination.RecordMemory, source.RecordMemory);
        return;
    }
    for (const TKpInterpreterRecField& field : source.Descriptor->Fields) {
        if (field.FieldType == 0) {
            Variant& held = *FieldAt<Variant>(destination.RecordMemory, field);
            // Variant fields follow the same rules as a script write, so nested records keep their
            // places and their sharing.
            TKpPendingAppend::BeforeWrite(held);
            AssignFieldValue(held, *FieldAt<Variant>(source.RecordMemory, field));
            continue;
        }
        if (field.FieldType == varString) {
            *FieldAt<AnsiString>(destination.RecordMemory, field) = *FieldAt<AnsiString>(source.RecordMemory, field);
            continue;
        }
        // Plain fields are raw bytes, copied by their storage size.
        std::memcpy(FieldAt<char>(destination.RecordMemory, field), FieldAt<char>(source.RecordMemory, field),
                    std::size_t(FieldStorageSize(field.FieldType)));
    }
}

void CopyRecordInto(TKpInterpreterRecHolder& destination, const Variant& source) {
    // source must hold a record, because its holder is dereferenced without a check.
    const TKpInterpreterRecHolder& from = *VariantToHolder(source);
    // When neither side holds a reached record, the fields are copied directly.
    if (!HoldsReachedRecord(destination) && !HoldsReachedRecord(from)) {
        CopyRecordFields(destination, from);
        return;
    }
    // Otherwise a snapshot of the source is taken first, so writes into the destination cannot
    // change what is read. This covers a := a.b, where b lies beneath a.
    const Variant snapshot = FieldCopyOf(source);
    CopyRecordFields(destination, *VariantToHolder(snapshot));
}
