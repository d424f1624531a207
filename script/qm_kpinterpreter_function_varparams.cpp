// Var parameters bound to the caller's variable they were given, or to
// the element or field. The parameter and the place hold one text while
// the routine runs, and an append to either goes into that text in place:
// a routine that appends to a var parameter once a call costs the bytes
// appended, not a copy of the whole text. A script reading the variable
// (the element, the field) by name inside the routine so sees the text as
// the routine's appends have made it; a value the routine stores into the
// parameter reaches the place when the routine returns, or raises.
#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreter_values.h"

Variant* TKpInterpreterFunction::VarBinding::Place() const {
    if (Plain()) return &Caller->Value;
    if (!Field.empty()) {
        // A field of an array's element is the field of the record at its
        // indexes now.
        const Variant* record = Caller ? Element() : &Record;
        TKpInterpreterRecHolder* holder = record ? VariantToHolder(*record) : nullptr;
        return holder ? ScriptFieldValue(*holder, Field) : nullptr;
    }
    return Element();
}

Variant* TKpInterpreterFunction::VarBinding::Element() const {
    if (!Caller) return nullptr;
    if (TKpInterpreterArrayRec* array = VariantToArray(Caller->Value)) {
        if (array->DimCount != int(Indexes.size())) return nullptr;
        const std::optional<int> number = FindArrayElement(*array, Indexes.data());
        return number ? &array->Elements[std::size_t(*number)] : nullptr;
    }
    return VariantAccess::UnsharedElement(Caller->Value, Indexes);
}

TKpInterpreterVar* TKpInterpreterFunction::BoundVariable(const Variant& argument, const AnsiString& argumentName) {
    if (argumentName.empty()) return nullptr;
    TKpLocalSlot slot(argumentName);
    TKpInterpreterVar* var = AppendTarget(slot);
    if (!var) return nullptr;
    const Variant& held = var->Value;
    if (const AnsiString* text = VariantAccess::Text(argument)) return text == VariantAccess::Text(held) ? var : nullptr;
    if (const TKpInterpreterArrayRec* array = VariantToArray(argument))
        return array == VariantToArray(held) ? var : nullptr;
    const bool simple = VarIsOrdinal(argument) || VarIsFloat(argument);
    return simple && held.VarType() == argument.VarType() ? var : nullptr;
}

Variant* TKpInterpreterFunction::BoundPlace(const Variant& argument, const AnsiString& argumentName,
                                            const TKpVarArgPlace& place, VarBinding& binding) {
    const AnsiString* text = VariantAccess::Text(argument);
    if (argumentName.empty() || !(text || VarIsOrdinal(argument) || VarIsFloat(argument))) return nullptr;
    if (place.Indexed) {
        // An element of an array a free name finds, at whole-number indexes.
        if (!VarIsEmpty(place.Object)) return nullptr;
        std::optional<std::vector<int>> indexes = IntegerIndicesOf(place.Indexes);
        if (!indexes || indexes->empty()) return nullptr;
        TKpLocalSlot slot(argumentName);
        binding.Caller = AppendTarget(slot);
        binding.Indexes = *std::move(indexes);
    } else {
        if (!VariantToHolder(place.Object)) return nullptr;
        binding.Record = place.Object;
        binding.Field = argumentName;
        if (!place.Owner.empty()) {
            std::optional<std::vector<int>> indexes = IntegerIndicesOf(place.OwnerIndexes);
            if (!indexes || indexes->empty()) return nullptr;
            TKpLocalSlot slot(place.Owner);
            binding.Caller = AppendTarget(slot);
            if (!binding.Caller) return nullptr;
            binding.Indexes = *std::move(indexes);
        }
    }
    Variant* held = binding.Place();
    if (!held) return nullptr;
    if (text) return VariantAccess::Text(*held) == text ? held : nullptr;
    return held->VarType() == argument.VarType() ? held : nullptr;
}

namespace {

// Whether the two hold one value: the very text, or equal simple values of
// one type.
bool HoldOneValue(const Variant& a, const Variant& b) {
    const AnsiString* text = VariantAccess::Text(a);
    if (text || VariantAccess::Text(b)) return text == VariantAccess::Text(b);
    if (a.VarType() != b.VarType()) return false;
    if (VarIsFloat(a)) return a.AsDouble() == b.AsDouble();
    return !VarIsOrdinal(a) || a.AsInt64() == b.AsInt64();
}

}  // namespace

void TKpInterpreterFunction::VarBinding::See(const Variant& held) {
    SeenText = VariantAccess::Text(held);
    SeenValue = SeenText ? Variant() : held;
}

bool TKpInterpreterFunction::VarBinding::Seen(const Variant& held) const {
    if (SeenText || VariantAccess::Text(held)) return SeenText == VariantAccess::Text(held);
    return HoldOneValue(held, SeenValue);
}

void TKpInterpreterFunction::JoinBoundPlaces() {
    if (placeBindings_ == 0) return;
    // A place that took a parameter's value is passed on to the other
    // parameters bound to it in the next round.
    for (int round = 0; round < 3; ++round) {
        bool stored = false;
        for (const std::unique_ptr<Frame>& frame : frames_) {
            for (VarBinding& binding : frame->Bound) {
                if (binding.Plain()) continue;
                // A place the routine resized away gets the parameter's
                // value when it returns, or refuses it.
                Variant* place = binding.Place();
                if (!place) continue;
                Variant& param = binding.Param->Value;
                if (!binding.Seen(*place)) {
                    TKpInterpreterVarList::Store(*binding.Param, *place);
                } else if (!HoldOneValue(param, *place) &&
                           (param.VarType() == place->VarType() || VariantAccess::Text(param))) {
                    // A value of another type reaches the place converted,
                    // when the routine returns.
                    TKpPendingAppend::BeforeWrite(*place);
                    CopyScriptVariant(*place, param);
                    stored = true;
                }
                binding.See(*place);
            }
        }
        if (!stored) return;
    }
}

void TKpInterpreterFunction::PopFrame() {
    for (const VarBinding& binding : frames_.back()->Bound)
        if (!binding.Plain()) --placeBindings_;
    frames_.pop_back();
}

Variant TKpInterpreterFunction::BoundParameterValue(Variant& held, Variant& argument) {
    if (!VariantAccess::Text(argument)) return std::move(argument);
    VarClear(argument);
    AppendableText(held);
    return held;
}

void TKpInterpreterFunction::WriteBackOnRaise(const Frame& frame) {
    for (const VarBinding& binding : frame.Bound) {
        if (!binding.Plain()) continue;
        try {
            TKpInterpreterVarList::Store(*binding.Caller, binding.Param->Value);
        } catch (const std::exception&) {
            // A value the variable's type cannot take leaves it as it was;
            // the routine's own error goes on.
        }
    }
}

AnsiString* TKpInterpreterFunction::AppendableText(Variant& target) {
    if (HeldForOneVariable(target, 0)) return VariantAccess::SharedString(target);
    // Copied from what holds it besides: every name of the place holds
    // the copy, as they held the text, so each sees the change.
    const std::vector<Variant*> names = NamesOfPlace(target);
    AnsiString* text = VariantAccess::MutableString(target);
    ShareWithPlace(names);
    return text;
}

AnsiString* TKpInterpreterFunction::EditableVarArgText(TKpInterpreterArgs& frame, int index) {
    Variant& argument = frame.ArgValues[std::size_t(index)];
    TKpInterpreterVar* var = frame.VarArgPlaces[std::size_t(index)].Plain()
                                 ? BoundVariable(argument, frame.VarArgNames[std::size_t(index)])
                                 : nullptr;
    // The argument is the one value more than the variable's own holders.
    if (var && HeldForOneVariable(var->Value, 1) && VariantAccess::Text(var->Value) == VariantAccess::Text(argument))
        return VariantAccess::SharedString(argument);
    return VariantAccess::MutableString(argument);
}

long TKpInterpreterFunction::VarArgHolders(TKpInterpreterArgs& frame, int index) {
    const Variant& argument = frame.ArgValues[std::size_t(index)];
    const TKpInterpreterVar* var = frame.VarArgPlaces[std::size_t(index)].Plain()
                                       ? BoundVariable(argument, frame.VarArgNames[std::size_t(index)])
                                       : nullptr;
    if (!var || !VariantToArray(argument)) return TKpInterpreterExpression::VarArgHolders(frame, index);
    long holders = 1;
    const TKpInterpreterVar* name = var;
    do {
        if (VariantToArray(name->Value) == VariantToArray(argument)) ++holders;
        name = name->SamePlace;
    } while (name && name != var);
    return holders;
}

bool TKpInterpreterFunction::HeldForOneVariable(Variant& target, long others) {
    if (!VariantAccess::Text(target)) return false;
    if (VariantAccess::TextUses(target) < 2 + others) return VariantAccess::TextUses(target) == 1 + others;
    const std::vector<Variant*> names = NamesOfPlace(target);
    if (names.size() == 1) return false;
    // A statement pending on another of them keeps the text it read, which
    // then makes one holder more.
    for (Variant* name : names)
        if (name != &target) TKpPendingAppend::BeforeWrite(*name);
    return VariantAccess::TextUses(target) == long(names.size()) + others;
}

std::vector<Variant*> TKpInterpreterFunction::NamesOfPlace(Variant& target) {
    const AnsiString* text = VariantAccess::Text(target);
    if (!text || VariantAccess::TextUses(target) < 2) return {&target};
    // The bindings whose two sides both hold the text.
    std::vector<std::pair<Variant*, Variant*>> links;
    for (const std::unique_ptr<Frame>& frame : frames_) {
        for (const VarBinding& binding : frame->Bound) {
            Variant* place = binding.Place();
            Variant* param = &binding.Param->Value;
            if (place && place != param && VariantAccess::Text(*place) == text && VariantAccess::Text(*param) == text)
                links.emplace_back(place, param);
        }
    }
    // The holders that stand for the target's variable, each once: the
    // target and what a chain of bindings links it to (a parameter passed
    // on is the caller's side of the next binding). Another variable bound
    // elsewhere that was given a copy of the text is none of them. Passes
    // go both ways, so a chain through the frames joins in a few.
    std::vector<Variant*> holders{&target};
    const auto held = [&holders](Variant* holder) {
        return std::find(holders.begin(), holders.end(), holder) != holders.end();
    };
    for (bool grown = true, forward = true; grown; forward = !forward) {
        grown = false;
        for (std::size_t i = 0; i < links.size(); ++i) {
            const auto& [place, param] = links[forward ? i : links.size() - 1 - i];
            if (held(place) == held(param)) continue;
            holders.push_back(held(place) ? param : place);
            grown = true;
        }
    }
    return holders;
}

void TKpInterpreterFunction::ShareWithPlace(const std::vector<Variant*>& names) {
    for (std::size_t i = 1; i < names.size(); ++i) {
        if (VariantAccess::Text(*names[i]) == VariantAccess::Text(*names[0])) continue;
        TKpPendingAppend::BeforeWrite(*names[i]);
        CopyScriptVariant(*names[i], *names[0]);
    }
}
