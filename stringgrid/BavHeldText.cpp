#include "stringgrid/BavHeldText.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/win/msgqueue.h"
#include "stringgrid/BavEditLink.h"
#include "stringgrid/BavHeldCell.h"
#include "stringgrid/editors/GridEditors.h"

namespace {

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

THeldText* Find(const TBavStringGrid& grid) {
    const auto it = std::find_if(Held().begin(), Held().end(), [&grid](const THeldText& h) { return h.grid == &grid; });
    return it == Held().end() ? nullptr : &*it;
}

// A refused text that could not go back over its cell: the clerk reads it,
// learns why it is not stored, and gives it up with Escape.
void TellUnstored(TBavStringGrid& grid, const AnsiString& typed, bool rowInView) {
    const AnsiString why = rowInView ? "正在编辑的单元格已不能编辑" : "正在编辑的行已不在列表中";
    const AnsiString text = why + "，所输入的内容“" + typed + "”无法保存。按 Esc 放弃所输入的内容。";
    MessageBox(grid.HandleAllocated() ? grid.Handle() : HWND(0), text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void FollowCellForHeldText(const TBavStringGrid& grid, int col, TRealRow row) {
    if (!Find(grid)) Held().push_back({&grid, col, row, std::nullopt});
}

bool HoldRefusedText(TBavStringGrid& grid, const AnsiString& text) {
    THeldText* held = Find(grid);
    if (!held) return true;
    const bool first = !held->text;
    held->text = text;
    if (grid.HandleAllocated()) PostMessage(grid.Handle(), kReopenHeldText, 0, 0);
    return first;
}

void StopFollowingUnlessHeld(const TBavStringGrid& grid) {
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
    const AnsiString typed = *held->text;
    int realCol = -1, row = -1;
    const bool inView = held->col >= 0 && held->row.value >= 0 &&
                        PlaceOfHeldCell(grid, held->col, held->row.value, realCol, row) && row < grid.RowCount();
    ForgetHeldText(grid);
    const int col = inView ? grid.DisplayColIndex(realCol) : -1;
    if (inView && col >= 0 && col < grid.ColCount() && grid.IsEditableCell(col, row) && grid.PostPendingEdit(false)) {
        if (grid.InplaceEditor() && grid.InplaceEditor()->Visible()) grid.HideEditor();
        grid.MoveColRow(col, row, true, true);
        grid.ShowCellEditor();
        if (grid.EditorActive() && grid.EditPending() && grid.Col() == col && grid.Row() == row) {
            // As the clerk typed it: the cell follows the editor, Enter
            // validates it again, Escape gives the cell's own text back.
            const TEditorType type = grid.CurrentEditorType();
            if (grid.Editors()->ControlOf(type)) {
                grid.Editors()->Retype(type, realCol, row, typed);
            } else if (type == edCustom) {
                if (grid.EditLink()) {
                    {
                        const auto step = grid.EditStep();
                        grid.SetCellText(realCol, row, typed);
                    }
                    grid.EditLink()->Reload();
                }
            } else if (grid.InplaceEditor() && grid.InplaceEditor()->Visible()) {
                grid.InplaceEditor()->SetText(typed);
            }
            return;
        }
    }
    TellUnstored(grid, typed, inView);
}
