// Var parameters bound to the caller's variable they were given. The
// parameter and the variable hold one text while the routine runs, and an
// append to either goes into that text in place: a routine that appends to
// a var parameter once a call costs the bytes appended, not a copy of the
// whole text. A script reading the variable by name inside the routine so
// sees the text as the routine's appends have made it; a value the routine
// stores into the parameter reaches the variable when the routine returns,
// or raises.
#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_pendingappend.h"

TKpInterpreterVar* TKpInterpreterFunction::BoundVariable(const Variant& argument, const AnsiString& argumentName) {
    if (argumentName.empty()) return nullptr;
    TKpLocalSlot slot(argumentName);
    TKpInterpreterVar* var = AppendTarget(slot);
    if (!var) return nullptr;
    const Variant& held = var->Value;
    if (const AnsiString* text = VariantAccess::Text(argument)) return text == VariantAccess::Text(held) ? var : nullptr;
    const bool simple = VarIsOrdinal(argument) || VarIsFloat(argument);
    return simple && held.VarType() == argument.VarType() ? var : nullptr;
}

Variant TKpInterpreterFunction::BoundParameterValue(TKpInterpreterVar& bound, Variant& argument) {
    if (!VariantAccess::Text(argument)) return std::move(argument);
    VarClear(argument);
    AppendableText(bound.Value);
    return bound.Value;
}

void TKpInterpreterFunction::WriteBackOnRaise(const Frame& frame) {
    for (const VarBinding& binding : frame.Bound) {
        try {
            TKpInterpreterVarList::Store(*binding.Caller, binding.Param->Value);
        } catch (const std::exception&) {
            // A value the variable's type cannot take leaves it as it was;
            // the routine's own error goes on.
        }
    }
}

AnsiString* TKpInterpreterFunction::AppendableText(Variant& target) {
    return HeldForOneVariable(target, 0) ? VariantAccess::SharedString(target) : VariantAccess::MutableString(target);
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

bool TKpInterpreterFunction::HeldForOneVariable(Variant& target, long others) {
    const AnsiString* text = VariantAccess::Text(target);
    if (!text) return false;
    if (VariantAccess::TextUses(target) < 2 + others) return VariantAccess::TextUses(target) == 1 + others;
    // The holders of the text that stand for one variable, each once (a
    // parameter passed on is the caller's side of the next binding).
    std::vector<Variant*> holders;
    bool targetBound = false;
    for (const std::unique_ptr<Frame>& frame : frames_) {
        for (const VarBinding& binding : frame->Bound) {
            for (Variant* holder : {&binding.Caller->Value, &binding.Param->Value}) {
                if (VariantAccess::Text(*holder) != text ||
                    std::find(holders.begin(), holders.end(), holder) != holders.end())
                    continue;
                holders.push_back(holder);
                targetBound = targetBound || holder == &target;
            }
        }
    }
    if (!targetBound) return false;
    // A statement pending on another of them keeps the text it read, which
    // then makes one holder more.
    for (Variant* holder : holders)
        if (holder != &target) TKpPendingAppend::BeforeWrite(*holder);
    return VariantAccess::TextUses(target) == long(holders.size()) + others;
}
