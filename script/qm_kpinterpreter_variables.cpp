// Script variables.
#include "script/qm_kpinterpreter_variables.h"

#include <algorithm>
#include <atomic>

#include "platform/rtl/identifier.h"
#include "script/qm_kpinterpreter_entries.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"

namespace {

// Identifiers ignore the case of ASCII letters only.
std::uint32_t NameHash(const AnsiString& name) {
    // Each byte is xored into the hash and then multiplied, with a to z first folded to upper
    // case, so "Total" and "TOTAL" get the same hash; every other byte, non-ASCII ones included,
    // is taken as it is.
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    // The index takes the low bits, which the loop above mixes least:
    // names that differ in their last digits would crowd together.
    hash ^= hash >> 32;
    hash *= 0x9E3779B97F4A7C15ull;
    // Only 32 bits are kept; Slot::Hash stores them and the index mask takes their low bits.
    return std::uint32_t(hash ^ (hash >> 29));
}

// An empty unit matches a variable of any unit.
bool InUnit(const TKpInterpreterVar& var, const AnsiString& unit) {
    return unit.empty() || SameIdentifier(var.VarUnit, unit);
}

// Walks a name's chain from its newest variable to older ones; nullptr when no variable of the
// name belongs to the unit.
TKpInterpreterVar* NewestInUnit(TKpInterpreterVar* var, const AnsiString& unit) {
    while (var && !InUnit(*var, unit)) var = var->OlderOfName;
    return var;
}

}  // namespace

TKpInterpreterVar::~TKpInterpreterVar() {
    TKpPendingAppend::BeforeWrite(Value);
    if (!SamePlace) return;
    // Finds the name whose SamePlace points here and links it past this one: a->b->a loses a and
    // leaves b alone with nullptr, while a->b->c->a becomes b->c->b.
    TKpInterpreterVar* before = SamePlace;
    while (before->SamePlace != this) before = before->SamePlace;
    before->SamePlace = SamePlace == before ? nullptr : SamePlace;
}

// A variable already in a ring stays as it is; otherwise it goes right after `other`, so a lone
// other becomes other->this->other.
void TKpInterpreterVar::NamePlaceOf(TKpInterpreterVar& other) {
    if (&other == this || SamePlace) return;
    SamePlace = other.SamePlace ? other.SamePlace : &other;
    other.SamePlace = this;
}

// Walks the ring once from this variable; a variable alone compares only itself.
bool TKpInterpreterVar::NamesPlaceOf(const TKpInterpreterVar& other) const {
    const TKpInterpreterVar* name = this;
    do {
        if (name == &other) return true;
        name = name->SamePlace;
    } while (name && name != this);
    return false;
}

TKpInterpreterVar& TKpInterpreterVarList::Declare(const AnsiString& unit, const AnsiString& name,
                                                  const AnsiString& typeName, TVarType typeCode,
                                                  const Variant& value, bool shadow) {
    // One probe of the index finds both whether the name is taken and
    // where the new variable goes.
    MakeRoom();
    const std::uint32_t hash = slots_.empty() ? 0 : NameHash(name);
    const std::size_t slot = slots_.empty() ? 0 : SlotOf(name, hash);
    // Without shadow only a variable of the same unit refuses the name, but with an empty unit
    // every variable of the name does, since InUnit then matches all.
    if (!shadow && (slots_.empty() ? Lookup(unit, name) : NewestInUnit(NewestOf(slots_[slot]), unit)))
        RaiseScriptError1(111, -1, name);
    auto var = std::make_unique<TKpInterpreterVar>();
    var->VarUnit = unit;
    var->VarName = name;
    var->DeclaredType = typeName;
    var->TypeCode = typeCode;
    CopyScriptVariant(var->Value, value);
    vars_.push_back(std::move(var));
    if (!slots_.empty()) Index(vars_.size() - 1, slot, hash);
    Touch();
    return *vars_.back();
}

void TKpInterpreterVarList::MakeRoom() {
    if (slots_.empty()) {
        // The index is built as the 32nd variable is declared (31 held plus one): 128 slots, with
        // the held names entered oldest first so each chain runs newest first.
        if (vars_.size() + 1 < IndexedFrom) return;
        slots_.assign(4 * IndexedFrom, Slot());
        usedSlots_ = 0;
        for (std::size_t i = 0; i < vars_.size(); ++i) {
            const std::uint32_t hash = NameHash(vars_[i]->VarName);
            Index(i, SlotOf(vars_[i]->VarName, hash), hash);
        }
        return;
    }
    // Load stays at most half: 128 slots take a 64th name, and the 65th doubles them to 256.
    if (2 * (usedSlots_ + 1) <= slots_.size()) return;
    // Each name's slot moves whole, with its hash and its variables: the
    // variables themselves are not read again.
    std::vector<Slot> old(2 * slots_.size());
    // After the swap `old` holds the previous slots and slots_ is the empty doubled index.
    old.swap(slots_);
    for (const Slot& each : old)
        if (each.Newest) slots_[SlotOf(NewestOf(each)->VarName, each.Hash)] = each;
}

std::size_t TKpInterpreterVarList::SlotOf(const AnsiString& name, std::uint32_t hash) const {
    // The mask needs a power-of-two size, and the half-full index makes a free slot end every
    // probe; with 128 slots a hash ending 0x85 starts at slot 5.
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot].Newest &&
           !(slots_[slot].Hash == hash && SameIdentifier(NewestOf(slots_[slot])->VarName, name)))
        slot = (slot + 1) & mask;
    return slot;
}

void TKpInterpreterVarList::Index(std::size_t place, std::size_t slot, std::uint32_t hash) {
    Slot& entry = slots_[slot];
    // A name's first variable claims the free slot, records the hash and counts as used; a later
    // one only becomes the new head.
    if (!entry.Newest) {
        entry.Hash = hash;
        ++usedSlots_;
    }
    vars_[place]->OlderOfName = NewestOf(entry);
    entry.Newest = std::uint32_t(place + 1);
}

// Linear probing's deletion: the names after the slot that would be found
// from their own slot only through it move back into it.
void TKpInterpreterVarList::FreeSlot(std::size_t slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t next = slot;
    for (;;) {
        next = (next + 1) & mask;
        if (!slots_[next].Newest) break;
        const std::size_t home = slots_[next].Hash & mask;
        // An entry whose home lies cyclically in (slot, next] is still reached without passing the
        // hole and stays; any other fills the hole, which moves to its place. With 8 slots and
        // hole 2, an entry at 4 with home 2 moves; wrapped, with hole 6 and next 1, homes 7 and 0
        // stay and home 5 moves.
        const bool staysAhead = slot <= next ? (slot < home && home <= next) : (slot < home || home <= next);
        if (staysAhead) continue;
        slots_[slot] = slots_[next];
        slot = next;
    }
    slots_[slot] = Slot();
    --usedSlots_;
}

TKpInterpreterVar* TKpInterpreterVarList::Lookup(const AnsiString& unit, const AnsiString& name) const {
    if (slots_.empty()) {
        // Scanned newest first, so a later declaration hides an earlier one.
        for (auto it = vars_.rbegin(); it != vars_.rend(); ++it)
            if (SameIdentifier((*it)->VarName, name) && InUnit(**it, unit)) return it->get();
        return nullptr;
    }
    return NewestInUnit(NewestOf(slots_[SlotOf(name, NameHash(name))]), unit);
}

void TKpInterpreterVarList::Remove(const AnsiString& unit, const AnsiString& name) {
    TKpInterpreterVar* var = Lookup(unit, name);
    if (!var) return;
    const std::size_t place = PlaceOf(var);
    if (!slots_.empty()) {
        const std::size_t slot = SlotOf(var->VarName, NameHash(var->VarName));
        Slot& entry = slots_[slot];
        if (NewestOf(entry) == var) {
            // The older variable becomes the slot's head; with none left the slot is freed.
            entry.Newest = var->OlderOfName ? std::uint32_t(PlaceOf(var->OlderOfName) + 1) : 0;
            if (!entry.Newest) FreeSlot(slot);
        } else {
            TKpInterpreterVar* newer = NewestOf(entry);
            while (newer->OlderOfName != var) newer = newer->OlderOfName;
            newer->OlderOfName = var->OlderOfName;
        }
        // The variables declared after it move down one place.
        if (place + 1 < vars_.size())
            for (Slot& each : slots_)
                if (each.Newest > place + 1) --each.Newest;
    }
    // Erasing destroys the variable, which leaves its SamePlace ring; the index stays even as the
    // list shrinks, until Clear.
    vars_.erase(vars_.begin() + std::ptrdiff_t(place));
    Touch();
}

// Searched newest first: a handler's variable, the one removed, is mostly
// the newest.
std::size_t TKpInterpreterVarList::PlaceOf(const TKpInterpreterVar* var) const {
    std::size_t place = vars_.size();
    while (vars_[--place].get() != var) {
    }
    return place;
}

bool TKpInterpreterVarList::ReadVar(const AnsiString& name, Variant& value, const TKpInterpreterArgs& frame) const {
    // Registries mostly hold no variables; the call object's test is not cheap.
    if (vars_.empty()) return false;
    AnsiString unit;
    if (frame.CallObjectType() != varEmpty) {
        // A call object that is not a script unit, or one with an empty EntryName, finds nothing;
        // an empty unit would otherwise mean any unit.
        if (frame.CallObjectType() != ObjectVarType()) return false;
        const TObject* object = VariantToObject(frame.CallObject());
        if (!object || !object->InheritsFrom(TKpInterpreterSrcUnit::StaticClass())) return false;
        const auto* scriptUnit = static_cast<const TKpInterpreterSrcUnit*>(object);
        unit = scriptUnit->EntryName;
        if (unit.empty()) return false;
    }
    const TKpInterpreterVar* var = Lookup(unit, name);
    if (!var) return false;
    CopyScriptVariant(value, var->Value);
    return true;
}

bool TKpInterpreterVarList::WriteVar(const AnsiString& name, const Variant& value, const TKpInterpreterArgs& frame) {
    if (frame.CallObjectType() != varEmpty) return false;
    TKpInterpreterVar* var = Lookup(AnsiString(), name);
    if (!var) return false;
    Store(*var, value);
    return true;
}

void TKpInterpreterVarList::Store(TKpInterpreterVar& var, const Variant& value) {
    StoreOwn(var, value);
    // The other names take var.Value, already converted to var's type, not the raw value; the walk
    // stops back at var.
    for (TKpInterpreterVar* other = var.SamePlace; other && other != &var; other = other->SamePlace)
        StoreOwn(*other, var.Value);
}

void TKpInterpreterVarList::StoreOwn(TKpInterpreterVar& var, const Variant& value) {
    TKpPendingAppend::BeforeWrite(var.Value);
    if (StoresAsIs(var, value))
        AssignScriptValue(var.Value, value);
    else
        AssignScriptValue(var.Value, ConvertForVariable(value, TVarType(var.TypeCode & ~varParamFlag)));
}

// One counter for all lists: a list made where another was freed does not
// repeat its stamp.
void TKpInterpreterVarList::Touch() {
    static std::atomic<std::uint64_t> next{0};
    // Pre-incremented, so the first stamp is 1 and no list gets 0.
    stamp_ = ++next;
}
