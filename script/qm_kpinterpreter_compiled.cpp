// Compiled assignments: the compiler that follows the evaluator's reading,
// the evaluation of the trees, and the shared binary operators.
#include "script/qm_kpinterpreter_compiled.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_args.h"
#include "script/qm_kpinterpreter_memory.h"
#include "script/qm_kpinterpreter_values.h"
#include "script/qm_kpinterpreterconst.h"
#include "script/qm_kpinterpreterparser.h"

namespace {

// Raised inside the compiler and the evaluation of a tree: the evaluator runs instead.
struct NotCompiled {};

// Values of these types are compared by identity through SameReference, not by the Variant's own
// equality, whenever `=` or `<>` is applied.
bool IsReferenceType(TVarType type) {
    return type == ObjectVarType() || type == ClassVarType() || type == SetVarType() || type == PointerVarType();
}

// Object, class, pointer and set values are equal when they hold the same
// reference or mask.
bool SameReference(const Variant& left, const Variant& right) {
    // Only the left type picks the conversion, and the right value is read through the same one.
    // Objects and pointers both fall to the pointer comparison.
    const TVarType type = left.VarType();
    if (type == SetVarType()) return VariantToSet(left) == VariantToSet(right);
    if (type == ClassVarType()) return VariantToClass(left) == VariantToClass(right);
    return VariantToPointer(left) == VariantToPointer(right);
}

// These are the tokens at which a compiled assignment or call may stop. AssignmentAt and
// CompileCall refuse any form that stops elsewhere, so a compiled form never covers part of a
// statement.
bool EndsStatement(int kind) {
    switch (kind) {
        case ttSemicolon:
        case ttEndKeyword:
        case ttElse:
        case ttUntil:
        case ttFinally:
        case ttExcept: return true;
        default: return false;
    }
}

// Checks the range of the Integer type. It decides whether a result is stored as Integer or Int64,
// and it makes ComputeInteger give up when a step leaves that range.
bool FitsInteger(Int64 value) {
    return value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max();
}

// The number of an Integer Variant.
bool IntegerOf(const Variant& value, Int64& number) {
    // Answers false for any other type, and for an Integer Variant that does not hold an Int64.
    // Callers then take the general Variant road.
    if (value.VarType() != varInteger) return false;
    const Int64* stored = std::get_if<Int64>(&VariantAccess::Value(value));
    if (!stored) return false;
    number = *stored;
    return true;
}

// Two Integer operands: the platform's rules give an Integer when the
// result fits and an Int64 otherwise, and raise for a zero divisor (left
// to the general road).
bool ApplyIntegerOperator(int op, Int64 a, Int64 b, Variant& result) {
    // For example, 2147483647 + 1 gives 2147483648, which fails FitsInteger, so the result becomes
    // an Int64 Variant. Any operator not listed here (`/`, and, or) answers false and goes to the
    // general switch.
    Int64 whole = 0;
    switch (op) {
        case ttPlus: whole = a + b; break;
        case ttMinus: whole = a - b; break;
        case ttMultiply: whole = a * b; break;
        case ttDiv:
        case ttMod:
            // With a zero divisor this answers false, so VarIntDiv or `%` below raises the
            // platform's own error.
            if (b == 0) return false;
            whole = op == ttDiv ? a / b : a % b;
            break;
        // Comparisons give a Boolean directly, with no range check.
        case ttEqual: result = a == b; return true;
        case ttNotEqual: result = a != b; return true;
        case ttGreater: result = a > b; return true;
        case ttLess: result = a < b; return true;
        case ttGreaterEqual: result = a >= b; return true;
        case ttLessEqual: result = a <= b; return true;
        default: return false;
    }
    if (FitsInteger(whole))
        result = Integer(whole);
    else
        result = whole;
    return true;
}

}  // namespace

// The two lengths are added as doubles, so the sum cannot wrap before RequireTextLength sees it.
// It runs before any memory is reserved for the join.
void RequireJoinedText(const AnsiString& left, const AnsiString& right) {
    RequireTextLength(double(left.size()) + double(right.size()));
}

// Two fast roads come first: Integer arithmetic and string joining. Anything they decline falls to
// the platform's Variant operators. Compute uses this for every binary node of a compiled tree.
void ApplyBinaryOperator(int op, const Variant& left, const Variant& right, Variant& result) {
    if (Int64 x = 0, y = 0; IntegerOf(left, x) && IntegerOf(right, y)) {
        if (ApplyIntegerOperator(op, x, y, result)) return;
    } else if (op == ttPlus && left.VarType() == varString && right.VarType() == varString) {
        const AnsiString* x = VariantAccess::Text(left);
        const AnsiString* y = VariantAccess::Text(right);
        if (x && y) {
            RequireJoinedText(*x, *y);
            AnsiString joined;
            joined.reserve(x->size() + y->size());
            joined.append(*x).append(*y);
            result = std::move(joined);
            return;
        }
    }
    switch (op) {
        case ttPlus:
        case ttMinus:
            // Sets are bit masks, so `+` is a union and `-` clears the right's bits. For example,
            // 0b0110 + 0b0011 gives 0b0111, and 0b0110 - 0b0011 gives 0b0100.
            if (left.VarType() == SetVarType()) {
                const Cardinal l = VariantToSet(left), r = VariantToSet(right);
                result = SetToVariant(op == ttPlus ? (l | r) : (l & ~r));
            } else {
                result = op == ttPlus ? left + right : left - right;
            }
            break;
        case ttMultiply: result = left * right; break;
        // Both sides are converted to double first, so 7 / 2 gives 3.5 even for two Integers.
        case ttDivide: result = VarAsType(left, varDouble) / VarAsType(right, varDouble); break;
        case ttDiv: result = VarIntDiv(left, right); break;
        case ttMod: result = left % right; break;
        case ttAnd: result = left & right; break;
        case ttOr: result = left | right; break;
        case ttEqual:
        case ttNotEqual: {
            bool equal = false;
            // Reference types are compared by what they hold, not by value conversion.
            if (IsReferenceType(left.VarType())) equal = SameReference(left, right);
            else if (op == ttNotEqual && left.VarType() == varUnknown) equal = left.AsInterface() == right.AsInterface();
            else equal = left == right;
            result = op == ttEqual ? equal : !equal;
            break;
        }
        case ttGreater: result = left > right; break;
        case ttLess: result = left < right; break;
        case ttGreaterEqual: result = left >= right; break;
        // The default covers `<=` and any operator that reaches this point.
        default: result = left <= right; break;
    }
}

// Mirrors the evaluator's EvaluateLevel step by step, building nodes where
// it computes values and counting its pushes, pops and nesting.
class TKpExpressionCompiler {
    // Compute and AddIntegerSteps recurse over the tree, so the node count bounds their depth.
    static constexpr std::size_t maxTreeNodes = 1024;

public:
    // Keeps references only: the reader and the target expression must outlive the compiler.
    TKpExpressionCompiler(const TKpTokenReader& read, TKpCompiledExpression& out) : read_(read), out_(out) {}

    // The reader's value starts from tokenValue and is replaced by the first token's own value
    // when it has one, as the evaluator does. The root is popped from the stack, mirroring the
    // evaluator's final pop. End records where reading stopped, so the interpreter can go on from
    // there.
    void Run(const TKpCachedToken& first, int prevKind, const Variant& tokenValue) {
        token_ = first;
        prevKind_ = prevKind;
        value_ = tokenValue;
        if (!VarIsEmpty(first.Value)) value_ = first.Value;
        Level(-1);
        out_.root_ = Pop();
        RequireAllUsed();
        out_.End = {token_.End, token_.Kind, prevKind_, token_.Text, value_};
    }

private:
    // prevKind_ is set before reading on, so Level can tell a binary `+` or `-` from a sign.
    // value_ keeps the last non-empty token value.
    void Next() {
        prevKind_ = token_.Kind;
        const int position = token_.End;
        read_(position, token_);
        if (!VarIsEmpty(token_.Value)) value_ = token_.Value;
    }

    // The tree is walked recursively, so its size is bounded; a longer
    // expression is left to the evaluator.
    int Add(TKpCompiledExpression::Node node) {
        // Past 1024 nodes the whole compile is abandoned.
        if (out_.nodes_.size() >= maxTreeNodes) throw NotCompiled();
        out_.nodes_.push_back(std::move(node));
        return int(out_.nodes_.size()) - 1;
    }
    // An operand of -1 means nothing was parsed, and Required turns that into NotCompiled.
    int Unary(TKpCompiledExpression::Node::Kind kind, int operand) {
        TKpCompiledExpression::Node node;
        node.kind = kind;
        node.left = Required(operand);
        return Add(std::move(node));
    }
    // -1 is the marker for "no node".
    static int Required(int node) {
        if (node < 0) throw NotCompiled();
        return node;
    }

    // The deepest stack reached is kept in StackUse.
    void Push(int node) {
        stack_.push_back(Required(node));
        out_.StackUse = std::max(out_.StackUse, int(stack_.size()));
    }
    // An empty stack means an operator had no left operand, which the compiler refuses.
    int Pop() {
        if (stack_.empty()) throw NotCompiled();
        const int node = stack_.back();
        stack_.pop_back();
        return node;
    }

    // Beyond the interpreter's nesting the evaluator reports 52 itself.
    void Nest(int delta) {
        nesting_ += delta;
        if (nesting_ > MaxScriptNesting) throw NotCompiled();
        out_.NestingUse = std::max(out_.NestingUse, nesting_);
    }

    // A name followed by nothing that makes it a call, an index, a member
    // or an assignment target reads a local variable.
    int Variable() {
        // The nesting is raised while the name is read and lowered after it, so the name's own
        // level counts toward NestingUse.
        Nest(1);
        // The evaluator names the variable by the reader's value.
        const AnsiString name = VarToStr(token_.Value);
        Next();
        // A name followed by `(`, `[`, `:` or `.` is a call, an index, a typed name or a member,
        // none of which is compiled.
        if (token_.Kind == ttOpenParen || token_.Kind == ttOpenBracket || token_.Kind == ttColon ||
            token_.Kind == ttDot)
            throw NotCompiled();
        Nest(-1);
        out_.ReadsNames = true;
        // This is overwritten by each variable read, so it describes the last name: whether an
        // operator, `)` or `,` follows it.
        out_.LastResultWanted = (token_.Kind >= ttNot && token_.Kind <= ttLessEqual) ||
                                token_.Kind == ttCloseParen || token_.Kind == ttComma;
        // Slots are shared by name, so `a + a` makes two Local nodes that both point at slot 0.
        for (std::size_t i = 0; i < out_.slots_.size(); ++i)
            if (out_.slots_[i].Name() == name) return LocalNode(int(i));
        out_.slots_.emplace_back(name);
        return LocalNode(int(out_.slots_.size()) - 1);
    }
    int LocalNode(int slot) {
        TKpCompiledExpression::Node node;
        node.kind = TKpCompiledExpression::Node::Kind::Local;
        node.left = slot;
        return Add(std::move(node));
    }

    // The left operand is taken from the stack. The right operand is parsed by Level in this
    // operator's context, which stops at any operator of equal or lower priority. So `a - b - c`
    // becomes `(a - b) - c`.
    int Binary(int op) {
        TKpCompiledExpression::Node node;
        node.kind = TKpCompiledExpression::Node::Kind::Binary;
        node.op = op;
        node.left = Pop();
        node.right = Required(Level(op));
        return Add(std::move(node));
    }

    // Reads operands and operators until a token ends this level. It answers the node built last,
    // or -1.
    int Level(int context) {
        Nest(1);
        const int contextPriority = OperatorPriority(context);
        int result = -1;
        // At the top level (context -1) reading starts on the current token. A nested level first
        // skips the operator or parenthesis that opened it.
        if (context != -1) Next();
        for (;;) {
            const int kind = token_.Kind;
            if (IsOperandToken(kind)) {
                if (kind == ttIdentifier) {
                    result = Variable();
                } else {
                    TKpCompiledExpression::Node node;
                    node.constant = token_.Value;
                    result = Add(std::move(node));
                    Next();
                }
                // Two operands in a row, such as `a b`, are not compiled.
                if (IsOperandToken(token_.Kind)) throw NotCompiled();
                // An operand followed by a weaker operator belongs to the caller's level, so it is
                // returned without being pushed.
                if (OperatorPriority(token_.Kind) < contextPriority) return Leave(result);
                Push(result);
                continue;
            }
            if (IsBinaryOperator(kind)) {
                if (contextPriority >= OperatorPriority(kind)) return Leave(result);
                result = Binary(kind);
                Push(result);
                continue;
            }
            switch (kind) {
                // The operand of not is parsed in not's context, so it binds only as tightly as
                // the evaluator lets it.
                case ttNot: result = Unary(TKpCompiledExpression::Node::Kind::Not, Level(ttNot)); break;
                case ttPlus:
                case ttMinus:
                    // After an operand, `)` or `]`, a `+` or `-` is binary. Otherwise it is a
                    // sign: a unary plus adds no node, and a unary minus adds a Negate node.
                    if (IsOperandToken(prevKind_) || prevKind_ == ttCloseParen || prevKind_ == ttCloseBracket) {
                        if (contextPriority >= OperatorPriority(kind)) return Leave(result);
                        result = Binary(kind);
                    } else {
                        result = Required(Level(ttNot));
                        if (kind == ttMinus) result = Unary(TKpCompiledExpression::Node::Kind::Negate, result);
                    }
                    break;
                case ttOpenParen:
                    // A parenthesised expression must close with `)`, which is then skipped.
                    result = Required(Level(ttOpenParen));
                    if (token_.Kind != ttCloseParen) throw NotCompiled();
                    Next();
                    break;
                // Any other token ends the level, and by then an operand must have been read.
                default: return Leave(Required(result));
            }
            Push(result);
        }
    }
    // Undoes the Nest(1) made on entering Level.
    int Leave(int result) {
        Nest(-1);
        return result;
    }

    // An operation whose value the expression drops would still be computed
    // (and could fail) in the evaluator.
    void RequireAllUsed() const {
        // Walks from the root with an explicit list instead of recursion. Any Binary, Negate or
        // Not node not reached was computed and then dropped by the evaluator, so compiling such
        // an expression is refused. Unreached locals and constants do no harm.
        std::vector<bool> used(out_.nodes_.size());
        std::vector<int> pending{out_.root_};
        while (!pending.empty()) {
            const int index = pending.back();
            pending.pop_back();
            used[std::size_t(index)] = true;
            const auto& node = out_.nodes_[std::size_t(index)];
            if (node.kind == TKpCompiledExpression::Node::Kind::Local ||
                node.kind == TKpCompiledExpression::Node::Kind::Constant)
                continue;
            pending.push_back(node.left);
            if (node.right >= 0) pending.push_back(node.right);
        }
        for (std::size_t i = 0; i < used.size(); ++i)
            if (!used[i] && out_.nodes_[i].kind != TKpCompiledExpression::Node::Kind::Local &&
                out_.nodes_[i].kind != TKpCompiledExpression::Node::Kind::Constant)
                throw NotCompiled();
    }

    const TKpTokenReader& read_;
    TKpCompiledExpression& out_;
    TKpCachedToken token_;
    int prevKind_ = 0;
    Variant value_;
    std::vector<int> stack_;
    int nesting_ = 0;
};

// Any exception, NotCompiled or one from the reader, answers false. values_ gets one entry per
// slot, filled later by FindLocals. When the tree cannot be done as pure Integer steps, the steps
// are cleared and ComputeInteger will decline.
bool TKpCompiledExpression::Compile(const TKpTokenReader& read, const TKpCachedToken& first, int prevKind,
                                    const Variant& tokenValue) {
    try {
        TKpExpressionCompiler(read, *this).Run(first, prevKind, tokenValue);
        values_.resize(slots_.size());
        if (!AddIntegerSteps(root_)) integerSteps_.clear();
        return true;
    } catch (...) {
        return false;
    }
}

// Points each slot at its variable's Variant, and fails as soon as one slot cannot be resolved.
// outer stands in for the slot at outerSlot when the list lacks it. A zero localsStamp_ marks the
// lookup as not to be reused.
bool TKpCompiledExpression::FindLocals(const TKpInterpreterVarList& vars, int outerSlot,
                                       const TKpInterpreterVar* outer) {
    localsStamp_ = 0;
    bool outerUsed = false;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const TKpInterpreterVar* var = slots_[i].Resolve(vars);
        if (!var && int(i) == outerSlot) {
            var = outer;
            outerUsed = true;
        }
        if (!var) return false;
        values_[i] = &var->Value;
    }
    // A variable from outside the list is found again on the next run.
    if (!outerUsed) localsStamp_ = vars.Stamp();
    return true;
}

// An empty variable or a record variable makes the tree decline, leaving it to the evaluator.
bool TKpCompiledExpression::ValuesComputable() const {
    const TVarType recordType = RecordVarType();
    for (const Variant* local : values_)
        if (VarIsEmpty(*local) || local->VarType() == recordType) return false;
    return true;
}

// The Integer steps are tried first. If they decline (a non-Integer local, a zero divisor, an
// overflow), the general tree is computed. Any exception, including NotCompiled for an empty
// result, answers false.
bool TKpCompiledExpression::EvaluateTree(const TKpInterpreterVarList& vars, Variant& value) {
    if (!ResolveLocals(vars)) return false;
    if (Int64 whole = 0; ComputeInteger(whole)) {
        AssignInteger(value, whole);
        return true;
    }
    if (!ValuesComputable()) return false;
    try {
        Compute(root_, value);
        return true;
    } catch (...) {
        return false;
    }
}

// Follows the left spine of `+` nodes down to the target name. For `s := s + a + b`, the tree `((s
// + a) + b)` collects b and then a, stops at s, and is reversed to a, b. Checking index != root_
// keeps a bare `s := s` from counting as an append.
bool TKpCompiledExpression::AppendsTo(const AnsiString& name) {
    appendPieces_.clear();
    int index = root_;
    for (;;) {
        const Node& node = nodes_[std::size_t(index)];
        if (node.kind == Node::Kind::Local && slots_[std::size_t(node.left)].Name() == name && index != root_) break;
        if (node.kind != Node::Kind::Binary || node.op != ttPlus) {
            appendPieces_.clear();
            return false;
        }
        appendPieces_.push_back(node.right);
        index = node.left;
    }
    appendTarget_ = index;
    std::reverse(appendPieces_.begin(), appendPieces_.end());
    return true;
}

// Computes only the part to append, not the whole sum. A single piece is returned as is, whatever
// its type. Several pieces must each be text and are joined in order.
bool TKpCompiledExpression::EvaluateAppendix(const TKpInterpreterVar& target, const TKpInterpreterVarList& vars,
                                             Variant& piece) {
    // When the cached locals cannot be reused and the list lacks the target, the target variable
    // is supplied for its own slot.
    if (!ResolveLocals(vars) && !FindLocals(vars, nodes_[std::size_t(appendTarget_)].left, &target)) return false;
    if (!ValuesComputable()) return false;
    try {
        Variant scratch;
        if (appendPieces_.size() == 1) {
            piece = Operand(appendPieces_.front(), scratch);
            return true;
        }
        AnsiString joined;
        for (const int index : appendPieces_) {
            const Variant& value = Operand(index, scratch);
            const AnsiString* text = VariantAccess::Text(value);
            if (!text) return false;
            joined.append(*text);
        }
        piece = std::move(joined);
        return true;
    } catch (...) {
        return false;
    }
}

// Adding From::Local to op picks the operation's Local form, which reads the slot when run. A
// constant must be an Integer Variant, and it is stored in the step itself.
bool TKpCompiledExpression::LeafOperand(int index, Op op, IntegerStep& step) const {
    const Node& node = nodes_[std::size_t(index)];
    if (node.kind == Node::Kind::Local) {
        step.op = Op(int(op) + int(From::Local));
        step.slot = node.left;
        return true;
    }
    step.op = op;
    return node.kind == Node::Kind::Constant && IntegerOf(node.constant, step.constant);
}

// Flattens the tree in postorder into steps that work on one running number. A right operand that
// is not a leaf is bracketed by Save and a Saved operation. For example, `a - (b * c)` gives
// LoadLocal a, Save, LoadLocal b, MultiplyLocal c, SubtractSaved. Answers false past
// maxIntegerSteps, which also bounds the saved array.
bool TKpCompiledExpression::AddIntegerSteps(int index) {
    const Node& node = nodes_[std::size_t(index)];
    IntegerStep step{Op::Load, 0, 0};
    switch (node.kind) {
        case Node::Kind::Constant:
        case Node::Kind::Local:
            if (!LeafOperand(index, Op::Load, step)) return false;
            break;
        case Node::Kind::Negate:
        case Node::Kind::Not:
            if (!AddIntegerSteps(node.left)) return false;
            step.op = node.kind == Node::Kind::Negate ? Op::Negate : Op::Not;
            break;
        case Node::Kind::Binary: {
            Op op = Op::Add;
            switch (node.op) {
                case ttPlus: op = Op::Add; break;
                case ttMinus: op = Op::Subtract; break;
                case ttMultiply: op = Op::Multiply; break;
                case ttDiv: op = Op::Div; break;
                case ttMod: op = Op::Mod; break;
                // Comparisons, `/`, and, and or have no Integer step, so the tree goes to Compute.
                default: return false;
            }
            if (!AddIntegerSteps(node.left)) return false;
            if (const Node& right = nodes_[std::size_t(node.right)];
                right.kind != Node::Kind::Local && right.kind != Node::Kind::Constant) {
                integerSteps_.push_back({Op::Save, 0, 0});
                if (!AddIntegerSteps(node.right)) return false;
                step.op = Op(int(op) + int(From::Saved));
            } else if (!LeafOperand(node.right, op, step)) {
                return false;
            }
            break;
        }
    }
    integerSteps_.push_back(step);
    return integerSteps_.size() <= maxIntegerSteps;
}

namespace {

// `a div b` or `a mod b` of two Integers; false for a zero divisor.
bool DivideIntegers(Int64 a, Int64 b, bool remainder, Int64& result) {
    // C++ division truncates toward zero, so -7 div 2 gives -3 and -7 mod 2 gives -1.
    if (b == 0) return false;
    // Both fit 32 bits, where dividing is much quicker; -1 is kept apart
    // since the lowest Integer divided by it overflows.
    const auto x = Integer(a), y = Integer(b);
    // For a divisor of -1, the quotient is negated in 64 bits. For -2147483648 that gives
    // 2147483648, which FitsInteger then rejects.
    if (y == -1) result = remainder ? 0 : -a;
    else result = remainder ? x % y : x / y;
    return true;
}

}  // namespace

// Runs the steps with one accumulator and the saved stack. It answers false when there are no
// steps, when a local is not an Integer, on a zero divisor, or when an arithmetic step leaves the
// Integer range.
bool TKpCompiledExpression::ComputeInteger(Int64& value) const {
    if (integerSteps_.empty()) return false;
    std::array<Int64, maxIntegerSteps> saved;
    std::size_t top = 0;
    Int64 number = 0;
    auto local = [this](const IntegerStep& step, Int64& operand) {
        return IntegerOf(*values_[std::size_t(step.slot)], operand);
    };
    // Every run starts with a load, and every saved number is followed by
    // one. An operation on a local reads it and goes on as on a constant.
    for (const IntegerStep& step : integerSteps_) {
        Int64 b = step.constant;
        switch (step.op) {
            case Op::LoadLocal:
                if (!local(step, number)) return false;
                continue;
            case Op::Load: number = b; continue;
            // Loads, Save and Not skip the range check: loaded values come from Integer Variants,
            // and `~` of an in-range value stays in range.
            case Op::Save: saved[top++] = number; continue;
            case Op::Not: number = ~number; continue;
            case Op::Negate: number = -number; break;
            case Op::AddLocal:
                if (!local(step, b)) return false;
                [[fallthrough]];
            case Op::Add: number += b; break;
            case Op::AddSaved: number = saved[--top] + number; break;
            case Op::SubtractLocal:
                if (!local(step, b)) return false;
                [[fallthrough]];
            case Op::Subtract: number -= b; break;
            case Op::SubtractSaved: number = saved[--top] - number; break;
            case Op::MultiplyLocal:
                if (!local(step, b)) return false;
                [[fallthrough]];
            case Op::Multiply: number *= b; break;
            case Op::MultiplySaved: number = saved[--top] * number; break;
            case Op::DivLocal:
            case Op::ModLocal:
                if (!local(step, b)) return false;
                [[fallthrough]];
            case Op::Div:
            case Op::Mod:
                if (!DivideIntegers(number, b, step.op == Op::Mod || step.op == Op::ModLocal, number)) return false;
                break;
            case Op::DivSaved:
            case Op::ModSaved:
                if (!DivideIntegers(saved[--top], number, step.op == Op::ModSaved, number)) return false;
                break;
        }
        // For example, 65536 * 65536 gives 4294967296, which fails here. The general road then
        // gives the Int64 result.
        if (!FitsInteger(number)) return false;
    }
    value = number;
    return true;
}

// Constants and locals are returned by reference without copying. Other nodes are computed into
// scratch, so the caller must keep scratch alive while it uses the reference.
const Variant& TKpCompiledExpression::Operand(int index, Variant& scratch) {
    const Node& node = nodes_[std::size_t(index)];
    if (node.kind == Node::Kind::Constant) return node.constant;
    if (node.kind == Node::Kind::Local) return *values_[std::size_t(node.left)];
    Compute(index, scratch);
    return scratch;
}

void TKpCompiledExpression::Compute(int index, Variant& value) {
    const Node& node = nodes_[std::size_t(index)];
    switch (node.kind) {
        case Node::Kind::Binary: {
            // Each side gets its own scratch, so the left's reference stays valid while the right
            // is computed.
            Variant left, right;
            const Variant& a = Operand(node.left, left);
            ApplyBinaryOperator(node.op, a, Operand(node.right, right), value);
            break;
        }
        case Node::Kind::Negate: {
            Variant operand;
            value = -Operand(node.left, operand);
            break;
        }
        case Node::Kind::Not: {
            Variant operand;
            value = VarNot(Operand(node.left, operand));
            break;
        }
        case Node::Kind::Local: value = *values_[std::size_t(node.left)]; break;
        case Node::Kind::Constant: value = node.constant; break;
    }
    // An empty result throws NotCompiled, so EvaluateTree answers false.
    if (VarIsEmpty(value)) throw NotCompiled();
}

// Results are cached by position, and failures are kept as nullptr so they are not compiled again.
// A cached assignment is reused only for the same target name. `:=` is read as a colon followed by
// an equal sign.
TKpCompiledAssignment* TKpCompiledStatements::AssignmentAt(int position, const AnsiString& name,
                                                           const TKpTokenReader& read, const Variant& tokenValue) {
    bool tried = false;
    if (TKpCompiledAssignment* assignment = assignments_.Find(position, tried))
        return assignment->Target.Name() == name ? assignment : nullptr;
    if (tried) return nullptr;
    auto assignment = std::make_unique<TKpCompiledAssignment>(name);
    TKpCachedToken first;
    try {
        read(position, first);
        if (first.Kind != ttColon) return assignments_.Keep(position, nullptr);
        read(first.End, first);
        if (first.Kind != ttEqual) return assignments_.Keep(position, nullptr);
        read(first.End, first);
    } catch (...) {
        return assignments_.Keep(position, nullptr);
    }
    if (!assignment->Value.Compile(read, first, ttEqual, tokenValue)) return assignments_.Keep(position, nullptr);
    // The value must end exactly at a statement end, or the statement has more than the compiled
    // form covers.
    if (!EndsStatement(assignment->Value.End.Kind)) return assignments_.Keep(position, nullptr);
    assignment->Appends = assignment->Value.AppendsTo(name);
    return assignments_.Keep(position, std::move(assignment));
}

// The key is the first token's end. A cached operand is reused only when the previous token kind
// and the reader's value match, since both steer the parse.
TKpCompiledOperand* TKpCompiledStatements::OperandAt(const TKpCachedToken& first, int prevKind,
                                                     const TKpTokenReader& read, const Variant& tokenValue) {
    bool tried = false;
    if (TKpCompiledOperand* operand = operands_.Find(first.End, tried))
        return operand->PrevKind == prevKind && SameTokenValue(operand->FirstValue, tokenValue) ? operand : nullptr;
    if (tried) return nullptr;
    auto operand = std::make_unique<TKpCompiledOperand>(prevKind, tokenValue);
    if (!operand->Value.Compile(read, first, prevKind, tokenValue)) return operands_.Keep(first.End, nullptr);
    return operands_.Keep(first.End, std::move(operand));
}

namespace {

// Follows the reading of a call statement from the token after its first name.
std::unique_ptr<TKpCompiledCall> CompileCall(int position, const AnsiString& name, const TKpTokenReader& read) {
    // Mirrors the evaluator: a dotted call stores the first name as ObjectName and the member as
    // Name. A parenthesised list is compiled one argument at a time, each resuming from the End
    // state of the one before.
    auto call = std::make_unique<TKpCompiledCall>();
    // The evaluator sets the reader's value to the first name before it reads on.
    Variant value = name;
    int prevKind = ttIdentifier;
    TKpCachedToken token;
    read(position, token);
    auto next = [&] {
        prevKind = token.Kind;
        read(token.End, token);
        if (!VarIsEmpty(token.Value)) value = token.Value;
    };
    auto state = [&] { return TKpTokenState{token.End, token.Kind, prevKind, token.Text, value}; };
    call->Name = name;
    call->AfterFirstName = state();
    if (token.Kind == ttDot) {
        call->ObjectName = name;
        next();
        if (token.Kind != ttIdentifier) return nullptr;
        call->Name = VarToStr(value);
        call->AtName = state();
        next();
    }
    if (token.Kind == ttOpenParen) {
        call->Parenthesised = true;
        next();
        if (token.Kind == ttCloseParen) {
            next();
        } else {
            for (;;) {
                // A call with more than MaxScriptArgs arguments is not compiled.
                if (call->Arguments.size() == std::size_t(MaxScriptArgs)) return nullptr;
                TKpCompiledArgument& argument = call->Arguments.emplace_back();
                argument.Start = state();
                // The argument's compile starts from the reader's current value, as the evaluator
                // would.
                TKpCachedToken first = token;
                first.Value = value;
                if (!argument.Value.Compile(read, first, prevKind, value)) return nullptr;
                const TKpTokenState& end = argument.Value.End;
                if (first.Kind == ttIdentifier) {
                    // A variable alone is one a var parameter writes back to.
                    TKpCachedToken after;
                    read(first.End, after);
                    // The argument is a bare variable only when its compiled end is the token
                    // right after the name. For example, f(x) records VarName x, while f(x + 1)
                    // records none.
                    if (after.End == end.Position) argument.VarName = first.Text;
                }
                // The reader resumes at the end of the compiled argument.
                token.End = end.Position;
                token.Kind = end.Kind;
                token.Text = end.Text;
                prevKind = end.PrevKind;
                value = end.Value;
                if (token.Kind == ttCloseParen) break;
                if (token.Kind != ttComma) return nullptr;
                next();
            }
            // Skips the closing parenthesis.
            next();
        }
    }
    if (!EndsStatement(token.Kind)) return nullptr;
    // Literals is kept only when every argument is a literal; the first non-literal clears it.
    // Foldable also needs a dotted call, and a dotted call with no arguments counts as foldable.
    for (const TKpCompiledArgument& argument : call->Arguments) {
        const Variant* literal = argument.Value.Literal();
        if (!literal) {
            call->Literals.clear();
            break;
        }
        call->Literals.push_back(*literal);
        call->LiteralStackUse = std::max(call->LiteralStackUse, argument.Value.StackUse);
        call->LiteralNestingUse = std::max(call->LiteralNestingUse, argument.Value.NestingUse);
    }
    call->Foldable = !call->ObjectName.empty() && call->Literals.size() == call->Arguments.size();
    call->End = state();
    call->ObjectSite = TKpNameSite(call->ObjectName);
    call->NameSite = TKpNameSite(call->Name);
    return call;
}

}  // namespace

// A cached call is matched on the first name: the object name for a dotted call, otherwise the
// routine name. A nullptr from CompileCall or any exception is cached as a failure for that
// position.
TKpCompiledCall* TKpCompiledStatements::CallAt(int position, const AnsiString& name, const TKpTokenReader& read) {
    bool tried = false;
    if (TKpCompiledCall* call = calls_.Find(position, tried))
        return (call->ObjectName.empty() ? call->Name : call->ObjectName) == name ? call : nullptr;
    if (tried) return nullptr;
    try {
        return calls_.Keep(position, CompileCall(position, name, read));
    } catch (...) {
        return calls_.Keep(position, nullptr);
    }
}
