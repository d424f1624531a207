// TKpInterpreterExpression: the root of the interpreter chain. It reads
// tokens with one-token push-back, evaluates expressions by operator
// priority on a value stack of 200 entries, resolves designators
// (identifiers with arguments, indexes and dotted members) through its own
// registry, the global one and the host's events, and runs a source that
// is one bare expression. The statement interpreter and the units extend
// the resolution chain by overriding GetValue and SetValue.
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "platform/rtl/events.h"
#include "script/qm_kpcomponent.h"
#include "script/qm_kpinterpreter_adapter.h"
#include "script/qm_kpinterpreter_tokencache.h"
#include "script/qm_kpinterpreter_readerfield.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"
#include "script/qm_kpinterpreterparser.h"

// The host's last resort for names no registry knows; Done says it answered.
using TKpInterpreterGetValue =
    TEvent<void(TObject* Sender, const AnsiString& Identifier, Variant& Value, TKpInterpreterArgs& Args, bool& Done)>;
using TKpInterpreterSetValue = TEvent<void(TObject* Sender, const AnsiString& Identifier, const Variant& Value,
                                           TKpInterpreterArgs& Args, bool& Done)>;

struct TKpNameSite;
class TKpPendingAppend;

class TKpInterpreterExpression : public TKpComponent {
    SERVIORA_CLASS(TKpInterpreterExpression, TKpComponent)
public:
    static constexpr int ValueStackSize = 200;
    static constexpr int MaxNesting = MaxScriptNesting;

    explicit TKpInterpreterExpression(TComponent* owner);
    ~TKpInterpreterExpression() override;

    const AnsiString& Source() const { return parser_.Source(); }
    void SetSource(const AnsiString& source);
    // Exchanges the source, with the tokens kept by position in it, with
    // the given ones, which are kept whole meanwhile.
    void SwapSource(AnsiString& source, TKpTokenCache& tokens);
    int Position() const { return parser_.Position(); }
    void SetPosition(int position) {
        parser_.SetPosition(position);
        PushedBack = false;
    }
    // Where the current token begins; most errors are reported there.
    int TokenStart() const { return Position() - int(TokenText.Get().size()); }

    void NextToken();
    void PushBackToken();
    // 103: the thing expected, and in quotes what was found (whole
    // characters, never more than the rest of the line), or "End of File".
    [[noreturn]] void RaiseExpected(const AnsiString& expected);

    void EvaluateExpression(Variant& value);
    // 108 (integer), 105 (Boolean) or 1 when the value's type is not exactly `type`.
    void EvaluateTyped(TVarType type, Variant& value);
    // The identifier at the current token, called on `object` (Empty for a
    // first identifier), with its arguments, indexes and dotted members.
    void EvaluateDesignator(const Variant& object, Variant& value);

    virtual bool GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args);
    virtual bool SetValue(const AnsiString& identifier, const Variant& value, TKpInterpreterArgs& args);
    virtual bool GetElement(const Variant& container, Variant& value, TKpInterpreterArgs& args);
    virtual bool SetElement(Variant& container, const Variant& value, TKpInterpreterArgs& args);
    // The text of the var argument `index` of `frame` (a string), for a
    // host call to change in place (TKpInterpreterArgs::EditableText).
    virtual AnsiString* EditableVarArgText(TKpInterpreterArgs& frame, int index);
    // TKpInterpreterArgs::VarArgHolders: here the place and the argument.
    virtual long VarArgHolders(TKpInterpreterArgs&, int) { return 2; }

    // Calls a script routine by name for the host; the units implement it.
    virtual void CallFunctionIn(TObject* instance, const AnsiString& unitName, const AnsiString& functionName,
                                TKpInterpreterArgs* args, const std::vector<Variant>& params, Variant& result);

    virtual void Reset();
    // Evaluates the source as one expression into LastValue.
    virtual void Run();
    // Locates an interpreter error in place and keeps what is known of any
    // failure in LastError; the caller raises it again.
    void NoteError(std::exception& error, const AnsiString& unitName);
    // Inside a catch block: notes the exception in flight with the unit and
    // answers it for raising again, an allocation failure as EOutOfMemory.
    std::exception_ptr NoteCurrentError(const AnsiString& unitName);

    TKpInterpreterArgs& OwnArgs() { return ownArgs_; }
    TKpInterpreterArgs& CurrentArgs() { return *currentArgs_; }
    TKpInterpreterAdapter& OwnAdapter() { return ownAdapter_ ? *ownAdapter_ : CreateOwnAdapterNow(); }
    TKpInterpreterAdapter* GlobalAdapter() const { return globalAdapter_; }
    // Gives a record value made by the host its type from the interpreter's
    // registry or the global one; error 31 "Unknown RecordType" when
    // neither knows it. Other values pass.
    void ResolveRecordType(const Variant& value) {
        if (value.VarType() == RecordVarType()) ResolveHostRecordType(value);
    }
    EKpInterpreterError& LastError() { return lastError_; }
    // Makes the error record fresh again once a script has handled the
    // error it holds, so nothing of it locates or names a later failure.
    void ForgetHandledError() { lastError_.MakeFresh(); }

    Variant LastValue;
    TKpReaderField<Variant> TokenValue;
    bool PushedBack = false;
    int TokenKind = ttEnd;
    TKpReaderField<AnsiString> TokenText;
    int PrevTokenKind = ttEnd;
    bool AssignTargetAllowed = true;
    bool Compiled = false;
    TKpInterpreterGetValue OnGetValue;
    TKpInterpreterSetValue OnSetValue;

protected:
    virtual std::unique_ptr<TKpInterpreterAdapter> CreateOwnAdapter();
    virtual void SourceChanged() {}
    // An expression at the reader evaluated without reading it, leaving the
    // reader where the evaluator would; false when the evaluator must run.
    virtual bool EvaluateCompiledExpression(Variant&) { return false; }

    // Puts another frame in as CurrentArgs for its lifetime.
    class ArgsScope {
    public:
        ArgsScope(TKpInterpreterExpression& interpreter, TKpInterpreterArgs& frame)
            : interpreter_(interpreter), previous_(interpreter.currentArgs_) {
            interpreter.currentArgs_ = &frame;
        }
        ~ArgsScope() { interpreter_.currentArgs_ = previous_; }
        ArgsScope(const ArgsScope&) = delete;
        ArgsScope& operator=(const ArgsScope&) = delete;

    private:
        TKpInterpreterExpression& interpreter_;
        TKpInterpreterArgs* previous_;
    };

    // A new frame for the life of a scope, taken from the interpreter's
    // spare frames (so a call does not build its 33 values anew) and
    // cleared when it goes back.
    class ScratchFrame {
    public:
        explicit ScratchFrame(TKpInterpreterExpression& interpreter);
        ~ScratchFrame();
        ScratchFrame(const ScratchFrame&) = delete;
        ScratchFrame& operator=(const ScratchFrame&) = delete;
        TKpInterpreterArgs& operator*() const { return *frame_; }
        TKpInterpreterArgs* operator->() const { return frame_.get(); }

    private:
        TKpInterpreterExpression& interpreter_;
        std::unique_ptr<TKpInterpreterArgs> frame_;
    };

    // Counts one level of nesting; 52 beyond MaxNesting.
    class NestingScope {
    public:
        explicit NestingScope(TKpInterpreterExpression& interpreter) : interpreter_(interpreter) {
            if (++interpreter.nesting_ > MaxNesting) interpreter.RaiseNestingOverflow();
        }
        ~NestingScope() { --interpreter_.nesting_; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

    private:
        TKpInterpreterExpression& interpreter_;
    };

    // The host's answer (OnGetValue) for a name the registries left.
    bool AskHostForValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) {
        bool done = false;
        if (OnGetValue) OnGetValue(this, identifier, value, args, done);
        return done;
    }

    // Installs `args` as CurrentArgs and answers the frame it replaces.
    TKpInterpreterArgs* ReplaceCurrentArgs(TKpInterpreterArgs* args) { return std::exchange(currentArgs_, args); }

    // Writes the values of var arguments back into the variables named by
    // the script, after a call that has them.
    void WriteBackVarArgs(TKpInterpreterArgs& args);
    // Stores `value` as an assignment to `name` with `args` (the object it
    // is a member of and, when Indexed, the element's indexes) does; false
    // when nothing answers the name.
    bool StoreAt(const AnsiString& name, const Variant& value, TKpInterpreterArgs& args);
    // The platform's conversion errors become 53 at the reading position;
    // other errors pass.
    template <class Action>
    void MappingConversionErrors(Action action);

    // The token at a position, read without moving the reader.
    void TokenAt(int position, TKpCachedToken& token);
    // The token the cache holds at a position, or nullptr; it stays until
    // the source changes.
    const TKpCachedToken* CachedTokenAt(int position) const { return tokenCache_.Find(position); }
    // SetPosition at the start of a token read there before, then
    // NextToken, without looking the token up again.
    void ReadTokenAgain(const TKpCachedToken& token) {
        PushedBack = false;
        PrevTokenKind = TokenKind;
        parser_.SetPosition(token.End);
        TakeToken(token);
    }
    // Whether the value stack and the nesting count have room for so much more.
    bool HasRoomFor(int stackUse, int nestingUse) const {
        return stackTop_ + stackUse < ValueStackSize && nesting_ + nestingUse <= MaxNesting;
    }

    TKpInterpreterParser parser_;
    // Where the name GetValue is asked for next stands in the script
    // (nullptr: a place that keeps nothing); taken by the registries' look-up.
    TKpNameSite* nameSite_ = nullptr;
    // The statement appending in place whose right side is read (the
    // innermost), and its target's name until the right side has read the
    // target, which then reads as the statement's mark.
    TKpPendingAppend* pendingAppend_ = nullptr;
    const AnsiString* pendingTargetName_ = nullptr;
    // Set until the right side of a statement appending to an array's
    // element reads its first designator, which reads as the mark when it
    // is that element (ReadPendingElement).
    bool pendingElementRead_ = false;

private:
    // The variable the argument `index` of `fill` names, read from `start`
    // (its first identifier `first`) to the current token: the identifier
    // alone, or an element or field of a variable (ArgumentPlace); nothing
    // for any other expression, whose value is no variable's.
    void NameArgument(TKpInterpreterArgs& fill, std::size_t index, int start, const AnsiString& first);
    // The last step of the designator read for the argument begun at
    // argumentStart_, from Start to the token after it (End): the name it
    // reads, and its object and indexes.
    struct ArgumentPlace {
        int Start = -1;
        int End = -1;
        AnsiString Name;
        TKpVarArgPlace Place;
    };
    ArgumentPlace argumentPlace_;
    // The element of an array a free name finds whose field the argument's
    // designator reads next (TKpVarArgPlace::Owner).
    struct ElementOwner {
        AnsiString Name;
        std::vector<Variant> Indexes;
    };
    ElementOwner elementOwner_;
    // The record at the owner's indexes now.
    Variant OwnerElement(const TKpVarArgPlace& place);
    // The first position of the argument being read, and of the designator
    // whose member is read.
    int argumentStart_ = -1;
    int chainStart_ = -1;

    TKpInterpreterAdapter& CreateOwnAdapterNow();
    AnsiString FoundText() const;
    // 52, once the count that went past MaxNesting is taken back.
    [[noreturn]] void RaiseNestingOverflow();
    // Reads the token at the reading position that is not in the cache yet.
    const TKpCachedToken& ReadNewToken(int start);
    void ResolveHostRecordType(const Variant& record);
    const TKpCachedToken& ReadToken();
    // The token's text, kind and value (a kind without a value of its own
    // leaves TokenValue as it was) made the reader's.
    void TakeToken(const TKpCachedToken& token) {
        TokenText.Refer(token.Text);
        TokenKind = token.Kind;
        if (!VarIsEmpty(token.Value)) TokenValue.Refer(token.Value);
    }
    void EvaluateLevel(int context, Variant& result);
    void EvaluateBinary(int op, Variant& result);
    // A designator's read (GetValue) while the pending append waits for
    // its target's: that one gives the append's mark.
    bool ReadWhileAppendPending(const AnsiString& name, TKpInterpreterArgs& args, Variant& value);
    // An indexed read of `container` while the pending append waits for its
    // element: the mark when it is that element, holds a text and a `+`
    // follows; false when it is not the element (nothing read).
    bool ReadPendingElement(const Variant& container, TKpInterpreterArgs& args, Variant& value);
    // `mark op right` for the pending append's mark.
    void JoinToPendingAppend(int op, const Variant& right, Variant& result);
    void RefuseMissingListItem();
    void ReadSetConstructor(Variant& result);
    void ReadArguments();
    void ReadValueList(Variant& result);
    void Push(const Variant& value);
    Variant Pop();

    TKpTokenCache tokenCache_;
    std::array<Variant, ValueStackSize> valueStack_;
    int stackTop_ = -1;
    int nesting_ = 0;
    std::vector<std::unique_ptr<TKpInterpreterArgs>> spareFrames_;
    TKpInterpreterArgs ownArgs_;
    TKpInterpreterArgs* currentArgs_ = &ownArgs_;
    std::unique_ptr<TKpInterpreterAdapter> ownAdapter_;
    TKpInterpreterAdapter* globalAdapter_;
    EKpInterpreterError lastError_;
};

template <class Action>
void TKpInterpreterExpression::MappingConversionErrors(Action action) {
    try {
        action();
    } catch (const EVariantError&) {
        RaiseScriptError(53, Position());
    }
}
