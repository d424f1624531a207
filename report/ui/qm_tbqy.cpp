// Docks lay their tool windows out in rows; tool windows move between
// docks and the floating state, arrange their content and draw their own
// frames (border, drag handle, caption, close button).
#include "report/ui/qm_tbqy.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/gdi/sysparams.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/programlong.h"
#include "platform/win/screens.h"
#include "platform/win/userdraw.h"
#include "platform/win/winpaint.h"
#include "report/ui/qm_tbqycmn.h"

namespace {

// Every tool window of the process, for the hook client to find the
// floating ones.
std::vector<TCustomToolWindowQy*>& ToolWindows() {
    // The vector is a function-local static built on the first call, so it already exists when the
    // first tool window's constructor registers itself.
    static ProgramLong<std::vector<TCustomToolWindowQy*>> windows;
    return *windows;
}

// Drag-handle size and grip offset for dhDouble, dhNone, dhSingle.
constexpr int DragHandleSizes[2][3] = {{9, 0, 6}, {14, 14, 14}};
// Both tables are indexed as [closeButtonWhenDocked_][dragHandleStyle_]. Grips start at 2 plus
// this offset, three pixels apart, so dhDouble without a close button draws its grips at 4 and 7.
constexpr int GripOffsets[2][3] = {{2, 0, 1}, {3, 0, 5}};

// At design time a hidden bar still counts as shown, so it keeps its room on the dock in the
// designer.
bool BarShownOnDock(const TDockQy* dock, const TCustomToolWindowQy* bar) {
    return bar->Parent() == dock && (bar->Visible() || bar->ComponentState().Contains(csDesigning));
}

// The loop walks up from the control to the nearest tool window and returns its dock's position.
// It returns 4 when that window floats or no tool window encloses the control, a value outside the
// four positions that TDockQy::SetPosition maps to alignments.
int DockPositionOf(TControl* control) {
    for (; control; control = control->Parent())
        if (auto* window = dynamic_cast<TCustomToolWindowQy*>(control))
            return window->DockedTo() ? int(window->DockedTo()->Position()) : 4;
    return 4;
}

void FrameLine(HDC dc, int x1, int y1, int x2, int y2, int colour) {
    // The pen draws a one-pixel line in the given system colour; the old pen is put back before
    // the new one is deleted.
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Fills what lies between the outer and the inner rectangle.
void FillBand(HDC dc, const RECT& outer, const RECT& inner, TColor colour) {
    // RGN_DIFF cuts the inner rectangle out of the outer one, so only the band is painted; both
    // regions and the brush are deleted afterwards.
    const HRGN band = CreateRectRgnIndirect(&outer);
    const HRGN hole = CreateRectRgnIndirect(&inner);
    CombineRgn(band, band, hole, RGN_DIFF);
    const HBRUSH brush = CreateSolidBrush(ColorToRGB(colour));
    FillRgn(dc, band, brush);
    DeleteObject(brush);
    DeleteObject(band);
    DeleteObject(hole);
}

void FillColour(HDC dc, const RECT& r, TColor colour) {
    const HBRUSH brush = CreateSolidBrush(ColorToRGB(colour));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

}  // namespace

// Left and right docks stack bars vertically and top and bottom docks horizontally. No dock, as
// for a floating bar, gives doNone.
TDockOrientation DockOrientationOf(const TDockQy* dock) {
    if (!dock) return doNone;
    return dock->Position() == dpLeft || dock->Position() == dpRight ? doVertical : doHorizontal;
}

// ---- the dock -------------------------------------------------------------------

TDockQy::TDockQy(TComponent* owner) : TCustomControl(owner) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Exclude(csCaptureMouse);
    style.Exclude(csClickEvents);
    style.Exclude(csOpaque);
    SetControlStyle(style);
    SetColor(clBtnFace);
    SetAlign(alTop);
}

TDockQy::~TDockQy() {
    // Each registered bar was asked in RegisterBar to notify this dock; that request is withdrawn
    // here so no bar later reports to a freed dock.
    for (TCustomToolWindowQy* bar : bars_) bar->RemoveFreeNotification(this);
}

void TDockQy::SetParent(TWinControl* parent) {
    // Every ancestor is checked, not just the direct parent, so a dock nested at any depth inside
    // a tool window or another dock is refused before reparenting.
    for (TWinControl* p = parent; p; p = p->Parent())
        if (dynamic_cast<TCustomToolWindowQy*>(p) || dynamic_cast<TDockQy*>(p))
            throw EInvalidOperation("A TDockQy control cannot be placed inside a tool window or another TDockQy");
    TCustomControl::SetParent(parent);
}

void TDockQy::SetPosition(TDockPosition v) {
    // The position can change only while the dock holds no controls. The alignment table is
    // indexed by position in the order top, bottom, left, right.
    if (v != position_ && ControlCount() > 0)
        throw EInvalidOperation("Cannot change Position of a TDockQy if it already contains controls");
    position_ = v;
    static constexpr TAlign Aligns[] = {alTop, alBottom, alLeft, alRight};
    SetAlign(Aligns[v]);
}

void TDockQy::SetAllowDrag(bool v) {
    // An unchanged value returns at once. Otherwise the drag handle of every bar appears or
    // vanishes, so each bar's frame and content size are recomputed before the rows are laid out
    // again.
    if (v == allowDrag_) return;
    allowDrag_ = v;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* bar = dynamic_cast<TCustomToolWindowQy*>(Controls(i))) {
            bar->RecomputeFrameSize();
            bar->ArrangeContent();
        }
    LayoutBars(false);
}

void TDockQy::SetBoundLines(TDockBoundLines v) {
    boundLines_ = v;
    // Each bound line takes one pixel of frame: blTop together with blBottom gives frameHeight_ 2,
    // which LayoutBars adds to the row total.
    frameWidth_ = int(v.Contains(blLeft)) + int(v.Contains(blRight));
    frameHeight_ = int(v.Contains(blTop)) + int(v.Contains(blBottom));
    RecalcFrame();
}

void TDockQy::SetFixAlign(bool v) {
    fixAlign_ = v;
    LayoutBars(false);
}

void TDockQy::RecalcFrame() {
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, so WMNCCalcSize trims the client by
    // the new lines; without a handle the frame is computed when the window is created.
    if (HandleAllocated())
        SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDockQy::EndLayoutUpdate() {
    // Layout requests that arrive while the lock is held only set layoutPending_. The last
    // EndLayoutUpdate runs the deferred layout once, keeping any clip request that was made in the
    // meantime.
    --layoutLock_;
    if (layoutLock_ == 0 && layoutPending_) LayoutBars(layoutPendingClip_);
}

void TDockQy::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    // Free notices come before the bar leaves its parent here, so a bar
    // that was shown gives its room back now.
    if (auto* bar = dynamic_cast<TCustomToolWindowQy*>(component)) {
        // The bar leaves both lists. Only a bar that was in the visible list gives its room back,
        // and no layout runs while the dock itself is being destroyed.
        std::erase(bars_, bar);
        if (std::erase(visibleBars_, bar) && !ComponentState().Contains(csDestroying)) LayoutBars(false);
    }
}

// Platform alignment is replaced entirely by the row layout.
void TDockQy::AlignControls(TControl*, TRect&) { LayoutBars(false); }

// A bar is added once and asked for a free notice; removing a bar that is not listed does nothing.
// In both cases the visible list is brought back in line afterwards.
void TDockQy::RegisterBar(bool insert, TCustomToolWindowQy* bar) {
    const auto at = std::find(bars_.begin(), bars_.end(), bar);
    if (insert && at == bars_.end()) {
        bars_.push_back(bar);
        bar->FreeNotification(this);
    } else if (!insert && at != bars_.end()) {
        bars_.erase(at);
    }
    BarVisibilityChanged(bar, false);
}

void TDockQy::BarVisibilityChanged(TCustomToolWindowQy* bar, bool forceRemove) {
    // With forceRemove the bar leaves the visible list even while it is still parented and
    // visible, as SetParent and the destructor need. When the list already matches the bar's state
    // nothing happens, so repeated calls neither relayout nor fire OnInsertRemoveBar.
    const bool shown = !forceRemove && BarShownOnDock(this, bar);
    const auto at = std::find(visibleBars_.begin(), visibleBars_.end(), bar);
    const bool listed = at != visibleBars_.end();
    if (shown == listed) return;
    if (shown) {
        visibleBars_.push_back(bar);
    } else {
        visibleBars_.erase(at);
    }
    LayoutBars(false);
    if (OnInsertRemoveBar) OnInsertRemoveBar(this, shown, bar);
}

int TDockQy::LastRowIndex() const {
    int last = -1;
    // With no bars the result is -1, so loops running up to LastRowIndex() do nothing.
    for (const TCustomToolWindowQy* bar : bars_) last = std::max(last, bar->dockRow_);
    return last;
}

int TDockQy::BarsOnRow(int row, const TCustomToolWindowQy* except) const {
    // The except bar is left out of the count, which lets LayoutBars ask whether a full-size bar
    // shares its row with anyone else.
    return int(std::count_if(bars_.begin(), bars_.end(),
                             [&](const TCustomToolWindowQy* bar) { return bar != except && bar->dockRow_ == row; }));
}

void TDockQy::InsertRowAt(int row) {
    // Every bar at or after the given row moves down one, leaving that row empty.
    for (TCustomToolWindowQy* bar : bars_)
        if (bar->dockRow_ >= row) ++bar->dockRow_;
}

// This closes the gaps in the row numbers: rows 0, 2, 2, 5 become 0, 1, 1, 2. After a removal r
// stays put because the next row has moved into it. Hidden bars count too, so a row that holds
// only hidden bars is kept.
void TDockQy::RemoveEmptyRows() {
    int last = LastRowIndex();
    for (int r = 0; r <= last;) {
        if (BarsOnRow(r, nullptr) == 0) {
            for (TCustomToolWindowQy* bar : bars_)
                if (bar->dockRow_ > r) --bar->dockRow_;
            --last;
        } else {
            ++r;
        }
    }
}

// The list holds one extent per row from 0 to the last: the thickest shown bar, at least 8. A row
// whose bars are all hidden gets 0. Bars of 22 and 26 on one row give 26.
void TDockQy::BuildRowExtents() {
    rowExtents_.clear();
    if (bars_.empty()) return;
    const TDockOrientation orientation = DockOrientationOf(this);
    for (int row = 0; row <= LastRowIndex(); ++row) {
        int extent = 0;
        for (TCustomToolWindowQy* bar : bars_) {
            if (bar->dockRow_ != row || !BarShownOnDock(this, bar)) continue;
            int size = 0;
            bar->MeasureBarThickness(size, orientation);
            extent = std::max({extent, size, 8});
        }
        rowExtents_.push_back(extent);
    }
}

int TDockQy::RowExtent(int row, TCustomToolWindowQy* fallback) const {
    // An out-of-range or zero extent falls back to measuring the given bar, so a bar on a row that
    // has not been measured yet still gets its own thickness.
    int extent = row >= 0 && row < int(rowExtents_.size()) ? rowExtents_[std::size_t(row)] : 0;
    if (extent == 0 && fallback) fallback->MeasureBarThickness(extent, DockOrientationOf(this));
    return extent;
}

// Each non-empty row spans its extent plus 4, and rows with extent 0 are skipped. Within 5 pixels
// of a row's start the offset means a new row before it. For extents 26 and 30, offset 3 gives row
// 0 before, 20 gives row 0, and 27 gives row 1 before.
int TDockQy::RowAtOffset(int offset, bool& before) const {
    before = false;
    int r = 0;
    const int last = LastRowIndex();
    for (int i = 0; i <= last + 1; ++i) {
        int next = INT_MAX;
        if (i <= last) {
            const int s = RowExtent(i, nullptr);
            if (s == 0) continue;
            next = r + s + 4;
        }
        if (offset < r + 5) {
            before = true;
            return i;
        }
        if (offset < next - 5) return i;
        r = next;
    }
    return 0;
}

// At design time the result is the first row whose running end, extent plus 4, passes the offset,
// or one past the last row. For extents 26, 0, 30, offset 40 gives row 2, because the empty row
// adds nothing.
int TDockQy::DesignRowAtOffset(int offset) const {
    int sum = 0;
    for (int i = 0;; ++i) {
        if (i == LastRowIndex() + 1) return i;
        const int extent = RowExtent(i, nullptr);
        if (extent != 0) sum += extent + 4;
        if (sum > offset) return i;
    }
}

// The docked edge stays where it is: a bottom dock at top 400 that grows from 30 to 60 moves to
// top 370. Docks that are not aligned to an edge are left alone.
void TDockQy::ResizeToRows(int width, int height) {
    int left = Left(), top = Top();
    switch (Align()) {
        case alTop:
        case alLeft: break;
        case alBottom: top += Height() - height; break;
        case alRight: left += Width() - width; break;
        default: return;
    }
    SetBounds(left, top, width, height);
}

void TDockQy::LayoutBars(bool clipPositions) {
    if (clipPositions) layoutPendingClip_ = true;
    // While locked or loading the request is only recorded, with the clip wish kept separately,
    // for EndLayoutUpdate or a later call.
    if (layoutLock_ > 0 || ComponentState().Contains(csLoading)) {
        layoutPending_ = true;
        return;
    }
    // The lock also holds during the layout, so calls it sets off itself, from a bar's SetBounds
    // or the dock's own resize, only set the pending flags. Release clears those flags on every
    // way out.
    ++layoutLock_;
    struct Release {
        TDockQy* dock;
        ~Release() {
            --dock->layoutLock_;
            dock->layoutPending_ = dock->layoutPendingClip_ = false;
        }
    } release{this};
    if (HandleAllocated())
        SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool vertical = Vertical();
    if (visibleBars_.empty()) {
        // A dock without visible bars collapses: 9 pixels thick at design time, 1 with fixAlign_,
        // and otherwise 0.
        const int size = ComponentState().Contains(csDesigning) ? 9 : fixAlign_ ? 1 : 0;
        if (vertical) {
            ResizeToRows(size, Height());
        } else {
            ResizeToRows(Width(), size);
        }
        return;
    }
    const int clientW = std::max(0, Width() - frameWidth_);
    const int clientH = std::max(0, Height() - frameHeight_);
    // With limitToOneRow_ every bar goes to row 0, and RemoveEmptyRows then drops the gaps.
    if (limitToOneRow_)
        for (TCustomToolWindowQy* bar : bars_) bar->dockRow_ = 0;
    RemoveEmptyRows();
    // The comparator is three-way, ordering bars by row and then by position along it.
    const auto byRowAndPos = [](const TCustomToolWindowQy* a, const TCustomToolWindowQy* b) {
        if (a->dockRow_ != b->dockRow_) return a->dockRow_ < b->dockRow_ ? -1 : 1;
        return a->dockPos_ < b->dockPos_ ? -1 : a->dockPos_ > b->dockPos_ ? 1 : 0;
    };
    SortItemList(bars_, byRowAndPos);
    SortItemList(visibleBars_, byRowAndPos);
    // A full-size bar that shares its row keeps it, and every other bar on that row or a later one
    // moves down one. With F full-size and A on row 0 and B on row 1, A moves to row 1 and B to
    // row 2. The row count grows as this goes on.
    for (int r = 0; r <= LastRowIndex(); ++r)
        for (TCustomToolWindowQy* full : bars_)
            if (full->dockRow_ == r && full->fullSize_ && BarsOnRow(r, full) > 0) {
                for (TCustomToolWindowQy* other : bars_)
                    if (other != full && other->dockRow_ >= r) ++other->dockRow_;
                break;
            }
    // Extents are built only after the row numbers are final.
    BuildRowExtents();
    const auto length = [vertical](const TCustomToolWindowQy* bar) { return vertical ? bar->Height() : bar->Width(); };
    const int rows = int(rowExtents_.size());
    // The first pass removes overlaps in dockPos_: each bar starts no earlier than where the
    // previous one ends, and full-size bars start at 0. Bars at 0 (50 long) and 30 (40 long) end
    // up at 0 and 50.
    for (int r = 0; r < rows; ++r) {
        int cursor = 0;
        for (TCustomToolWindowQy* bar : bars_) {
            if (bar->dockRow_ != r || !BarShownOnDock(this, bar)) continue;
            if (bar->fullSize_) {
                bar->dockPos_ = 0;
            } else {
                bar->dockPos_ = std::max(bar->dockPos_, cursor);
                cursor = bar->dockPos_ + length(bar);
            }
        }
    }
    // The second pass works on copies. Going from the far end, it pushes bars back so the row fits
    // in the client length; going forward, it moves them again so none starts before 0 or
    // overlaps. Client 100 with bars at 0 (50 long) and 60 (60 long) gives 0 and 50, and the row
    // then runs past the end.
    std::vector<int> newPos(bars_.size());
    for (std::size_t i = 0; i < bars_.size(); ++i) newPos[i] = bars_[i]->dockPos_;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::size_t> row;
        for (std::size_t i = 0; i < bars_.size(); ++i)
            if (bars_[i]->dockRow_ == r && BarShownOnDock(this, bars_[i]) && !bars_[i]->fullSize_) row.push_back(i);
        int limit = vertical ? clientH : clientW;
        for (auto it = row.rbegin(); it != row.rend(); ++it) {
            limit -= length(bars_[*it]);
            newPos[*it] = std::min(newPos[*it], limit);
            limit = newPos[*it];
        }
        int cursor = 0;
        for (std::size_t i : row) {
            newPos[i] = std::max(newPos[i], cursor);
            cursor = newPos[i] + length(bars_[i]);
        }
    }
    // Only a clip request makes the squeezed positions permanent. Otherwise dockPos_ keeps the
    // position that was asked for, and the next layout starts from it again when there is room.
    if (layoutPendingClip_)
        for (std::size_t i = 0; i < bars_.size(); ++i) bars_[i]->dockPos_ = newPos[i];
    int offset = 0;
    // The third pass stacks the rows, each extent plus 4 thick; rows of extent 0 take no room.
    // positionedByDock_ marks the resizes as the dock's own, so SetBounds neither sends a
    // size-changing notice nor records a floating position.
    for (int r = 0; r < rows; ++r) {
        int s = rowExtents_[std::size_t(r)];
        if (s != 0) s += 4;
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            TCustomToolWindowQy* bar = bars_[i];
            if (bar->dockRow_ != r || !BarShownOnDock(this, bar)) continue;
            ++bar->positionedByDock_;
            if (vertical) {
                // A full-size bar spans the whole client length of the dock.
                bar->SetBounds(offset, newPos[i], s, bar->fullSize_ ? clientH : bar->Height());
            } else {
                bar->SetBounds(newPos[i], offset, bar->fullSize_ ? clientW : bar->Width(), s);
            }
            --bar->positionedByDock_;
        }
        offset += s;
    }
    // The dock's thickness becomes the sum of its rows plus its bound lines.
    if (vertical) {
        ResizeToRows(offset + frameWidth_, Height());
    } else {
        ResizeToRows(Width(), offset + frameHeight_);
    }
}

void TDockQy::Paint() {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    // Background tiles are drawn over the plain fill only when the dock has a picture.
    if (!HasBackground()) return;
    const TRect client = ClientRect();
    const TPoint origin = TileOrigin(this, false);
    PaintBackgroundTiles(Canvas()->Handle(), &client, RECT{origin.x, origin.y, client.right, client.bottom}, nullptr);
}

void TDockQy::WMSize(TMessage& Message) {
    // Default handling runs first. The rows are then laid out for the new size, and OnResize is
    // held back while loading.
    TCustomControl::Dispatch(Message);
    LayoutBars(false);
    if (!ComponentState().Contains(csLoading) && OnResize) OnResize(this);
}

void TDockQy::WMNCCalcSize(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    auto* r = reinterpret_cast<RECT*>(Message.LParam);
    // One pixel of client is given up for each bound line, matching frameWidth_ and frameHeight_
    // from SetBoundLines.
    if (boundLines_.Contains(blTop)) ++r->top;
    if (boundLines_.Contains(blBottom)) --r->bottom;
    if (boundLines_.Contains(blLeft)) ++r->left;
    if (boundLines_.Contains(blRight)) --r->right;
}

void TDockQy::WMNCPaint(TMessage& Message) {
    const HDC dc = GetWindowDC(Handle());
    SelectFrameUpdateRegion(Handle(), dc, HRGN(Message.WParam));
    PaintFrame(dc);
    ReleaseDC(Handle(), dc);
}

void TDockQy::WMPrint(TMessage& Message) {
    HandlePrintMessage(Handle(), Message, [this](HWND, HDC dc) { PaintFrame(dc); });
}

void TDockQy::WMPrintClient(TMessage& Message) { HandlePrintClientMessage(this, Message); }

void TDockQy::PaintFrame(HDC dc) {
    // Lines are drawn only while a bar is shown: shadow on the top and left, highlight on the
    // bottom and right. Each drawn line shrinks r, so the next one starts past it.
    if (boundLines_.Empty() || visibleBars_.empty()) return;
    RECT r{0, 0, Width(), Height()};
    if (boundLines_.Contains(blTop)) FrameLine(dc, r.left, r.top, r.right, r.top, COLOR_BTNSHADOW), ++r.top;
    if (boundLines_.Contains(blLeft)) FrameLine(dc, r.left, r.top, r.left, r.bottom, COLOR_BTNSHADOW), ++r.left;
    if (boundLines_.Contains(blBottom))
        FrameLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, COLOR_BTNHIGHLIGHT), --r.bottom;
    if (boundLines_.Contains(blRight))
        FrameLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, COLOR_BTNHIGHLIGHT), --r.right;
}

// ---- the floating window's parent ------------------------------------------------

TFloatingWindowParent::TFloatingWindowParent(TComponent* owner, TCustomForm* host) : TForm(owner, 0), host_(host) {
    // The form is borderless and zero-sized, and serves as the owner window of a floating bar's
    // popup, as CreateParams of the tool window sets it.
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 0, 0);
    SetShowHint(true);
}

void TFloatingWindowParent::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // WS_EX_TOOLWINDOW keeps the window off the taskbar.
    params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TFloatingWindowParent::CMShowingChanged(TMessage&) {
    if (!HandleAllocated()) return;
    // The window shows only when the platform would show it and the floating bar has asked for it
    // through SetShowRequested.
    const UINT show = Showing() && showRequested_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    SetWindowPos(Handle(), 0, 0, 0, 0, 0, show | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

TCustomForm* MdiHostForm(TCustomForm* form) {
    // For an MDI child the result is the MDI frame that lists it. Any other form, a child that no
    // frame lists, and null come back unchanged.
    if (!form || form->FormStyle() != fsMDIChild) return form;
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* frame = Screen->CustomForms(i);
        for (int j = 0; j < frame->MDIChildCount(); ++j)
            if (frame->MDIChildren(j) == form) return frame;
    }
    return form;
}

void TFloatingWindowParent::CMDialogKey(TMessage& Message) {
    // Escape without modifiers in a floating bar hands focus back to the host form, and Result 1
    // marks the key as used. Every other key gets default handling.
    if (Message.WParam == VK_ESCAPE && KeyDataToShiftState(Message.LParam).Empty() && host_) {
        host_->SetFocus();
        Message.Result = 1;
        return;
    }
    TForm::Dispatch(Message);
}

// ---- the tool window ------------------------------------------------------------

TCustomToolWindowQy::TCustomToolWindowQy(TComponent* owner) : TCustomControl(owner) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    style.Include(csClickEvents);
    style.Include(csSetCaption);
    style.Include(csDoubleClicks);
    style.Exclude(csCaptureMouse);
    style.Exclude(csOpaque);
    SetControlStyle(style);
    SetColor(clBtnFace);
    // Every constructor stores the same function here.
    ToolbarDockPositionOf = &DockPositionOf;
    ToolWindows().push_back(this);
    // The window joins the process list, and HookProc receives app activation, window position
    // changes and window destruction.
    AddHookClient(&TCustomToolWindowQy::HookProc, THookCodes{hcActivateApp, hcWindowPosChanged, hcDestroyWindow},
                  ComponentState().Contains(csDesigning));
}

TCustomToolWindowQy::~TCustomToolWindowQy() {
    // The window leaves the list and the hook first, so HookProc can no longer reach it. It then
    // leaves the visible list and drops its registration with the last dock and with the current
    // dock.
    std::erase(ToolWindows(), this);
    RemoveHookClient(&TCustomToolWindowQy::HookProc);
    if (dockedTo_) dockedTo_->BarVisibilityChanged(this, true);
    if (lastDock_ && lastDock_ != dockedTo_) lastDock_->RegisterBar(false, this);
    if (dockedTo_) dockedTo_->RegisterBar(false, this);
    // floatParent_ is cleared before the floating parent is deleted, so Notification, which looks
    // at floatParent_, ignores the notices the delete sends. The bar is detached from it first.
    TFloatingWindowParent* floatParent = floatParent_;
    floatParent_ = nullptr;
    if (floatParent) {
        if (Parent() == floatParent) TCustomControl::SetParent(nullptr);
        delete floatParent;
    }
}

void TCustomToolWindowQy::HookProc(THookCode code, HWND window, WPARAM, LPARAM lParam) {
    // Each call takes a fresh snapshot of the bars that float at that moment.
    const auto floating = [] {
        std::vector<TCustomToolWindowQy*> found;
        for (TCustomToolWindowQy* w : ToolWindows())
            if (w->Floating()) found.push_back(w);
        return found;
    };
    if (code == hcActivateApp) {
        // On activation changes each floating bar checks its visibility and caption state again,
        // which makes hideWhenInactive_ take effect.
        for (TCustomToolWindowQy* w : floating()) w->SyncVisibility();
        return;
    }
    if (code == hcDestroyWindow) {
        // Owned windows die with their owner: the floating parent takes
        // them back until they show again.
        for (TCustomToolWindowQy* w : floating())
            if (w->HandleAllocated() && w->floatParent_->HandleAllocated() &&
                GetWindow(w->Handle(), GW_OWNER) == window && window != w->floatParent_->Handle())
                SetWindowLongPtr(w->Handle(), GWLP_HWNDPARENT, LONG_PTR(w->floatParent_->Handle()));
        return;
    }
    if (code != hcWindowPosChanged) return;
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    // Only show, hide and frame changes matter. A bar in fmOnTopOfParentForm resyncs when the
    // window that changed is its host form or one of the host's ancestors, so it hides and shows
    // along with that form.
    if (!pos || !(pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))) return;
    for (TCustomToolWindowQy* w : floating()) {
        TCustomForm* host = w->HostForm();
        if (w->floatingMode_ != fmOnTopOfParentForm || !w->HandleAllocated() || !host || !host->HandleAllocated())
            continue;
        if (host->Handle() == window || IsChild(window, host->Handle())) w->SyncVisibility();
    }
}

void TCustomToolWindowQy::SetFloatingMode(TToolWindowFloatingMode v) {
    floatingMode_ = v;
    // The owner and topmost style follow the mode at once.
    if (Floating() && HandleAllocated()) Perform(CM_SHOWINGCHANGED, 0, 0);
}

void TCustomToolWindowQy::SetHideWhenInactive(bool v) {
    hideWhenInactive_ = v;
    // SyncVisibility applies the new setting at once.
    SyncVisibility();
}

bool TCustomToolWindowQy::ShouldBeVisible() const {
    // The floating parent's window shows only when this one does.
    if (!(Floating() ? Visible() : Showing()) || hiddenLock_ > 0) return false;
    // A docked or non-floating bar, or one at design time, is shown whenever the visibility checks
    // above pass; the remaining rules concern only floating bars.
    if (dockedTo_ || ComponentState().Contains(csDesigning) || !Floating()) return true;
    if (floatingMode_ == fmOnTopOfParentForm) {
        TCustomForm* host = HostForm();
        TCustomForm* frame = MdiHostForm(host);
        const auto shown = [](TCustomForm* form) {
            return form && form->HandleAllocated() && form->Visible() && !IsIconic(form->Handle());
        };
        // Both the host and its MDI frame must have a handle, be visible and not be minimized, and
        // the application must not be minimized either.
        if (!shown(host) || !shown(frame)) return false;
        if (Application && IsIconic(Application->Handle())) return false;
    }
    return !(hideWhenInactive_ && !AppIsActive());
}

void TCustomToolWindowQy::SyncVisibility() {
    // The caption is drawn inactive only for a floating bar that stays shown while the application
    // is inactive. A repaint of the caption alone is queued only when that state changes.
    const bool inactive =
        Floating() && !hideWhenInactive_ && !AppIsActive() && !ComponentState().Contains(csDesigning);
    if (inactive != captionInactive_) {
        captionInactive_ = inactive;
        RequestFloatingFrameRepaint(FramePartCaption);
    }
    if (!HandleAllocated()) return;
    // CMShowingChanged runs only when the window's actual visibility differs from what
    // ShouldBeVisible wants.
    if ((IsWindowVisible(Handle()) != FALSE) != ShouldBeVisible()) Perform(CM_SHOWINGCHANGED, 0, 0);
}

namespace {

bool IsOwnedBy(HWND window, HWND owner) {
    // The whole owner chain is walked, so windows that are owned indirectly count as owned too.
    for (HWND o = GetWindow(window, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
        if (o == owner) return true;
    return false;
}

}  // namespace

void TCustomToolWindowQy::CMShowingChanged(TMessage& Message) {
    if (!Floating()) {
        // While SetParent holds hiddenLock_, a bar that is not floating is hidden directly instead
        // of following the default showing logic.
        if (hiddenLock_ > 0 && HandleAllocated())
            SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        else
            TCustomControl::Dispatch(Message);
        return;
    }
    if (!HandleAllocated()) return;
    const bool show = ShouldBeVisible();
    if (Floating()) {
        if (show) {
            TCustomForm* frame = MdiHostForm(HostForm());
            // fmOnTopOfAllForms bars are owned by the application window. Other modes take the
            // MDI-aware host frame as owner, and they are reowned and re-stacked only when the
            // owner is different.
            if (floatingMode_ == fmOnTopOfAllForms) {
                if (Application) SetWindowLongPtr(Handle(), GWLP_HWNDPARENT, LONG_PTR(Application->Handle()));
            } else if (frame && frame->HandleAllocated() && GetWindow(Handle(), GW_OWNER) != frame->Handle()) {
                SetWindowLongPtr(Handle(), GWLP_HWNDPARENT, LONG_PTR(frame->Handle()));
                // Right below the nearest window above the frame that is
                // none of its own; leaving the topmost band first, which
                // would take it to the top of the others.
                SyncTopmost();
                HWND below = HWND_TOP;
                for (HWND w = GetWindow(frame->Handle(), GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
                    if (w != Handle() && !IsOwnedBy(w, frame->Handle())) {
                        below = w;
                        break;
                    }
                SetWindowPos(Handle(), below, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            }
            SyncTopmost();
        }
        // The floating parent's window follows the bar, shown or hidden together with it.
        floatParent_->SetShowRequested(show);
        floatParent_->Perform(CM_SHOWINGCHANGED, 0, 0);
    }
    const bool wasActive = GetActiveWindow() == Handle();
    SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                 (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // A bar that was active when hidden passes activation to another top-level window, if one is
    // found.
    if (!show && wasActive)
        if (HWND other = FindOtherTopWindow(Handle())) SetActiveWindow(other);
}

void TCustomToolWindowQy::SyncTopmost() {
    if (!HandleAllocated() || !Floating()) return;
    const HWND owner = GetWindow(Handle(), GW_OWNER);
    // In fmOnTopOfAllForms the bar is topmost while it is enabled. In the other modes it copies
    // its owner's topmost style. SetWindowPos is skipped when the style already matches.
    const bool wanted = floatingMode_ == fmOnTopOfAllForms
                            ? IsWindowEnabled(Handle()) != FALSE
                            : owner && (GetWindowLongPtr(owner, GWL_EXSTYLE) & WS_EX_TOPMOST);
    if (wanted == ((GetWindowLongPtr(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)) return;
    SetWindowPos(Handle(), wanted ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TCustomToolWindowQy::WMEnable(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // Enabling or disabling changes the topmost state wanted in fmOnTopOfAllForms.
    if (floatingMode_ == fmOnTopOfAllForms) SyncTopmost();
}

void TCustomToolWindowQy::WMActivate(TMessage& Message) {
    if (!Floating() || ComponentState().Contains(csDesigning)) {
        TCustomControl::Dispatch(Message);
        return;
    }
    TCustomForm* frame = MdiHostForm(HostForm());
    const HWND frameWindow = frame && frame->HandleAllocated() ? frame->Handle() : 0;
    const bool active = LOWORD(Message.WParam) != WA_INACTIVE;
    // WM_NCACTIVATE keeps the frame's caption drawn as active while the floating bar has
    // activation.
    if (frameWindow) SendMessage(frameWindow, WM_NCACTIVATE, active, 0);
    if (!active) return;
    // A bar that is activated while hidden passes activation on. A visible one gives it to its
    // frame, unless the frame is the window that was just deactivated.
    if (!IsWindowVisible(Handle())) {
        if (HWND other = FindOtherTopWindow(Handle())) SetActiveWindow(other);
    } else if (frameWindow && HWND(Message.LParam) != frameWindow) {
        SetActiveWindow(frameWindow);
    }
}

void TCustomToolWindowQy::WMClose(TMessage&) {
    // Alt+F4 on the floating window closes the form it belongs to.
    if (TCustomForm* frame = MdiHostForm(HostForm()); frame && frame->HandleAllocated())
        PostMessage(frame->Handle(), WM_CLOSE, 0, 0);
}

// floatParent_ can exist while the parent is something else, as Notification's else branch shows,
// so only the current parent decides.
bool TCustomToolWindowQy::Floating() const { return floatParent_ && Parent() == floatParent_; }

TCustomForm* TCustomToolWindowQy::HostForm() const {
    if (floatParent_ && Parent() == floatParent_) return floatParent_->HostForm();
    return GetParentForm();
}

TPoint TCustomToolWindowQy::FloatingBorderSize() const {
    // A resizable bar uses the sizing frame metrics and any other bar the fixed frame metrics.
    return resizable_ ? TPoint{GetSystemMetrics(SM_CXSIZEFRAME), GetSystemMetrics(SM_CYSIZEFRAME)}
                      : TPoint{GetSystemMetrics(SM_CXFIXEDFRAME), GetSystemMetrics(SM_CYFIXEDFRAME)};
}

int TCustomToolWindowQy::SmallCaptionHeight() const { return GetSystemMetrics(SM_CYSMCAPTION); }

int TCustomToolWindowQy::DragHandleSize() const {
    // The drag handle is 14 pixels for every style once a docked close button is shown, and
    // otherwise 9, 0 or 6.
    return DragHandleSizes[closeButtonWhenDocked_ ? 1 : 0][dragHandleStyle_];
}

TPoint TCustomToolWindowQy::DockedFrameSize(TDockQy* dock) const {
    const int handle = dock && dock->AllowDrag() ? DragHandleSize() : 0;
    // The docked frame is 2 pixels per side plus the drag handle across the drag axis, which is on
    // top in a vertical dock. A horizontal dock with dhSingle and no close button gives {10, 4}.
    return DockOrientationOf(dock) == doVertical ? TPoint{4, 4 + handle} : TPoint{4 + handle, 4};
}

TPoint TCustomToolWindowQy::FloatingFrameSize() const {
    const TPoint border = FloatingBorderSize();
    // The floating frame is the border on both sides, plus the small caption when it is shown.
    return {2 * border.x, 2 * border.y + (showCaption_ ? SmallCaptionHeight() : 0)};
}

void TCustomToolWindowQy::RecomputeFrameSize() {
    // The new size is picked from the docked or floating metrics. SWP_FRAMECHANGED then makes
    // WMNCCalcSize apply it.
    const TPoint frame = dockedTo_ ? DockedFrameSize(dockedTo_) : FloatingFrameSize();
    frameWidth_ = frame.x;
    frameHeight_ = frame.y;
    if (HandleAllocated())
        SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomToolWindowQy::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // Without CS_HREDRAW and CS_VREDRAW a resize does not invalidate the whole window.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
    // A floating bar becomes a popup tool window owned by the floating parent's window instead of
    // a child.
    if (Floating()) {
        params.Style = (params.Style & ~WS_CHILD) | WS_POPUP;
        params.ExStyle |= WS_EX_TOOLWINDOW;
        params.WndParent = floatParent_->Handle();
    }
}

void TCustomToolWindowQy::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    // Freed docks are forgotten. When the host form goes, a floating bar is detached, which also
    // deletes the floating parent as the old parent; otherwise the floating parent is deleted
    // directly.
    if (component == defaultDock_) defaultDock_ = nullptr;
    if (component == lastDock_) lastDock_ = nullptr;
    if (floatParent_ && component == floatParent_->HostForm()) {
        if (Parent() == floatParent_) {
            SetParent(nullptr);
        } else {
            delete floatParent_;
            floatParent_ = nullptr;
        }
    }
}

void TCustomToolWindowQy::SetParent(TWinControl* parent) {
    TWinControl* actual = parent;
    // Only docks and forms are accepted; TFloatingWindowParent passes as a form.
    if (parent && !dynamic_cast<TDockQy*>(parent) && !dynamic_cast<TCustomForm*>(parent))
        throw EInvalidOperation("A tool window can only be placed on a TDockQy or directly on the form");
    const bool designing = ComponentState().Contains(csDesigning);
    // At run time a form as target means floating. A floating parent is made for that host, or
    // reused for the same host, and named after its address so the name is unique. The host is
    // asked for a free notice. At design time the bar goes straight onto the form.
    if (!designing && parent && !dynamic_cast<TDockQy*>(parent) && !dynamic_cast<TFloatingWindowParent*>(parent)) {
        auto* host = static_cast<TCustomForm*>(parent);
        if (!floatParent_ || floatParent_->HostForm() != host) {
            auto* floating = new TFloatingWindowParent(nullptr, host);
            char name[48];
            std::snprintf(name, sizeof name, "TBQyFloatingWindowParent_%.8x",
                          unsigned(reinterpret_cast<std::uintptr_t>(floating)));
            floating->SetName(name);
            floating->SetVisible(true);
            host->FreeNotification(this);
            floatParent_ = floating;
        }
        actual = floatParent_;
    }
    TWinControl* old = Parent();
    auto* oldDock = dynamic_cast<TDockQy*>(old);
    auto* newDock = dynamic_cast<TDockQy*>(actual);
    // With the same parent only dockedTo_ is refreshed, and no events fire.
    if (actual == old) {
        dockedTo_ = newDock;
        return;
    }
    const bool destroying = ComponentState().Contains(csDestroying);
    // The "changing" events fire only for a move to a new parent, and not while destroying.
    if (!destroying && actual) {
        if (OnDockChanging) OnDockChanging(this);
        if (OnDockChangingEx) OnDockChangingEx(this, newDock);
        if (OnRecreating) OnRecreating(this);
    }
    // For the whole move hiddenLock_ keeps the window hidden, moveEventLock_ silences OnMove, both
    // docks defer their layout, and positionedByDock_ stops SetBounds from recording a floating
    // position.
    ++hiddenLock_;
    ++moveEventLock_;
    SyncVisibility();
    if (oldDock) oldDock->BeginLayoutUpdate();
    if (newDock) newDock->BeginLayoutUpdate();
    ++positionedByDock_;
    if (actual && !destroying && OnDockChangingHidden) OnDockChangingHidden(this, newDock);
    // Before the move the content is placed for the last recorded orientation, without resizing.
    if (actual && lastOrientationSet_) LayoutContent(lastOrientation_, newDock, false);
    // Forcing arrangePending_ makes EndContentUpdate rearrange the content for the new dock.
    arrangePending_ = true;
    BeginContentUpdate();
    // On the old dock the registration is kept when it is remembered as the last dock; the bar
    // always leaves its visible list.
    if (oldDock) {
        if (!useLastDock_) oldDock->RegisterBar(false, this);
        oldDock->BarVisibilityChanged(this, true);
    }
    dockedTo_ = newDock;
    TCustomControl::SetParent(actual);
    RecomputeFrameSize();
    // The old floating parent is deleted once the bar has left it. Its pointer is cleared only if
    // it is still floatParent_; a parent just made for a new host stays.
    if (auto* oldFloat = dynamic_cast<TFloatingWindowParent*>(old)) {
        if (oldFloat == floatParent_) floatParent_ = nullptr;
        delete oldFloat;
    }
    if (newDock) {
        // With useLastDock_ the new dock becomes the last dock, and SetLastDock registers the bar
        // with it; otherwise the bar is registered plainly.
        if (useLastDock_) {
            SetLastDock(newDock);
            newDock->BarVisibilityChanged(this, false);
        } else {
            newDock->RegisterBar(true, this);
        }
    }
    // A floating bar returns to the position that SetBounds last recorded while it floated.
    if (Floating()) TCustomControl::SetBounds(floatingTopLeft_.x, floatingTopLeft_.y, Width(), Height());
    EndContentUpdate();
    if (actual) {
        lastOrientation_ = DockOrientationOf(newDock);
        lastOrientationSet_ = true;
    }
    // The locks are released in reverse order, and the deferred dock layouts run in
    // EndLayoutUpdate, new dock first.
    --positionedByDock_;
    if (newDock) newDock->EndLayoutUpdate();
    if (oldDock) oldDock->EndLayoutUpdate();
    --moveEventLock_;
    --hiddenLock_;
    // Floating, also when the new window was made shown: the owner follows the state.
    if (Floating() && HandleAllocated())
        Perform(CM_SHOWINGCHANGED, 0, 0);
    else
        SyncVisibility();
    // OnMove fires once after the move, now that moveEventLock_ is released.
    if (actual) DoMoved();
    if (!destroying && actual) {
        if (OnRecreated) OnRecreated(this);
        if (OnDockChanged) OnDockChanged(this);
    }
}

void TCustomToolWindowQy::SetDockedTo(TDockQy* v) {
    // Null means floating on the host form, and a bar without any host form throws.
    if (v) {
        SetParent(v);
    } else if (TCustomForm* host = HostForm()) {
        SetParent(host);
    } else {
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    }
}

void TCustomToolWindowQy::SetLastDock(TDockQy* v) {
    // While useLastDock_ holds and the bar is docked, the last dock is always the current dock.
    // The old last dock keeps its registration if it is also the parent. A non-null value turns
    // useLastDock_ on, and null leaves it as it is.
    if (useLastDock_ && dockedTo_) v = dockedTo_;
    if (v == lastDock_) return;
    if (lastDock_ && lastDock_ != Parent()) lastDock_->RegisterBar(false, this);
    lastDock_ = v;
    if (v) {
        useLastDock_ = true;
        v->FreeNotification(this);
        v->RegisterBar(true, this);
    }
}

void TCustomToolWindowQy::SetDefaultDock(TDockQy* v) {
    defaultDock_ = v;
    if (v) v->FreeNotification(this);
}

void TCustomToolWindowQy::SetUseLastDock(bool v) {
    useLastDock_ = v;
    // Turning the setting off clears the last dock.
    SetLastDock(v ? dockedTo_ : nullptr);
}

void TCustomToolWindowQy::SetDockRow(int v) {
    dockRow_ = v;
    // The layout is not clipped, so dockPos_ keeps the stored value even while the row squeezes
    // the bar elsewhere.
    if (dockedTo_) dockedTo_->LayoutBars(false);
}

void TCustomToolWindowQy::SetDockPos(int v) {
    dockPos_ = v;
    if (dockedTo_) dockedTo_->LayoutBars(false);
}

void TCustomToolWindowQy::SetDragHandleStyle(TDragHandleStyle v) {
    // The handle style changes the docked frame, so the frame is recomputed before the content and
    // outer size.
    dragHandleStyle_ = v;
    RecomputeFrameSize();
    ArrangeContent();
}

void TCustomToolWindowQy::SetCloseButtonWhenDocked(bool v) {
    closeButtonWhenDocked_ = v;
    RecomputeFrameSize();
    ArrangeContent();
}

void TCustomToolWindowQy::SetShowCaption(bool v) {
    showCaption_ = v;
    RecomputeFrameSize();
    ArrangeContent();
}

void TCustomToolWindowQy::SetResizable(bool v) {
    resizable_ = v;
    RecomputeFrameSize();
    ArrangeContent();
}

void TCustomToolWindowQy::SetBorderStyle(TFormBorderStyle v) {
    borderStyle_ = v;
    // The border style affects only painting.
    RepaintFrame();
}

void TCustomToolWindowQy::SetFullSize(bool v) {
    fullSize_ = v;
    // ArrangeContent resizes the bar to the dock's client length and then lays out the dock.
    ArrangeContent();
}

void TCustomToolWindowQy::SetBounds(int left, int top, int width, int height) {
    // A size change made by the user or by code sends a notice first. Dock-driven changes, marked
    // by positionedByDock_, are exempt.
    if (positionedByDock_ == 0 && (width != Width() || height != Height())) NotifySizeChanging(width, height);
    TCustomControl::SetBounds(left, top, width, height);
    // The top-left is recorded only for an undocked bar, outside loading and dock-driven moves.
    // SetParent restores it when the bar floats again.
    if (!ComponentState().Contains(csLoading) && !dockedTo_ && positionedByDock_ == 0) floatingTopLeft_ = {left, top};
}

void TCustomToolWindowQy::EndContentUpdate() {
    // Content is arranged when the last nested content update ends and a request is pending.
    if (--contentLock_ == 0 && arrangePending_) ArrangeContent();
}

void TCustomToolWindowQy::ArrangeContent() { LayoutContent(DockOrientationOf(dockedTo_), dockedTo_, true); }

void TCustomToolWindowQy::LayoutContent(TDockOrientation orientation, TDockQy* target, bool resize) {
    // The layout is deferred, keeping arrangePending_, while content updates are open, while
    // loading or destroying, or when there is no living parent.
    if (contentLock_ > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying) ||
        !Parent() || Parent()->ComponentState().Contains(csDestroying)) {
        arrangePending_ = true;
        return;
    }
    arrangePending_ = false;
    ++contentLock_;
    TPoint size = PlaceItems(true, orientation, target);
    if (resize) {
        int row = 0;
        // A docked bar takes its row's thickness after the extents are rebuilt, and a floating bar
        // measures its own.
        if (dockedTo_) {
            dockedTo_->BuildRowExtents();
            row = dockedTo_->RowExtent(dockRow_, this);
        } else {
            MeasureBarThickness(row, doNone);
        }
        // A vertical dock widens the bar to its row, and a full-size bar takes the dock's client
        // height minus its own frame; horizontal docks mirror this. A floating bar keeps its
        // content size and only gains its frame.
        if (DockOrientationOf(dockedTo_) == doVertical) {
            size.x = std::max(size.x, row);
            if (fullSize_) size.y = dockedTo_->Height() - dockedTo_->FrameHeight() - frameHeight_;
        } else if (dockedTo_) {
            size.y = std::max(size.y, row);
            if (fullSize_) size.x = dockedTo_->Width() - dockedTo_->FrameWidth() - frameWidth_;
        }
        size.x += frameWidth_;
        size.y += frameHeight_;
        if (size.x != Width() || size.y != Height()) {
            // The resize is marked as dock-driven, so it sends no size-changing notice and records
            // no floating position.
            ++positionedByDock_;
            SetBounds(Left(), Top(), size.x, size.y);
            --positionedByDock_;
        }
    }
    --contentLock_;
    // The dock is then laid out again so its neighbours move for the new size.
    if (dockedTo_) dockedTo_->LayoutBars(false);
}

void TCustomToolWindowQy::AlignControls(TControl* control, TRect& rect) {
    // Platform alignment runs only when the option asks for it, and the bar's own arrangement
    // always runs.
    if (ToolWindowOptions().UsePlatformAlign) TCustomControl::AlignControls(control, rect);
    ArrangeContent();
}

void TCustomToolWindowQy::DoMoved() {
    if (moveEventLock_ == 0 && !ComponentState().Contains(csLoading) && OnMove) OnMove(this);
}

void TCustomToolWindowQy::KeepOnScreen(bool onlyWhenFullyOff) {
    // Only floating bars are moved. With onlyWhenFullyOff, any overlap with the work area leaves
    // the bar where it is.
    if (!Floating()) return;
    RECT r = BoundsRect();
    const TRect work = WorkAreaOfRect(r);
    RECT overlap;
    if (onlyWhenFullyOff && IntersectRect(&overlap, &r, &work)) return;
    // The right and bottom edges are clamped first, then the left and top ones, so a bar larger
    // than the work area lines up with its top-left corner. With a work area from 0 to 1024, left
    // 1000 and width 200 give 824.
    int left = std::min(r.left, int(work.right) - Width());
    int top = std::min(r.top, int(work.bottom) - Height());
    left = std::max(left, int(work.left));
    top = std::max(top, int(work.top));
    SetBounds(left, top, Width(), Height());
}

// ---- frames ----------------------------------------------------------------------

TRect TCustomToolWindowQy::CaptionRect(bool withCloseButton) const {
    const TPoint border = FloatingBorderSize();
    // The rectangle is in window coordinates, inside the border, and one pixel shorter than the
    // small caption; PaintCaption fills that last row. Without the close button the right end
    // loses a square of the same height.
    TRect r(0, 0, ClientWidth(), SmallCaptionHeight() - 1);
    OffsetRect(&r, border.x, border.y);
    if (!withCloseButton && closeButton_) r.right -= SmallCaptionHeight() - 1;
    return r;
}

TRect TCustomToolWindowQy::CloseButtonRect() const {
    TRect r = CaptionRect(true);
    // With a small caption height of 15 the button is the rightmost 14 by 14 square of the
    // caption.
    r.left = r.right - SmallCaptionHeight() + 1;
    return r;
}

TRect TCustomToolWindowQy::DockedCloseButtonRect() const {
    // The button is a square 3 pixels smaller than the handle: top-right in a vertical dock, and
    // top-left otherwise, for example 3, 2, 14, 13 with a 14-pixel handle.
    const int w = DragHandleSize() - 3;
    if (DockOrientationOf(dockedTo_) == doVertical) return TRect(ClientWidth() - w + 2, 3, ClientWidth() + 2, 3 + w);
    return TRect(3, 2, 3 + w, 2 + w);
}

void TCustomToolWindowQy::WMNCCalcSize(TMessage& Message) {
    auto* r = reinterpret_cast<RECT*>(Message.LParam);
    // The client is trimmed like DockedFrameSize and FloatingFrameSize: 2 pixels per side plus the
    // handle when docked, or the border plus the caption when floating.
    if (dockedTo_) {
        const int handle = dockedTo_->AllowDrag() ? DragHandleSize() : 0;
        const bool vertical = DockOrientationOf(dockedTo_) == doVertical;
        InflateRect(r, -2, -2);
        (vertical ? r->top : r->left) += handle;
    } else {
        const TPoint border = FloatingBorderSize();
        InflateRect(r, -border.x, -border.y);
        if (showCaption_) r->top += SmallCaptionHeight();
    }
    // A window smaller than its frame gets an empty client rather than an inverted one.
    if (r->right < r->left) r->right = r->left;
    if (r->bottom < r->top) r->bottom = r->top;
    Message.Result = 0;
}

void TCustomToolWindowQy::RepaintFrame() {
    if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
}

void TCustomToolWindowQy::WMNCPaint(TMessage& Message) {
    if (!HandleAllocated()) return;
    const HDC dc = GetWindowDC(Handle());
    SelectFrameUpdateRegion(Handle(), dc, HRGN(Message.WParam));
    if (dockedTo_) {
        PaintDockedFrame(dc);
    } else {
        // A full frame is painted now, so any queued floating repaints are dropped.
        RemoveQueuedRepaint(WM_FLOATINGFRAMEREPAINT);
        PaintFloatingFrame(dc, FramePartBorder | FramePartCaption | FramePartCloseButton);
    }
    ReleaseDC(Handle(), dc);
}

int TCustomToolWindowQy::RemoveQueuedRepaint(UINT message) {
    int parts = 0;
    MSG msg;
    // The loop drains every queued message of one kind for this window and ORs their part masks
    // from the low byte of lParam. A WM_QUIT found here is posted again, so the main loop still
    // receives it.
    while (PeekMessage(&msg, Handle(), message, message, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        parts |= int(msg.lParam & 0xFF);
    }
    return parts;
}

void TCustomToolWindowQy::RequestDockedFrameRepaint() {
    if (!HandleAllocated()) return;
    // At most one docked repaint stays queued, and none is posted while the window is hidden.
    RemoveQueuedRepaint(WM_DOCKEDFRAMEREPAINT);
    if (IsWindowVisible(Handle())) PostMessage(Handle(), WM_DOCKEDFRAMEREPAINT, 0, 0);
}

void TCustomToolWindowQy::RequestFloatingFrameRepaint(int parts) {
    if (!HandleAllocated()) return;
    // Parts from a queued request are merged into the new one: a queued caption repaint plus a
    // border request become one message carrying both.
    parts |= RemoveQueuedRepaint(WM_FLOATINGFRAMEREPAINT);
    if (IsWindowVisible(Handle())) PostMessage(Handle(), WM_FLOATINGFRAMEREPAINT, 0, LPARAM(parts));
}

void TCustomToolWindowQy::WMDockedFrameRepaint(TMessage&) {
    // Stale messages are ignored once the bar has since floated or docked.
    if (!HandleAllocated() || !dockedTo_) return;
    const HDC dc = GetWindowDC(Handle());
    PaintDockedFrame(dc);
    ReleaseDC(Handle(), dc);
}

void TCustomToolWindowQy::WMFloatingFrameRepaint(TMessage& Message) {
    if (!HandleAllocated() || dockedTo_) return;
    const HDC dc = GetWindowDC(Handle());
    PaintFloatingFrame(dc, int(Message.LParam & 0xFF));
    ReleaseDC(Handle(), dc);
}

void TCustomToolWindowQy::WMPrint(TMessage& Message) {
    HandlePrintMessage(Handle(), Message, [this](HWND, HDC dc) {
        if (dockedTo_)
            PaintDockedFrame(dc);
        else
            PaintFloatingFrame(dc, FramePartBorder | FramePartCaption | FramePartCloseButton);
    });
}

void TCustomToolWindowQy::WMPrintClient(TMessage& Message) { HandlePrintClientMessage(this, Message); }

void TCustomToolWindowQy::CMColorChanged(TMessage& Message) {
    // The docked frame is painted in Color, so a colour change repaints it without waiting.
    if (dockedTo_) RequestDockedFrameRepaint();
    TCustomControl::Dispatch(Message);
}

void TCustomToolWindowQy::PaintDockedFrame(HDC dc) {
    RECT r{0, 0, Width(), Height()};
    RECT client{2, 2, Width() - 2, Height() - 2};
    const bool vertical = DockOrientationOf(dockedTo_) == doVertical;
    const int handle = dockedTo_->AllowDrag() ? DragHandleSize() : 0;
    (vertical ? client.top : client.left) += handle;
    // When the dock shows its picture on toolbars, a one-pixel outer ring is painted in Color and
    // the rest of the band with the dock's tiles, leaving out the client. Otherwise the whole band
    // between window and client is painted in Color.
    if (TDockQy* dock = TiledDock()) {
        RECT inside = r;
        InflateRect(&inside, -1, -1);
        FillBand(dc, r, inside, Color());
        const TPoint origin = dock->TileOrigin(this, true);
        dock->PaintBackgroundTiles(dc, &inside, RECT{origin.x, origin.y, inside.right, inside.bottom}, &client);
    } else {
        FillBand(dc, r, client, Color());
    }
    if (borderStyle_ == bsSingle) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    if (handle == 0 || dragHandleStyle_ == dhNone) return;
    const int gripOffset = GripOffsets[closeButtonWhenDocked_ ? 1 : 0][dragHandleStyle_];
    const int grips = dragHandleStyle_ == dhDouble ? 2 : 1;
    // Each grip is three pixels wide: dhDouble in a horizontal dock without a close button draws
    // them at x 4 to 7 and 7 to 10. A close button shortens the grips so they leave its square
    // free.
    for (int g = 0; g < grips; ++g) {
        RECT grip;
        const int at = 2 + gripOffset + g * 3;
        if (vertical) {
            grip = {4, at, Width() - 4, at + 3};
            if (closeButtonWhenDocked_) grip.right -= DragHandleSize() - 3;
        } else {
            grip = {at, 4, at + 3, Height() - 4};
            if (closeButtonWhenDocked_) grip.top += DragHandleSize() - 1;
        }
        DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
    }
    if (closeButtonWhenDocked_) {
        RECT button = DockedCloseButtonRect();
        OffsetRect(&button, vertical ? 0 : 0, 0);
        // While closePressed_ holds, the button is drawn pushed.
        DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE | (closePressed_ ? DFCS_PUSHED : 0));
    }
}

void TCustomToolWindowQy::PaintFloatingFrame(HDC dc, int parts) {
    if (parts & FramePartBorder) {
        RECT r{0, 0, Width(), Height()};
        // BF_ADJUST moves r inside the raised edge, and the band left up to the border width is
        // painted in Color.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const TPoint border = FloatingBorderSize();
        FillBand(dc, r, RECT{border.x, border.y, Width() - border.x, Height() - border.y}, Color());
    }
    if (!showCaption_) return;
    const bool withButton = closeButton_ && (parts & FramePartCloseButton);
    if (parts & FramePartCaption) {
        const int saved = SaveDC(dc);
        // The button's rectangle is clipped out while the caption paints, so the caption does not
        // cover it, and SaveDC and RestoreDC undo the clip.
        if (withButton) {
            const RECT button = CloseButtonRect();
            ExcludeClipRect(dc, button.left, button.top, button.right, button.bottom);
        }
        PaintCaption(dc);
        RestoreDC(dc, saved);
    }
    if (withButton) {
        RECT button = CloseButtonRect();
        InflateRect(&button, -1, -1);
        DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE | (closePressed_ ? DFCS_PUSHED : 0));
    }
}

void TCustomToolWindowQy::PaintCaption(HDC dc) {
    RECT caption = CaptionRect(false);
    const bool active = !captionInactive_;
    using DrawCaptionProc = BOOL (*)(HWND, HDC, const RECT*, UINT);
    // DrawCaption is looked up in user32 at run time. It is used when found, with a gradient only
    // when the system setting asks for one. Otherwise the caption is filled and its text trimmed
    // to fit.
    if (const auto draw = reinterpret_cast<DrawCaptionProc>(GetProcAddress(GetModuleHandle("user32"), "DrawCaption"))) {
        BOOL gradient = FALSE;
        SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
        draw(Handle(), dc, &caption, DC_SMALLCAP | DC_TEXT | (active ? DC_ACTIVE : 0) | (gradient ? DC_GRADIENT : 0));
    } else {
        FillColour(dc, caption, active ? clActiveCaption : clInactiveCaption);
        const HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        const HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text = caption;
        InflateRect(&text, -1, 0);
        const AnsiString title = FitCaptionText(dc, Caption(), text.right - text.left);
        DrawText(dc, title.c_str(), int(title.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    const TRect full = CaptionRect(true);
    // The row left below the shortened caption rectangle is filled with clBtnFace.
    FillColour(dc, RECT{full.left, full.bottom, full.right, full.bottom + 1}, clBtnFace);
}

AnsiString FitCaptionText(HDC dc, const AnsiString& text, int width) {
    const auto fits = [dc, width](const AnsiString& s) {
        SIZE size{};
        GetTextExtentPoint32(dc, s.c_str(), int(s.size()), &size);
        return size.cx <= width;
    };
    // Text that fits comes back unchanged. Otherwise characters before the "..." are removed one
    // at a time until it fits, or until only the first character and "..." remain. "Toolbar" in a
    // width that takes "Tool..." loses r, a and b in turn.
    if (fits(text)) return text;
    AnsiString cut = text + "...";
    // The shortest form: the first character (one or two bytes) and "...".
    const auto shortest = [&cut] { return (IsDBCSLeadByte(BYTE(cut[0])) && cut.size() >= 5 ? 2u : 1u) + 3u; };
    while (!fits(cut) && cut.size() > shortest()) {
        // The character before the "...", both bytes of a double-byte one.
        std::size_t start = 0, last = 0;
        const std::size_t end = cut.size() - 3;
        // Stepping two bytes over lead bytes finds where the last character before the "..."
        // starts, so a double-byte character is never split.
        while (start < end) {
            last = start;
            start += IsDBCSLeadByte(BYTE(cut[start])) && start + 1 < end ? 2 : 1;
        }
        cut.erase(last, end - last);
    }
    return cut;
}

void TCustomToolWindowQy::Paint() {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    // Over the plain fill the dock's tiles continue through the client area, when the dock shows
    // its picture on toolbars.
    if (TDockQy* dock = TiledDock()) {
        const TRect client = ClientRect();
        const TPoint origin = dock->TileOrigin(this, false);
        dock->PaintBackgroundTiles(Canvas()->Handle(), &client, RECT{origin.x, origin.y, client.right, client.bottom},
                                   nullptr);
    }
}

TDockQy* TCustomToolWindowQy::TiledDock() const {
    // The dock is returned only when it has a background and shows it on its toolbars.
    return dockedTo_ && dockedTo_->HasBackground() && dockedTo_->BackgroundOnToolbars() ? dockedTo_ : nullptr;
}

void TCustomToolWindowQy::WMMouseActivate(TMessage& Message) {
    if (!Floating() || ComponentState().Contains(csDesigning)) {
        TCustomControl::Dispatch(Message);
        return;
    }
    // A click does not activate a floating bar; it only brings the bar to the top.
    Message.Result = MA_NOACTIVATE;
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    // In fmOnTopOfParentForm with activateParent_, the frame is activated instead, unless the bar
    // itself is active, and an MDI child host is brought to the front.
    if (floatingMode_ != fmOnTopOfParentForm || !activateParent_) return;
    TCustomForm* host = HostForm();
    TCustomForm* frame = MdiHostForm(host);
    if (!frame || !frame->HandleAllocated() || GetActiveWindow() == Handle()) return;
    SetActiveWindow(frame->Handle());
    if (host != frame) host->BringToFront();
}

void TCustomToolWindowQy::WMMove(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // The tiles under it stay where the dock's picture has them.
    if (TiledDock()) {
        RequestDockedFrameRepaint();
        Invalidate();
    }
    // OnMove is raised through DoMoved, which SetParent silences while a move is in progress.
    DoMoved();
}

void TCustomToolWindowQy::WMSize(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    if (!ComponentState().Contains(csLoading) && OnResize) OnResize(this);
}

void TCustomToolWindowQy::CMTextChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // A text change repaints only the caption part, and only while the bar floats.
    if (Floating()) RequestFloatingFrameRepaint(FramePartCaption);
}

void TCustomToolWindowQy::CMVisibleChanged(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // The dock updates its visible list and lays out its rows again before OnVisibleChanged fires.
    if (dockedTo_) dockedTo_->BarVisibilityChanged(this, false);
    if (OnVisibleChanged) OnVisibleChanged(this);
}
