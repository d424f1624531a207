/*
 * Keeps, per grid, one followed cell (real column and real row) and the text refused there, in a
 * list shared by all grids. FollowCellForHeldText starts an entry. HoldRefusedText stores the text
 * and posts kReopenHeldText. Row and column changes remap the entry. StopFollowingUnlessHeld drops
 * it when no text waits. On the message, ReopenHeldText reopens the editor with that text, or
 * tells the clerk it is lost, through a hint window the grid owns and reuses.
 */
#include "stringgrid/BavHeldText.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/hints.h"
#include "platform/win/msgqueue.h"
#include "stringgrid/BavEditLink.h"
#include "stringgrid/BavHeldCell.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

// col and row.value are -1 once their column or record is taken out; text stays empty until a
// refusal is held.
struct THeldText {
    const TBavStringGrid* grid;
    int col;
    TRealRow row;
    std::optional<AnsiString> text;
};

std::vector<THeldText>& Held() {
    static std::vector<THeldText> held;
    return held;
}

// The pointer points into the vector, so any push_back or erase afterwards makes it invalid.
THeldText* Find(const TBavStringGrid& grid) {
    const auto it = std::find_if(Held().begin(), Held().end(), [&grid](const THeldText& h) { return h.grid == &grid; });
    return it == Held().end() ? nullptr : &*it;
}

constexpr const char* kNoticeName = "HeldTextNotice";

// The clerk reads, under the cell (or under the grid's top where the cell
// went), what became of the text typed; a window beside the grid that takes
// neither the focus nor an answer, so the application's work goes on.
void Tell(TBavStringGrid& grid, const AnsiString& text, const TRect& below) {
    if (!grid.HandleAllocated()) return;
    auto* notice = static_cast<THintWindow*>(grid.FindComponent(kNoticeName));
    if (!notice) {
        notice = new THintWindow(&grid);
        notice->SetName(kNoticeName);
    }
    notice->SetColor(grid.HintColor());
    const TRect size = notice->CalcHintRect(320, text, nullptr);
    const TPoint at = grid.ClientToScreen(TPoint{below.left, below.bottom});
    notice->ActivateHint(Rect(at.x, at.y, at.x + size.right, at.y + size.bottom), text);
}

}  // namespace

void FollowCellForHeldText(const TBavStringGrid& grid, int col, TRealRow row) {
    // Only the first call is kept: while an entry exists, a later cell is not followed and a
    // waiting text stays.
    if (!Find(grid)) Held().push_back({&grid, col, row, std::nullopt});
}

bool HoldRefusedText(TBavStringGrid& grid, const AnsiString& text) {
    THeldText* held = Find(grid);
    if (!held) return true;
    // A second refusal replaces the first text and returns false.
    const bool first = !held->text;
    held->text = text;
    // Posting lets the reopen run only when the message loop reaches it, after the caller's work.
    // Two holds post two messages: the second finds no entry and returns at once.
    if (grid.HandleAllocated()) PostMessage(grid.Handle(), kReopenHeldText, 0, 0);
    return first;
}

void StopFollowingUnlessHeld(const TBavStringGrid& grid) {
    // Entries holding text stay, so the posted message still finds them.
    std::erase_if(Held(), [&grid](const THeldText& h) { return h.grid == &grid && !h.text; });
}

void FollowHeldTextRows(const TBavStringGrid& grid, const std::function<int(TRealRow)>& to) {
    if (THeldText* held = Find(grid); held && held->row.value >= 0) held->row = TRealRow(to(held->row));
}

void FollowHeldTextColumns(const TBavStringGrid& grid, const std::function<int(int)>& map) {
    if (THeldText* held = Find(grid); held && held->col >= 0) held->col = map(held->col);
}

void ForgetHeldText(const TBavStringGrid& grid) {
    std::erase_if(Held(), [&grid](const THeldText& h) { return h.grid == &grid; });
}

void ReopenHeldText(TBavStringGrid& grid) {
    THeldText* held = Find(grid);
    if (!held || !held->text) return;
    // Copied before ForgetHeldText erases the entry that `held` points into.
    const AnsiString typed = *held->text;
    int realCol = -1, row = -1;
    const bool inView = held->col >= 0 && held->row.value >= 0 &&
                        PlaceOfHeldCell(grid, held->col, held->row.value, realCol, row) && row < grid.RowCount();
    ForgetHeldText(grid);
    const int col = inView ? grid.DisplayColIndex(realCol) : -1;
    // If PostPendingEdit fails, `inView` is still true, so the clerk reads that the cell can no
    // longer be edited.
    if (inView && col >= 0 && col < grid.ColCount() && grid.IsEditableCell(col, row) && grid.PostPendingEdit(false)) {
        if (grid.InplaceEditor() && grid.InplaceEditor()->Visible()) grid.HideEditor();
        grid.MoveColRow(col, row, true, true);
        grid.ShowCellEditor();
        // Reached only if the editor really opened over that cell with a pending edit; otherwise
        // the lost-text notice follows.
        if (grid.EditorActive() && grid.EditPending() && grid.Col() == col && grid.Row() == row) {
            // As the clerk typed it: the cell follows the editor, Enter
            // validates it again, Escape gives the cell's own text back.
            const TEditorType type = grid.CurrentEditorType();
            if (grid.Editors()->ControlOf(type)) {
                grid.Editors()->Retype(type, realCol, row, typed);
            } else if (type == edCustom) {
                if (grid.EditLink()) {
                    {
                        // The cell is written while the step object lives, and that block closes
                        // before the link reloads from the cell.
                        const auto step = grid.EditStep();
                        grid.SetCellText(realCol, row, typed);
                    }
                    grid.EditLink()->Reload();
                }
            } else if (grid.InplaceEditor() && grid.InplaceEditor()->Visible()) {
                grid.InplaceEditor()->SetText(typed);
            }
            Tell(grid, "所输入的“" + typed + "”未被接受，仍在这个单元格的编辑框中：改好后按 Enter 保存，按 Esc 放弃。",
                 grid.CellRect(col, row));
            return;
        }
    }
    const AnsiString why = inView ? "正在编辑的单元格已不能编辑" : "正在编辑的行已不在列表中";
    // An empty rect anchors the notice at the grid's top-left corner.
    Tell(grid, why + "，所输入的“" + typed + "”未被接受，无法保存。", TRect{0, 0, 0, 0});
}

const THintWindow* HeldTextNotice(const TBavStringGrid& grid) {
    const auto* notice = static_cast<const THintWindow*>(grid.FindComponent(kNoticeName));
    return notice && notice->IsShowing() ? notice : nullptr;
}

void EndHeldTextNotice(TBavStringGrid& grid) {
    if (auto* notice = static_cast<THintWindow*>(grid.FindComponent(kNoticeName))) notice->ReleaseHandle();
}
