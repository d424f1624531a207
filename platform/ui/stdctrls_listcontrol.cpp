// TCustomListControl: owner-drawn items of list and combo boxes.
#include "platform/ui/stdctrls_listcontrol.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/stringlist.h"
#include "platform/ui/itemstrings.h"
#include "platform/win/commctrl.h"

// ItemHeight's declared default, 16, is the value itemHeight_ starts with.
void TCustomListControl::Published(TPublished<TCustomListControl>& p) {
    p.Property("ItemHeight", &TCustomListControl::ItemHeight, &TCustomListControl::SetItemHeight).Default(16);
    p.Property("OnDrawItem", &TCustomListControl::OnDrawItem, &TCustomListControl::SetOnDrawItem);
    p.Property("OnMeasureItem", &TCustomListControl::OnMeasureItem, &TCustomListControl::SetOnMeasureItem);
}

TCustomListControl::TCustomListControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>()) {}

TCustomListControl::~TCustomListControl() = default;

TCanvas* TCustomListControl::Canvas() const { return canvas_.get(); }

// A row added or deleted by a message performed on the control or sent to
// its window (a script's Perform) is an item added or deleted: Items read
// what the clerk sees.
void TCustomListControl::DefaultHandler(TMessage& Message) {
    TWinControl::DefaultHandler(Message);
    // Items follows only after the window's own procedure has handled the message, so it reads the
    // rows as they now stand; an Items that is no TWindowItems follows nothing.
    if (auto* items = dynamic_cast<TWindowItems*>(Items())) items->Follow(Message);
}

void TCustomListControl::DestroyWnd() {
    // The choice is kept first, while the window still exists to be read.
    if (!ComponentState().Contains(csDestroying)) KeepChoice();
    TWinControl::DestroyWnd();
    // The exchange clears the stored callback before it runs, so it runs at most once per
    // recreation, after the old window is gone.
    if (const auto between = std::exchange(betweenWindows_, nullptr)) between();
}

void TCustomListControl::Recreate(const std::function<void()>& between) {
    if (!HandleAllocated()) {
        if (between) between();
        return;
    }
    // DestroyWnd, reached inside CM_RECREATEWND, picks this up and runs it between the two
    // windows.
    betweenWindows_ = between;
    Perform(CM_RECREATEWND, 0, 0);
    // A window procedure that kept its window: the change is made on it.
    if (const auto left = std::exchange(betweenWindows_, nullptr)) left();
}

void TCustomListControl::SetItemHeight(Integer v) {
    // Heights of zero or less, and an unchanged height, are ignored; without a window nothing is
    // sent, and a window made later reads ItemHeight.
    if (v <= 0 || v == itemHeight_) return;
    itemHeight_ = v;
    if (HandleAllocated()) ItemHeightChanged();
}

void TCustomListControl::DrawItem(int index, TRect rect, TOwnerDrawState state) {
    if (onDrawItem_) {
        onDrawItem_(this, index, rect, state);
        return;
    }
    canvas_->FillRect(rect);
    // A row past the end of Items is only filled with the background.
    if (index < Items()->Count()) canvas_->TextOut(rect.left + 2, rect.top, Items()->Strings(index));
}

void TCustomListControl::MeasureItem(int index, int& height) { onMeasureItem_(this, index, height); }

void TCustomListControl::CNDrawItem(TMessage& Message) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    const TOwnerDrawState state = OwnerDrawStateOf(item.itemState);
    const int index = int(item.itemID);
    const CanvasOnDC onDC(canvas_.get(), item.hDC);
    canvas_->Font()->Assign(Font());
    canvas_->Brush()->SetColor(Color());
    // An itemID of -1, sent for a list with no rows, gets no highlight and only a filled
    // background.
    if (index >= 0 && state.Contains(odSelected)) {
        canvas_->Brush()->SetColor(clHighlight);
        canvas_->Font()->SetColor(clHighlightText);
    }
    if (index >= 0)
        DrawItem(index, item.rcItem, state);
    else
        canvas_->FillRect(item.rcItem);
    if (state.Contains(odFocused)) DrawFocusRect(item.hDC, &item.rcItem);
    Message.Result = TRUE;
}

void TCustomListControl::CNMeasureItem(TMessage& Message) {
    auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    int height = itemHeight_;
    // Fixed heights, and records with no item, keep ItemHeight; a variable item starts from it, so
    // a handler that leaves the height alone gets ItemHeight.
    if (VariableItemHeight() && int(item.itemID) >= 0) MeasureItem(int(item.itemID), height);
    // A height below 1 becomes 1: a handler answering 0 or -5 yields a row one pixel high.
    item.itemHeight = UINT(std::max(1, height));
    Message.Result = TRUE;
}
