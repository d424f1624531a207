// Texts appended in place by the evaluator.
#include "script/qm_kpinterpreter_pendingappend.h"

#include "platform/rtl/variant_rules.h"
#include "script/qm_kpinterpreter_memory.h"

// Each scope pushes itself onto the thread's chain, and the destructor pops it, so scopes must end
// in the reverse order of their creation.
TKpPendingAppend::TKpPendingAppend(Variant& target, Variant owner)
    : target_(&target), owner_(std::move(owner)), outer_(innermost_) {
    innermost_ = this;
}

TKpPendingAppend::TKpPendingAppend(std::vector<int> indices)
    : target_(nullptr), indices_(std::move(indices)), outer_(innermost_) {
    innermost_ = this;
}

TKpPendingAppend::~TKpPendingAppend() { innermost_ = outer_; }

// Only the first write is recorded (`!first_`), so a later write cannot replace the text the
// statement started from.
void TKpPendingAppend::KeepFirstValue(const Variant& value, TKpPendingAppend* from) {
    for (TKpPendingAppend* pending = from; pending; pending = pending->outer_)
        if (pending->target_ == &value && !pending->first_) pending->first_ = value;
}

const AnsiString& TKpPendingAppend::FirstText() const {
    return *VariantAccess::Text(first_ ? *first_ : *target_);
}

// The total length is checked before `pieces_` grows, so a refused piece leaves the gathered text
// as it was.
void TKpPendingAppend::Add(const AnsiString& piece) {
    RequireTextLength(double(FirstText().size()) + double(pieces_.size()) + double(piece.size()));
    pieces_.append(piece);
}

Variant TKpPendingAppend::Joined() const {
    AnsiString joined;
    joined.reserve(FirstText().size() + pieces_.size());
    joined.append(FirstText()).append(pieces_);
    return joined;
}

// The element's text is compared by address with the one read at the start, so equal content in a
// different string does not count.
bool TKpPendingAppend::AppendInPlace(Variant& element) {
    const AnsiString* text = VariantAccess::Text(element);
    if (!first_ || !text || text != VariantAccess::Text(*first_)) return false;
    // Let go of the text first, so the append need not copy it.
    first_.reset();
    VariantAccess::MutableString(element)->append(pieces_);
    return true;
}
