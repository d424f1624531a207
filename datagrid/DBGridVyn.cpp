// The grid's creation and destruction, its properties and options, the
// layout brackets and the layout pass's column steps, and its reactions to
// the data link.
#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynFilterEdit.h"

#include <algorithm>
#include <iterator>

#include "datagrid/DBGridVynDrawing.h"
#include "datagrid/DBGridVynLib.h"
#include "datagrid/DBGridVynSelection.h"
#include "datagrid/DBGridVynStyle.h"
#include "platform/data/dataset.h"
#include "platform/rtl/applicationhandler.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/rtl/writer.h"
#include "platform/ui/forms.h"
#include "platform/ui/typedtext.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"

namespace {
// The base-grid options the grid always starts from.
const TGridOptions kBaseGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                    goColSizing,     goColMoving,     goEditing,  goTabs};
}  // namespace

// ---- Life ------------------------------------------------------------------------------------

TCustomDBGridVyn::TCustomDBGridVyn(TComponent* owner) : TCustomGrid(owner) {
    // AttachDefaultStyle runs before columns_ exists, so when no default style is found its
    // columns_ check skips the layout request on a grid that has nothing to lay out yet.
    AttachDefaultStyle();
    // This turns off only the base grid's drawing flag. The grid's own defaultDrawing_ is a
    // separate field, changed through this class's SetDefaultDrawing.
    TCustomGrid::SetDefaultDrawing(false);
    AcquireDrawBitmap();
    TCustomGrid::SetScrollBars(ssHorizontal);
    // These base options are only a starting point. UpdateGridOptions at the end of the
    // constructor maps options_ onto them.
    TCustomGrid::SetOptions(kBaseGridOptions);
    SetControlStyle(ControlStyle() - TControlStyle{csDoubleClicks});
    // Virtual calls made here reach only this class's factories. AfterConstruction replaces these
    // objects through whatever factories a descendant overrides.
    columnDefValues_.reset(CreateColumnDefValues());
    columns_.reset(CreateColumns());
    visibleColumns_ = std::make_unique<TColumnsVynList>();
    SetColCount(2);
    SetRowCount(2);
    dataLink_ = std::make_unique<TGridDataLinkVyn>(this);
    SetColor(clWindow);
    SetParentColor(false);
    titleFont_ = std::make_unique<TFont>();
    titleFont_->SetOnChange(TNotifyEvent(this, &TCustomDBGridVyn::TitleFontChanged));
    bookmarks_ = std::make_unique<TBookmarkListVyn>(this);
    sumList_ = std::make_unique<TDBGridVynSumList>(this);
    sumList_->SetSumListChanged(TNotifyEvent(this, &TCustomDBGridVyn::SumListChanged));
    sumList_->SetOnRecalcAll(TNotifyEvent(this, &TCustomDBGridVyn::SumListRecalcAll));
    sumList_->SetOnAfterRecalcAll(TNotifyEvent(this, &TCustomDBGridVyn::SumListAfterRecalcAll));
    horzScrollBar_.reset(CreateScrollBar(sbHorizontal));
    // The cast holds because CreateScrollBar builds a TVertDBGridVynScrollBar for sbVertical. An
    // override of the factory must keep returning that type for the vertical kind.
    vertScrollBar_.reset(static_cast<TVertDBGridVynScrollBar*>(CreateScrollBar(sbVertical)));
    sortMarkedColumns_ = std::make_unique<TColumnsVynList>();
    selection_ = std::make_unique<TDBGridVynSelection>(this);
    footerFont_ = std::make_unique<TFont>();
    footerFont_->SetOnChange(TNotifyEvent(this, &TCustomDBGridVyn::FooterFontChanged));
    cellParams_ = std::make_unique<TColCellParamsVyn>();
    stFilter_ = std::make_unique<TSTDBGridVynFilter>(this);
    titleImageLink_ = std::make_unique<TChangeLink>();
    titleRoot_ = std::make_unique<THeadTreeNode>("Root", 0, 0);
    titleImageLink_->SetOnChange(TNotifyEvent(this, &TCustomDBGridVyn::TitleImageListChanged));
    topDataOffset_ = CalcTopDataOffset();
    // This runs after every member it could touch exists, and adjusts the base options set above
    // to match options_.
    UpdateGridOptions();
    SetTabStop(true);
}

TCustomDBGridVyn::~TCustomDBGridVyn() {
    // The style keeps a reference to this grid through AddGrid. Removing it first means the style
    // is not left pointing at a grid whose parts are being freed.
    DetachStyle();
    cellParams_.reset();
    // The selection is emptied while the columns and data link it may refer to still exist. Those
    // are reset on the following lines.
    selection_->Reset();
    columns_.reset();
    columnDefValues_.reset();
    visibleColumns_.reset();
    sortMarkedColumns_.reset();
    dataLink_.reset();
    horzScrollBar_.reset();
    vertScrollBar_.reset();
    bookmarks_.reset();
    titleImageLink_.reset();
    // This pairs with AcquireDrawBitmap in the constructor.
    ReleaseDrawBitmap();
}

void TCustomDBGridVyn::BeforeDestruction() {
    // Text typed into the editor goes to its field before the editor goes,
    // as leaving the grid gives it: the dataset keeps the edit to post.
    if (dataLink_->Active() && dataLink_->Editing())
        HandRaisedToApplication([this] { dataLink_->UpdateRecord(); });
    else if (dataLink_->EditModified() && TypedTextDiffers())
        ReportTypedTextLost("the grid was freed over text typed into a cell");
    // The link's last notifications must find the grid whole.
    dataLink_->SetDataSource(nullptr);
    // The filter editor is held as a raw pointer and freed here by hand. The null assignment keeps
    // any later reach during destruction from seeing a dangling pointer.
    delete filterEditor_;
    filterEditor_ = nullptr;
    TCustomGrid::BeforeDestruction();
}

void TCustomDBGridVyn::AfterConstruction() {
    // The base class finishes first, so the objects below are rebuilt on a fully constructed grid
    // where virtual dispatch reaches descendant overrides.
    TCustomGrid::AfterConstruction();
    // The constructor could reach only this class's factories; a
    // descendant's are reached now. The objects are still empty.
    columnDefValues_.reset(CreateColumnDefValues());
    columns_.reset(CreateColumns());
    horzScrollBar_.reset(CreateScrollBar(sbHorizontal));
    vertScrollBar_.reset(static_cast<TVertDBGridVynScrollBar*>(CreateScrollBar(sbVertical)));
}

TDBGridVynColumnDefValuesVyn* TCustomDBGridVyn::CreateColumnDefValues() {
    return new TDBGridVynColumnDefValuesVyn(this);
}

TDBGridColumnsVyn* TCustomDBGridVyn::CreateColumns() {
    return new TDBGridColumnsVyn(this, TDBGridColumnVyn::StaticClass());
}

TDBGridVynScrollBar* TCustomDBGridVyn::CreateScrollBar(TScrollBarKind kind) {
    // The vertical kind always gets the derived bar, which the static_casts in the constructor and
    // AfterConstruction depend on.
    if (kind == sbVertical) return new TVertDBGridVynScrollBar(this);
    return new TDBGridVynScrollBar(this, kind);
}

// ---- Style -----------------------------------------------------------------------------------

void TCustomDBGridVyn::AttachDefaultStyle() {
    // DefaultGridStyle may return null; the grid then runs without a style.
    style_ = DefaultGridStyle();
    if (style_)
        style_->AddGrid(this);
    else if (columns_)  // a grid still being made has nothing to lay out
        RequestLayout();
}

void TCustomDBGridVyn::DetachStyle() {
    if (style_) style_->RemoveGrid(this);
    style_ = nullptr;
}

void TCustomDBGridVyn::SetStyle(TDBGridVynStyle* style) {
    // Setting the same non-null style again does nothing. A null request always detaches the
    // current style and reattaches the default, even when the default is already attached.
    if (style && style == style_) return;
    DetachStyle();
    if (style) {
        style_ = style;
        style_->AddGrid(this);
    } else {
        AttachDefaultStyle();
    }
    Invalidate();
}

// ---- Properties ---------------------------------------------------------------------------------

void TCustomDBGridVyn::SetAllowedSelections(TDBGridVynAllowedSelections v) {
    allowedSelections_ = v;
    // A current selection whose kind is no longer allowed is dropped. For example, removing the
    // rectangle kind while a rectangle is selected clears it. An empty selection (gstNon) is never
    // touched.
    if (selection_->Kind() != gstNon && !v.Contains(selection_->Kind())) selection_->Reset();
}

void TCustomDBGridVyn::SetAutoFitColWidths(bool v) {
    if (v == autoFitColWidths_) return;
    autoFitColWidths_ = v;
    // While columns auto-fit, the horizontal scroll bar is removed. Turning auto-fit off restores
    // the constructor's ssHorizontal.
    TCustomGrid::SetScrollBars(v ? ssNone : ssHorizontal);
    RequestLayout();
}

void TCustomDBGridVyn::SetDefaultDrawing(bool v) {
    if (v == defaultDrawing_) return;
    defaultDrawing_ = v;
    Invalidate();
}

void TCustomDBGridVyn::SetDrawMemoText(bool v) {
    if (v == drawMemoText_) return;
    drawMemoText_ = v;
    Invalidate();
}

void TCustomDBGridVyn::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    // Flat titles use a 2-pixel text margin and raised ones 4.
    titleTextMargin_ = v ? 2 : 4;
    // The window is rebuilt only if it exists. CreateWnd then sizes editButtonWidth_ from the new
    // flat_ value.
    if (HandleAllocated()) RecreateWnd();
    RequestLayout();
}

void TCustomDBGridVyn::SetFooterColor(TColor v) {
    if (v == footerColor_) return;
    footerColor_ = v;
    // An explicit colour breaks the link to the parent's colour. This is skipped while streaming,
    // or when the change itself comes from the parent.
    if (!Loading() && !selfChangingFromParent_) SetParentColor(false);
    // Only the footer rows are repainted, and only if there are any.
    if (footerRowCount_ > 0) InvalidateFooter();
}

void TCustomDBGridVyn::SetFooterRowCount(int v) {
    // Negative counts are ignored, as are repeats of the current value.
    if (v < 0 || v == footerRowCount_) return;
    footerRowCount_ = v;
    CheckMemTableMode();
    RequestLayout();
}

void TCustomDBGridVyn::SetFrozenCols(int v) {
    if (v < 0 || v == frozenCols_) return;
    // New fixed columns send the current cell back to the first scrolling one.
    BeforeColumnsChange();
    frozenCols_ = v;
    RequestLayout();
}

void TCustomDBGridVyn::SetMinAutoFitWidth(int v) {
    minAutoFitWidth_ = v;
    RequestLayout();
}

void TCustomDBGridVyn::SetOptions(TDBGridOptions v) {
    // Whole-row selection cannot edit cells. For example, {dgRowSelect, dgEditing} becomes
    // {dgRowSelect} before the comparison below, so it can equal options_ and return early.
    if (v.Contains(dgRowSelect)) {
        v.Exclude(dgEditing);
        v.Exclude(dgAlwaysShowEditor);
    }
    if (v == options_) return;
    static const TDBGridOption kLayoutOptions[] = {dgEditing,   dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                                   dgColLines,  dgRowLines,         dgRowSelect, dgAlwaysShowSelection};
    // A layout is needed only when one of the eight listed options flips. Changing dgMultiSelect,
    // dgColumnResize or dgTabs alone remaps the base options without a layout pass.
    const bool layout = std::any_of(std::begin(kLayoutOptions), std::end(kLayoutOptions),
                                    [&](TDBGridOption option) { return options_.Contains(option) != v.Contains(option); });
    // The indicator shifts the columns, whole rows close the editor: text
    // typed goes into its own field first, and its column stays current.
    if (layout) BeforeColumnsChange();
    const TDBGridOptions old = options_;
    options_ = v;
    // Dropping multi-select clears every bookmarked row, since no selection of several rows can
    // remain.
    if (old.Contains(dgMultiSelect) && !v.Contains(dgMultiSelect)) bookmarks_->ClearAll();
    UpdateGridOptions();
    if (layout) RequestLayout();
    if (EditorMode()) InvalidateEditor();
}

void TCustomDBGridVyn::UpdateGridOptions() {
    // This starts from the base grid's current options, so any option not mapped below keeps its
    // value. Each mapped grid option is set or cleared to follow its flag. For example,
    // dgColumnResize off clears both goColSizing and goColMoving.
    TGridOptions grid = TCustomGrid::Options();
    auto map = [&grid](bool on, std::initializer_list<TGridOption> options) {
        for (TGridOption option : options) on ? grid.Include(option) : grid.Exclude(option);
    };
    map(options_.Contains(dgEditing), {goEditing});
    map(options_.Contains(dgAlwaysShowEditor), {goAlwaysShowEditor});
    map(options_.Contains(dgColumnResize), {goColSizing, goColMoving});
    map(options_.Contains(dgColLines), {goFixedVertLine, goVertLine});
    map(options_.Contains(dgRowLines), {goFixedHorzLine, goHorzLine});
    map(options_.Contains(dgTabs), {goTabs});
    map(options_.Contains(dgRowSelect), {goRowSelect});
    map(rowSizingAllowed_, {goRowSizing});
    TCustomGrid::SetOptions(grid);
}

void TCustomDBGridVyn::SetOptionsVyn(TDBGridVynOptions v) {
    // This is judged against the old options before they are overwritten.
    const bool multiSortDropped = optionsVyn_.Contains(dghMultiSortMarking) && !v.Contains(dghMultiSortMarking);
    optionsVyn_ = v;
    if (multiSortDropped && sortMarkedColumns_->Count() > 1) {
        // Only the first marked column keeps its marker (and its index 1).
        std::vector<TColumnVyn*> others;
        for (int i = 1; i < sortMarkedColumns_->Count(); ++i) others.push_back(sortMarkedColumns_->Items(i));
        for (TColumnVyn* column : others) column->Title()->SetSortMarker(smNoneVyn);
        RebuildSortMarkedColumns();
    }
    RequestLayout();
}

void TCustomDBGridVyn::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    Invalidate();
}

void TCustomDBGridVyn::SetRowHeight(int v) {
    // Negative heights are clamped to zero.
    rowHeight_ = std::max(v, 0);
    RequestLayout();
}

void TCustomDBGridVyn::SetRowLines(int v) {
    rowLines_ = std::max(v, 0);
    RequestLayout();
}

void TCustomDBGridVyn::SetRowSizingAllowed(bool v) {
    if (v == rowSizingAllowed_) return;
    rowSizingAllowed_ = v;
    UpdateGridOptions();
}

void TCustomDBGridVyn::SetTitleHeight(int v) {
    titleHeight_ = v;
    RequestLayout();
}

void TCustomDBGridVyn::SetTitleLines(int v) {
    titleLines_ = v;
    RequestLayout();
}

void TCustomDBGridVyn::SetVTitleMargin(int v) {
    vTitleMargin_ = v;
    RequestLayout();
}

void TCustomDBGridVyn::SetUseMultiTitle(bool v) {
    useMultiTitle_ = v;
    RequestLayout();
}

void TCustomDBGridVyn::SetTitleImages(TCustomImageList* v) {
    // The change link relays the image list's changes to TitleImageListChanged. FreeNotification
    // lets Notification drop the list when it is freed.
    titleImageLink_->SetSender(v);
    if (v) v->FreeNotification(this);
    RequestLayout();
}

void TCustomDBGridVyn::TitleImageListChanged(TObject*) { RequestLayout(); }

void TCustomDBGridVyn::TitleFontChanged(TObject*) {
    if (!Loading() && !selfChangingFromParent_) SetParentFont(false);
    // Title font changes need a layout only while titles are shown, because title height depends
    // on them.
    if (options_.Contains(dgTitles)) RequestLayout();
}

void TCustomDBGridVyn::FooterFontChanged(TObject*) {
    if (!Loading() && !selfChangingFromParent_) SetParentFont(false);
    // Footer font changes need a layout only when footer rows exist.
    if (footerRowCount_ > 0) RequestLayout();
}

void TCustomDBGridVyn::SumListChanged(TObject*) { InvalidateFooter(); }
void TCustomDBGridVyn::SumListRecalcAll(TObject*) { OnSumListRecalcAll_(sumList_.get()); }
void TCustomDBGridVyn::SumListAfterRecalcAll(TObject*) { OnSumListAfterRecalcAll_(sumList_.get()); }

void TCustomDBGridVyn::SetDataSource(TDataSource* v) {
    if (v == DataSource()) return;
    // Typed text is stored while the old data source is still linked, so it reaches the field it
    // was typed for.
    StoreTypedText();
    selection_->Reset();
    dataLink_->SetDataSource(v);
    // Registering for the source's free notice lets Notification unlink the grid when the source
    // is destroyed.
    if (v) v->FreeNotification(this);
    // The grid reacts at once with the new link's state, whether the new source is active or null.
    LinkActiveChanged(dataLink_->Active());
    sumList_->SetWatchedDataSet(v ? v->DataSet() : nullptr);
}

// The filter row takes one row when the filter exists and is visible, and none otherwise.
int TCustomDBGridVyn::FilterRowCount() const { return stFilter_ && stFilter_->Visible() ? 1 : 0; }

void TCustomDBGridVyn::Notification(TComponent* component, TOperation operation) {
    TCustomGrid::Notification(component, operation);
    // Only removals matter. Each reference held below is cleared when the component it points to
    // is freed.
    if (operation != opRemove) return;
    MemTableDataSetRemoved(component);
    if (sumList_) sumList_->ComponentFreed(component);
    // Members are checked for null because notifications can arrive after the destructor has reset
    // them.
    if (dataLink_ && component == DataSource()) SetDataSource(nullptr);
    if (titleImageLink_ && component == TitleImages()) SetTitleImages(nullptr);
    for (TDBGridVynScrollBar* bar : {horzScrollBar_.get(), static_cast<TDBGridVynScrollBar*>(vertScrollBar_.get())})
        if (bar && component == bar->ExtScrollBar()) bar->SetExtScrollBar(nullptr);
    if (!columns_) return;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumnVyn* column = columns_->Items(i);
        // The field pointer is cleared directly on the column, without any setter.
        if (column->field_ == component) column->field_ = nullptr;
        if (column->PopupMenu() == component) column->SetPopupMenu(nullptr);
        if (column->ImageList() == component) column->SetImageList(nullptr);
        if (column->DropDownBox()->ListSource() == component) column->DropDownBox()->SetListSource(nullptr);
    }
}

// ---- Coordinates --------------------------------------------------------------------------------

TField* TCustomDBGridVyn::SelectedField() const {
    const int index = SelectedIndex();
    // An index outside the columns, such as a negative one, gives no field rather than failing.
    if (index < 0 || index >= columns_->Count()) return nullptr;
    return columns_->Items(index)->BoundField();
}

void TCustomDBGridVyn::SelectColumnOfField(TField* field) {
    // Only the first column bound to the field is selected. If no column matches, nothing changes.
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->Items(i)->BoundField() == field) {
            SelectColumnByIndex(i);
            return;
        }
}

void TCustomDBGridVyn::SelectColumnByIndex(int index) {
    // Data indexes exclude the indicator column, so they are converted to grid columns first.
    const int col = DataToRawColumn(index);
    // The column current already stays so, its editor open over its text.
    // A frozen column is made current as a click on it makes it.
    if (col == Col() || col < indicatorOffset_ || col >= ColCount()) return;
    MoveColRow(col, Row(), true, true);
    InvalidateEditor();
}

// ---- Layout brackets --------------------------------------------------------------------------------

void TCustomDBGridVyn::BeginUpdate() { ++updateLock_; }

void TCustomDBGridVyn::EndUpdate() {
    // The counter never drops below zero, so an unmatched EndUpdate does nothing.
    if (updateLock_ > 0) --updateLock_;
}

// Each layout bracket also holds an update lock. Only the outermost bracket opens the columns'
// update.
void TCustomDBGridVyn::BeginLayout() {
    BeginUpdate();
    if (layoutLock_ == 0) columns_->BeginUpdate();
    ++layoutLock_;
}

void TCustomDBGridVyn::EndLayout() {
    // An EndLayout with no open bracket is ignored.
    if (layoutLock_ == 0) return;
    // The unwinding mirrors BeginLayout and runs on both the normal and the exception path, so a
    // failing pass never leaves the locks held.
    auto close = [this] {
        if (layoutLock_ == 1) columns_->EndUpdate();
        --layoutLock_;
        EndUpdate();
    };
    // The pass lets no editor show: one that stood open over its cell, with
    // text the user typed, opens again as it was, caret and all.
    TInplaceEdit* editor = InplaceEditor();
    // Only the outermost bracket records the editor, because only it runs the pass that may hide
    // it.
    const bool editorShown = layoutLock_ == 1 && editor && editor->Visible();
    const AnsiString shownText = editorShown ? editor->EditText() : AnsiString();
    const int selStart = editorShown ? editor->SelStart() : 0, selLength = editorShown ? editor->SelLength() : 0;
    try {
        // Nested brackets defer the pass to the outermost EndLayout.
        if (layoutLock_ == 1) LayoutPass();
    } catch (...) {
        close();
        throw;
    }
    close();
    // If a bracket is still open after unwinding, the editor work waits for it.
    if (layoutLock_ > 0) return;
    // The always-shown editor stands over the current cell after the pass,
    // also where work inside the bracket (the columns made anew) hid it.
    if (!editorShown && EditorAlwaysVisible() && (!InplaceEditor() || !InplaceEditor()->Visible())) {
        ShowEditor();
        return;
    }
    // The editor is reopened only if it is the same object that was shown and the pass left it
    // hidden.
    if (!editorShown || editor != InplaceEditor() || editor->Visible()) return;
    ShowEditor();
    // The caret and selection are restored only when the reopened text matches. For example, "abc"
    // with the caret at 2 returns to 2, but a different text keeps the fresh caret.
    if (editor->Visible() && editor->EditText() == shownText) {
        editor->SetSelStart(selStart);
        editor->SetSelLength(selLength);
    }
}

void TCustomDBGridVyn::CancelLayout() {
    if (layoutLock_ == 0) return;
    // This unwinds the same locks as EndLayout but runs no pass and touches no editor.
    if (layoutLock_ == 1) columns_->EndUpdate();
    --layoutLock_;
    EndUpdate();
}

bool TCustomDBGridVyn::BeginLayoutIfFree() {
    // Either lock refuses. A request made while only BeginUpdate is held is dropped, since
    // EndUpdate runs no pass.
    if (layoutLock_ > 0 || updateLock_ > 0) return false;
    BeginLayout();
    return true;
}

void TCustomDBGridVyn::RequestLayout() {
    if (BeginLayoutIfFree()) EndLayout();
}

void TCustomDBGridVyn::PostDeferredLayout() {
    if (HandleAllocated()) {
        MSG queued;
        // At most one deferred layout message is queued, however often this is called.
        if (!PeekMessage(&queued, Handle(), WM_DEFERRED_LAYOUT_VYN, WM_DEFERRED_LAYOUT_VYN, PM_NOREMOVE))
            PostMessage(Handle(), WM_DEFERRED_LAYOUT_VYN, 0, 0);
    }
    // This closes the bracket the caller opened, as in Loaded, without running the pass now. The
    // queued message brings the pass later. Without a window handle, nothing is queued.
    CancelLayout();
}

void TCustomDBGridVyn::DiscardPendingMessage(UINT message) {
    if (!HandleAllocated()) return;
    MSG removed;
    // PeekMessage retrieves WM_QUIT whatever the filter range, so a quit taken by accident is
    // posted again with its exit code.
    if (PeekMessage(&removed, Handle(), message, message, PM_REMOVE) && removed.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(removed.wParam));
}

void TCustomDBGridVyn::RebuildSortMarkedColumns() {
    sortMarkedColumns_->Clear();
    std::vector<TColumnVyn*> marked;
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->Items(i)->Title()->SortMarker() != smNoneVyn) marked.push_back(columns_->Items(i));
    // Columns are ordered by sort index. The stable sort keeps column order among equal indexes,
    // so two columns both at index 1 stay left to right.
    std::stable_sort(marked.begin(), marked.end(), [](TColumnVyn* a, TColumnVyn* b) {
        return a->Title()->SortIndex() < b->Title()->SortIndex();
    });
    for (TColumnVyn* column : marked) sortMarkedColumns_->Add(column);
}

void TCustomDBGridVyn::GetDatasetFields(std::vector<TField*>& fields) const {
    TDataSet* dataSet = dataLink_->DataSet();
    // Fields are appended to what the vector already holds. Without a dataset, nothing is added.
    if (!dataSet) return;
    for (int i = 0; i < dataSet->FieldCount(); ++i) fields.push_back(dataSet->Fields()->Fields(i));
}

// ---- Reactions to the data link --------------------------------------------------------------------

void TCustomDBGridVyn::LinkActiveChanged(bool active) {
    if (!active) {
        TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
        // A layout saved from an earlier deactivation is dropped, so only a dataset that is still
        // active at this moment leaves one behind.
        layoutAtSourceOff_.reset();
        if (dataSet && dataSet->Active()) layoutAtSourceOff_ = dataSet->RecordsLayout();
        HideEditor();
    }
    selection_->DataLinkActiveChanged(active);
    sumList_->SetWatchedDataSet(DataSource() ? DataSource()->DataSet() : nullptr);
    RequestLayout();
    // The always-shown editor opens only after the layout above has placed the columns.
    if (active && EditorAlwaysVisible()) ShowEditorNow();
    UpdateVertScrollBar();
    CheckMemTableMode();
    // A reactivated link restores the sorting, after the columns and scroll bar are up to date.
    if (active) SortAgainAfterReopen();
}


void TCustomDBGridVyn::InvalidateIndicator() {
    if (!options_.Contains(dgIndicator) || !HandleAllocated()) return;
    // Column 0 is the indicator. When indicatorRow_ is outside the rows, the current row is
    // repainted instead.
    InvalidateCell(0, indicatorRow_ >= 0 && indicatorRow_ < RowCount() ? indicatorRow_ : Row());
}

void TCustomDBGridVyn::InvalidateSelection() {
    // Any existing selection may span the whole grid, so everything is repainted. The current row
    // is repainted in all cases.
    if (selection_->Kind() != gstNon) Invalidate();
    InvalidateRow(Row());
}

int TCustomDBGridVyn::VisibleDataRowCount() const {
    if (footerRowCount_ == 0) return VisibleRowCount();
    // Footer rows plus one more row are taken from the visible count, with at least one row left.
    // For example, 20 visible rows with 2 footer rows give 17, and 3 with 2 give 1.
    return std::max(VisibleRowCount() - footerRowCount_ - 1, 1);
}

bool TCustomDBGridVyn::SelectionKindAllowed(TDBGridVynSelectionType kind) const {
    if (kind == gstNon) return true;
    if (!options_.Contains(dgMultiSelect) || !allowedSelections_.Contains(kind)) return false;
    // Row selection rules out rectangle and column kinds. With dgMultiSelect and dgRowSelect set,
    // only row-wise kinds that appear in allowedSelections_ pass.
    return (kind != gstRectangle && kind != gstColumns) || !options_.Contains(dgRowSelect);
}

void TCustomDBGridVyn::InvalidateFooter() {
    if (footerRowCount_ == 0 || !HandleAllocated()) return;
    // The footer is the last footerRowCount_ rows. The max keeps the start at zero when there are
    // fewer rows than that.
    for (int row = std::max(RowCount() - footerRowCount_, 0); row < RowCount(); ++row) InvalidateRow(row);
}

bool TCustomDBGridVyn::ColumnEditable(int col) const {
    const int index = RawToDataColumn(col);
    // The grid and its options can forbid editing before the column is checked. The column and its
    // field can then forbid it too.
    if (index < 0 || index >= columns_->Count() || !options_.Contains(dgEditing) || readOnly_) return false;
    TColumnVyn* column = columns_->Items(index);
    TField* field = column->BoundField();
    return !column->ReadOnly() && field && field->CanModify();
}

bool TCustomDBGridVyn::EditAllowed() const {
    if (!dataLink_->Active()) return false;
    TDataSet* dataSet = dataLink_->DataSet();
    // This needs update rights or an insert in progress. The dataset must also have records, or
    // insert or append must be allowed. For example, an empty dataset with only alopUpdateVyn
    // gives false.
    return (allowedOperations_.Contains(alopUpdateVyn) || dataSet->State() == dsInsert) &&
           (!dataSet->IsEmpty() || allowedOperations_.Contains(alopInsertVyn) ||
            allowedOperations_.Contains(alopAppendVyn));
}

bool TCustomDBGridVyn::TrySetFocus() {
    // A grid that cannot take focus reports success without trying.
    if (!CanFocus()) return true;
    SetFocus();
    const HWND focus = GetFocus();
    // Focus on the inplace editor counts as focus on the grid.
    if (focus != Handle() && !(InplaceEditor() && InplaceEditor()->HandleAllocated() &&
                                focus == InplaceEditor()->Handle())) {
        TCustomForm* form = Screen->ActiveCustomForm();
        // When the active form is an MDI parent, focus is forced onto the grid's window directly.
        if (auto* main = dynamic_cast<TForm*>(form); main && main->FormStyle() == fsMDIForm) ::SetFocus(Handle());
    }
    const HWND now = GetFocus();
    return now == Handle() || (InplaceEditor() && InplaceEditor()->HandleAllocated() && now == InplaceEditor()->Handle());
}

bool TCustomDBGridVyn::EditorAlwaysVisible() const {
    // While the filter row is being edited, the always-shown editor option does not apply.
    return options_.Contains(dgAlwaysShowEditor) && !filterRowEditing_;
}

void TCustomDBGridVyn::ShowEditorNow() {
    if (filterRowEditing_)
        ShowFilterEditor(true);
    else
        ShowEditor();
}

// ---- Event hooks ----------------------------------------------------------------------------------

void TCustomDBGridVyn::CellClick(TColumnVyn* column) { OnCellClick_(column); }

void TCustomDBGridVyn::CheckTitleButton(int col, bool& enabled) {
    // Out-of-range columns get a disabled button without calling the handler.
    if (col < 0 || col >= columns_->Count()) {
        enabled = false;
        return;
    }
    OnCheckButton_(this, col, columns_->Items(col), enabled);
}

void TCustomDBGridVyn::ColEnter() {
    ApplyIme();
    OnColEnter_(this);
}

void TCustomDBGridVyn::ColExit() { OnColExit_(this); }
void TCustomDBGridVyn::TitleBtnClick(int col, TColumnVyn* column) { OnTitleBtnClick_(this, col, column); }

void TCustomDBGridVyn::DrawColumnCell(const TRect& rect, int dataCol, TColumnVyn* column, TGridDrawState state) {
    OnDrawColumnCell_(this, rect, dataCol, column, state);
}

void TCustomDBGridVyn::DrawDataCell(const TRect& rect, TField* field, TGridDrawState state) {
    OnDrawDataCell_(this, rect, field, state);
}

void TCustomDBGridVyn::EditButtonClick() { OnEditButtonClick_(this); }

void TCustomDBGridVyn::GetCellParams(TColumnVyn* column, TFont* font, TColor& background, TGridDrawState state) {
    OnGetCellParams_(this, column, font, background, state);
}

void TCustomDBGridVyn::GetFooterParams(int dataCol, int row, TColumnVyn* column, TFont* font, TColor& background,
                                       TAlignment& alignment, TGridDrawState state, AnsiString& text) {
    OnGetFooterParams_(this, dataCol, row, column, font, background, alignment, state, text);
}

void TCustomDBGridVyn::TitleClick(TColumnVyn* column) { OnTitleClick_(column); }

// ---- Input methods ----------------------------------------------------------------------------------

void TCustomDBGridVyn::UpdateIme() {
    // The defaults captured in CreateWnd come first. A column overrides a value only where it owns
    // it, so other columns never inherit a previous column's mode.
    SetImeMode(defaultImeMode_);
    SetImeName(defaultImeName_);
    const int index = SelectedIndex();
    if (index >= 0 && index < columns_->Count()) {
        TColumnVyn* column = columns_->Items(index);
        if (column->Owns(cvImeMode)) SetImeMode(column->ImeMode());
        if (column->Owns(cvImeName)) SetImeName(column->ImeName());
    }
    // The inplace editor mirrors whatever the grid settled on.
    if (TInplaceEdit* editor = InplaceEditor()) {
        editor->SetImeMode(ImeMode());
        editor->SetImeName(ImeName());
    }
}

void TCustomDBGridVyn::ApplyIme() {
    // The platform's one input method is switched on or off with the mode.
    UpdateIme();
}

// ---- Window and streaming -------------------------------------------------------------------------

void TCustomDBGridVyn::CreateWnd() {
    // The update lock makes BeginLayoutIfFree refuse, so layout requests raised while the window
    // is built are dropped. The lock is released on both paths.
    BeginUpdate();
    try {
        TCustomGrid::CreateWnd();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // Flat grids use their own button width; raised ones use the system scroll bar width.
    editButtonWidth_ = flat_ ? FlatButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
    editButtonHeight_ = EditButtonHeightFor(DefaultRowHeight());
    // Auto-fit needs a full layout. Otherwise the row count and current record are brought up to
    // date with the new window.
    if (autoFitColWidths_) {
        RequestLayout();
    } else {
        RecalcRowCount();
        RecordChanged(nullptr);
    }
    UpdateVertScrollBar();
    // The window's input method settings become the defaults that UpdateIme restores between
    // columns.
    defaultImeMode_ = ImeMode();
    defaultImeName_ = ImeName();
}

void TCustomDBGridVyn::Loaded() {
    TCustomGrid::Loaded();
    // Streamed columns set the column count before any layout. With no columns the count is left
    // as it is.
    if (columns_->Count() > 0) SetColCount(columns_->Count());
    if (autoFitColWidths_) {
        // Streamed widths become the auto-fit base widths. They are recorded inside one columns
        // update.
        columns_->BeginUpdate();
        for (int i = 0; i < columns_->Count(); ++i)
            columns_->Items(i)->SetAutoFitBaseWidth(columns_->Items(i)->Width());
        columns_->EndUpdate();
        TCustomGrid::SetScrollBars(ssNone);
    }
    RebuildSortMarkedColumns();
    if (DataSource()) sumList_->AfterLoad();
    // A layout runs now. A second bracket is then opened and handed to PostDeferredLayout, which
    // closes it and queues a later pass.
    RequestLayout();
    BeginLayout();
    PostDeferredLayout();
}

void TCustomDBGridVyn::DefineProperties(TFiler* filer) {
    TCustomGrid::DefineProperties(filer);
    filer->DefineProperty(
        "Columns", [this](TReader* reader) { ReadColumns(reader); }, [this](TWriter* writer) { WriteColumns(writer); },
        ColumnsStored(filer));
}

// Designed columns are written whole. Against an ancestor grid they are
// written where one side is designed and the other not, or where both are
// and differ; automatic columns follow the data and are never written.
bool TCustomDBGridVyn::ColumnsStored(TFiler* filer) const {
    auto* ancestor = dynamic_cast<TCustomDBGridVyn*>(filer->Ancestor());
    if (!ancestor) return columns_->Customized();
    // For example, designed columns over an ancestor with automatic ones are written. Two designed
    // sets are written only if they differ.
    if (ancestor->columns_->Customized() != columns_->Customized()) return true;
    return columns_->Customized() &&
           !CollectionsEqual(columns_.get(), ancestor->columns_.get(), Owner(), ancestor->Owner());
}

void TCustomDBGridVyn::ReadColumns(TReader* reader) {
    // The streamed collection replaces the current columns instead of adding to them.
    columns_->Clear();
    reader->ReadCollection(columns_.get());
}

// Automatic columns written against designed ones are written as none, so
// that reading over the ancestor clears its columns.
void TCustomDBGridVyn::WriteColumns(TWriter* writer) {
    writer->WriteCollection(columns_->Customized() ? columns_.get() : nullptr);
}

TInplaceEdit* TCustomDBGridVyn::CreateEditor() { return TDBGridInplaceEdit::Create(this); }

void TCustomDBGridVyn::DefaultHandler(TMessage& Message) {
    TCustomGrid::DefaultHandler(Message);
    // Only a right-button release after the base handling can pop a column menu.
    if (Message.Msg != WM_RBUTTONUP) return;
    const TGridCoord cell = MouseCoord(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    const int index = RawToDataColumn(cell.X);
    // Title rows above topDataOffset_ and positions outside the columns get no menu.
    if (cell.Y < topDataOffset_ || index < 0 || index >= columns_->Count()) return;
    TPopupMenu* menu = columns_->Items(index)->PopupMenu();
    if (!menu || !menu->AutoPopup()) return;
    // WM_CANCELMODE ends any mouse capture or drag before the menu takes the input.
    SendMessage(Handle(), WM_CANCELMODE, 0, 0);
    menu->SetPopupComponent(this);
    // The menu needs screen coordinates, and the message gives client coordinates.
    POINT at{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    ::ClientToScreen(Handle(), &at);
    menu->Popup(at.x, at.y);
    // A non-zero result marks the click as handled by the column's menu.
    Message.Result = 1;
}

void TCustomDBGridVyn::ColumnMoved(int fromIndex, int toIndex) {
    // The move taken back below, after the field refused the typed text.
    if (movingColumn_) return;
    // The flag stays true only for this call and is restored on every exit. The reverse MoveColumn
    // below therefore comes back into this method and returns at once.
    ValueRestorer<bool> moving(movingColumn_, true);
    // The base grid has moved the cells, and the current one with its
    // column: the typed text goes into its own field now, or the move is
    // taken back and the grid stays as it was.
    try {
        StoreTypedText();
    } catch (...) {
        MoveColumn(toIndex, fromIndex);
        throw;
    }
    stFilter_->BeginUpdate();
    try {
        // The base grid reports grid columns, so both ends are converted to data indexes before
        // the column's own index moves.
        const int from = RawToDataColumn(fromIndex);
        const int to = RawToDataColumn(toIndex);
        columns_->Items(from)->SetIndex(to);
        OnColumnMoved_(this, from, to);
        // The column being filtered keeps its filter editor.
        if (filterColumn_ == from)
            filterColumn_ = to;
        else if (filterColumn_ > from && filterColumn_ <= to)
            --filterColumn_;
        else if (filterColumn_ < from && filterColumn_ >= to)
            ++filterColumn_;
    } catch (...) {
        // The filter's update bracket closes on failure as well.
        stFilter_->EndUpdate();
        throw;
    }
    stFilter_->EndUpdate();
    // The filter editor is placed again once its column index is final.
    RefreshFilterEditor();
}
