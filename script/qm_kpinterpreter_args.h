// The argument frame of one call between the interpreter and a host
// callback: up to 33 arguments with the variables that arguments name,
// the callee's declared types, the object the name is called on, and the
// flags the evaluator and the registry pass each other.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/rtl/format.h"
#include "platform/rtl/metaclass.h"
#include "platform/rtl/variant.h"

class TKpInterpreterExpression;

constexpr int MaxScriptArgs = 33;
// Marks a declared parameter type as a var parameter.
constexpr Word varParamFlag = 0x4000;

// Where a var argument that is an element or a field of a variable
// (`a[i]`, `r.s`, `list[i].s`) is written back: the record or object the
// field belongs to, and the element's indexes, read once at the call.
struct TKpVarArgPlace {
    Variant Object;
    std::vector<Variant> Indexes;
    bool Indexed = false;
    // For a field of an array's element (`a[i].s`): the array's free name
    // and the element's indexes as read at the call. The routine may resize
    // the array or replace it, so the record the field is written back into
    // is the one at those indexes then, as a text element's would be.
    AnsiString Owner;
    std::vector<Variant> OwnerIndexes;
    bool Plain() const { return !Indexed && Object.VarType() == varEmpty; }
};

class TKpInterpreterArgs : public TObject {
    SERVIORA_CLASS(TKpInterpreterArgs, TObject)
public:
    TKpInterpreterArgs() = default;

    // Clears the call's object, flags and arguments (an assignment's
    // target keeps its indexes here until the next statement).
    [[gnu::always_inline]] void Reset() {
        EndCall();
        HasVarArgs = false;
        Indexed = false;
        IndexedDone = false;
    }
    // Back to the state of a new frame: no values, names or types are kept.
    void Clear();

    // The object, class, record, automation object or script unit the name
    // is called on; Empty for a free name.
    const Variant& CallObject() const { return callObject_; }
    Word CallObjectType() const { return callObject_.VarType(); }
    void SetCallObject(const Variant& value) { callObject_ = value; }
    void SetCallObject(Variant&& value) { callObject_ = std::move(value); }
    void ClearCallObject() { VarClear(callObject_); }
    // After a call: no object, no dispatch target, no arguments. The values
    // go too: one kept would share a text the script goes on appending to,
    // and each append would then copy it whole.
    [[gnu::always_inline]] void EndCall() {
        VarClear(callObject_);
        VarClear(DispatchTarget);
        // A call statement of a host method clears its frame three times,
        // mostly with no arguments left.
        if (ArgCount == 0) return;
        for (int i = 0; i < ArgCount; ++i) VarClear(ArgValues[std::size_t(i)]);
        ArgCount = 0;
    }

    // Sets CallName. A loop calls the same name again and again: its few
    // bytes are compared here, without a library call, before any copy.
    [[gnu::always_inline]] void NameCall(const AnsiString& name) {
        const std::size_t size = name.size();
        if (CallName.size() == size) {
            std::size_t same = 0;
            while (same < size && CallName[same] == name[same]) ++same;
            if (same == size) return;
        }
        CallName = name;
    }

    // ArgTypes = types, in blocks of 16 bytes: the compiler's own copy of
    // the 66 bytes may be a string move, a step per byte.
    [[gnu::always_inline]] void TakeDeclaredTypes(const std::array<Word, MaxScriptArgs>& types) {
        constexpr std::size_t block = 16;
        static_assert(sizeof types == 4 * block + 2);
        auto* to = reinterpret_cast<unsigned char*>(ArgTypes.data());
        const auto* from = reinterpret_cast<const unsigned char*>(types.data());
        std::memcpy(to, from, block);
        std::memcpy(to + block, from + block, block);
        std::memcpy(to + 2 * block, from + 2 * block, block);
        std::memcpy(to + 3 * block, from + 3 * block, block);
        std::memcpy(to + 4 * block, from + 4 * block, 2);
    }

    // The argument `index` (a script array or a Variant array of one
    // dimension) as the constants of an open array, valid until the next call.
    std::span<const TVarRec> ToOpenArray(int index);
    int OpenCount() const { return int(openConsts_.size()); }
    // The arguments as indexes, when each is an integer that an Integer
    // holds; nothing otherwise.
    std::optional<std::vector<int>> IntegerIndices() const;
    // The text of the var argument `index` (made a string first), for a
    // host call to change in place: copied only when a value other than
    // the variable it is written back to holds it too, so an edit costs
    // what it changes. Valid until the argument changes otherwise.
    AnsiString* EditableText(int index);
    // How many values stand for the place the var argument `index` is
    // written back to, the argument itself among them: a value held by
    // more is shared with another place.
    long VarArgHolders(int index);

    // The variable a var argument is written back to: its name, and for
    // an element or a field (the name being that of the array or field)
    // its place; empty for any other expression.
    std::array<AnsiString, MaxScriptArgs> VarArgNames;
    std::array<TKpVarArgPlace, MaxScriptArgs> VarArgPlaces;
    bool HasVarArgs = false;
    AnsiString CallName;
    int ArgCount = 0;
    std::array<Word, MaxScriptArgs> ArgTypes{};
    std::array<Variant, MaxScriptArgs> ArgValues;
    bool ResultWanted = false;
    bool Assignment = false;
    Variant DispatchTarget;
    bool Indexed = false;
    bool IndexedDone = false;
    // The evaluator whose host call the frame is passing; it knows the
    // variables var arguments are written back to.
    TKpInterpreterExpression* Caller = nullptr;

private:
    Variant callObject_;
    std::vector<TVarRec> openConsts_;
};

// The values as indexes, when each is an integer that an Integer holds;
// nothing otherwise.
std::optional<std::vector<int>> IntegerIndicesOf(std::span<const Variant> values);

using THostGetCallback = void (*)(Variant& value, TKpInterpreterArgs& frame);
using THostSetCallback = void (*)(const Variant& value, TKpInterpreterArgs& frame);
