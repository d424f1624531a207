// The size grip: resizing its parent within the work area from each
// corner, its place after a side change, and its triangle.
#include <vector>

#include "datagrid/ToolCtrlsVynSizeGrip.h"
#include "platform/ui/testseams.h"
#include "tests/datagrid/grid_fixture.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/platform/win/held_drag.h"

class SizeGripTest : public FormControlTest {
protected:
    void SetUp() override {
        FormControlTest::SetUp();
        // The work area is this fixture's own 600 by 500 rectangle, so drags are bounded the same
        // on any screen; the pointer must stay valid until TearDown clears it.
        SetWorkAreaForTesting(&work_);
        form->SetBounds(100, 100, 300, 200);
        grip = TSizeGripVyn::Create(form);
        grip->SetParent(form);
        // Counts the parent resizes the grip reports; the bottom-right test only checks that at
        // least one came.
        grip->SetOnParentResize(TNotifyEvent([this](TObject*) { ++resized; }));
        ProcessMessages();
    }
    void TearDown() override {
        // Cleared before the base tear-down, so nothing reads the work area after the fixture that
        // owns it is gone.
        SetWorkAreaForTesting(nullptr);
        FormControlTest::TearDown();
    }
    // Drags the grip from a point inside its triangle by (dx, dy) on the
    // screen, in two moves; the grip follows its parent's corner meanwhile.
    void Drag(int dx, int dy) {
        // The start lies just inside the grip's triangle: 3 pixels in from the bottom-right
        // corner, or (2, 2), inside the triangle of the top-left grip, the only other position
        // Drag is used with.
        POINT start = grip->GripPosition() == sgpBottomRight ? POINT{grip->Width() - 3, grip->Height() - 3}
                                                              : POINT{2, 2};
        SimulateMouseMove(grip->Handle(), start);
        SimulateMouseButton(grip->Handle(), start, VK_LBUTTON, true);
        ProcessMessages();
        // Targets are kept in screen coordinates because the grip moves with its parent's corner
        // during the drag; each one is turned back into the grip's current client coordinates just
        // before it is sent.
        ClientToScreen(grip->Handle(), &start);
        // First half the offset, then all of it: Drag(-30, -40) moves by (-15, -20), then by (-30,
        // -40) from the start.
        for (int part : {2, 1}) {
            POINT to{start.x + dx / part, start.y + dy / part};
            ScreenToClient(grip->Handle(), &to);
            SimulateMouseMove(grip->Handle(), to);
            ProcessMessages();
        }
        SimulateMouseButton(grip->Handle(), POINT{0, 0}, VK_LBUTTON, false);
        ProcessMessages();
    }
    RECT work_{0, 0, 600, 500};
    TSizeGripVyn* grip = nullptr;
    int resized = 0;
};

TEST_F(SizeGripTest, ABottomRightGripWidensItsParentUpToTheWorkArea) {
    EXPECT_EQ(grip->Left(), form->ClientWidth() - grip->Width());
    EXPECT_EQ(grip->Top(), form->ClientHeight() - grip->Height());
    const int clientHeight = form->ClientHeight();
    // Unbounded, the right edge would reach 100 + 300 + 400 = 800; the work area stops it at 600,
    // while the 20 pixels of height fit.
    Drag(400, 20);
    EXPECT_EQ(form->Left() + form->Width(), 600);
    EXPECT_EQ(form->ClientHeight(), clientHeight + 20);
    EXPECT_EQ(form->Left(), 100);
    EXPECT_GT(resized, 0);
    EXPECT_EQ(grip->Left(), form->ClientWidth() - grip->Width());
}

TEST_F(SizeGripTest, ATopLeftGripKeepsTheOppositeEdges) {
    // By the cases of MovesToTheSideItIsToldKeepingItsOtherSide, side 0 takes bottom-right to
    // bottom-left and side 2 then takes it to top-left.
    grip->MoveGripToSide(0);
    grip->MoveGripToSide(2);
    ASSERT_EQ(grip->GripPosition(), sgpTopLeft);
    ProcessMessages();
    EXPECT_EQ(grip->Left(), 0);
    EXPECT_EQ(grip->Top(), 0);
    const int right = form->Left() + form->Width(), bottom = form->Top() + form->Height();
    Drag(-30, -40);
    EXPECT_EQ(form->Left() + form->Width(), right);
    EXPECT_EQ(form->Top() + form->Height(), bottom);
    // 100 - 30 and 100 - 40: the top-left corner moved with the pointer.
    EXPECT_EQ(form->Left(), 70);
    EXPECT_EQ(form->Top(), 60);
}

// A drag given while the program is busy, read all at once, sizes the
// parent exactly as far as the same drag read one event at a time, from
// every corner.
TEST_F(SizeGripTest, ADragGivenWhileBusySizesTheParentAsFarAsOneEventAtATime) {
    const struct {
        TSizeGripPosition position;
        int dx, dy;
    } cases[] = {{sgpBottomRight, 60, 40}, {sgpTopLeft, -30, -40}, {sgpTopRight, 50, -20}, {sgpBottomLeft, -40, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.position));
        const bool right = c.position == sgpTopRight || c.position == sgpBottomRight;
        const bool bottom = c.position == sgpBottomLeft || c.position == sgpBottomRight;
        std::vector<TRect> bounds;
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "given together" : "one event at a time");
            // Both passes start from the same bounds, so their results can be compared.
            form->SetBounds(100, 100, 300, 200);
            // A grip of its own each time: no press pairs with the last one
            // into a double click.
            delete grip;
            grip = TSizeGripVyn::Create(form);
            grip->SetParent(form);
            grip->SetGripPosition(c.position);
            ProcessMessages();
            const int w = grip->Width(), h = grip->Height();
            POINT start{right ? w - 3 : 2, bottom ? h - 3 : 2};
            ClientToScreen(grip->Handle(), &start);
            // Three points, the start, half the offset and all of it; held gives them together,
            // otherwise one at a time, and the callback pumps messages.
            GiveDrag({start, POINT{start.x + c.dx / 2, start.y + c.dy / 2}, POINT{start.x + c.dx, start.y + c.dy}},
                     held, [this] { ProcessMessages(); });
            bounds.push_back(form->BoundsRect());
        }
        // The grip's corner follows the pointer; the opposite edges stay.
        TRect expected(100, 100, 400, 300);
        (right ? expected.right : expected.left) += c.dx;
        (bottom ? expected.bottom : expected.top) += c.dy;
        EXPECT_EQ(bounds[0], expected);
        EXPECT_EQ(bounds[1], bounds[0]);
    }
}

TEST_F(SizeGripTest, MovesToTheSideItIsToldKeepingItsOtherSide) {
    const struct {
        TSizeGripPosition from;
        int side;
        TSizeGripPosition to;
    } cases[] = {{sgpBottomRight, 0, sgpBottomLeft}, {sgpTopRight, 0, sgpTopLeft},  {sgpBottomLeft, 1, sgpBottomRight},
                 {sgpBottomRight, 2, sgpTopRight},   {sgpTopLeft, 3, sgpBottomLeft}, {sgpBottomRight, 3, sgpBottomRight},
                 {sgpTopLeft, 0, sgpTopLeft}};
    for (const auto& c : cases) {
        grip->SetGripPosition(c.from);
        grip->MoveGripToSide(c.side);
        EXPECT_EQ(grip->GripPosition(), c.to);
    }
}

TEST_F(SizeGripTest, AClickJustOutsideTheTriangleReachesWhatLiesBelow) {
    // The box covers the whole client area, and the grip is raised above it, so a press at the
    // grip's place meets the grip first.
    auto* below = Place<TFocusBox>(form, 0, 0, form->ClientWidth(), form->ClientHeight());
    grip->BringToFront();
    ProcessMessages();
    int belowDowns = 0, gripDowns = 0;
    below->SetOnMouseDown(TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++belowDowns; }));
    grip->SetOnMouseDown(TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++gripDowns; }));
    // (2, 2) is outside the triangle of the grip's bottom-right position, so the press goes to the
    // box below.
    SimulateClick(grip->Handle(), POINT{2, 2});
    ProcessMessages();
    EXPECT_EQ(belowDowns, 1);
    EXPECT_EQ(gripDowns, 0);
    SimulateClick(grip->Handle(), POINT{grip->Width() - 2, grip->Height() - 2});
    ProcessMessages();
    EXPECT_EQ(gripDowns, 1);
}
