// TKpInterpreterFunction: the statement interpreter. Statements run while
// they are read from the source; a branch not taken is stepped over by the
// skipper, a loop jumps back to its start and reads its body again. Routine
// bodies run in frames of local variables, which answer names before the
// registries do.
#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/valuerestorer.h"
#include "script/qm_kpinterpreter_compiled.h"
#include "script/qm_kpinterpreter_expression.h"
#include "script/qm_kpinterpreter_variables.h"

class TPropInfo;

// An object a script raised that is no exception: it travels to the
// handlers of the script's try statements, which own and free it.
struct TKpRaisedObject {
    std::shared_ptr<TObject> Object;
};

class TKpInterpreterFunction : public TKpInterpreterExpression {
    SERVIORA_CLASS(TKpInterpreterFunction, TKpInterpreterExpression)
public:
    static constexpr int StateStackSize = 200;

    explicit TKpInterpreterFunction(TComponent* owner);
    ~TKpInterpreterFunction() override;

    void RunStatement();
    // RunStatement once StatementHook has been called.
    void RunStatementAfterHook();
    void RunBlock();

    void SkipStatement();
    void SkipBlock();
    void SkipUntilToken(int tokenKind);
    void SkipRepeatBody();
    // The body of the repeat whose first word follows loopStart, from its
    // start: a jump leaves the reader anywhere inside nested statements.
    void SkipRepeatBodyFrom(int loopStart);
    void SkipSimple();

    void SaveState();
    void RestoreState();
    void DiscardState();

    // `desc` nullptr runs a nameless body.
    void EnterRoutine(const TKpInterpreterFunDesc* desc);
    void LeaveRoutine(bool normal);
    void RunRoutine(const TKpInterpreterFunDesc* desc);

    // Receives each declared name: unit, name, data type, first value, type code, type name.
    using TKpDeclare = std::function<void(const AnsiString& unit, const AnsiString& name,
                                          const TKpDataTypePtr& dataType, const Variant& value, TVarType typeCode,
                                          const AnsiString& typeName)>;
    void ReadVarSection(const TKpDeclare& add);
    // Reads the names and types of a var section or a record's fields,
    // making no value: each name is given with its type and type name.
    using TKpDeclareName = std::function<void(const AnsiString& name, const TKpDataTypePtr& dataType,
                                              const AnsiString& typeName)>;
    void ReadDeclaredNames(const TKpDeclareName& each);
    void ReadConstSection(const TKpDeclare& add);
    void ReadTypeSpec(TKpDataTypePtr& dataType);
    // A type whose values would nest past the interpreter's nesting limit
    // is refused where it is declared (52): no value of it is ever made.
    void RequireTypeNestingWithinLimit(int depth);

    // A handler of the event type that runs the script routine on
    // `instance`; 57 when no registry knows the event type.
    TKpEventHandler CreateEventHandler(const AnsiString& unitName, const AnsiString& functionName,
                                       const AnsiString& eventTypeName, TObject* instance);
    // Puts the handler into the object's event property, and takes it off
    // again as the interpreter goes, unless the object went first: an
    // object that outlives the interpreter (a form the application owns)
    // then calls no handler that is gone.
    void InstallHandler(TObject* object, const TPropInfo* prop, const TMethod& handler);

    bool GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) override;
    // GetValue for a name at a place of the script that keeps what it
    // resolved to, while compiled calls run.
    bool GetValueAt(TKpNameSite& site, const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args);
    bool SetValue(const AnsiString& identifier, const Variant& value, TKpInterpreterArgs& args) override;
    // Changed in place when the argument names a variable (of the routine,
    // a unit or the program) that holds its very text, and no other value
    // than the variables and var parameters standing for it does.
    AnsiString* EditableVarArgText(TKpInterpreterArgs& frame, int index) override;
    // A variable given with the var parameters bound to it, when they hold
    // the argument's very array, and the argument.
    long VarArgHolders(TKpInterpreterArgs& frame, int index) override;
    void Reset() override;
    // Runs the source as a nameless body: [var and const sections] begin ... end;
    void Run() override;
    // Called before every statement.
    virtual void StatementHook() {}
    // LastValue as the evaluator leaves it. After a string appended in
    // place (`s := s + piece`) it stands for the variable until a routine
    // returns; a host that reads it while the script runs (in a statement
    // hook) settles it first.
    void SettleLastValue();

    AnsiString CurrentUnitName;
    // The object a routine runs for (an event handler's instance).
    TObject* CurrentInstance = nullptr;
    bool BreakFlag = false;
    bool ContinueFlag = false;
    bool ExitFlag = false;
    // Handlers made by script assignments to event properties; they live
    // as long as the interpreter.
    std::vector<std::unique_ptr<TKpInterpreterEvent>> Handlers;

protected:
    // Where a handler was put by InstallHandler.
    struct InstalledHandler {
        TObject* Object;
        std::uint32_t Tag;  // the tag its reference kept (ReferenceLives)
        const TPropInfo* Prop;
        const void* Data;
    };
    std::vector<InstalledHandler> installedHandlers_;

    // A var parameter and the caller's place it was given, both of which
    // stand for one variable while the routine runs: a variable, an
    // element of an array variable (by the indexes read at the call) or a
    // field of a record of the script's own (the record kept meanwhile; for
    // an array's element, the record at the indexes read at the call).
    struct VarBinding {
        // The variable, or the array variable of an element.
        TKpInterpreterVar* Caller = nullptr;
        TKpInterpreterVar* Param = nullptr;
        std::vector<int> Indexes;
        Variant Record;
        AnsiString Field;
        bool Plain() const { return Indexes.empty() && VarIsEmpty(Record); }
        // Where the place keeps its value now, looked up again each time:
        // what the routine does to the array (resizing it, replacing it)
        // leaves no pointer into storage it freed. nullptr when the place
        // is gone, or is an element of a Variant array another value shares
        // (which a write would copy).
        Variant* Place() const;
        // The element at Indexes of Caller's array.
        Variant* Element() const;
        // What the place held when it and the parameter last held one
        // value (a text by its storage, which one of the two still holds,
        // so no other text takes its address meanwhile).
        const AnsiString* SeenText = nullptr;
        Variant SeenValue;
        void See(const Variant& held);
        bool Seen(const Variant& held) const;
    };
    struct Frame {
        TKpInterpreterVarList Vars;
        TKpNames ParamNames;
        const TKpInterpreterFunDesc* Desc = nullptr;
        TKpInterpreterArgs BodyArgs;
        TKpInterpreterArgs* CallerArgs = nullptr;
        std::vector<VarBinding> Bound;
    };
    Frame* CurFrame() { return frames_.empty() ? nullptr : frames_.back().get(); }
    // True when a free name is looked up among the routine's variables
    // before anything else, so compiled statements may read and write them
    // directly; an override of GetValue must then answer through this
    // class's GetValue before anything of its own, which compiled calls
    // follow without asking it.
    virtual bool LocalsAnswerFirst() const { return true; }
    void SourceChanged() override {
        compiled_.Clear();
        appendsNever_.assign(Source().size() + 1, false);
    }
    // A source with all that is kept by position in it, while another
    // source is read.
    struct SourceReading {
        AnsiString Source;
        TKpTokenCache Tokens;
        TKpCompiledStatements Compiled;
        std::vector<bool> AppendsNever;
    };
    // Exchanges the source being read, and all kept by position in it,
    // with `other`; the reading position stays.
    void SwapSourceReading(SourceReading& other) {
        SwapSource(other.Source, other.Tokens);
        std::swap(compiled_, other.Compiled);
        appendsNever_.swap(other.AppendsNever);
    }
    bool EvaluateCompiledExpression(Variant& value) override;

private:
    struct State {
        int Position = 0;
        Variant TokenValue;
        int TokenKind = 0;
        AnsiString TokenText;
        int PrevTokenKind = 0;
        bool PushedBack = false;
        bool AssignTargetAllowed = true;
    };

    static bool IsStatementStart(int kind);
    void RunIdentifierStatement();
    // 103 unless the current token may end a statement.
    void RequireStatementEnd() {
        // Most statements end at a semicolon.
        if (TokenKind == ttSemicolon) return;
        switch (TokenKind) {
            case ttEndKeyword:
            case ttElse:
            case ttUntil:
            case ttFinally:
            case ttExcept: return;
            default: RaiseExpected("';'");
        }
    }
    bool RunCompiledAssignment();
    // `s := s + piece` on a string variable of the routine or of a unit:
    // the piece appended to the variable's own text, which grows
    // geometrically, in place of a new text of every length; LastValue
    // refers to the variable (below). False when the statement is no such
    // append or the evaluator has to run; the caller moves the reader.
    bool AppendInPlace(TKpCompiledAssignment& assignment) {
        return assignment.Appends && AppendPiece(assignment);
    }
    bool AppendPiece(TKpCompiledAssignment& assignment);
    // The variable a free name both reads and writes where an assignment
    // can append in place: the routine's own, else one of a unit (or of a
    // program, whose main block runs without a frame), which the registry
    // answers after the routine's variables.
    TKpInterpreterVar* AppendTarget(TKpLocalSlot& slot);
    // The caller's variable a var parameter is given, the caller's frame
    // being current still: the one the argument's name finds, when it holds
    // the argument itself (the very text or array, or a simple value of the
    // same type); nullptr for an element, a field or any other expression.
    TKpInterpreterVar* BoundVariable(const Variant& argument, const AnsiString& argumentName);
    // The same for an element or a field given (`place`), a text or a
    // simple value: where the place keeps the very text of the argument
    // (a simple value of its type), which `binding` then finds again;
    // nullptr for anything else, whose parameter gets a copy of the
    // argument.
    Variant* BoundPlace(const Variant& argument, const AnsiString& argumentName, const TKpVarArgPlace& place,
                        VarBinding& binding);
    // The first value of a var parameter bound to `held` (what the caller's
    // variable or place holds), `argument` taken over: a text is then held
    // by the place, the parameter and the places bound to them alone
    // (copied once where something else held it too), so each can append
    // to it in place (AppendableText).
    Variant BoundParameterValue(Variant& held, Variant& argument);
    // After a raise, each bound variable of the caller gets what its var
    // parameter held: what the routine did before the raise is kept (an
    // element or a field is written back with the caller's arguments).
    void WriteBackOnRaise(const Frame& frame);
    // After each statement, every var parameter bound to an element or a
    // field and its place hold one value again: the place's, when a
    // statement stored into it by its own name (`a[2] := ...`), else the
    // parameter's when one stored into the parameter. So each name reads
    // what was stored last through either, as through one place.
    void JoinBoundPlaces();
    // Leaves the innermost frame.
    void PopFrame();
    // The text `target` holds, to append to in place: copied first when
    // values other than the bound variables and var parameters holding it
    // (which all stand for one variable) share it.
    AnsiString* AppendableText(Variant& target);
    // Whether the text `target` holds is held by no more values than the
    // bound variables and var parameters standing for its variable (or the
    // variable alone) and `others` values besides, which its caller knows;
    // false for a value that is no string.
    bool HeldForOneVariable(Variant& target, long others);
    // `target` first, then the other values standing for its variable and
    // holding its very text: the variable and the var parameters a chain
    // of bindings links it to.
    std::vector<Variant*> NamesOfPlace(Variant& target);
    // The names after the first take its value, where the first came to
    // hold a text of its own (a change copied it from an outside holder).
    static void ShareWithPlace(const std::vector<Variant*>& names);
    // LastValue made to stand for what a variable of the running routine
    // or of a unit holds (or a field of the record `owner`, which is kept
    // meanwhile), where copying it would cost more than the statement did;
    // SettleLastValue copies it in before the variable can change or go (a
    // for loop, an on clause, leaving the routine).
    void LastValueRefersTo(const Variant& value, const Variant& owner = Variant());
    // Evaluates an assignment's right side into LastValue; true when that
    // appended to the target in place (TKpPendingAppend), which is then all
    // the statement does.
    bool EvaluateRightHand(const AnsiString& name, const TKpInterpreterArgs& args);
    // Where the text is kept that the assignment to `name` (the reader at
    // its right side) appends to: `name := name + ...` for a string
    // variable a free name reads and writes (AppendTarget), or
    // `r.name := r.name + ...` or `a[...].name := a[...].name + ...` for a
    // field of a record of the script's own (`owner` receives the record
    // the target found). nullptr for any other statement.
    Variant* AppendedText(const AnsiString& name, const TKpInterpreterArgs& args, Variant& owner);
    // Whether the assignment to `name[indexes]` may append to the element
    // in place: `name[...] := name[...] + ...` on a script array of
    // Variants or strings, or a Variant array of Variants, that a free name
    // reads and writes.
    bool AppendedElement(const AnsiString& name, const TKpInterpreterArgs& args);
    // EvaluateRightHand for such an assignment: in place when the right
    // side's first read is the same element and it still holds that text.
    bool AppendToElement(const AnsiString& name, const TKpInterpreterArgs& args);
    // `name[i] := x` on a string or Variant array variable a free name reads
    // and writes (AppendTarget), LastValue the character or element:
    // written where the text or array is kept, so a write costs one
    // character or element, not a copy of the whole. False (nothing done)
    // for any other target.
    bool WriteElementInPlace(const AnsiString& name, TKpInterpreterArgs& args);
    // Whether the tokens after the current one are of the kinds, an
    // identifier among them `name`.
    bool TokensFollow(std::initializer_list<int> kinds, const AnsiString& name);
    // The same for the tokens after `token`, which is left the last one read.
    bool TokensAfter(TKpCachedToken& token, std::initializer_list<int> kinds, const AnsiString& name);
    // Reads the token after `token` into it; false for one the reader cannot read.
    bool ReadTokenAfter(TKpCachedToken& token);
    // Whether `. name +` follows the current token, or an index list after it.
    bool FieldAppendFollows(const AnsiString& name);
    bool RunCompiledLoopBody(TKpCompiledAssignment& assignment);
    // RunCompiledLoopBody for a value that is no Integer reached on plain numbers.
    bool StoreCompiledLoopValue(TKpCompiledAssignment& assignment);
    bool RunCompiledCall();
    // Whether the reader and the frame let a compiled call run.
    bool CompiledCallsRun() { return !PushedBack && CurFrame() && LocalsAnswerFirst(); }
    void RunCall(TKpCompiledCall& call);
    void CallCompiledName(TKpCompiledCall& call, const Variant& object, Variant& value);
    void ReadCompiledArguments(TKpCompiledCall& call);
    // The argument `index` of `fill` named and given by its compiled
    // expression; false when the evaluator has to read it.
    bool ReadCompiledArgument(TKpInterpreterArgs& fill, TKpCompiledArgument& argument, std::size_t index,
                              const TKpInterpreterVarList& vars);
    // ReadCompiledArguments from the argument `first` on, which the
    // evaluator reads, as it reads any other the compiled expressions
    // cannot give.
    void ReadArgumentsFrom(TKpCompiledCall& call, std::size_t first);
    bool CallMemberGetter(TKpNameSite& site, const AnsiString& name, Variant& value, TKpInterpreterArgs& args);
    void BeginCallStatement(TKpCompiledCall& call, TKpInterpreterArgs& args);
    void TakeCallObject(TKpInterpreterArgs& args);
    // RunCall's part from the object in LastValue on.
    void CallMemberOfLastValue(TKpCompiledCall& call);
    bool RunFoldedCall(TKpCompiledCall& call, Frame& frame);
    // Whether the free name at the site is no variable of the routine and
    // both registries pass it (PassesMissAt); keeps FreeNamePassNow at the
    // site then.
    bool PassesBeforeHost(TKpNameSite& site, Frame& frame, const TKpInterpreterArgs& args);
    // The stamps a free name called with the frame's arguments passes under.
    TKpFreeNamePass FreeNamePassNow(Frame& frame, const TKpInterpreterArgs& args) {
        TKpInterpreterAdapter* global = GlobalAdapter();
        const std::uint64_t own = OwnAdapter().Variables().Stamp();
        return {RegistryGeneration(), frame.Vars.Stamp(), own, global ? global->Variables().Stamp() : 0,
                args.ArgCount > 0};
    }
    // Keeps at the site the getter a member call of the object (and any of
    // its type) ends at; false when the whole look-up has to run.
    bool FindMemberGetter(TKpNameSite& site, const TObject& object);
    // The compiled assignment starting at the current token, or nullptr.
    TKpCompiledAssignment* CompiledAssignmentHere();
    bool EvaluateCompiled(TKpCompiledAssignment& assignment, TKpInterpreterVar*& target, Variant& value);
    // `state` is kept by a compiled statement.
    void MoveReaderTo(const TKpTokenState& state) {
        SetPosition(state.Position);
        TokenKind = state.Kind;
        PrevTokenKind = state.PrevKind;
        TokenText.Refer(state.Text);
        TokenValue.Refer(state.Value);
    }
    // The current frame when free names are looked up there first, else
    // nullptr. Routines a statement calls come back to the frame they left.
    Frame* LocalsFrame() { return LocalsAnswerFirst() ? CurFrame() : nullptr; }
    // The local variable found for `name` in the frame LocalsFrame() gave, or nullptr.
    static TKpInterpreterVar* FindLocalIn(Frame* locals, TKpLocalSlot& slot) {
        return locals ? slot.Resolve(locals->Vars) : nullptr;
    }
    TKpInterpreterVar* FindLocal(TKpLocalSlot& slot) { return FindLocalIn(LocalsFrame(), slot); }
    // A for loop's body that is one compiled assignment of an Integer
    // reached on plain numbers to a local that keeps it as it is, run in
    // place (RunCompiledLoopBody runs any other, and tries an append in
    // place before this); false, having changed nothing, otherwise.
    // `locals`: LocalsFrame(), which stays while the loop runs. Inlined:
    // it is most of a pass of an integer loop.
    [[gnu::always_inline]] bool StoreLoopInteger(TKpCompiledAssignment& assignment, Frame* locals) {
        TKpCompiledExpression& expression = assignment.Value;
        TKpInterpreterVar* target = FindLocalIn(locals, assignment.Target);
        Int64 number = 0;
        if (!target || !HasRoomFor(expression.StackUse, expression.NestingUse) ||
            !expression.EvaluateInteger(locals->Vars, number) || !StoreIntegerInPlace(*target, number))
            return false;
        CurrentArgs().Reset();
        AssignInteger(LastValue, number);
        PrevTokenKind = expression.End.Kind;
        return true;
    }
    // Stores as SetValue does into a local variable.
    void StoreLocal(TKpInterpreterVar& var, const Variant& value);
    bool AssignEventProperty(const AnsiString& name, TKpInterpreterArgs& args);
    void RunIf();
    void RunWhile();
    void RunRepeat();
    void RunFor();
    void RunCase();
    void SkipRestOfCase();
    void RunTry();
    void RunHandlerPart(const std::exception_ptr& error);
    void RunFinallyPart();
    void RunExceptPart(const std::exception_ptr& error);
    void RunExceptHandlers(const std::exception_ptr& error);
    bool RunOnClause(const std::exception_ptr& error);
    void SkipToHandlerPart();
    void RunRaise();
    void ClearLoopFlags() { BreakFlag = ContinueFlag = false; }
    bool Jumping() const { return BreakFlag || ContinueFlag || ExitFlag; }

    std::vector<std::unique_ptr<Frame>> frames_;
    // The bindings of var parameters to elements and fields in frames_.
    int placeBindings_ = 0;
    const Variant* lastValueOf_ = nullptr;
    Variant lastValueOwner_;
    TKpCompiledStatements compiled_;
    // Assignments that never append in place (AppendedText), by the
    // position after the first token of their right side.
    std::vector<bool> appendsNever_;
    // Reads tokens for the compilers without moving the reader.
    const TKpTokenReader tokenReader_{[this](int at, TKpCachedToken& token) { TokenAt(at, token); }};
    std::array<State, StateStackSize> states_;
    int stateTop_ = -1;
    // Set while an override of GetValue is asked for a name this class's
    // look-up has already missed: this class's GetValue then answers
    // nothing, once.
    bool lookupMissed_ = false;
};

// The object an exception captured by a script's try statement stands
// for: the exception itself, or the object a script raised.
TObject* ExceptionObjectOf(const std::exception_ptr& error);
