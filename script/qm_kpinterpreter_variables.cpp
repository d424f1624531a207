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
AnsiString NameKey(const AnsiString& name) {
    AnsiString key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return key;
}

bool InUnit(const TKpInterpreterVar& var, const AnsiString& unit) {
    return unit.empty() || SameIdentifier(var.VarUnit, unit);
}

}  // namespace

TKpInterpreterVar::~TKpInterpreterVar() { TKpPendingAppend::BeforeWrite(Value); }

TKpInterpreterVar& TKpInterpreterVarList::Declare(const AnsiString& unit, const AnsiString& name,
                                                  const AnsiString& typeName, TVarType typeCode,
                                                  const Variant& value, bool shadow) {
    if (!shadow && Lookup(unit, name)) RaiseScriptError1(111, -1, name);
    auto var = std::make_unique<TKpInterpreterVar>();
    var->VarUnit = unit;
    var->VarName = name;
    var->DeclaredType = typeName;
    var->TypeCode = typeCode;
    CopyScriptVariant(var->Value, value);
    vars_.push_back(std::move(var));
    if (!byName_.empty()) {
        Index(*vars_.back());
    } else if (vars_.size() >= IndexedFrom) {
        for (const auto& each : vars_) Index(*each);
    }
    Touch();
    return *vars_.back();
}

void TKpInterpreterVarList::Index(TKpInterpreterVar& var) { byName_[NameKey(var.VarName)].push_back(&var); }

TKpInterpreterVar* TKpInterpreterVarList::Lookup(const AnsiString& unit, const AnsiString& name) const {
    if (byName_.empty()) {
        for (auto it = vars_.rbegin(); it != vars_.rend(); ++it)
            if (SameIdentifier((*it)->VarName, name) && InUnit(**it, unit)) return it->get();
        return nullptr;
    }
    const auto found = byName_.find(NameKey(name));
    if (found == byName_.end()) return nullptr;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if (InUnit(**it, unit)) return *it;
    return nullptr;
}

void TKpInterpreterVarList::Remove(const AnsiString& unit, const AnsiString& name) {
    TKpInterpreterVar* var = Lookup(unit, name);
    if (!var) return;
    if (!byName_.empty()) {
        const auto found = byName_.find(NameKey(var->VarName));
        std::erase(found->second, var);
        if (found->second.empty()) byName_.erase(found);
    }
    std::erase_if(vars_, [var](const std::unique_ptr<TKpInterpreterVar>& each) { return each.get() == var; });
    Touch();
}

bool TKpInterpreterVarList::ReadVar(const AnsiString& name, Variant& value, const TKpInterpreterArgs& frame) const {
    // Registries mostly hold no variables; the call object's test is not cheap.
    if (vars_.empty()) return false;
    AnsiString unit;
    if (frame.CallObjectType() != varEmpty) {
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
    stamp_ = ++next;
}
