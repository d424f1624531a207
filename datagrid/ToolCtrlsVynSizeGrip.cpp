// The size grip: its region, corner, drag and painting.
#include "datagrid/ToolCtrlsVynSizeGrip.h"

#include "platform/gdi/sysparams.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/win/screens.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"

// The grip starts as a square one vertical scroll bar wide and high. Mouse capture lets MouseMove
// keep getting the drag after the pointer leaves the small grip.
TSizeGripVyn::TSizeGripVyn(TComponent* owner) : TCustomControl(owner) {
    controlStyle_.Include(csReplicatable);
    controlStyle_.Include(csCaptureMouse);
    SetBounds(0, 0, GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL));
    SetColor(clBtnFace);
    SetCursor(crSizeNWSE);
}

// A new window is needed for the new corner. RecreateWnd leads to CreateWnd, which reapplies the
// region, snaps the grip to the new corner and picks the cursor.
void TSizeGripVyn::SetGripPosition(TSizeGripPosition v) {
    if (v == gripPosition_) return;
    gripPosition_ = v;
    RecreateWnd();
}

// Only the region changes, so the window is kept. ApplyTriangleRegion also snaps the grip and
// resets the cursor.
void TSizeGripVyn::SetTriangleShape(bool v) {
    if (v == triangleShape_) return;
    triangleShape_ = v;
    ApplyTriangleRegion();
}

void TSizeGripVyn::MoveGripToSide(int side) {
    // Per side, the two corners that move there and where they go.
    static constexpr TSizeGripPosition kMoves[4][2][2] = {
        {{sgpTopRight, sgpTopLeft}, {sgpBottomRight, sgpBottomLeft}},
        {{sgpTopLeft, sgpTopRight}, {sgpBottomLeft, sgpBottomRight}},
        {{sgpBottomRight, sgpTopRight}, {sgpBottomLeft, sgpTopLeft}},
        {{sgpTopRight, sgpBottomRight}, {sgpTopLeft, sgpBottomLeft}}};
    // Each row lists (from, to) pairs. For example, side 0 sends top-right to top-left and
    // bottom-right to bottom-left, so a right-hand grip moves to the left. Sides 1, 2 and 3 move
    // the grip to the right, top and bottom. A grip already on that side matches neither pair and
    // stays put.
    if (side < 0 || side > 3) return;
    for (const auto& move : kMoves[side])
        if (gripPosition_ == move[0]) return SetGripPosition(move[1]);
}

// Places the grip flush with the parent's client corner. For example, a client width of 300 and a
// grip width of 17 on the right give x = 283. internalMove_ is held true while the window moves,
// so the WM_MOVE this causes does not snap again and MouseMove ignores moves meanwhile.
void TSizeGripVyn::SnapToCorner() {
    if (!Parent() || !HandleAllocated()) return;
    ValueRestorer<bool> moving(internalMove_, true);
    const int x = OnRight() ? Parent()->ClientWidth() - Width() : 0;
    const int y = AtBottom() ? Parent()->ClientHeight() - Height() : 0;
    MoveWindow(Handle(), x, y, Width(), Height(), TRUE);
}

void TSizeGripVyn::WMMove(TMessage& Message) {
    // Any move not made by SnapToCorner, such as one from the parent's layout, is answered by
    // snapping back to the corner before the message gets its normal handling.
    if (!internalMove_) SnapToCorner();
    TCustomControl::Dispatch(Message);
}

void TSizeGripVyn::ShowGrip(bool show) {
    // Only the window is hidden. With no handle yet, nothing happens.
    if (HandleAllocated()) ShowWindow(Handle(), show ? SW_SHOW : SW_HIDE);
}

void TSizeGripVyn::CreateWnd() {
    TCustomControl::CreateWnd();
    // The region needs a window handle, so it can only be set after the base class has created the
    // window.
    ApplyTriangleRegion();
}

void TSizeGripVyn::ApplyTriangleRegion() {
    if (!HandleAllocated()) return;
    const int w = Width(), h = Height();
    // A null region removes any earlier region and gives back the full rectangle.
    HRGN region = 0;
    // The triangle is the half of the square on the grip's corner side of the diagonal between the
    // two neighbouring corners.
    if (triangleShape_) {
        POINT points[3];
        switch (gripPosition_) {
            case sgpBottomRight: points[0] = {0, h}, points[1] = {w, h}, points[2] = {w, 0}; break;
            case sgpBottomLeft: points[0] = {w, h}, points[1] = {0, h}, points[2] = {0, 0}; break;
            case sgpTopLeft: points[0] = {w - 1, 0}, points[1] = {0, 0}, points[2] = {0, h - 1}; break;
            case sgpTopRight: points[0] = {w, h - 1}, points[1] = {w, 0}, points[2] = {1, 0}; break;
        }
        region = CreatePolygonRgn(points, 3, WINDING);
    }
    // After SetWindowRgn succeeds, the system owns the region, so it is not deleted here.
    SetWindowRgn(Handle(), region, TRUE);
    SnapToCorner();
    // Top-left and bottom-right grips drag along the falling diagonal; the other two drag along
    // the rising one.
    const bool falling = gripPosition_ == sgpTopLeft || gripPosition_ == sgpBottomRight;
    SetCursor(falling ? crSizeNWSE : crSizeNESW);
}

void TSizeGripVyn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    // The press's own point, not where the pointer is now: a drag read at
    // once while the program was busy starts where it was given.
    pressPoint_ = ClientToScreen(TPoint(x, y));
    lastPoint_ = pressPoint_;
    if (TWinControl* parent = Parent()) {
        startWidth_ = parent->Width();
        startHeight_ = parent->Height();
        startClientWidth_ = parent->ClientWidth();
        startClientHeight_ = parent->ClientHeight();
    }
}

// Each move works out the new client size from the whole offset since the press, not from the last
// step. For a right grip with client width 400, frame 16, left 100, work area right 1000 and dx
// +600, clientWidth becomes 1000. The overflow 100+1000+16-1000 = 116 cuts it to 884, so the right
// edge lands on 1000.
void TSizeGripVyn::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    TWinControl* parent = Parent();
    if (!parent || !shift.Contains(ssLeft) || !MouseCapture() || internalMove_) return;
    const POINT now = ClientToScreen(TPoint(x, y));
    // Repeated mouse-move messages at the same screen point do no work.
    if (now.x == lastPoint_.x && now.y == lastPoint_.y) return;
    lastPoint_ = now;
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int dx = now.x - pressPoint_.x, dy = now.y - pressPoint_.y;
    // The frame is the parent's non-client border and title, measured at the press: outer size
    // minus client size.
    const int frameX = startWidth_ - startClientWidth_, frameY = startHeight_ - startClientHeight_;
    int left = parent->Left(), top = parent->Top();
    int clientWidth = startClientWidth_, clientHeight = startClientHeight_;
    if (OnRight()) {
        clientWidth += dx;
        clientWidth -= std::max(0, left + clientWidth + frameX - work.right);
    } else {
        const int right = left + parent->Width();
        clientWidth -= dx;
        clientWidth -= std::max(0, work.left - (right - clientWidth - frameX));
        left = right - clientWidth - frameX;
    }
    if (AtBottom()) {
        clientHeight += dy;
        clientHeight -= std::max(0, top + clientHeight + frameY - work.bottom);
    } else {
        const int bottom = top + parent->Height();
        clientHeight -= dy;
        clientHeight -= std::max(0, work.top - (bottom - clientHeight - frameY));
        top = bottom - clientHeight - frameY;
    }
    // Nothing is done when the clamps or a zero net move leave the client size as it is.
    if (clientWidth == parent->ClientWidth() && clientHeight == parent->ClientHeight()) return;
    parent->SetBounds(left, top, clientWidth + frameX, clientHeight + frameY);
    // Listeners hear of the resize first, and then the grip follows to the parent's new corner.
    NotifyParentResized();
    SnapToCorner();
}

void TSizeGripVyn::NotifyParentResized() { onParentResize_(this); }

// Fills the face colour, then draws diagonal lines whose colour repeats every four offsets. Offset
// 1 is highlight, 2 and 3 are shadow, 4 is face, and 5 starts again with highlight.
void TSizeGripVyn::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(ClientRect());
    const int w = Width(), h = Height();
    const TColor colours[4] = {clBtnHighlight, clBtnShadow, clBtnShadow, clBtnFace};
    // Lines parallel to the diagonal between the two corners next to the
    // grip's corner, moving towards that corner, in groups of four.
    for (int offset = 1; offset < w; ++offset) {
        canvas->Pen()->SetColor(colours[(offset - 1) % 4]);
        switch (gripPosition_) {
            // Offset 1 runs from near the bottom-left to near the top-right. As offset nears w,
            // the line shrinks towards the bottom-right corner.
            case sgpBottomRight:
                canvas->MoveTo(offset, h);
                canvas->LineTo(w, h - (w - offset));
                break;
            case sgpBottomLeft:
                canvas->MoveTo(w - offset, h);
                canvas->LineTo(0, h - (w - offset));
                break;
            case sgpTopLeft:
                canvas->MoveTo(w - offset, 0);
                canvas->LineTo(-1, w - offset + 1);
                break;
            case sgpTopRight:
                canvas->MoveTo(offset, 0);
                canvas->LineTo(w + 1, w - offset + 1);
                break;
        }
    }
}
