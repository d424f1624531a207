// Assignments the evaluator runs that append to a text where it is kept
// (TKpPendingAppend): the target found before the right side is read, the
// pieces gathered while it is read, the text appended once it has its value.
#include "platform/rtl/identifier.h"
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
    // declared since): it is stored into as the evaluator would.
    const bool sameTarget = !VarIsEmpty(append.Owner()) || VariableText(name) == target;
    if (sameTarget && append.AppendInPlace()) {
        LastValueRefersTo(*target, append.Owner());
        return true;
    }
    LastValue = append.Joined();
    return false;
}

Variant* TKpInterpreterFunction::AppendedText(const AnsiString& name, const TKpInterpreterArgs& args,
                                              Variant& owner) {
    if (args.Indexed || PushedBack || TokenKind != ttIdentifier) return nullptr;
    const TVarType objectType = args.CallObjectType();
    if (objectType != varEmpty && objectType != RecordVarType()) return nullptr;
    // The tokens after the first one of the right side; a token the reader
    // cannot read is left to the evaluator to report where it reads it.
    TKpCachedToken next;
    const auto nextIs = [&](int at, int kind) {
        try {
            TokenAt(at, next);
        } catch (const std::exception&) {
            return false;
        }
        return next.Kind == kind;
    };
    if (objectType == varEmpty)
        return SameIdentifier(TokenText, name) && nextIs(Position(), ttPlus) ? VariableText(name) : nullptr;
    if (!nextIs(Position(), ttDot) || !nextIs(next.End, ttIdentifier) || !SameIdentifier(next.Text, name) ||
        !nextIs(next.End, ttPlus))
        return nullptr;
    TKpInterpreterRecHolder* holder = VariantToHolder(args.CallObject());
    Variant* text = holder ? ScriptFieldValue(*holder, name) : nullptr;
    if (!text || !VariantAccess::MutableString(*text)) return nullptr;
    owner = args.CallObject();
    return text;
}

Variant* TKpInterpreterFunction::VariableText(const AnsiString& name) {
    TKpLocalSlot slot(name);
    TKpInterpreterVar* var = AppendTarget(slot);
    if (!var || !VariantAccess::MutableString(var->Value) || !TKpInterpreterVarList::StoresAsIs(*var, var->Value))
        return nullptr;
    return &var->Value;
}
