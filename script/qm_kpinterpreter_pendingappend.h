// A statement that appends to a text where it is kept (`s := s + pieces`,
// `r.s := r.s + pieces`, `a[i] := a[i] + pieces`, `a[i].s := a[i].s +
// pieces`) would copy the whole text twice on every run if it
// went the evaluator's way (read, join, store): building a text piece by
// piece would cost the square of its length. So the expression is
// evaluated with a mark in place of the target's value, the pieces joined
// to the mark are gathered, and the target is appended to in place once
// the whole expression has its value; the text's capacity grows
// geometrically. A piece may run script code that reads the target (it
// sees the text as it was) or writes it: every write into a variable or a
// script record's field first lets the statements pending on that value
// keep what it held, and such a statement then stores the text the
// evaluator would have made. An element of an array (a script array or a
// Variant array) is not pointed at while the pieces run (they may resize
// the array, or a Variant array be copied on a write): the statement holds
// the text the element had and appends only when the element the name
// finds at the end still holds that very text, which then has the content
// the evaluator would have read. An error before the end leaves the target
// as it was.
#pragma once

#include <optional>
#include <vector>

#include "platform/rtl/variant.h"
#include "script/qm_kpinterpreter_values.h"

class TKpPendingAppend {
public:
    // `target` holds a text (varString) and stays while the statement
    // runs, or is written first; `owner` keeps the record it is a field of.
    TKpPendingAppend(Variant& target, Variant owner);
    // The element at `indices` of an array; the right side reads it
    // (ReadElement) before the mark stands for it.
    explicit TKpPendingAppend(std::vector<int> indices);
    ~TKpPendingAppend();
    TKpPendingAppend(const TKpPendingAppend&) = delete;
    TKpPendingAppend& operator=(const TKpPendingAppend&) = delete;

    // What the expression reads for the target: an object no script can name.
    Variant Mark() { return ObjectToVariant(&mark_); }
    bool IsMark(const Variant& value) const {
        return value.VarType() == ObjectVarType() && VariantToObject(value) == &mark_;
    }
    // `mark + piece` for a text piece; EOutOfMemory when the joined text cannot be had.
    void Add(const AnsiString& piece);
    // The value `mark + pieces` has: the text the target held at the
    // start, then the pieces.
    Variant Joined() const;
    // Appends the pieces to the target, whose text `textOf` gives to
    // change; false (nothing done) when the target was written meanwhile,
    // and Joined is to be stored instead.
    template <class TextOf>
    bool AppendInPlace(TextOf&& textOf) {
        if (first_) return false;
        // The statements this one ran in, on the same text, keep what it held.
        KeepFirstValue(*target_, outer_);
        textOf(*target_)->append(pieces_);
        return true;
    }
    const Variant& Owner() const { return owner_; }

    // For an element: its indexes, what the right side read there, and the
    // append to the element as it is at the end; false (nothing done) when
    // it holds another text by then, and Joined is to be stored instead.
    const std::vector<int>& ElementIndices() const { return indices_; }
    void ReadElement(const Variant& text) { first_ = text; }
    bool AppendInPlace(Variant& element);

    // Called before a variable's or a record field's value is written or
    // goes: the statements pending on it keep what it holds.
    static void BeforeWrite(const Variant& value) {
        if (innermost_) KeepFirstValue(value, innermost_);
    }

private:
    // The statements from `from` outwards pending on `value` keep what it holds.
    static void KeepFirstValue(const Variant& value, TKpPendingAppend* from);
    const AnsiString& FirstText() const;

    // Known to need no initialisation, so writes elsewhere read it directly.
    static inline constinit thread_local TKpPendingAppend* innermost_ = nullptr;
    // nullptr for an element.
    Variant* target_;
    Variant owner_;
    std::vector<int> indices_;
    TKpPendingAppend* outer_;
    // What the target held, once it was written.
    std::optional<Variant> first_;
    AnsiString pieces_;
    TObject mark_;
};
