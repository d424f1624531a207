// The statement interpreter's compiled statements: finding local
// variables by slot, running compiled assignments, loop bodies, calls and
// expressions, and leaving the reader, LastValue and the argument frame as
// the evaluator would at every point a host can see.
#include <optional>

#include "script/qm_kpinterpreter_function.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreter_values.h"

void TKpInterpreterFunction::StoreLocal(TKpInterpreterVar& var, const Variant& value) {
    try {
        TKpInterpreterVarList::Store(var, value);
    } catch (std::exception& e) {
        NoteError(e, AnsiString());
        throw;
    }
}


TKpCompiledAssignment* TKpInterpreterFunction::CompiledAssignmentHere() {
    if (PushedBack) return nullptr;
    return compiled_.AssignmentAt(
        Position(), TokenText, tokenReader_, TokenValue);
}

// The target and the value of a compiled assignment; false when the
// evaluator has to run the statement instead.
bool TKpInterpreterFunction::EvaluateCompiled(TKpCompiledAssignment& assignment, TKpInterpreterVar*& target,
                                              Variant& value) {
    target = FindLocal(assignment.Target);
    TKpCompiledExpression& expression = assignment.Value;
    if (target && HasRoomFor(expression.StackUse, expression.NestingUse) &&
        expression.Evaluate(CurFrame()->Vars, value))
        return true;
    compiled_.NoteAssignmentFallback(Position());
    return false;
}

bool TKpInterpreterFunction::EvaluateCompiledExpression(Variant& value) {
    Frame* frame = CurFrame();
    if (PushedBack || !frame || !LocalsAnswerFirst()) return false;
    TKpCachedToken first;
    first.Text = TokenText;
    first.Kind = TokenKind;
    first.End = Position();
    if (IsOperandToken(TokenKind)) first.Value = TokenValue;
    TKpCompiledOperand* operand = compiled_.OperandAt(
        first, PrevTokenKind, tokenReader_, TokenValue);
    if (!operand) return false;
    TKpCompiledExpression& expression = operand->Value;
    if (!HasRoomFor(expression.StackUse, expression.NestingUse) || !expression.Evaluate(frame->Vars, value)) {
        compiled_.NoteOperandFallback(first.End);
        return false;
    }
    MoveReaderTo(expression.End);
    if (expression.ReadsNames) {
        TKpInterpreterArgs& args = CurrentArgs();
        args.Reset();
        args.ResultWanted = expression.LastResultWanted || args.Assignment;
    }
    return true;
}

// Leaves the reader, LastValue, the frame and the variable as running the
// statement through the evaluator would.
bool TKpInterpreterFunction::RunCompiledAssignment() {
    TKpCompiledAssignment* assignment = CompiledAssignmentHere();
    if (!assignment) return false;
    if (AppendInPlace(*assignment)) {
        CurrentArgs().Reset();
        MoveReaderTo(assignment->Value.End);
        return true;
    }
    TKpInterpreterVar* target = nullptr;
    Variant value;
    if (!EvaluateCompiled(*assignment, target, value)) return false;
    CurrentArgs().Reset();
    MoveReaderTo(assignment->Value.End);
    LastValue = value;
    StoreLocal(*target, value);
    return true;
}

TKpInterpreterVar* TKpInterpreterFunction::AppendTarget(TKpLocalSlot& slot) {
    if (TKpInterpreterVar* local = FindLocal(slot)) return local;
    return LocalsAnswerFirst() ? OwnAdapter().FreeVariable(slot.Name()) : nullptr;
}

bool TKpInterpreterFunction::AppendPiece(TKpCompiledAssignment& assignment) {
    if (!CurFrame()) return false;
    TKpInterpreterVar* target = AppendTarget(assignment.Target);
    TKpCompiledExpression& expression = assignment.Value;
    if (!target || !HasRoomFor(expression.StackUse, expression.NestingUse)) return false;
    Variant piece;
    if (!VariantAccess::Text(target->Value) || !TKpInterpreterVarList::StoresAsIs(*target, target->Value) ||
        !expression.EvaluateAppendix(*target, CurFrame()->Vars, piece) ||
        piece.VarType() != varString)
        return false;
    const AnsiString* more = VariantAccess::Text(piece);
    if (!more) return false;
    RequireJoinedText(*VariantAccess::Text(target->Value), *more);
    // The statement leaves LastValue referring to the target: what a call
    // before it left there (a var parameter's text, say) goes first, so
    // that it does not make the append copy the text.
    LastValue = Null();
    TKpPendingAppend::BeforeWrite(target->Value);
    // Taken only now: the piece, or a statement pending on the text, may
    // have come to share it.
    AppendableText(target->Value)->append(*more);
    LastValueRefersTo(target->Value);
    return true;
}

namespace {

// What LastValue holds while it refers to a variable: an object no script
// can name, so any later write to LastValue is seen.
TObject& ReferringMark() {
    static TObject mark;
    return mark;
}

}  // namespace

void TKpInterpreterFunction::LastValueRefersTo(const Variant& value, const Variant& owner) {
    LastValue = ObjectToVariant(&ReferringMark());
    lastValueOf_ = &value;
    lastValueOwner_ = owner;
}

void TKpInterpreterFunction::SettleLastValue() {
    if (!lastValueOf_) return;
    if (LastValue.VarType() == ObjectVarType() && VariantToObject(LastValue) == &ReferringMark())
        LastValue = *lastValueOf_;
    lastValueOf_ = nullptr;
    lastValueOwner_ = Variant();
}

// A loop body that is one compiled assignment runs without moving the
// reader: the loop would read the body's first token again next, and only
// the kind of the token before it would differ. A store that needs a
// conversion (which may fail, and must fail where the evaluator reads)
// is left to the evaluator.
bool TKpInterpreterFunction::RunCompiledLoopBody(TKpCompiledAssignment& assignment) {
    if (AppendInPlace(assignment)) {
        CurrentArgs().Reset();
        PrevTokenKind = assignment.Value.End.Kind;
        return true;
    }
    // The loop has tried a body that appends nothing on plain numbers already.
    if (assignment.Appends && StoreLoopInteger(assignment, LocalsFrame())) return true;
    return StoreCompiledLoopValue(assignment);
}

bool TKpInterpreterFunction::StoreCompiledLoopValue(TKpCompiledAssignment& assignment) {
    TKpInterpreterVar* target = nullptr;
    Variant value;
    if (!EvaluateCompiled(assignment, target, value) || !TKpInterpreterVarList::StoresAsIs(*target, value))
        return false;
    CurrentArgs().Reset();
    LastValue = value;
    TKpInterpreterVarList::Store(*target, value);
    PrevTokenKind = assignment.Value.End.Kind;
    return true;
}

// Runs a call statement as the evaluator's designator would: the same
// names resolved in the same order, with the reader, LastValue, the
// nesting count and the argument frame as they would be at each
// resolution. Arguments the compiled expressions cannot give are read by
// the evaluator where they stand.
bool TKpInterpreterFunction::RunCompiledCall() {
    if (!CompiledCallsRun()) return false;
    TKpCompiledCall* call = compiled_.CallAt(Position(), TokenText, tokenReader_);
    if (!call) return false;
    if (!RunFoldedCall(*call, *CurFrame())) RunCall(*call);
    return true;
}

// A free name that is no variable of the routine and that both registries
// pass at the site goes straight to the host, as GetValue would send it;
// an override then answers the same, as it answers through this class's
// GetValue first (LocalsAnswerFirst, which compiled calls require). Where
// the host does not answer, the override is asked for the rest of its own.
// Inlined where a compiled call looks up a name.
[[gnu::always_inline]] inline bool TKpInterpreterFunction::GetValueAt(TKpNameSite& site, const AnsiString& identifier,
                                                                    Variant& value, TKpInterpreterArgs& args) {
    Frame* frame = CurFrame();
    if (frame && args.CallObjectType() == varEmpty && !args.Indexed) {
        if (site.Passed == FreeNamePassNow(*frame, args) || PassesBeforeHost(site, *frame, args)) {
            if (AskHostForValue(identifier, value, args)) return true;
            ValueRestorer<bool> missed(lookupMissed_, true);
            return GetValue(identifier, value, args);
        }
    }
    // The registries may keep something else at the place.
    site.Passed = {};
    ValueRestorer<TKpNameSite*> offered(nameSite_, &site);
    return GetValue(identifier, value, args);
}

bool TKpInterpreterFunction::PassesBeforeHost(TKpNameSite& site, Frame& frame, const TKpInterpreterArgs& args) {
    TKpInterpreterAdapter* global = GlobalAdapter();
    const bool withArguments = args.ArgCount > 0;
    if (site.Local.Resolve(frame.Vars) || !OwnAdapter().PassesMissAt(site.Own, withArguments) ||
        (global && !global->PassesMissAt(site.Global, withArguments)))
        return false;
    site.Passed = FreeNamePassNow(frame, args);
    return true;
}

inline bool TKpInterpreterFunction::ReadCompiledArgument(TKpInterpreterArgs& fill, TKpCompiledArgument& argument,
                                                  std::size_t index, const TKpInterpreterVarList& vars) {
    // Most arguments name no variable, and the name left there is often "" too.
    if (AnsiString& name = fill.VarArgNames[index]; !name.empty() || !argument.VarName.empty())
        name = argument.VarName;
    if (TKpVarArgPlace& place = fill.VarArgPlaces[index]; !place.Plain()) place = TKpVarArgPlace();
    TKpCompiledExpression& expression = argument.Value;
    return HasRoomFor(expression.StackUse, expression.NestingUse) && expression.Evaluate(vars, fill.ArgValues[index]);
}

[[gnu::always_inline]] inline void TKpInterpreterFunction::ReadCompiledArguments(TKpCompiledCall& call) {
    TKpInterpreterArgs& fill = CurrentArgs();
    // Room for the literal that uses the most is room for each, and none of
    // them names a variable.
    if (!call.Literals.empty() && HasRoomFor(call.LiteralStackUse, call.LiteralNestingUse)) {
        int count = 0;
        for (const Variant& literal : call.Literals) {
            fill.VarArgNames[std::size_t(count)].clear();
            if (TKpVarArgPlace& place = fill.VarArgPlaces[std::size_t(count)]; !place.Plain()) place = TKpVarArgPlace();
            fill.ArgValues[std::size_t(count++)] = literal;
        }
        fill.ArgCount = count;
        return;
    }
    const TKpInterpreterVarList& vars = CurFrame()->Vars;
    std::size_t count = 0;
    for (TKpCompiledArgument& argument : call.Arguments) {
        if (!ReadCompiledArgument(fill, argument, count, vars)) return ReadArgumentsFrom(call, count);
        ++count;
    }
    fill.ArgCount = int(count);
}

// A member of a host object whose look-up at this place found a registered
// getter, called as that look-up would call it when nothing before it in the
// chain can answer any more (the routine's variables answer only a script
// unit's members; each registry's finding is checked, and kept at the site
// with the getter it led to). False, having done nothing, when the whole
// look-up has to run.
// Inlined, as the reading of the arguments is: a host method call takes a
// few hundred instructions, and each function entered on the way a score.
[[gnu::always_inline]] inline bool TKpInterpreterFunction::CallMemberGetter(TKpNameSite& site, const AnsiString& name,
                                                                          Variant& value, TKpInterpreterArgs& args) {
    if (args.Indexed || args.CallObjectType() != ObjectVarType()) return false;
    const TObject* object = VariantToObject(args.CallObject());
    if (!object) return false;
    TKpGetterCall& kept = site.GetterCall;
    if (!kept.Holds(typeid(*object)) && !FindMemberGetter(site, *object)) return false;
    try {
        kept.Registry->CallGetter(this, name, args, *kept.Getter, value);
        if (kept.Getter->Signature.DeclaredCount == 0) NoteObjectPart(value);
    } catch (std::exception& e) {
        NoteError(e, AnsiString());
        throw;
    }
    return true;
}

// Inlined into RunCall, its only caller.
[[gnu::always_inline]] inline void TKpInterpreterFunction::CallCompiledName(TKpCompiledCall& call,
                                                                          const Variant& object, Variant& value) {
    TKpInterpreterArgs& args = CurrentArgs();
    args.Indexed = false;
    if (call.Parenthesised) ReadCompiledArguments(call);
    else args.ArgCount = 0;
    MoveReaderTo(call.End);
    args.SetCallObject(object);
    args.ResultWanted = args.Assignment;
    args.IndexedDone = false;
    if (!CallMemberGetter(call.NameSite, call.Name, value, args) && !GetValueAt(call.NameSite, call.Name, value, args))
        RaiseScriptError1(104, TokenStart(), call.Name);
    ResolveRecordType(value);
    if (args.HasVarArgs) WriteBackVarArgs(args);
    // The statement leaves the frame reset, as a compiled assignment does.
    args.Reset();
}

// The start of a call statement: the frame reset and the reader after the
// first name.
[[gnu::always_inline]] inline void TKpInterpreterFunction::BeginCallStatement(TKpCompiledCall& call,
                                                                            TKpInterpreterArgs& args) {
    args.Reset();
    args.Assignment = false;
    MoveReaderTo(call.AfterFirstName);
}

// What follows the host's answer for the object's name, in LastValue.
[[gnu::always_inline]] inline void TKpInterpreterFunction::TakeCallObject(TKpInterpreterArgs& args) {
    ResolveRecordType(LastValue);
    if (args.HasVarArgs) WriteBackVarArgs(args);
    args.EndCall();
}

// Nothing a host sees happens between reading the member's name and
// reading on to the end of the statement, unless an error is reported at
// the name, so the reader goes to the name only then.
void TKpInterpreterFunction::RunCall(TKpCompiledCall& call) {
    TKpInterpreterArgs& args = CurrentArgs();
    BeginCallStatement(call, args);
    // The evaluator enters the designator with that token pushed back.
    if (!HasRoomFor(0, 1)) PushedBack = true;
    NestingScope outer(*this);
    if (call.ObjectName.empty()) {
        CallCompiledName(call, Variant(), LastValue);
        return;
    }
    args.ResultWanted = true;
    if (!GetValueAt(call.ObjectSite, call.ObjectName, LastValue, args))
        RaiseScriptError1(104, TokenStart(), call.ObjectName);
    TakeCallObject(args);
    CallMemberOfLastValue(call);
}

void TKpInterpreterFunction::CallMemberOfLastValue(TKpCompiledCall& call) {
    const TVarType type = LastValue.VarType();
    if (type != ObjectVarType() && type != ClassVarType() && type != RecordVarType() && type != varDispatch &&
        type != varUnknown) {
        MoveReaderTo(call.AtName);
        RaiseScriptError(109, TokenStart());
    }
    if (!HasRoomFor(0, 1)) MoveReaderTo(call.AtName);
    Variant member = Null();
    {
        NestingScope inner(*this);
        CallCompiledName(call, LastValue, member);
    }
    LastValue = std::move(member);
}

// `Object.Member(literals)` whose object name the host answers (both
// registries and the routine's variables pass it, as kept at the site)
// and whose member is the getter kept at the site, folded into one
// record: the literals, the getter and its checked argument count, the
// frame filled as the general road fills it, and only what can change
// between passes checked on each (the registries, the object the host
// answers, whether it lives, its type). The host's view at each of its
// calls is the general road's. False, having done nothing the general
// road would not do first, where it has to run; where the host answers an
// object the getter does not fit, the general road takes over from there.
bool TKpInterpreterFunction::RunFoldedCall(TKpCompiledCall& call, Frame& frame) {
    const TKpGetterCall& kept = call.NameSite.GetterCall;
    if (!call.Foldable || !kept.Getter || kept.Generation != RegistryGeneration()) return false;
    const TKpSignature& signature = kept.Getter->Signature;
    const int count = int(call.Literals.size());
    if ((signature.DeclaredCount != count && signature.DeclaredCount != -1) ||
        !HasRoomFor(call.LiteralStackUse, 2 + call.LiteralNestingUse))
        return false;
    TKpInterpreterArgs& args = CurrentArgs();
    // With room for the whole call, the name is never pushed back. The
    // general road begins the same way, and may begin again.
    BeginCallStatement(call, args);
    if (call.ObjectSite.Passed != FreeNamePassNow(frame, args)) return false;
    NestingScope outer(*this);
    args.ResultWanted = true;
    if (!AskHostForValue(call.ObjectName, LastValue, args)) {
        ValueRestorer<bool> missed(lookupMissed_, true);
        if (!GetValue(call.ObjectName, LastValue, args)) RaiseScriptError1(104, TokenStart(), call.ObjectName);
    }
    TakeCallObject(args);
    // The host may have changed the registries, or answered another object.
    const TObject* object = LastValue.VarType() == ObjectVarType()
                                ? reinterpret_cast<const TObject*>(*LastValue.CustomWord())
                                : nullptr;
    // A stale reference is refused where the general road refuses it.
    if (!object || kept.Generation != RegistryGeneration() ||
        (endedObjectCount.load(std::memory_order_relaxed) != 0 &&
         !ReferenceLives(object, VariantAccess::InlineTag(LastValue))) ||
        kept.Type != &typeid(*object)) {
        CallMemberOfLastValue(call);
        return true;
    }
    Variant member = Null();
    {
        NestingScope inner(*this);
        args.Indexed = false;
        args.ArgCount = count;
        for (int index = 0; index < count; ++index) {
            args.VarArgNames[std::size_t(index)].clear();
            if (TKpVarArgPlace& place = args.VarArgPlaces[std::size_t(index)]; !place.Plain()) place = TKpVarArgPlace();
            args.ArgValues[std::size_t(index)] = call.Literals[std::size_t(index)];
        }
        MoveReaderTo(call.End);
        args.SetCallObject(LastValue);
        args.ResultWanted = args.Assignment;
        args.IndexedDone = false;
        try {
            kept.Registry->CallGetterWithLiterals(this, call.Name, args, *kept.Getter, member);
            if (signature.DeclaredCount == 0) NoteObjectPart(member);
        } catch (std::exception& e) {
            NoteError(e, AnsiString());
            throw;
        }
        ResolveRecordType(member);
        if (args.HasVarArgs) WriteBackVarArgs(args);
        args.Reset();
    }
    LastValue = std::move(member);
    return true;
}

bool TKpInterpreterFunction::FindMemberGetter(TKpNameSite& site, const TObject& object) {
    const TClass cls = object.ClassType();
    TKpInterpreterAdapter* registry = &OwnAdapter();
    TKpInterpreterAdapter* global = GlobalAdapter();
    if (registry->HasGetHooks() || (global && global->HasGetHooks()) ||
        cls->InheritsFrom(TKpInterpreterSrcUnit::StaticClass()))
        return false;
    const TKpInterpreterMethod* getter = nullptr;
    const std::optional<bool> own = registry->MemberGetterAt(site.Own, cls, getter);
    if (!own) return false;
    if (!*own) {
        if (!global || global->MemberGetterAt(site.Global, cls, getter) != true) return false;
        registry = global;
    }
    site.GetterCall = {RegistryGeneration(), &typeid(object), registry, getter};
    return true;
}

// The evaluator reads arguments with a fresh frame current; only an
// argument it has to read sees one.
void TKpInterpreterFunction::ReadArgumentsFrom(TKpCompiledCall& call, std::size_t first) {
    TKpInterpreterArgs& fill = CurrentArgs();
    ScratchFrame fresh(*this);
    fresh->Indexed = fill.Indexed;
    // A routine an argument calls comes back to this frame.
    const TKpInterpreterVarList& vars = CurFrame()->Vars;
    for (std::size_t index = first; index < call.Arguments.size(); ++index) {
        TKpCompiledArgument& argument = call.Arguments[index];
        if (index != first && ReadCompiledArgument(fill, argument, index, vars)) continue;
        MoveReaderTo(argument.Start);
        ArgsScope scope(*this, *fresh);
        fresh->Reset();
        EvaluateExpression(fill.ArgValues[index]);
    }
    fill.ArgCount = int(call.Arguments.size());
}
