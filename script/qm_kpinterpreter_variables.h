// Script variables of the units a registry holds, searched newest first,
// so an unqualified name finds the latest declaration.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/qm_kpinterpreter_args.h"

class TKpInterpreterVar : public TObject {
    SERVIORA_CLASS(TKpInterpreterVar, TObject)
public:
    ~TKpInterpreterVar() override;

    AnsiString VarUnit;
    AnsiString VarName;
    AnsiString DeclaredType;
    // 0 for an untyped variable; varParamFlag marks one standing for a var parameter.
    TVarType TypeCode = 0;
    Variant Value;
    // The next older variable of the same name in the list's index.
    TKpInterpreterVar* OlderOfName = nullptr;
    // While a var parameter stands for the variable it was given, the two
    // are names of one place: the names of a place form a ring, and a store
    // into one is a store into each. nullptr for a variable alone.
    TKpInterpreterVar* SamePlace = nullptr;
    // Joins the names of `other`'s place; a variable leaves its ring when
    // it goes.
    void NamePlaceOf(TKpInterpreterVar& other);
    // Whether `other` is this variable or another name of its place.
    bool NamesPlaceOf(const TKpInterpreterVar& other) const;
};

class TKpInterpreterVarList {
public:
    TKpInterpreterVarList() { Touch(); }
    // 111 when the unit already has a variable of the name.
    // The variable keeps a copy of `value` (sharing a record or array).
    // With `shadow` an existing variable of the name is hidden, not refused.
    TKpInterpreterVar& Declare(const AnsiString& unit, const AnsiString& name, const AnsiString& typeName,
                               TVarType typeCode, const Variant& value, bool shadow = false);
    // The newest variable of the name in the unit (any unit when "").
    TKpInterpreterVar* Lookup(const AnsiString& unit, const AnsiString& name) const;
    void Remove(const AnsiString& unit, const AnsiString& name);
    void Clear() {
        vars_.clear();
        slots_.clear();
        Touch();
    }
    int Count() const { return int(vars_.size()); }
    // Changes whenever a variable is declared or removed, and differs
    // between lists, so a variable found once stays valid while it holds.
    std::uint64_t Stamp() const { return stamp_; }

    // With a call object only a variable of the script unit that is the call
    // object answers; without one, a variable of any unit.
    bool ReadVar(const AnsiString& name, Variant& value, const TKpInterpreterArgs& frame) const;
    // A free name only: the value converted to the variable's type.
    bool WriteVar(const AnsiString& name, const Variant& value, const TKpInterpreterArgs& frame);
    // The value stored into the variable as WriteVar stores it, and into
    // the other names of its place.
    static void Store(TKpInterpreterVar& var, const Variant& value);
    // Whether Store keeps the value as it is, without a conversion (that could fail).
    static bool StoresAsIs(const TKpInterpreterVar& var, const Variant& value) {
        const auto type = TVarType(var.TypeCode & ~varParamFlag);
        return type == 0 || type == varVariant || type == value.VarType();
    }

private:
    static void StoreOwn(TKpInterpreterVar& var, const Variant& value);
    // A routine's few locals are searched one by one; a list grown past
    // this many (a unit's declarations) looks names up in an index, so
    // declaring n variables costs n look-ups, not n squared comparisons.
    static constexpr std::size_t IndexedFrom = 32;
    // One slot of the index: the newest variable of a name, by its place in
    // the list plus one (0: free), and the name's hash, so a probe reads no
    // variable but its own. Eight bytes: a large index is read at random,
    // once per declaration, and costs what of it the caches cannot hold.
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Newest = 0;
    };
    TKpInterpreterVar* NewestOf(const Slot& slot) const {
        return slot.Newest ? vars_[slot.Newest - 1].get() : nullptr;
    }
    // Where the variable, one of the list's, stands in it.
    std::size_t PlaceOf(const TKpInterpreterVar* var) const;
    void Touch();
    // The slot of the name: the one that holds it, else the free one where
    // it would go. The index is not empty.
    std::size_t SlotOf(const AnsiString& name, std::uint32_t hash) const;
    // Room for one more name at most half full, the index made when the
    // list grows long.
    void MakeRoom();
    // Indexes the variable at `place` in the list.
    void Index(std::size_t place, std::size_t slot, std::uint32_t hash);
    void FreeSlot(std::size_t slot);

    // Oldest first.
    std::vector<std::unique_ptr<TKpInterpreterVar>> vars_;
    // Open addressing by name, its size a power of two; empty while the
    // list is short. Every variable is reached from its name's slot
    // through OlderOfName, newest first.
    std::vector<Slot> slots_;
    std::size_t usedSlots_ = 0;
    std::uint64_t stamp_ = 0;
};
