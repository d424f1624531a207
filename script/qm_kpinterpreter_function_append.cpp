// Assignments the evaluator runs that append to a text where it is kept
// (TKpPendingAppend): the target found before the right side is read, the
// pieces gathered while it is read, the text appended once it has its value.
// A character written into a text, or an element into a Variant array,
// goes where the text or the array is kept too.
#include "platform/rtl/identifier.h"
#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreter_records.h"

namespace {

// The element at `indices` of a script array or of a Variant array, to
// change in place; nullptr when the array has no such element.
Variant* ElementInPlace(Variant& array, const std::vector<int>& indices) {
    if (TKpInterpreterArrayRec* elements = VariantToArray(array)) {
        if (elements->DimCount != int(indices.size())) return nullptr;
        return &elements->Elements[std::size_t(ArrayElementIndex(*elements, indices.data()))];
    }
    return VariantAccess::MutableElement(array, indices);
}

}  // namespace

bool TKpInterpreterFunction::EvaluateRightHand(const AnsiString& name, const TKpInterpreterArgs& args) {
    Variant owner;
    Variant* target = AppendedText(name, args, owner);
    ScratchFrame rightHand(*this);
    rightHand->Assignment = true;
    ArgsScope scope(*this, *rightHand);
    if (!target) {
        if (args.Indexed && AppendedElement(name, args)) return AppendToElement(name, args);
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
    if (sameTarget && append.AppendInPlace([this](Variant& text) { return AppendableText(text); })) {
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
    if (!FieldAppendFollows(name)) return never();
    TKpInterpreterRecHolder* holder = VariantToHolder(args.CallObject());
    Variant* text = holder ? ScriptFieldValue(*holder, name) : nullptr;
    if (!text || !VariantAccess::Text(*text)) return nullptr;
    owner = args.CallObject();
    return text;
}

bool TKpInterpreterFunction::AppendedElement(const AnsiString& name, const TKpInterpreterArgs& args) {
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
    if (!var) return false;
    // Elements that keep a text as it is: a script array's of Variants or
    // strings, a Variant array's of Variants.
    if (const TKpInterpreterArrayRec* elements = VariantToArray(var->Value)) {
        if (elements->ElemType != 0 && elements->ElemType != varString) return never();
        return true;
    }
    return var->Value.VarType() == (varArray | varVariant);
}

bool TKpInterpreterFunction::AppendToElement(const AnsiString& name, const TKpInterpreterArgs& args) {
    std::optional<std::vector<int>> indices = args.IntegerIndices();
    if (!indices) {
        EvaluateExpression(LastValue);
        return false;
    }
    TKpPendingAppend append(*std::move(indices));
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
    TKpInterpreterVar* var = AppendTarget(slot);
    Variant* element = var ? ElementInPlace(var->Value, append.ElementIndices()) : nullptr;
    if (element && append.AppendInPlace(*element)) {
        LastValue = *element;
        return true;
    }
    LastValue = append.Joined();
    return false;
}

bool TKpInterpreterFunction::WriteElementInPlace(const AnsiString& name, TKpInterpreterArgs& args) {
    if (args.CallObjectType() != varEmpty) return false;
    TKpLocalSlot slot(name);
    TKpInterpreterVar* var = AppendTarget(slot);
    if (!var || !(VariantAccess::Text(var->Value) || VarIsArray(var->Value))) return false;
    const auto type = TVarType(var->TypeCode & ~varParamFlag);
    if (type != 0 && type != varVariant && type != varString) return false;
    TKpPendingAppend::BeforeWrite(var->Value);
    // A text the other names of the variable's place hold goes to each of
    // them as changed, should the change copy it from an outside holder.
    std::vector<Variant*> names;
    if (VariantAccess::TextUses(var->Value) > 1) names = NamesOfPlace(var->Value);
    if (!SetElement(var->Value, LastValue, args)) RaiseScriptError(176, TokenStart());
    ShareWithPlace(names);
    return true;
}

// A token the reader cannot read is left to the evaluator to report where
// it reads it.
bool TKpInterpreterFunction::ReadTokenAfter(TKpCachedToken& token) {
    try {
        TokenAt(token.End, token);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TKpInterpreterFunction::TokensFollow(std::initializer_list<int> kinds, const AnsiString& name) {
    TKpCachedToken next;
    next.End = Position();
    return TokensAfter(next, kinds, name);
}

bool TKpInterpreterFunction::TokensAfter(TKpCachedToken& token, std::initializer_list<int> kinds,
                                         const AnsiString& name) {
    for (const int kind : kinds) {
        if (!ReadTokenAfter(token) || token.Kind != kind ||
            (kind == ttIdentifier && !SameIdentifier(token.Text, name)))
            return false;
    }
    return true;
}

bool TKpInterpreterFunction::FieldAppendFollows(const AnsiString& name) {
    TKpCachedToken next;
    next.End = Position();
    const int afterName = next.End;
    if (!ReadTokenAfter(next)) return false;
    if (next.Kind == ttOpenBracket) {
        for (int depth = 1; depth > 0;) {
            if (!ReadTokenAfter(next) || next.Kind == ttEnd) return false;
            if (next.Kind == ttOpenBracket) ++depth;
            else if (next.Kind == ttCloseBracket) --depth;
        }
    } else {
        next.End = afterName;
    }
    return TokensAfter(next, {ttDot, ttIdentifier, ttPlus}, name);
}
