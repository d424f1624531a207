// The Items of list controls, mirrored into their windows.
#include "platform/ui/itemstrings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

// Keeps the control's items in a vector and sends each change to the control's window through the
// four messages in TItemMessages; while there is no window, Pass instead tells rowsMoved_ where
// each old row went. Mirror raises mirroring_ around its send, so Follow skips the window's echo
// of these sends and applies only changes that others make to the window's rows. When sorted_
// answers true, Add finds its place by a case-insensitive search and goes through Insert.
// SortItems reorders the items stably, then either resets and refills the window or reports the
// new place of each row.
TWindowItems::TWindowItems(TWinControl* control, TItemMessages messages, std::function<bool()> sorted,
                           std::function<void(const TRowMove&)> rowsMoved)
    : control_(control), messages_(messages), sorted_(std::move(sorted)), rowsMoved_(std::move(rowsMoved)) {}

void TWindowItems::CheckIndex(int index, int limit) const {
    // The limit is inclusive: Delete and Get pass Count-1, while Insert passes Count so that an
    // item may be appended at the end.
    if (index < 0 || index > limit) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TWindowItems::Mirror(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    // Keeping the outer value lets nested sends restore the flag instead of clearing it early.
    const bool outer = std::exchange(mirroring_, true);
    SendMessage(window, message, wParam, lParam);
    mirroring_ = outer;
}

void TWindowItems::Pass(UINT message, WPARAM wParam, LPARAM lParam, const TRowMove& move) const {
    if (control_->HandleAllocated())
        Mirror(control_->Handle(), message, wParam, lParam);
    else
        rowsMoved_(move);
}

void TWindowItems::Follow(const TMessage& message) {
    const UINT m = message.Msg;
    // A set mirroring_ means the message came from Mirror, and the items already hold that change.
    if (mirroring_ || (m != messages_.add && m != messages_.insert && m != messages_.remove && m != messages_.reset))
        return;
    if (m == messages_.reset) {
        items_.clear();
        return;
    }
    // LB_ERR, LB_ERRSPACE: the window's rows did not change.
    if (message.Result < 0) return;
    if (m == messages_.remove) {
        if (message.WParam < items_.size()) items_.erase(items_.begin() + std::ptrdiff_t(message.WParam));
        return;
    }
    // Result is the row where the window placed the text, which a sorting window picks itself.
    const auto at = std::size_t(message.Result);
    const char* text = reinterpret_cast<const char*>(message.LParam);
    if (at <= items_.size()) items_.insert(items_.begin() + std::ptrdiff_t(at), Item{text ? text : "", nullptr});
}

int TWindowItems::Add(const AnsiString& s) {
    if (!sorted_()) return TStrings::Add(s);
    // upper_bound places the new string after its case-insensitive equals: with "a","b","b",
    // adding "B" lands at index 3.
    const auto at = std::upper_bound(items_.begin(), items_.end(), s,
                                     [](const AnsiString& t, const Item& i) { return CompareText(t, i.text) < 0; });
    const int index = int(at - items_.begin());
    Insert(index, s);
    return index;
}

void TWindowItems::Clear() {
    items_.clear();
    // A reset removes every row, so each old row maps to -1.
    Pass(messages_.reset, 0, 0, [](int) { return -1; });
}

void TWindowItems::Delete(int index) {
    CheckIndex(index, GetCount() - 1);
    items_.erase(items_.begin() + index);
    // Deleting index 2 maps row 2 to -1 and row 5 to 4, and leaves row 1 as it is.
    Pass(messages_.remove, WPARAM(index), 0, [index](int i) { return i == index ? -1 : i > index ? i - 1 : i; });
}

void TWindowItems::Insert(int index, const AnsiString& s) {
    CheckIndex(index, GetCount());
    items_.insert(items_.begin() + index, Item{s, nullptr});
    Pass(messages_.insert, WPARAM(index), LPARAM(s.c_str()), [index](int i) { return i >= index ? i + 1 : i; });
}

void TWindowItems::Fill(HWND window) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        Mirror(window, messages_.insert, WPARAM(i), LPARAM(items_[i].text.c_str()));
}

void TWindowItems::SortItems() {
    std::vector<int> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return CompareText(items_[std::size_t(a)].text, items_[std::size_t(b)].text) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    std::vector<int> placeOf(items_.size());
    for (std::size_t at = 0; at < order.size(); ++at) {
        sorted.push_back(std::move(items_[std::size_t(order[at])]));
        // placeOf inverts order: for texts "c","a","b", order is 1,2,0 and placeOf is 2,0,1.
        placeOf[std::size_t(order[at])] = int(at);
    }
    items_ = std::move(sorted);
    if (!control_->HandleAllocated()) {
        rowsMoved_([&placeOf](int i) { return i >= 0 && i < int(placeOf.size()) ? placeOf[std::size_t(i)] : i; });
        return;
    }
    // The reset and the refill both pass through Mirror, so Follow ignores them.
    Mirror(control_->Handle(), messages_.reset, 0, 0);
    Fill(control_->Handle());
}

AnsiString TWindowItems::Get(int index) const {
    CheckIndex(index, GetCount() - 1);
    return items_[std::size_t(index)].text;
}

TObject* TWindowItems::GetObject(int index) const {
    // An index out of range gives null here instead of throwing as Get does.
    return index >= 0 && index < GetCount() ? items_[std::size_t(index)].object : nullptr;
}

void TWindowItems::PutObject(int index, TObject* object) {
    if (index >= 0 && index < GetCount()) items_[std::size_t(index)].object = object;
}
