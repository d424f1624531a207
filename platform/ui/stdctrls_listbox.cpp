// TCustomListBox and TListBox over the "ListBox" class.
#include "platform/ui/stdctrls_listbox.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/commctrl.h"

void TCustomListBox::Published(TPublished<TCustomListBox>& p) {
    p.Property("Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns).Default(0);
    p.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true);
    p.Property("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    p.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect);
    p.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted);
    p.Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
}

TCustomListBox::TCustomListBox(TComponent* owner)
    : TCustomListControl(owner),
      items_(std::make_unique<TWindowItems>(
          this, TItemMessages{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT},
          [this] { return sorted_; }, [this](const TRowMove& move) { FollowKeptRows(move); })) {
    controlStyle_.Exclude(csCaptureMouse);
    controlStyle_.Exclude(csClickEvents);
    // The list tells of a double click itself (LBN_DBLCLK), after it chose
    // the item under it; told a second time, a handler that refilled the
    // list on the first would act on an item nobody chose.
    controlStyle_.Exclude(csDoubleClicks);
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
}

TCustomListBox::~TCustomListBox() = default;

TStrings* TCustomListBox::Items() const { return items_.get(); }

void TCustomListBox::CreateParams(TCreateParams& params) {
    TCustomListControl::CreateParams(params);
    CreateSubClass(params, "ListBox");
    // The list keeps its vertical bar itself: shown while the items overflow.
    params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    if (sorted_) params.Style |= LBS_SORT;
    if (multiSelect_) params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (style_ == lbOwnerDrawFixed) params.Style |= LBS_OWNERDRAWFIXED;
    if (style_ == lbOwnerDrawVariable) params.Style |= LBS_OWNERDRAWVARIABLE;
    if (columns_ > 0) params.Style |= LBS_MULTICOLUMN;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd() {
    TCustomListControl::CreateWnd();
    // Before the items come, so that variable ones start from it.
    if (style_ != lbStandard) SendMessage(Handle(), LB_SETITEMHEIGHT, 0, ItemHeight());
    items_->Fill(Handle());
    if (columns_ > 0) SendMessage(Handle(), LB_SETCOLUMNWIDTH, WPARAM(Width() / columns_), 0);
    for (const int index : selection_) SendMessage(Handle(), LB_SETSEL, TRUE, LPARAM(index));
    SetItemIndex(itemIndex_);
    if (topIndex_ >= 0) SendMessage(Handle(), LB_SETTOPINDEX, WPARAM(topIndex_), 0);
}

void TCustomListBox::KeepChoice() {
    const HWND window = Handle();
    itemIndex_ = ItemIndex();
    topIndex_ = TopIndex();
    selection_.clear();
    // LB_ERR from a single-selection list, whose choice is the item index.
    const LRESULT count = SendMessage(window, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return;
    selection_.resize(std::size_t(count));
    const LRESULT filled = SendMessage(window, LB_GETSELITEMS, WPARAM(count), LPARAM(selection_.data()));
    selection_.resize(std::size_t(std::clamp<LRESULT>(filled, 0, count)));
}

void TCustomListBox::FollowKeptRows(const TRowMove& move) {
    if (itemIndex_ >= 0) itemIndex_ = move(itemIndex_);
    std::vector<int> selection;
    for (const int index : selection_)
        if (const int at = move(index); at >= 0) selection.push_back(at);
    std::sort(selection.begin(), selection.end());
    selection_ = std::move(selection);
    // Emptied, the list shows its first row, as its window does.
    if (items_->Count() == 0) topIndex_ = -1;
}

Integer TCustomListBox::ItemIndex() {
    return HandleAllocated() ? Integer(SendMessage(Handle(), LB_GETCURSEL, 0, 0)) : itemIndex_;
}

void TCustomListBox::SetItemIndex(Integer v) {
    itemIndex_ = v;
    if (!HandleAllocated()) return;
    if (multiSelect_)
        SendMessage(Handle(), LB_SETCARETINDEX, WPARAM(v), 0);
    else
        SendMessage(Handle(), LB_SETCURSEL, WPARAM(v), 0);
}

// What the clerk chose stays chosen: the chosen item becomes the one
// selected, and of the selected ones the caret's (else the first) becomes
// the chosen one.
void TCustomListBox::SetMultiSelect(bool v) {
    if (multiSelect_ == v) return;
    multiSelect_ = v;
    Recreate([this, v] {
        if (v) {
            selection_.clear();
            if (itemIndex_ >= 0) selection_.push_back(itemIndex_);
            return;
        }
        if (!std::binary_search(selection_.begin(), selection_.end(), itemIndex_))
            itemIndex_ = selection_.empty() ? -1 : selection_.front();
        selection_.clear();
    });
}

void TCustomListBox::SetExtendedSelect(bool v) {
    if (extendedSelect_ == v) return;
    extendedSelect_ = v;
    Recreate();
}

// Without a window the selection is read from and kept for the next one,
// as ItemIndex is: a list filled and chosen in before it has a parent makes
// no window of its own outside any form.
bool TCustomListBox::Selected(Integer index) {
    if (!HandleAllocated()) {
        if (index < 0 || index >= items_->Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
        return multiSelect_ ? std::binary_search(selection_.begin(), selection_.end(), index) : index == itemIndex_;
    }
    const LRESULT result = SendMessage(Handle(), LB_GETSEL, WPARAM(index), 0);
    if (result == LB_ERR) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return result != 0;
}

void TCustomListBox::SetSelected(Integer index, bool v) {
    if (HandleAllocated()) {
        if (multiSelect_)
            SendMessage(Handle(), LB_SETSEL, v, LPARAM(index));
        else
            SendMessage(Handle(), LB_SETCURSEL, v ? WPARAM(index) : WPARAM(-1), 0);
        return;
    }
    if (index < 0 || index >= items_->Count()) return;
    if (!multiSelect_) {
        itemIndex_ = v ? index : -1;
        return;
    }
    const auto at = std::lower_bound(selection_.begin(), selection_.end(), index);
    const bool selected = at != selection_.end() && *at == index;
    if (v && !selected) selection_.insert(at, index);
    if (!v && selected) selection_.erase(at);
    itemIndex_ = index;
}

Integer TCustomListBox::SelCount() {
    if (!multiSelect_) return -1;
    return HandleAllocated() ? Integer(SendMessage(Handle(), LB_GETSELCOUNT, 0, 0)) : Integer(selection_.size());
}

// The window inserts the rows added from elsewhere in order. The items are
// put in order between the two windows, so that what was chosen follows
// its rows into the new one.
void TCustomListBox::SetSorted(bool v) {
    if (sorted_ == v) return;
    sorted_ = v;
    Recreate([this, v] {
        if (v) items_->SortItems();
    });
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
    if (style_ == v) return;
    style_ = v;
    Recreate();
}

// Owner-drawn items are measured again; standard ones follow the font.
void TCustomListBox::ItemHeightChanged() {
    if (style_ != lbStandard) Recreate();
}

Integer TCustomListBox::TopIndex() {
    if (!HandleAllocated()) return std::max<Integer>(topIndex_, 0);
    return Integer(SendMessage(Handle(), LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(Integer v) {
    if (HandleAllocated())
        SendMessage(Handle(), LB_SETTOPINDEX, WPARAM(v), 0);
    else
        topIndex_ = v;
}

void TCustomListBox::SetColumns(Integer v) {
    if (columns_ == v) return;
    columns_ = std::max<Integer>(0, v);
    Recreate();
}

Integer TCustomListBox::ItemAtPos(TPoint pos, bool existing) {
    const LRESULT hit = SendMessage(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(pos.x, pos.y));
    if (HIWORD(hit) == 0) return LOWORD(hit);
    return existing ? -1 : Items()->Count();
}

TRect TCustomListBox::ItemRect(Integer index) {
    RECT r{};
    SendMessage(Handle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    return r;
}

void TCustomListBox::CNCommand(TMessage& Message) {
    switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}
