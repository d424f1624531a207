// The expression evaluator: token reading, the value stack, operators by
// priority, set constructors, argument lists and designators, and the
// resolution chain of names.
#include "script/qm_kpinterpreter_expression.h"

#include <charconv>

#include "platform/rtl/codepage.h"
#include "platform/rtl/identifier.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_arrays.h"
#include "script/qm_kpinterpreter_compiled.h"
#include "script/qm_kpinterpreter_memory.h"
#include "script/qm_kpinterpreter_pendingappend.h"
#include "script/qm_kpinterpreter_records.h"
#include "script/qm_kpinterpreter_startup.h"
#include "script/qm_kpinterpreter_values.h"

namespace {

// Reals are written with "." whatever the user's locale says.
double ParseReal(const AnsiString& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars must consume the whole text, so "1.5e3" gives 1500, while "1,5" stops at the
    // comma and raises error 2 with the text.
    if (error != std::errc() || end != text.data() + text.size()) RaiseScriptError1(2, -1, text);
    return value;
}

}  // namespace

// Only the global adapter is taken here; the own adapter is left to CreateOwnAdapterNow.
TKpInterpreterExpression::TKpInterpreterExpression(TComponent* owner)
    : TKpComponent(owner), globalAdapter_(GlobalInterpreterAdapter()) {}

TKpInterpreterExpression::~TKpInterpreterExpression() = default;

// Returns an adapter bound to this evaluator; CreateOwnAdapterNow stores what it returns.
std::unique_ptr<TKpInterpreterAdapter> TKpInterpreterExpression::CreateOwnAdapter() {
    return std::make_unique<TKpInterpreterAdapter>(this);
}

// Made on first use: a descendant's CreateOwnAdapter cannot run from this
// class's constructor.
void TKpInterpreterExpression::ResolveHostRecordType(const Variant& record) {
    // The own adapter is asked first. The global one is asked only when it exists and is a
    // different object, so one adapter is never asked twice. If neither knows the record, error 31
    // is raised.
    if (!OwnAdapter().ResolveRecordType(record) &&
        !(globalAdapter_ && globalAdapter_ != ownAdapter_.get() && globalAdapter_->ResolveRecordType(record)))
        RaiseScriptError1(31, -1, "Unknown RecordType");
}

TKpInterpreterAdapter& TKpInterpreterExpression::CreateOwnAdapterNow() {
    // Replacing the unique_ptr destroys any adapter made before.
    ownAdapter_ = CreateOwnAdapter();
    return *ownAdapter_;
}

void TKpInterpreterExpression::SetSource(const AnsiString& source) {
    parser_.SetSource(source);
    // The reader's fields may refer to tokens about to go.
    TokenText.Keep();
    TokenValue.Keep();
    // Cached tokens are keyed by their start offset in the old source, so they would be wrong for
    // the new text.
    tokenCache_.Clear();
    // Runs last, once the parser and cache already match the new source.
    SourceChanged();
}

// Exchanges both the source and its token cache with the caller's, so a source can be parked with
// its cache and brought back without being read again. No SourceChanged notice is given.
void TKpInterpreterExpression::SwapSource(AnsiString& source, TKpTokenCache& tokens) {
    parser_.SwapSource(source);
    TokenText.Keep();
    TokenValue.Keep();
    std::swap(tokenCache_, tokens);
}

void TKpInterpreterExpression::NextToken() {
    // A pushed-back token is still the current one, so only the flag is cleared: TokenKind,
    // TokenText and TokenValue stay as they are.
    if (PushedBack) {
        PushedBack = false;
        return;
    }
    // Saved before the new token arrives; EvaluateLevel reads it to tell a binary + or - from a
    // unary one.
    PrevTokenKind = TokenKind;
    TakeToken(ReadToken());
}

// A kind without a value of its own leaves TokenValue as it was.
const TKpCachedToken& TKpInterpreterExpression::ReadToken() {
    const int start = parser_.Position();
    // On a cache hit the parser jumps to the cached token's end, as if it had read the token
    // again.
    if (const TKpCachedToken* cached = tokenCache_.Find(start)) {
        parser_.SetPosition(cached->End);
        return *cached;
    }
    return ReadNewToken(start);
}

const TKpCachedToken& TKpInterpreterExpression::ReadNewToken(int start) {
    TKpCachedToken token;
    token.Text = parser_.Token();
    token.Kind = TokenType(token.Text);
    switch (token.Kind) {
        case ttIdentifier: token.Value = token.Text; break;
        case ttInteger: token.Value = StrToInt(token.Text); break;
        case ttReal: token.Value = ParseReal(token.Text); break;
        // Drops the first and last characters, the quotes: 'abc' gives abc.
        case ttString: token.Value = token.Text.substr(1, token.Text.size() - 2); break;
        case ttFalse: token.Value = false; break;
        case ttTrue: token.Value = true; break;
        case ttArray: token.Value = token.Text; break;
        default: break;
    }
    token.End = parser_.Position();
    // Returns a reference into the cache, which SetSource and SwapSource may invalidate.
    return tokenCache_.Add(start, int(Source().size()), std::move(token));
}

// Reads the token at any offset and puts the parser back where it was, on success and on failure
// alike. The token is copied out because ReadToken hands back a reference into the cache.
void TKpInterpreterExpression::TokenAt(int position, TKpCachedToken& token) {
    const int reading = parser_.Position();
    parser_.SetPosition(position);
    try {
        token = ReadToken();
    } catch (...) {
        parser_.SetPosition(reading);
        throw;
    }
    parser_.SetPosition(reading);
}

void TKpInterpreterExpression::PushBackToken() {
    // Only one token can be pushed back; a second push before the next NextToken raises error 2.
    if (PushedBack) RaiseScriptError1(2, -1, "");
    PushedBack = true;
}

void TKpInterpreterExpression::RaiseExpected(const AnsiString& expected) {
    RaiseScriptError2(103, TokenStart(), expected, FoundText());
}

// The reader takes one byte of a Chinese character outside a literal as a
// token: the message shows the whole character. A literal left open runs
// to the end of the source: the message shows it up to the end of its line.
AnsiString TKpInterpreterExpression::FoundText() const {
    if (TokenText.Get().empty()) return ErrorText(304);
    AnsiString text = TokenText;
    const int start = TokenStart();
    // Only a one-byte token whose byte is a DBCS lead byte is widened to the full character read
    // from the source.
    if (text.size() == 1 && start >= 0 && IsDBCSLeadByte(static_cast<unsigned char>(text[0])))
        text = Source().substr(std::size_t(start), AnsiCharSize(Source(), std::size_t(start)));
    else if (TokenKind == ttInvalid && text[0] == '\'')
        text.resize(std::min(text.size(), text.find_first_of("\r\n")));
    return "'" + text + "'";
}

void TKpInterpreterExpression::Push(const Variant& value) {
    // Slot stackTop_ + 1 must stay below ValueStackSize: with a size of 4 and a top of 3, the push
    // raises error 8. stackTop_ is -1 when the stack is empty.
    if (stackTop_ + 1 >= ValueStackSize) RaiseScriptError(8, -1);
    valueStack_[std::size_t(++stackTop_)] = value;
}

Variant TKpInterpreterExpression::Pop() {
    if (stackTop_ < 0) RaiseScriptError1(2, -1, "an operation without its operand");
    // Moving out leaves the slot empty.
    return std::move(valueStack_[std::size_t(stackTop_--)]);
}

TKpInterpreterExpression::ScratchFrame::ScratchFrame(TKpInterpreterExpression& interpreter)
    : interpreter_(interpreter) {
    // Reuses a frame from the spare pool when one is there, so nested reads do not allocate a new
    // argument frame each time.
    if (interpreter.spareFrames_.empty()) {
        frame_ = std::make_unique<TKpInterpreterArgs>();
    } else {
        frame_ = std::move(interpreter.spareFrames_.back());
        interpreter.spareFrames_.pop_back();
    }
}

TKpInterpreterExpression::ScratchFrame::~ScratchFrame() {
    // The frame is cleared before it goes back to the pool, so the next borrower starts empty.
    // Frames come and go in LIFO order.
    frame_->Clear();
    interpreter_.spareFrames_.push_back(std::move(frame_));
}

void TKpInterpreterExpression::RaiseNestingOverflow() {
    // Gives back the depth counted for the level that overflowed, then raises error 52 at the
    // reader's position.
    --nesting_;
    RaiseScriptError(52, Position());
}

void TKpInterpreterExpression::EvaluateExpression(Variant& value) {
    // A compiled form, when there is one, answers without touching the value stack.
    if (EvaluateCompiledExpression(value)) return;
    value = Null();
    // Levels can leave values on the shared stack, and nested evaluations (arguments, indexes) use
    // the same stack. Popping back to this height, on success and on error alike, keeps the
    // callers' entries intact.
    const int height = stackTop_;
    try {
        MappingConversionErrors([&] {
            Variant result;
            // Starts at context -1 with the current token, so the caller must already have read
            // the first token of the expression.
            EvaluateLevel(-1, result);
            value = Pop();
        });
    } catch (...) {
        while (stackTop_ > height) Pop();
        throw;
    }
    while (stackTop_ > height) Pop();
}

void TKpInterpreterExpression::EvaluateTyped(TVarType type, Variant& value) {
    const int start = TokenStart();
    // With this off, a designator followed by ':' is read as a value and not as an assignment
    // target. It is put back even when evaluation throws.
    AssignTargetAllowed = false;
    try {
        EvaluateExpression(value);
    } catch (...) {
        AssignTargetAllowed = true;
        throw;
    }
    AssignTargetAllowed = true;
    if (value.VarType() == type) return;
    // A wrong type is reported at the expression's first token: error 108 for Integer, 105 for
    // Boolean, otherwise 1.
    RaiseScriptError(type == varInteger ? 108 : type == varBoolean ? 105 : 1, start);
}

// Precedence climbing. Each operand is pushed. A binary operator that binds tighter than the
// context pops its left operand in EvaluateBinary and reads its right one at its own priority. The
// level returns once the next operator binds no tighter than the context. In `1 + 2 * 3`, the
// inner '+' level reads 2, then meets '*' and computes 6. The outer level then computes 1 + 6 = 7,
// which EvaluateExpression pops.
void TKpInterpreterExpression::EvaluateLevel(int context, Variant& result) {
    NestingScope nesting(*this);
    const int contextPriority = OperatorPriority(context);
    result = Variant();
    // Inside an operator's level the current token is that operator, so the operand comes from the
    // next token.
    if (context != -1) NextToken();
    // A binary operator needs an operand of this level before it: `a * * b`
    // and `= 2` are errors, not operations on Empty.
    bool operandRead = false;
    for (;;) {
        const int kind = TokenKind;
        // + and - are binary only after an operand, ')' or ']'. In `3 - -2` the second '-' follows
        // '-' and is therefore unary.
        const bool binary = IsBinaryOperator(kind) || ((kind == ttPlus || kind == ttMinus) &&
                                                       (IsOperandToken(PrevTokenKind) || PrevTokenKind == ttCloseParen ||
                                                        PrevTokenKind == ttCloseBracket));
        if (binary && !operandRead) RaiseExpected(ErrorText(301));
        operandRead = true;
        if (IsOperandToken(kind)) {
            result = TokenValue;
            if (kind == ttIdentifier) {
                CurrentArgs().Reset();
                EvaluateDesignator(Variant(), result);
            }
            NextToken();
            // Two operands in a row, as in `a b`, raise error 110.
            if (IsOperandToken(TokenKind)) RaiseScriptError(110, Position());
            // The operand goes back to the caller without being pushed. In `8 - 2 - 1` the inner
            // '-' level returns 2 when it sees the second '-', which makes subtraction
            // left-associative: (8 - 2) - 1 = 5.
            if (OperatorPriority(TokenKind) < contextPriority) return;
            Push(result);
            continue;
        }
        if (IsBinaryOperator(kind)) {
            if (contextPriority >= OperatorPriority(kind)) return;
            EvaluateBinary(kind, result);
            Push(result);
            continue;
        }
        switch (kind) {
            case ttNot: {
                Variant operand;
                // `not` reads its operand at its own priority, so it takes only what binds tighter
                // than `not`.
                EvaluateLevel(ttNot, operand);
                result = VarNot(operand);
                break;
            }
            case ttPlus:
            case ttMinus:
                if (binary) {
                    if (contextPriority >= OperatorPriority(kind)) return;
                    EvaluateBinary(kind, result);
                } else {
                    // Unary + and - read their operand at the priority of `not`.
                    EvaluateLevel(ttNot, result);
                    if (kind == ttMinus) result = -result;
                }
                break;
            case ttOpenParen:
                EvaluateLevel(ttOpenParen, result);
                if (TokenKind != ttCloseParen) RaiseExpected("')'");
                NextToken();
                break;
            case ttOpenBracket:
                NextToken();
                ReadSetConstructor(result);
                if (TokenKind != ttCloseBracket) RaiseExpected("']'");
                NextToken();
                break;
            case ttCloseBracket:
                // A ']' after an operand ends an index expression and hands the value to
                // ReadArguments.
                if (!VarIsEmpty(result)) return;
                // An empty index list indexes with 0; an operator's missing
                // right operand (`s[n - ]`) is no index.
                if (context != -1) RaiseExpected(ErrorText(301));
                result = Variant(static_cast<unsigned char>(0));
                break;
            default:
                // Any other token ends the level. An empty result here means no operand was read
                // at all, as in `( )`.
                if (VarIsEmpty(result)) RaiseExpected(ErrorText(301));
                return;
        }
        Push(result);
    }
}

void TKpInterpreterExpression::EvaluateBinary(int op, Variant& result) {
    // The left operand is popped before the right one is read, so values the right side pushes sit
    // above the caller's.
    const Variant left = Pop();
    Variant right;
    EvaluateLevel(op, right);
    // A left operand that is the pending-append mark goes to the gathering path instead of the
    // ordinary operator.
    if (pendingAppend_ && pendingAppend_->IsMark(left)) JoinToPendingAppend(op, right, result);
    else ApplyBinaryOperator(op, left, right, result);
}

// A text piece is gathered and the mark stays; anything else is done to
// the text the mark stands for, as the evaluator would do it.
void TKpInterpreterExpression::JoinToPendingAppend(int op, const Variant& right, Variant& result) {
    // Only `+` with a string whose text is reachable is gathered. Keeping the mark as the result
    // lets a chain such as `s + 'a' + 'b'` go on gathering.
    if (op == ttPlus && right.VarType() == varString) {
        if (const AnsiString* piece = VariantAccess::Text(right)) {
            pendingAppend_->Add(*piece);
            result = pendingAppend_->Mark();
            return;
        }
    }
    ApplyBinaryOperator(op, pendingAppend_->Joined(), right, result);
}

// The right side's first designator is the target (`s`, or `r` and then
// its member `s`); whatever that read turns out to be, nothing after it
// and nothing a read runs takes the target's place.
bool TKpInterpreterExpression::ReadWhileAppendPending(const AnsiString& name, TKpInterpreterArgs& args,
                                                      Variant& value) {
    // The target name is taken out, so designators read during this read (indexes, arguments)
    // never match it.
    const AnsiString* target = std::exchange(pendingTargetName_, nullptr);
    const Variant& owner = pendingAppend_->Owner();
    // When the target is a member (`r.s`), the bare owner `r` is read normally and the name is
    // restored, so that its member read can still match.
    if (!VarIsEmpty(owner) && args.CallObjectType() == varEmpty) {
        const bool found = GetValue(name, value, args);
        pendingTargetName_ = target;
        return found;
    }
    // A match needs no arguments, no index, the same identifier, and the same call object as the
    // owner, or no call object when there is no owner.
    if (args.ArgCount == 0 && !args.Indexed && SameIdentifier(name, *target) &&
        (VarIsEmpty(owner) ? args.CallObjectType() == varEmpty
                           : VariantToHolder(args.CallObject()) == VariantToHolder(owner))) {
        value = pendingAppend_->Mark();
        return true;
    }
    return GetValue(name, value, args);
}

bool TKpInterpreterExpression::ReadPendingElement(const Variant& container, TKpInterpreterArgs& args,
                                                  Variant& value) {
    // Whichever array the name finds by now: the statement appends only to
    // an element that still holds the text read here.
    if (!(VariantToArray(container) || VarIsArray(container)) ||
        args.IntegerIndices() != pendingAppend_->ElementIndices() || !GetElement(container, value, args))
        return false;
    // Only `element +` is an append: anything else (a member, another
    // operator) meets the element itself.
    if (TokenKind == ttPlus && VariantAccess::Text(value)) {
        pendingAppend_->ReadElement(value);
        value = pendingAppend_->Mark();
    }
    return true;
}

// A comma promises another item: `a[1, ]` and `[1, 2, ]` lack one, as
// `s[n - ]` lacks an operand, and must not read as index or element 0.
void TKpInterpreterExpression::RefuseMissingListItem() {
    if (TokenKind == ttCloseBracket) RaiseExpected(ErrorText(301));
}

void TKpInterpreterExpression::ReadSetConstructor(Variant& result) {
    Cardinal mask = 0;
    // Integer literals are OR'ed in as they stand: [6] sets bits 1 and 2. An identifier's value is
    // instead a bit position. `[]` leaves the mask 0.
    while (TokenKind == ttInteger || TokenKind == ttIdentifier) {
        if (TokenKind == ttInteger) {
            mask |= Cardinal(TokenValue.Get().AsInteger());
        } else {
            Variant element;
            CurrentArgs().Reset();
            EvaluateDesignator(Variant(), element);
            // Enumeration constants of the bindings are bytes: any whole
            // number names an element, a Boolean does not.
            if (!VarIsOrdinal(element) || element.VarType() == varBoolean) RaiseScriptError(108, TokenStart());
            // The bit position wraps into 0..31: 33 gives bit 1, and -1 gives ((-1 % 32) + 32) %
            // 32 = 31.
            mask |= Cardinal(1) << (((element.AsInteger() % 32) + 32) % 32);
        }
        // EvaluateDesignator pushes back the token after the designator, so this NextToken gives
        // that token and not the one beyond it.
        NextToken();
        if (TokenKind == ttComma) {
            NextToken();
            RefuseMissingListItem();
            continue;
        }
        if (TokenKind == ttCloseBracket) break;
        RaiseExpected("']'");
    }
    result = SetToVariant(mask);
}

void TKpInterpreterExpression::ReadArguments() {
    // The caller's frame receives the arguments. Expressions inside them run in a fresh scratch
    // frame installed by ArgsScope, so designators read there cannot overwrite the frame being
    // filled.
    TKpInterpreterArgs& fill = CurrentArgs();
    ScratchFrame fresh(*this);
    fresh->Indexed = fill.Indexed;
    ArgsScope scope(*this, *fresh);
    const int closing = TokenKind == ttOpenParen ? ttCloseParen : ttCloseBracket;
    NextToken();
    // Only `()` is taken as an empty list; `a[]` goes through the loop, and EvaluateLevel's ']'
    // case reads it as index 0.
    if (TokenKind == ttCloseParen) {
        NextToken();
        fill.ArgCount = 0;
        return;
    }
    int count = 0;
    for (;;) {
        if (count == MaxScriptArgs) RaiseScriptError(181, TokenStart());
        // An argument that begins with an identifier may name a variable that a var parameter
        // writes back to.
        const bool named = TokenKind == ttIdentifier;
        const int start = named ? TokenStart() : -1;
        const AnsiString first = named ? TokenText.Get() : AnsiString();
        fresh->Reset();
        Variant& value = fill.ArgValues[std::size_t(count)];
        argumentPlace_.Start = -1;
        {
            // While the argument is read, EvaluateDesignator compares its own start with this one
            // to record the place where a var parameter would be written.
            ValueRestorer<int> argument(argumentStart_, start);
            // A bracketed argument becomes one variant array built by ReadValueList.
            if (TokenKind == ttOpenBracket) ReadValueList(value);
            else EvaluateExpression(value);
        }
        NameArgument(fill, std::size_t(count), start, first);
        ++count;
        if (TokenKind != ttComma) break;
        NextToken();
        RefuseMissingListItem();
    }
    if (TokenKind != closing) RaiseExpected(closing == ttCloseParen ? "')'" : "']'");
    NextToken();
    fill.ArgCount = count;
}

void TKpInterpreterExpression::NameArgument(TKpInterpreterArgs& fill, std::size_t index, int start,
                                            const AnsiString& first) {
    AnsiString& name = fill.VarArgNames[index];
    TKpVarArgPlace& place = fill.VarArgPlaces[index];
    // A stale non-plain place from an earlier call is dropped before this argument is named.
    if (!place.Plain()) place = TKpVarArgPlace();
    const int end = TokenStart();
    // The designator recorded a place whose span is exactly this argument, from its first token to
    // the current one, so that place and name are used and then cleared.
    if (start >= 0 && argumentPlace_.Start == start && argumentPlace_.End == end) {
        name = argumentPlace_.Name;
        place = std::move(argumentPlace_.Place);
        argumentPlace_ = ArgumentPlace();
        return;
    }
    // A compiled expression reads no designator: the identifier alone,
    // blanks after it, names its variable.
    bool alone = start >= 0;
    const AnsiString& source = Source();
    // Only blanks or control characters may follow the identifier before the next token: `f(x )`
    // names x, and `f(x+1)` names nothing.
    for (std::size_t at = std::size_t(start) + first.size(); alone && at < std::size_t(end); ++at)
        alone = at < source.size() && static_cast<unsigned char>(source[at]) <= ' ';
    if (alone) name = first;
    else if (!name.empty()) name.clear();
}

void TKpInterpreterExpression::ReadValueList(Variant& result) {
    NextToken();
    std::vector<Variant> values;
    for (;;) {
        if (values.size() == std::size_t(MaxScriptArgs)) RaiseScriptError(181, TokenStart());
        // Each item after the first starts from a reset argument frame.
        if (!values.empty()) CurrentArgs().Reset();
        values.emplace_back();
        EvaluateExpression(values.back());
        if (TokenKind != ttComma) break;
        NextToken();
        RefuseMissingListItem();
    }
    if (TokenKind != ttCloseBracket) RaiseExpected("']'");
    result = VarArrayOf(values);
    NextToken();
}

void TKpInterpreterExpression::EvaluateDesignator(const Variant& object, Variant& value) {
    // Only the member read right after the element may be its field (taken
    // first: no later designator finds it, whatever fails here).
    ElementOwner owner = std::exchange(elementOwner_, ElementOwner());
    NestingScope nesting(*this);
    // Only the first designator read may be the pending element, not one in its indexes.
    const bool pendingElement = std::exchange(pendingElementRead_, false);
    // Every link of `a.b.c` shares the start of `a`, so the last link can match argumentStart_ and
    // record where the argument writes back.
    const int start = object.VarType() == varEmpty ? TokenStart() : chainStart_;
    const AnsiString name = VarToStr(TokenValue);
    NextToken();
    TKpInterpreterArgs& args = CurrentArgs();
    args.Indexed = TokenKind == ttOpenBracket;
    const bool called = TokenKind == ttOpenParen;
    // Arguments or indexes follow the name directly; their values end up in args.
    if (TokenKind == ttOpenParen || TokenKind == ttOpenBracket) {
        // A designator in the arguments (`a[...]` before its `.s`) is none
        // of the target's.
        ValueRestorer<const AnsiString*> arguments(pendingTargetName_, nullptr);
        ReadArguments();
    } else {
        args.ArgCount = 0;
    }
    args.SetCallObject(object);
    // A designator followed by ':' is left for the caller as an assignment target: the token is
    // pushed back and TokenValue holds the name again.
    if (TokenKind == ttColon && AssignTargetAllowed) {
        if (object.VarType() == varDispatch || object.VarType() == varUnknown) args.DispatchTarget = object;
        PushBackToken();
        TokenValue = name;
        return;
    }
    // Tells the getter whether a value is needed: an operator in the range ttNot..ttLessEqual,
    // ')', ',', '.', or an assignment follows.
    args.ResultWanted = (TokenKind >= ttNot && TokenKind <= ttLessEqual) || TokenKind == ttCloseParen ||
                        TokenKind == ttComma || TokenKind == ttDot || args.Assignment;
    args.IndexedDone = false;
    if (!(pendingTargetName_ ? ReadWhileAppendPending(name, args, value) : GetValue(name, value, args)))
        RaiseScriptError1(104, TokenStart(), name);
    ResolveRecordType(value);
    if (args.HasVarArgs) WriteBackVarArgs(args);
    // When the getter did not use the indexes itself, they are applied to the value it returned,
    // through the pending-element path first when that applies.
    if (args.Indexed && !args.IndexedDone) {
        const Variant container = value;
        if (!(pendingElement && ReadPendingElement(container, args, value)) && !GetElement(container, value, args))
            RaiseScriptError(176, TokenStart());
    }
    if (argumentStart_ >= 0 && start == argumentStart_ && TokenKind != ttDot) {
        // The last step of the designator an argument begins with: where a
        // var parameter given it is written back.
        argumentPlace_.Start = start;
        argumentPlace_.End = TokenStart();
        argumentPlace_.Name = called ? AnsiString() : name;
        argumentPlace_.Place.Object = called ? Variant() : object;
        argumentPlace_.Place.Indexed = args.Indexed;
        argumentPlace_.Place.Indexes.clear();
        if (args.Indexed)
            argumentPlace_.Place.Indexes.assign(args.ArgValues.begin(), args.ArgValues.begin() + args.ArgCount);
        argumentPlace_.Place.Owner = std::move(owner.Name);
        argumentPlace_.Place.OwnerIndexes = std::move(owner.Indexes);
    }
    // For `f(a[i].s)` the indexes of `a[i]` are kept, so that the field `s` is later written back
    // through that same element.
    const bool ownsField = argumentStart_ >= 0 && start == argumentStart_ && TokenKind == ttDot && !called &&
                           args.Indexed && object.VarType() == varEmpty && VariantToHolder(value);
    std::vector<Variant> elementIndexes;
    if (ownsField) elementIndexes.assign(args.ArgValues.begin(), args.ArgValues.begin() + args.ArgCount);
    args.EndCall();
    if (TokenKind == ttDot) {
        NextToken();
        if (TokenKind != ttIdentifier) RaiseExpected(ErrorText(302));
        const TVarType type = value.VarType();
        // Only objects, classes, records and dispatch or unknown interfaces can have members;
        // anything else raises error 109.
        if (type != ObjectVarType() && type != ClassVarType() && type != RecordVarType() && type != varDispatch &&
            type != varUnknown)
            RaiseScriptError(109, TokenStart());
        Variant member = Null();
        {
            ValueRestorer<int> chain(chainStart_, start);
            if (ownsField) elementOwner_ = ElementOwner{name, std::move(elementIndexes)};
            EvaluateDesignator(value, member);
        }
        value = member;
        // Consumes the token the member designator pushed back.
        NextToken();
    }
    // Callers always get the token after the designator through their next NextToken.
    PushBackToken();
}

void TKpInterpreterExpression::WriteBackVarArgs(TKpInterpreterArgs& args) {
    const int count = args.ArgCount;
    // The values written back are taken out first: the stores run in the
    // same frame, which ends the call.
    std::array<Variant, MaxScriptArgs> written;
    for (int i = 0; i < count; ++i) written[std::size_t(i)] = std::move(args.ArgValues[std::size_t(i)]);
    args.EndCall();
    for (int i = 0; i < count; ++i) {
        const AnsiString name = args.VarArgNames[std::size_t(i)];
        // Only arguments that carry a name and whose type has varParamFlag are written back.
        if (name.empty() || !(args.ArgTypes[std::size_t(i)] & varParamFlag)) continue;
        const TKpVarArgPlace& place = args.VarArgPlaces[std::size_t(i)];
        if (place.Plain()) {
            SetValue(name, written[std::size_t(i)], args);
            continue;
        }
        ScratchFrame at(*this);
        // When there is an owner, the element is read again by name and indexes, and the field is
        // stored into that element.
        at->SetCallObject(place.Owner.empty() ? place.Object : OwnerElement(place));
        at->Indexed = place.Indexed;
        at->ArgCount = int(place.Indexes.size());
        std::copy(place.Indexes.begin(), place.Indexes.end(), at->ArgValues.begin());
        // A place that cannot be written raises error 104 with the name.
        if (!StoreAt(name, written[std::size_t(i)], *at)) RaiseScriptError1(104, TokenStart(), name);
    }
    args.HasVarArgs = false;
}

Variant TKpInterpreterExpression::OwnerElement(const TKpVarArgPlace& place) {
    Variant array;
    {
        // The frame used to read the array goes back to the pool before the index frame is taken.
        ScratchFrame fresh(*this);
        if (!GetValue(place.Owner, array, *fresh)) RaiseScriptError1(104, TokenStart(), place.Owner);
    }
    ScratchFrame at(*this);
    at->Indexed = true;
    at->ArgCount = int(place.OwnerIndexes.size());
    std::copy(place.OwnerIndexes.begin(), place.OwnerIndexes.end(), at->ArgValues.begin());
    Variant element;
    if (!GetElement(array, element, *at)) RaiseScriptError(176, TokenStart());
    return element;
}

AnsiString* TKpInterpreterExpression::EditableVarArgText(TKpInterpreterArgs& frame, int index) {
    return VariantAccess::MutableString(frame.ArgValues[std::size_t(index)]);
}

// For an indexed store the whole container is read, its element is set, and strings and arrays are
// then stored back under the name, since the change was made to the value read. For `s[2] := 'x'`,
// s is read, the character is set, and s is written back. If the name does not read, the store
// goes to SetValue with the indexes, as for an indexed property.
bool TKpInterpreterExpression::StoreAt(const AnsiString& name, const Variant& value, TKpInterpreterArgs& args) {
    if (args.Indexed) {
        ScratchFrame fresh(*this);
        // An element of a record's field (`r.a[2] := ...`) is the field's
        // element; an object's indexed property takes its indexes itself.
        if (VariantToHolder(args.CallObject())) fresh->SetCallObject(args.CallObject());
        Variant target;
        if (GetValue(name, target, *fresh)) {
            if (!SetElement(target, value, args)) RaiseScriptError(176, TokenStart());
            if ((target.VarType() == varString || VarIsArray(target)) && !SetValue(name, target, *fresh))
                RaiseScriptError1(104, TokenStart(), name);
            return true;
        }
    }
    return SetValue(name, value, args);
}

bool TKpInterpreterExpression::GetValue(const AnsiString& identifier, Variant& value, TKpInterpreterArgs& args) {
    // The name site is used only by this one lookup. An adapter whose PassesFreeNameAt holds at
    // the site is skipped.
    TKpNameSite* site = std::exchange(nameSite_, nullptr);
    try {
        if (!(site && OwnAdapter().PassesFreeNameAt(site->Own, args)) &&
            OwnAdapter().ResolveGetAt(site ? &site->Own : nullptr, this, identifier, args, value))
            return true;
        if (globalAdapter_ && !(site && globalAdapter_->PassesFreeNameAt(site->Global, args)) &&
            globalAdapter_->ResolveGetAt(site ? &site->Global : nullptr, this, identifier, args, value))
            return true;
    } catch (std::exception& e) {
        // Before rethrowing, the error is recorded with the reader's position.
        NoteError(e, AnsiString());
        throw;
    }
    // Neither adapter answered, so the host is asked last.
    return AskHostForValue(identifier, value, args);
}

bool TKpInterpreterExpression::SetValue(const AnsiString& identifier, const Variant& value, TKpInterpreterArgs& args) {
    try {
        if (OwnAdapter().ResolveSet(this, identifier, args, value)) return true;
        if (globalAdapter_ && globalAdapter_->ResolveSet(this, identifier, args, value)) return true;
    } catch (EKpInterpreterError& e) {
        // Script errors from either adapter are placed at the current token.
        e.Position = TokenStart();
        throw;
    }
    bool done = false;
    // With no OnSetValue handler the store fails, and `done` stays false.
    if (OnSetValue) OnSetValue(this, identifier, value, args, done);
    return done;
}

void TKpInterpreterExpression::NoteError(std::exception& error, const AnsiString& unitName) {
    // Script errors are located in the source and copied into lastError_. Any other exception
    // keeps only its message, taken from Message() for platform exceptions or from what()
    // otherwise.
    if (auto* scriptError = dynamic_cast<EKpInterpreterError*>(&error)) {
        scriptError->Locate(unitName, Position(), Source());
        lastError_.Assign(*scriptError);
        lastError_.Located = scriptError->Located;
        lastError_.UnitName = scriptError->UnitName;
        lastError_.Line = scriptError->Line;
        return;
    }
    const auto* platformError = dynamic_cast<const Exception*>(&error);
    lastError_.TakeOverForeign(platformError ? platformError->Message() : AnsiString(error.what()), unitName,
                               Position(), Source());
}

std::exception_ptr TKpInterpreterExpression::NoteCurrentError(const AnsiString& unitName) {
    const std::exception_ptr error = CurrentScriptException();
    try {
        // Rethrown only to find its type. Exceptions not derived from std::exception are not
        // noted, but are still returned so the caller can rethrow them.
        std::rethrow_exception(error);
    } catch (std::exception& e) {
        NoteError(e, unitName);
    } catch (...) {
    }
    return error;
}

void TKpInterpreterExpression::CallFunctionIn(TObject*, const AnsiString&, const AnsiString&, TKpInterpreterArgs*,
                                              const std::vector<Variant>&, Variant&) {
    RaiseNotImplemented("TKpInterpreterExpression.CallFunctionIn");
}

void TKpInterpreterExpression::Reset() {
    // The token cache is kept; only the values, the stack, the reader, the pushback, the argument
    // frame, the host and the last error start over.
    LastValue = Null();
    while (stackTop_ >= 0) Pop();
    parser_.Reset();
    PushedBack = false;
    currentArgs_ = &ownArgs_;
    OwnAdapter().ClearHost();
    lastError_.Reset();
}

void TKpInterpreterExpression::Run() {
    Reset();
    // The first token must be current before EvaluateExpression, which starts at context -1.
    NextToken();
    EvaluateExpression(LastValue);
}
