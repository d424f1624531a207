// Assignments the evaluator runs that append to a text where it is kept
// (TKpPendingAppend): the target found before the right side is read, the
// pieces gathered while it is read, the text appended once it has its value.
// A character written into a text goes where the text is kept too.
#include "platform/rtl/identifier.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreter_records.h"

bool TKpInterpreterFunction::EvaluateRightHand(const AnsiString& name, const TKpInterpreterArgs& args) {
    Variant owner;
    Variant* target = AppendedText(name, args, owner);
    ScratchFrame rightHand(*this);
    rightHand->Assignment = true;
    ArgsScope scope(*this, *rightHand);
    if (!target) {
        if (args.Indexed && AppendedElement(name, args, owner)) return AppendToElement(name, std::move(owner), args);
        EvaluateExpression(LastValue);
        return false;
    }
    TKpPendingAppend append(*target, std::move(owner));
    {
        ValueRestorer<TKpPendingAppend*> pending(pendingAppend_, &append);
        ValueRestorer<const AnsiString*> targetName(pendingTargetName_, &name);
        EvaluateExpression(LastValue);
    }
    if (!append.IsMark(LastValue)) return false;
    // The mark goes with the statement; should growing the text fail, no
    // value is left for anything to read.
    LastValue = Null();
    // The name may have come to find another variable meanwhile (a unit's
    // declared since): the text is then stored as the evaluator would.
    bool sameTarget = true;
    if (VarIsEmpty(append.Owner())) {
        TKpLocalSlot slot(name);
        const TKpInterpreterVar* var = AppendTarget(slot);
        sameTarget = var && &var->Value == target;
    }
    if (sameTarget && append.AppendInPlace()) {
        LastValueRefersTo(*target, append.Owner());
        return true;
    }
    LastValue = append.Joined();
    return false;
}

Variant* TKpInterpreterFunction::AppendedText(const AnsiString& name, const TKpInterpreterArgs& args,
                                              Variant& owner) {
    const auto site = std::size_t(Position());
    if (site < appendsNever_.size() && appendsNever_[site]) return nullptr;
    if (args.Indexed || PushedBack || TokenKind != ttIdentifier) return nullptr;
    const TVarType objectType = args.CallObjectType();
    if (objectType != varEmpty && objectType != RecordVarType()) return nullptr;
    // What the text of the statement or the target's declared type rules
    // out is not looked at again there.
    const auto never = [&] {
        if (site < appendsNever_.size()) appendsNever_[site] = true;
        return nullptr;
    };
    if (objectType == varEmpty) {
        if (!SameIdentifier(TokenText.Get(), name)) return never();
        TKpLocalSlot slot(name);
        TKpInterpreterVar* var = AppendTarget(slot);
        if (!var) return nullptr;
        // A store keeps a text as it is in an untyped, Variant or string
        // variable, a var parameter's too (converted to its own type).
        const auto type = TVarType(var->TypeCode & ~varParamFlag);
        if (type != 0 && type != varVariant && type != varString) return never();
        if (!VariantAccess::Text(var->Value)) return nullptr;
        return TokensFollow({ttPlus}, name) ? &var->Value : never();
    }
    if (!TokensFollow({ttDot, ttIdentifier, ttPlus}, name)) return never();
    TKpInterpreterRecHolder* holder = VariantToHolder(args.CallObject());
    Variant* text = holder ? ScriptFieldValue(*holder, name) : nullptr;
    if (!text || !VariantAccess::Text(*text)) return nullptr;
    owner = args.CallObject();
    return text;
}

bool TKpInterpreterFunction::AppendedElement(const AnsiString& name, const TKpInterpreterArgs& args,
                                             Variant& array) {
    const auto site = std::size_t(Position());
    if (site < appendsNever_.size() && appendsNever_[site]) return false;
    if (PushedBack || TokenKind != ttIdentifier || args.CallObjectType() != varEmpty) return false;
    // What the text of the statement or the array's element type rules out
    // is not looked at again there.
    const auto never = [&] {
        if (site < appendsNever_.size()) appendsNever_[site] = true;
        return false;
    };
    if (!SameIdentifier(TokenText.Get(), name) || !TokensFollow({ttOpenBracket}, name)) return never();
    TKpLocalSlot slot(name);
    const TKpInterpreterVar* var = AppendTarget(slot);
    const TKpInterpreterArrayRec* elements = var ? VariantToArray(var->Value) : nullptr;
    if (!elements) return false;
    // Elements that keep a text as it is: Variants and strings.
    if (elements->ElemType != 0 && elements->ElemType != varString) return never();
    array = var->Value;
    return true;
}

bool TKpInterpreterFunction::AppendToElement(const AnsiString& name, Variant array, const TKpInterpreterArgs& args) {
    std::optional<std::vector<int>> indices = args.IntegerIndices();
    if (!indices) {
        EvaluateExpression(LastValue);
        return false;
    }
    TKpPendingAppend append(std::move(array), *std::move(indices));
    {
        ValueRestorer<TKpPendingAppend*> pending(pendingAppend_, &append);
        ValueRestorer<bool> elementRead(pendingElementRead_, true);
        EvaluateExpression(LastValue);
    }
    if (!append.IsMark(LastValue)) return false;
    LastValue = Null();
    // The pieces may have resized the array, written the element, or made
    // the name find another variable: the text is then stored as the
    // evaluator would store it.
    TKpLocalSlot slot(name);
    const TKpInterpreterVar* var = AppendTarget(slot);
    TKpInterpreterArrayRec* elements = var ? VariantToArray(var->Value) : nullptr;
    if (elements && elements == VariantToArray(append.Owner()) && elements->DimCount == int(append.ElementIndices().size())) {
        Variant& element = elements->Elements[std::size_t(ArrayElementIndex(*elements, append.ElementIndices().data()))];
        if (append.AppendInPlace(element)) {
            LastValue = element;
            return true;
        }
    }
    LastValue = append.Joined();
    return false;
}

bool TKpInterpreterFunction::WriteCharacterInPlace(const AnsiString& name, TKpInterpreterArgs& args) {
    if (args.CallObjectType() != varEmpty) return false;
    TKpLocalSlot slot(name);
    TKpInterpreterVar* var = AppendTarget(slot);
    if (!var || !VariantAccess::Text(var->Value)) return false;
    const auto type = TVarType(var->TypeCode & ~varParamFlag);
    if (type != 0 && type != varVariant && type != varString) return false;
    TKpPendingAppend::BeforeWrite(var->Value);
    if (!SetElement(var->Value, LastValue, args)) RaiseScriptError(176, TokenStart());
    return true;
}

// A token the reader cannot read is left to the evaluator to report where
// it reads it.
bool TKpInterpreterFunction::TokensFollow(std::initializer_list<int> kinds, const AnsiString& name) {
    TKpCachedToken next;
    next.End = Position();
    for (const int kind : kinds) {
        try {
            TokenAt(next.End, next);
        } catch (const std::exception&) {
            return false;
        }
        if (next.Kind != kind || (kind == ttIdentifier && !SameIdentifier(next.Text, name))) return false;
    }
    return true;
}
