// The statement interpreter: statements, blocks and the state stack.
#include "script/qm_kpinterpreter_function.h"

#include "platform/rtl/format.h"
#include "platform/rtl/typinfo.h"
#include "script/qm_kpinterpreter_values.h"

// Only these tokens begin a real statement; `;`, `end` and `else` are left to each caller, which
// treats them as an empty statement or as the end of a list.
bool TKpInterpreterFunction::IsStatementStart(int kind) {
    switch (kind) {
        case ttIdentifier:
        case ttBegin:
        case ttIf:
        case ttWhile:
        case ttRepeat:
        case ttFor:
        case ttBreak:
        case ttContinue:
        case ttTry:
        case ttRaise:
        case ttExit:
        case ttCase: return true;
        default: return false;
    }
}

TKpInterpreterFunction::TKpInterpreterFunction(TComponent* owner) : TKpInterpreterExpression(owner) {}

// A handler is cleared only when its object still lives and the property still holds this
// interpreter's data, so a handler that something else has installed since is left alone.
TKpInterpreterFunction::~TKpInterpreterFunction() {
    for (const InstalledHandler& each : installedHandlers_) {
        if (!ReferenceLives(each.Object, each.Tag)) continue;
        try {
            if (each.Prop->Access().GetMethod(each.Object).Data == each.Data)
                each.Prop->Access().SetMethod(each.Object, TMethod());
        } catch (const std::exception&) {
            // An object that refuses an empty handler keeps the one it has.
        }
    }
}

// The object, a reference tag to test whether it still lives, the property and the handler's data
// are recorded for the destructor to clear.
void TKpInterpreterFunction::InstallHandler(TObject* object, const TPropInfo* prop, const TMethod& handler) {
    prop->Access().SetMethod(object, handler);
    installedHandlers_.push_back({object, ReferenceTo(object), prop, handler.Data});
}

// The state stack holds StateStackSize entries; once the top is the last slot, error 2 is raised
// before anything is written.
void TKpInterpreterFunction::SaveState() {
    if (stateTop_ + 1 >= StateStackSize)
        RaiseScriptError1(2, -1, Format("routine calls and while loops nested deeper than %d", {StateStackSize}));
    State& state = states_[std::size_t(++stateTop_)];
    state.Position = Position();
    state.TokenValue = TokenValue;
    state.TokenKind = TokenKind;
    state.TokenText = TokenText;
    state.PrevTokenKind = PrevTokenKind;
    state.PushedBack = PushedBack;
    state.AssignTargetAllowed = AssignTargetAllowed;
}

// SetPosition clears PushedBack, so the saved flag has to be put back after it.
void TKpInterpreterFunction::RestoreState() {
    if (stateTop_ < 0) RaiseScriptError1(2, -1, "a loop or routine left twice");
    const State& state = states_[std::size_t(stateTop_--)];
    SetPosition(state.Position);
    TokenValue = state.TokenValue;
    TokenKind = state.TokenKind;
    TokenText = state.TokenText;
    PrevTokenKind = state.PrevTokenKind;
    PushedBack = state.PushedBack;
    AssignTargetAllowed = state.AssignTargetAllowed;
}

// DiscardState drops the saved state and leaves the reader where it stands; on an empty stack it
// does nothing.
void TKpInterpreterFunction::DiscardState() {
    if (stateTop_ >= 0) --stateTop_;
}

// Statements nest in statements: each one is a level of the guard.
void TKpInterpreterFunction::RunStatement() {
    NestingScope nesting(*this);
    StatementHook();
    RunStatementAfterHook();
    JoinBoundPlaces();
}

// `break`, `continue` and `exit` only raise flags and leave their word as the current token; the
// enclosing loops and blocks see the flags through Jumping and skip the rest.
void TKpInterpreterFunction::RunStatementAfterHook() {
    switch (TokenKind) {
        case ttIdentifier:
            RunIdentifierStatement();
            RequireStatementEnd();
            return;
        case ttSemicolon:
        case ttEndKeyword:
        case ttElse: return;
        case ttBegin: RunBlock(); return;
        case ttIf: RunIf(); return;
        case ttWhile: RunWhile(); return;
        case ttRepeat: RunRepeat(); return;
        case ttFor: RunFor(); return;
        case ttCase: RunCase(); return;
        case ttTry: RunTry(); return;
        case ttRaise: RunRaise(); return;
        case ttBreak: BreakFlag = true; return;
        case ttContinue: ContinueFlag = true; return;
        case ttExit: ExitFlag = true; return;
        default: RaiseExpected("';'");
    }
}

// The block ends when its `end` is read, or earlier when a jump flag is up; in that case the
// reader stays inside the block, and the caller must skip it.
void TKpInterpreterFunction::RunBlock() {
    NextToken();
    while (!Jumping()) {
        const int kind = TokenKind;
        if (IsStatementStart(kind)) {
            RunStatement();
        } else if (kind == ttSemicolon) {
            StatementHook();
            NextToken();
        } else if (kind == ttEndKeyword) {
            NextToken();
            return;
        } else if (kind == ttElse || kind == ttDo) {
            RaiseExpected("statement");
        } else {
            RaiseExpected("'end'");
        }
    }
}

// Compiled forms are tried first. Otherwise, when `:` does not follow the name, the whole
// designator is evaluated into LastValue, and TokenValue is left naming its last step. For
// `Form1.Caption := 'x'` the name becomes "Caption" and the frame holds Form1 as its object. With
// no `:` after the designator, the statement was a call.
void TKpInterpreterFunction::RunIdentifierStatement() {
    if (RunCompiledAssignment() || RunCompiledCall()) return;
    AnsiString name = TokenText;
    CurrentArgs().Reset();
    NextToken();
    if (TokenKind != ttColon) {
        PushBackToken();
        CurrentArgs().Assignment = false;
        TokenValue = name;
        EvaluateDesignator(Variant(), LastValue);
        name = VarToStr(TokenValue);
        NextToken();
        if (TokenKind != ttColon) return;
    }
    NextToken();
    if (TokenKind != ttEqual) RaiseExpected("'='");
    NextToken();
    TKpInterpreterArgs& args = CurrentArgs();
    if (AssignEventProperty(name, args)) return;

    // The right side is evaluated here. A true result means it has already been stored; otherwise
    // an indexed target is written in place, or it is stored by name, with error 104 when nothing
    // answers the name.
    if (EvaluateRightHand(name, args)) return;
    if (args.Indexed && WriteElementInPlace(name, args)) return;
    if (!StoreAt(name, LastValue, args)) RaiseScriptError1(104, TokenStart(), name);
}

// `Button1.OnClick := Clicked;` binds the script routine to the event
// property in place of assigning a value.
bool TKpInterpreterFunction::AssignEventProperty(const AnsiString& name, TKpInterpreterArgs& args) {
    // The rule applies only to a member of an object whose right side is an identifier that names
    // a script routine in the own or the global registry.
    if (args.CallObjectType() != ObjectVarType() || TokenKind != ttIdentifier) return false;
    const AnsiString routine = TokenText;
    if (!OwnAdapter().FindScriptFunction(CurrentUnitName, routine) &&
        !(GlobalAdapter() && GlobalAdapter()->FindScriptFunction(CurrentUnitName, routine)))
        return false;
    // The state is saved so that one token can be looked at. When that token continues an
    // expression, the state is restored and the right side is evaluated as a value.
    SaveState();
    NextToken();
    const bool continuesExpression =
        (TokenKind >= ttIdentifier && TokenKind <= ttColon) || (TokenKind >= ttOpenBracket && TokenKind <= 59);
    TObject* object = VariantToObject(args.CallObject());
    if (!continuesExpression && object) {
        PPropInfo prop = GetPropInfo(object, name);
        if (prop && prop->Kind() == tkMethod) {
            TKpEventHandler handler =
                CreateEventHandler(CurrentUnitName, routine, prop->PropType()->Name, CurrentInstance);
            InstallHandler(object, prop, handler.Method);
            Handlers.push_back(std::move(handler.Handler));
            DiscardState();
            return true;
        }
        if (OwnAdapter().ClassHasEvent(object, name)) {
            // An event the registry knows for the class is set by passing the routine's name as a
            // string.
            if (!SetValue(name, Variant(routine), args)) RaiseScriptError1(104, TokenStart(), name);
            DiscardState();
            return true;
        }
    }
    RestoreState();
    return false;
}

TKpEventHandler TKpInterpreterFunction::CreateEventHandler(const AnsiString& unitName, const AnsiString& functionName,
                                                           const AnsiString& eventTypeName, TObject* instance) {
    // The own registry is asked first, then the global one; error 57, naming the event type,
    // follows when neither makes a handler.
    TKpEventHandler handler = OwnAdapter().MakeEventHandler(this, instance, unitName, functionName, eventTypeName);
    if (!handler.Handler && GlobalAdapter())
        handler = GlobalAdapter()->MakeEventHandler(this, instance, unitName, functionName, eventTypeName);
    if (!handler.Handler) RaiseScriptError1(57, -1, eventTypeName);
    return handler;
}

void TKpInterpreterFunction::RunIf() {
    NextToken();
    Variant condition;
    EvaluateTyped(varBoolean, condition);
    if (TokenKind != ttThen) RaiseExpected("'then'");
    NextToken();
    // The branch not taken is skipped without being run, so its side effects never happen.
    if (condition.AsBoolean()) {
        RunStatement();
        if (TokenKind == ttElse) {
            NextToken();
            SkipStatement();
        }
    } else {
        SkipStatement();
        if (TokenKind == ttElse) {
            NextToken();
            RunStatement();
        }
    }
}

void TKpInterpreterFunction::RunWhile() {
    // Each pass re-reads the condition from loopStart, just after `while`. Restoring the saved
    // state, on the normal path and when an error passes through, brings the reader back to the
    // `while` word and keeps the state stack balanced; SkipStatement then passes over the whole
    // loop.
    SaveState();
    const int loopStart = Position();
    try {
        for (;;) {
            NextToken();
            Variant condition;
            EvaluateExpression(condition);
            if (condition.VarType() != varBoolean) RaiseScriptError(105, loopStart);
            if (TokenKind != ttDo) RaiseExpected("'do'");
            NextToken();
            if (!condition.AsBoolean()) break;
            ClearLoopFlags();
            RunStatement();
            if (BreakFlag || ExitFlag) break;
            SetPosition(loopStart);
        }
    } catch (...) {
        RestoreState();
        throw;
    }
    RestoreState();
    SkipStatement();
    ClearLoopFlags();
}

void TKpInterpreterFunction::RunRepeat() {
    // Each pass reads the body again from loopStart, just after `repeat`. A false condition
    // returns the reader there, and a true one ends the loop with the reader after the condition.
    const int loopStart = Position();
    bool leftByJump = false;
    for (;;) {
        NextToken();
        const int kind = TokenKind;
        bool atCondition = false;
        if (IsStatementStart(kind)) {
            ClearLoopFlags();
            RunStatement();
            if (BreakFlag || ExitFlag) {
                leftByJump = true;
                break;
            }
            // A continue passes over the rest of the body to the condition.
            if (ContinueFlag) {
                SkipRepeatBodyFrom(loopStart);
                atCondition = true;
            } else if (TokenKind != ttSemicolon) {
                // Reading on would pass over this word (an `until`) and run
                // what follows the loop as its body.
                RaiseExpected("';'");
            }
        } else if (kind == ttSemicolon) {
            StatementHook();
        } else if (kind == ttElse || kind == ttDo) {
            RaiseExpected("statement");
        } else if (kind == ttUntil) {
            NextToken();
            atCondition = true;
        } else {
            RaiseExpected("'until'");
        }
        if (atCondition) {
            Variant condition;
            EvaluateExpression(condition);
            if (condition.VarType() != varBoolean) RaiseScriptError(105, Position());
            if (condition.AsBoolean()) break;
            // A loop with an empty body still passes the hook, so a host
            // can stop it.
            StatementHook();
            SetPosition(loopStart);
        }
    }
    // After a break or exit the reader is still inside the body, so the loop's text is skipped
    // from its start.
    if (leftByJump) {
        SkipRepeatBodyFrom(loopStart);
        SkipSimple();
    }
    ClearLoopFlags();
}

void TKpInterpreterFunction::RunFor() {
    SettleLastValue();
    NextToken();
    if (TokenKind != ttIdentifier) RaiseExpected("Identifier");
    const AnsiString name = TokenText;
    NextToken();
    if (TokenKind != ttColon) RaiseExpected("':'");
    NextToken();
    if (TokenKind != ttEqual) RaiseExpected("'='");
    NextToken();
    Variant from, to;
    EvaluateTyped(varInteger, from);
    if (TokenKind != ttTo && TokenKind != ttDownto) RaiseExpected("'to' or 'downto'");
    const bool up = TokenKind == ttTo;
    NextToken();
    EvaluateTyped(varInteger, to);
    if (TokenKind != ttDo) RaiseExpected("'do'");
    const int bodyStart = Position();
    NextToken();
    const TKpCachedToken* const bodyFirst = CachedTokenAt(bodyStart);
    TKpCompiledAssignment* compiledBody = TokenKind == ttIdentifier ? CompiledAssignmentHere() : nullptr;
    // A body that is one compiled call runs without being looked up again
    // while the compiled statements stay and the reader stands at its start.
    const int bodyFirstEnd = Position();
    TKpCompiledCall* compiledCall = !compiledBody && TokenKind == ttIdentifier && CompiledCallsRun()
                                        ? compiled_.CallAt(Position(), TokenText, tokenReader_)
                                        : nullptr;
    const std::uint64_t compiledGeneration = compiled_.Generation();
    // The bounds and the counter are Int64, so `for i := 1 to MaxInt` ends without the step
    // overflowing. `1 to 3` gives 1, 2, 3 and `3 downto 1` gives 3, 2, 1. `5 to 1` runs no pass
    // and leaves the reader at the body for SkipStatement.
    const Int64 first = from.AsInteger(), last = to.AsInteger();
    const Int64 step = up ? 1 : -1;
    TKpLocalSlot counter(name);
    Frame* const locals = LocalsFrame();
    // A compiled body or call leaves the argument frame reset, as the next
    // pass wants it.
    bool argsReset = false;
    for (Int64 v = first; up ? v <= last : v >= last; v += step) {
        if (!argsReset) CurrentArgs().Reset();
        // A local counter is stored in place when it can be; any other name goes through SetValue,
        // with error 104 when nothing answers it.
        if (TKpInterpreterVar* local = FindLocalIn(locals, counter)) {
            if (!StoreIntegerInPlace(*local, v)) StoreLocal(*local, Variant(Integer(v)));
        }
        else if (!SetValue(name, Variant(Integer(v)), CurrentArgs())) RaiseScriptError1(104, TokenStart(), name);
        ClearLoopFlags();
        StatementHook();
        // A change in the compiled statements during the body makes the compiled body and call
        // found before the loop unusable, so they are dropped.
        if (compiled_.Generation() != compiledGeneration) {
            compiledBody = nullptr;
            compiledCall = nullptr;
        }
        // The body is a level of nesting as any statement, compiled or not.
        NestingScope nesting(*this);
        argsReset = compiledBody && ((!compiledBody->Appends && StoreLoopInteger(*compiledBody, locals)) ||
                                     RunCompiledLoopBody(*compiledBody));
        if (!argsReset) {
            // CompiledCallsRun(), with the frame found once.
            if (compiledCall && Position() == bodyFirstEnd && !PushedBack && locals) {
                if (!RunFoldedCall(*compiledCall, *locals)) RunCall(*compiledCall);
                RequireStatementEnd();
                argsReset = true;
            } else {
                RunStatementAfterHook();
            }
            // The body's first token stays in the cache while the source does.
            if (bodyFirst && compiled_.Generation() == compiledGeneration) {
                ReadTokenAgain(*bodyFirst);
            } else {
                SetPosition(bodyStart);
                NextToken();
            }
        }
        if (BreakFlag || ExitFlag) break;
    }
    SkipStatement();
    ClearLoopFlags();
}

void TKpInterpreterFunction::RunCase() {
    NextToken();
    Variant selector;
    EvaluateTyped(varInteger, selector);
    if (TokenKind != ttOf) RaiseExpected("'of'");
    const Integer value = selector.AsInteger();
    NextToken();
    // For the labels `1, 3..5:` and a selector of 4: 1 fails; 3 is followed by `..` and becomes
    // low; 5 closes the range, and 3 <= 4 <= 5 matches. Only the first branch that matches runs.
    while (TokenKind == ttIdentifier || TokenKind == ttInteger) {
        bool matched = false;
        bool highEnd = false;
        Integer low = 0;
        for (;;) {
            Variant label;
            EvaluateTyped(varInteger, label);
            const Integer bound = label.AsInteger();
            if (!highEnd) low = bound;
            const bool rangeFollows = TokenKind == ttRange;
            if (!rangeFollows) matched = matched || (low <= value && value <= bound);
            highEnd = rangeFollows;
            if (TokenKind == ttRange || TokenKind == ttComma) {
                NextToken();
                continue;
            }
            break;
        }
        if (TokenKind != ttColon) RaiseExpected("':'");
        NextToken();
        if (matched) {
            RunStatement();
            SkipRestOfCase();
            return;
        }
        SkipStatement();
        // A branch is followed by `;`, or directly by the `else` or `end`
        // of the case, which stay for the loop's end.
        if (TokenKind == ttSemicolon) NextToken();
    }
    if (TokenKind == ttEndKeyword) {
        NextToken();
        return;
    }
    // The `else` part is read as a statement list, so RunBlock consumes the `else` and runs up to
    // the case's `end`.
    if (TokenKind != ttElse) RaiseExpected("'end'");
    // The else part is a statement list, up to the case's `end`.
    RunBlock();
    // A jump inside the `else` part leaves the reader in it, so the rest up to the `end` is
    // skipped.
    if (Jumping()) SkipBlock();
}

// From the end of the branch that ran to past the case's `end`, which may
// be the word the branch stopped at.
void TKpInterpreterFunction::SkipRestOfCase() {
    // A branch that ran without a jump and stopped at the case's `end` needs only that word
    // consumed; any other place is skipped as a block.
    if (!Jumping() && TokenKind == ttEndKeyword) {
        NextToken();
        return;
    }
    SkipBlock();
}

void TKpInterpreterFunction::Reset() {
    TKpInterpreterExpression::Reset();
    ClearLoopFlags();
    frames_.clear();
    placeBindings_ = 0;
    lastValueOf_ = nullptr;
    lastValueOwner_ = Variant();
    // The saved states are dropped together with the frames, so a run that failed mid-loop cannot
    // leave stale entries for the next run.
    stateTop_ = -1;
    CurrentUnitName.clear();
    CurrentInstance = nullptr;
}

void TKpInterpreterFunction::Run() {
    Reset();
    NextToken();
    RunRoutine(nullptr);
}
