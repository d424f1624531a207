// The grid's side of the search footer: creating and configuring the panel,
// the automatic search with its red edit, find next and previous, the
// highlight and close buttons, and keeping the current cell above the
// panel.
#include <algorithm>

#include "stringgrid/BavGrid.h"
#include "stringgrid/BavOptions.h"
#include "stringgrid/BavSearchFooter.h"

void TBavStringGrid::CreateSearchFooter() {
    // The panel is created before anything else here, since UpdateSearchFooter reads it at the
    // end.
    searchPanel_ = new TSearchPanel(this);
    // Told when the grid frees it with its other components, before the
    // children left unparented realign through ClientRect.
    searchPanel_->FreeNotification(this);
    searchPanel_->SetParent(this);
    searchPanel_->SetOnEditChange([this](TObject* sender) { SearchFooterTextChanged(sender); });
    searchPanel_->SetOnForwardClick([this](TObject* sender) { SearchFooterFindNext(sender); });
    searchPanel_->SetOnBackwardClick([this](TObject* sender) { SearchFooterFindPrev(sender); });
    searchPanel_->SetOnExitClick([this](TObject* sender) { SearchFooterClose(sender); });
    searchPanel_->SetOnHighlightClick([this](TObject* sender) { SearchFooterHighlight(sender); });
    searchFooter_ = std::make_unique<TSearchFooter>();
    // Any change to the footer settings applies them to the panel again.
    searchFooter_->SetOnChange([this](TObject*) { UpdateSearchFooter(); });
    UpdateSearchFooter();
}

// The caller's settings are copied through Assign; v is not kept.
void TBavStringGrid::SetSearchFooter(TSearchFooter* v) { searchFooter_->Assign(v); }

void TBavStringGrid::UpdateSearchFooter() {
    TSearchFooter* footer = searchFooter_.get();
    TSearchPanel* panel = searchPanel_;
    panel->SetColor(footer->Color());
    panel->SetColorTo(footer->ColorTo());
    panel->SetVisible(footer->Visible());
    TBavGridButton* next = panel->FindNextButton();
    TBavGridButton* prev = panel->FindPrevButton();
    TBavGridButton* highlight = panel->HighlightButton();
    TBavGridButton* close = panel->CloseButton();
    TCheckBox* matchCase = panel->MatchCaseBox();
    next->SetCaption(footer->FindNextCaption());
    prev->SetCaption(footer->FindPrevCaption());
    highlight->SetCaption(footer->HighLightCaption());
    matchCase->SetCaption(footer->MatchCaseCaption());
    panel->Font()->Assign(footer->Font());
    // Only these three buttons take the control look; the close button is left as it is. Theme
    // adaptation runs last and always leaves them flat, and under csWinXP it also skips the XP
    // setup.
    for (TBavGridButton* button : {next, prev, highlight}) {
        switch (controlLook_->ControlStyle()) {
        case csFlat: button->SetFlat(true); break;
        case csWinXP:
            if (!autoThemeAdapt_) {
                button->SetAutoXPStyle(true);
                button->SetFlat(false);
            }
            break;
        case csClassic:
            button->SetAutoXPStyle(false);
            button->SetFlat(false);
            break;
        default: break;
        }
        if (autoThemeAdapt_) {
            button->SetAutoThemeAdapt(true);
            button->SetFlat(true);
        }
    }
    highlight->SetVisible(footer->ShowHighLight());
    close->SetVisible(footer->ShowClose());
    matchCase->SetVisible(footer->ShowMatchCase());
    prev->SetVisible(footer->ShowFindPrev());
    next->SetVisible(footer->ShowFindNext());
    const std::pair<TBavGridButton*, const AnsiString*> hints[] = {{close, &footer->HintClose()},
                                                                   {next, &footer->HintFindNext()},
                                                                   {prev, &footer->HintFindPrev()},
                                                                   {highlight, &footer->HintHighlight()}};
    // A hint shows only when its text is not empty.
    for (const auto& [button, hint] : hints) {
        button->SetHint(*hint);
        button->SetShowHint(!hint->empty());
    }
    panel->ArrangeButtons();
    // Hidden parts get a height of 0, and the panel takes 32 pixels only when the footer is
    // visible.
    for (TBavGridButton* button : {next, prev, highlight}) button->SetHeight(button->Visible() ? 23 : 0);
    matchCase->SetHeight(matchCase->Visible() ? 17 : 0);
    panel->SetHeight(footer->Visible() ? 32 : 0);
    // Only with a window handle: the scroll range follows the smaller client area, then the
    // current cell is kept above the panel.
    if (HandleAllocated()) {
        UpdateScrollRange();
        KeepCurrentCellAboveSearchPanel();
    }
}

void TBavStringGrid::FindCellWithProgress(TGridCoord start, const AnsiString& text, TGridCoord& found,
                                          TGridFindOptions options) {
    // ProgressHook is called before the search and after it, with a different first argument for a
    // miss and for a hit.
    ProgressHook(0, -1);
    FindCell(start, text, found, options);
    ProgressHook(found.X < 0 ? 2 : 4, -1);
}

// The panel covers the grid's last rows: a current row down there scrolls
// up by two.
void TBavStringGrid::KeepCurrentRowAboveSearchPanel() {
    // Example: top row 10 with 20 rows in view and current row 29 gives 19 > 18, so the top
    // becomes 12. This happens only when some rows lie out of view.
    if (Row() - TopRow() > VisibleRowCount() - 2 && VisibleRowCount() < RowCount() - TBaseGrid::FixedRows())
        SetTopRow(TopRow() + 2);
}

void TBavStringGrid::SearchFooterTextChanged(TObject*) {
    if (!searchFooter_->AutoSearch()) return;
    TEdit* edit = searchPanel_->SearchEdit();
    const AnsiString text = edit->Text();
    // Clearing the text resets the edit's colour and removes every highlight.
    if (text.empty()) {
        edit->SetColor(clWindow);
        UnHighlightAllCells(true);
    } else {
        SearchFooterAutoFind(text);
    }
    KeepCurrentRowAboveSearchPanel();
}

void TBavStringGrid::SearchFooterAutoFind(const AnsiString& text) {
    TEdit* edit = searchPanel_->SearchEdit();
    const bool highlightDown = searchPanel_->HighlightButton()->Down();
    TGridFindOptions options;
    options.Include(gfGotoFound);
    if (highlightDown) options.Include(gfIgnoreHTMLTags);
    if (searchPanel_->MatchCaseBox()->Checked()) options.Include(gfMatchCase);
    if (searchFooter_->SearchActiveColumnOnly()) options.Include(gfCurrentColumnOnly);
    const int column = searchFooter_->SearchColumn();
    // A search column within range limits the search to that column, which is stored in
    // givenColumn_.
    if (column >= 0 && column < ColCount()) {
        options.Include(gfGivenColumnOnly);
        givenColumn_ = column;
    }
    TGridCoord found;
    FindCellWithProgress({-1, -1}, text, found, options);
    // Stored so that find next and find previous go on from this hit.
    lastFound_ = found;
    UnHighlightAllCells(true);
    if (found.X < 0) {
        // A miss turns the edit red. A hit scrolls the found cell into view and highlights all
        // matches while the highlight button is down.
        edit->SetColor(clRed);
    } else {
        edit->SetColor(clWindow);
        ScrollCellIntoView(found.X, found.Y);
        if (highlightDown) HighlightAllCells(true, false, text);
    }
}

void TBavStringGrid::SearchFooterFind(bool backward) {
    const AnsiString text = searchPanel_->SearchEdit()->Text();
    if (!searchFooter_->AutoSearch()) {
        // Without automatic search, changed text restarts from {-1, -1}. With it, the search goes
        // on from the automatic search's last hit.
        if (text != searchFooter_->LastSearch()) lastFound_ = {-1, -1};
        searchFooter_->SetLastSearch(text);
    }
    TGridFindOptions options;
    options.Include(gfGotoFound);
    if (backward) options.Include(gfBackward);
    TGridCoord found;
    FindCellWithProgress(lastFound_, text, found, options);
    lastFound_ = found;
    KeepCurrentRowAboveSearchPanel();
}

void TBavStringGrid::SearchFooterFindNext(TObject*) { SearchFooterFind(false); }

void TBavStringGrid::SearchFooterFindPrev(TObject*) { SearchFooterFind(true); }

void TBavStringGrid::SearchFooterHighlight(TObject*) {
    if (searchPanel_->HighlightButton()->Down())
        HighlightAllCells(true, false, searchPanel_->SearchEdit()->Text());
    else
        UnHighlightAllCells(true);
}

void TBavStringGrid::SearchFooterClose(TObject*) { searchFooter_->SetVisible(false); }

TRect TBavStringGrid::ClientRect() const {
    TRect client = TBaseGrid::ClientRect();
    // Only the bottom moves up by the panel's height, and never above the top.
    if (searchPanel_ && searchPanel_->Visible()) client.bottom = std::max(client.top, client.bottom - searchPanel_->Height());
    return client;
}

void TBavStringGrid::AdjustClientRect(TRect& rect) const {
    // Children align in the base grid's full client area, including the part the panel covers; the
    // shrink done by ClientRect does not reach them.
    rect = TBaseGrid::ClientRect();
    TBaseGrid::AdjustClientRect(rect);
}

void TBavStringGrid::KeepCurrentCellAboveSearchPanel() {
    if (!searchFooter_ || !searchFooter_->Visible() || !HandleAllocated()) return;
    // Each step scrolls through TopLeftChanged, which comes back here.
    if (Row() >= TopRow() + VisibleRowCount() && Row() > TopRow()) SetTopRow(TopRow() + 1);
}
