#include "datagrid/DBGridVynDataLink.h"

#include <algorithm>
#include <vector>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/ui/typedtext.h"
#include "platform/data/dataset.h"
#include "platform/rtl/applicationhandler.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/gridcomposition.h"

namespace {
// The largest number of entries the field map may hold.
constexpr int kMaxMapSize = 0x0FFFFFFF;
}  // namespace

// ---- TGridDataLinkVyn ------------------------------------------------------------

TGridDataLinkVyn::TGridDataLinkVyn(TCustomDBGridVyn* grid) : grid_(grid) { SetVisualControl(true); }

TGridDataLinkVyn::~TGridDataLinkVyn() { ClearFieldMap(); }

bool TGridDataLinkVyn::MapField(const AnsiString& fieldName) {
    if (mappedCount_ >= kMaxMapSize) RaiseInvalidGridOperation("Grid requested to display more than 256 columns");
    TDataSet* dataSet = DataSet();
    TField* field = sparseMap_ ? dataSet->FindField(fieldName) : dataSet->FieldByName(fieldName);
    if (mappedCount_ >= static_cast<int>(fieldMap_.size())) {
        const int capacity = static_cast<int>(fieldMap_.size());
        const int grown = std::min(std::max(capacity == 0 ? 8 : capacity * 2, mappedCount_ + 1), kMaxMapSize);
        fieldMap_.resize(static_cast<std::size_t>(grown));
    }
    fieldMap_[static_cast<std::size_t>(mappedCount_)] = field ? field->Index() : -1;
    if (field) field->FreeNotification(grid_);
    ++mappedCount_;
    return true;
}

void TGridDataLinkVyn::ClearFieldMap() {
    fieldMap_.clear();
    fieldMap_.shrink_to_fit();
    mappedCount_ = 0;
}

TField* TGridDataLinkVyn::MappedField(int index) const {
    if (index < 0 || index >= mappedCount_) return nullptr;
    const int fieldIndex = fieldMap_[static_cast<std::size_t>(index)];
    if (fieldIndex < 0) return nullptr;
    return DataSet()->Fields()->Fields(fieldIndex);
}

bool TGridDataLinkVyn::UsesDefaultFields() const {
    TDataSet* dataSet = DataSet();
    if (!dataSet) return true;
    if (sparseMap_)
        for (int i = 0; i < mappedCount_; ++i)
            if (fieldMap_[static_cast<std::size_t>(i)] < 0) return false;
    return dataSet->DefaultFields();
}

void TGridDataLinkVyn::ResetRecord() {
    // The clerk's Escape: the typed text is given up, the editor reads its
    // field again.
    if (std::exchange(editModified_, false))
        RecordChanged(nullptr);
    else
        DataSet()->Cancel();
}

// A notification keeps text typed and not yet stored: the grid stores it
// into its own field when the editor reads a cell again, when it is left,
// or when the record is posted.
void TGridDataLinkVyn::ActiveChanged() {
    // The source switched off while its dataset stays in edit: the dataset
    // may be posted, cancelled or moved by code unseen by this link, so the
    // text goes into its field now, while the edit it belongs to is known.
    TDataSet* dataSet = DataSet();
    if (!Active() && editModified_ && dataSet && IsEditing(dataSet->State()))
        HandRaisedToApplication([this] { UpdateRecord(); });
    grid_->LinkActiveChanged(Active());
}

void TGridDataLinkVyn::DataEvent(TDataEvent event, std::intptr_t info) {
    if (Active() && (event == deCheckBrowseMode || event == deUpdateState || event == deDisabledStateChange))
        CompleteComposition();
    TDataLink::DataEvent(event, info);
}

void TGridDataLinkVyn::CompleteComposition() {
    // A composition begun in the cell started its edit (the grid's
    // CompositionBegins), as a typed key does.
    if (editModified_) CompleteGridComposition(grid_);
}

void TGridDataLinkVyn::DataSetChanged() {
    grid_->SelectedRows()->FollowRecords();
    grid_->Selection()->FollowRecords();
    grid_->RebuildLayout();
}

void TGridDataLinkVyn::DataSetScrolled(int distance) { grid_->DataScrolled(distance); }

void TGridDataLinkVyn::EditingChanged() {
    // An edit ended (even in code, under DisableControls, where no other
    // event comes): a post stored the typed text first, a cancel gave it up
    // on purpose, and it must not go into a record edited later. The source
    // switched off ends no edit of the dataset.
    TDataSet* dataSet = DataSet();
    if (!Editing() && (Active() || !dataSet || !dataSet->Active()) && std::exchange(editModified_, false) &&
        !Active() && grid_->TypedTextDiffers())
        ReportTypedTextLost("the dataset closed over text typed into a cell");
    grid_->InvalidateIndicator();
}

void TGridDataLinkVyn::FocusControl(TField** field) {
    if (!*field) return;
    grid_->SelectColumnOfField(*field);
    if (grid_->SelectedField() == *field && grid_->TrySetFocus()) {
        *field = nullptr;
        grid_->ShowEditorNow();
    }
}

void TGridDataLinkVyn::LayoutChanged() {
    // The dataset's fields changed (one moved, say): text typed goes into
    // its own field before the columns follow them. A refusal is told, as
    // the dataset's other links must hear of the change all the same.
    HandRaisedToApplication([this] { grid_->BeforeColumnsChange(); });
    {
        ValueRestorer<bool> inLayout(grid_->inLinkLayout_, true);
        grid_->RequestLayout();
    }
    TDataLink::LayoutChanged();
}

void TGridDataLinkVyn::RecordChanged(TField* field) {
    // A value written into the edited cell's own field (a list's choice, a
    // step, a copy from the record above, the application's write) is what
    // the cell holds now and shows: no earlier text may be written over it.
    // A write of another field leaves the typed text pending.
    TColumnVyn* edited = grid_->editColumn_;
    if (field && editModified_ && (field == grid_->SelectedField() || (edited && edited->BoundField() == field)))
        editModified_ = false;
    grid_->RecordChanged(field);
}

void TGridDataLinkVyn::UpdateData() {
    if (updating_) return;
    ValueRestorer<bool> guard(updating_, true);
    CompleteComposition();
    // A text the grid cannot apply (it raised) stays pending, in its editor.
    if (editModified_) grid_->ApplyEditText();
    editModified_ = false;
}

// ---- TBookmarkListVyn ---------------------------------------------------------------

TBookmarkListVyn::TBookmarkListVyn(TCustomDBGridVyn* grid) : grid_(grid) {}

TBookmarkListVyn::~TBookmarkListVyn() {
    ClearAll();
    StateChanged();
}

void TBookmarkListVyn::ForgetFound() {
    cacheText_.clear();
    cacheIndex_ = -1;
}

void TBookmarkListVyn::StateChanged() {
    if (TDBGridVynSelection* selection = grid_->Selection()) selection->DropIfEmpty();
}

void TBookmarkListVyn::ClearAll() {
    if (list_.Count() == 0) return;
    list_.Clear();
    ForgetFound();
    StateChanged();
    grid_->Invalidate();
}

int TBookmarkListVyn::CompareMarks(const TBookmarkStr& a, const TBookmarkStr& b) const {
    return grid_->DataLink()->DataSet()->CompareBookmarks(a, b);
}

TBookmarkStr TBookmarkListVyn::CurrentBookmark() const {
    if (!linkActive_) RaiseInvalidGridOperation("Cannot perform this operation on a closed dataset");
    return grid_->DataLink()->DataSet()->Bookmark();
}

bool TBookmarkListVyn::FindBookmark(const TBookmarkStr& bookmark, int& index) {
    if (bookmark == cacheText_ && cacheIndex_ >= 0) {
        index = cacheIndex_;
        return cacheFound_;
    }
    bool found = false;
    int lo = 0;
    int hi = list_.Count() - 1;
    // Rows marked in their order (Shift with a moving key, Ctrl+Shift+End
    // or Home) fall past the last mark or before the first: their place is
    // known without a search.
    if (hi < 0 || CompareMarks(list_.At(hi), bookmark) < 0)
        lo = hi + 1;
    else if (CompareMarks(list_.At(0), bookmark) > 0)
        hi = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareMarks(list_.At(mid), bookmark);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                lo = mid;
            }
        }
    }
    index = lo;
    cacheText_ = bookmark;
    cacheIndex_ = lo;
    cacheFound_ = found;
    return found;
}

int TBookmarkListVyn::IndexOfBookmark(const TBookmarkStr& bookmark) {
    int index;
    return FindBookmark(bookmark, index) ? index : -1;
}

bool TBookmarkListVyn::CurrentRowMarked() {
    int index;
    return FindBookmark(CurrentBookmark(), index);
}

void TBookmarkListVyn::SetCurrentRowMarked(bool value) {
    const TBookmarkStr bookmark = CurrentBookmark();
    int index;
    if (FindBookmark(bookmark, index) == value) return;
    if (value)
        list_.Insert(index, bookmark);
    else
        list_.Delete(index);
    ForgetFound();
    grid_->InvalidateRow(grid_->Row());
    TDBGridVynSelection* selection = grid_->Selection();
    if (selection->Kind() != gstRecordBookmarks && list_.Count() > 0) {
        selection->Reset();
        selection->SetKind(gstRecordBookmarks);
    }
    StateChanged();
}

void TBookmarkListVyn::SetLinkActive(bool value) {
    ClearAll();
    StateChanged();
    linkActive_ = value;
}

void TBookmarkListVyn::FollowRecords() {
    if (!linkActive_ || list_.Count() == 0) return;
    TDataSet* dataSet = grid_->DataLink()->DataSet();
    // A move (each record of a walk over the marks by their bookmarks)
    // leaves the records where they were: the marks need no look.
    if (dataSet->RecordsLayout() == followedLayout_) return;
    bool kept = true;
    for (int i = 0; i < list_.Count() && kept; ++i)
        kept = dataSet->BookmarkValid(list_.At(i)) && (i == 0 || CompareMarks(list_.At(i - 1), list_.At(i)) < 0);
    followedLayout_ = dataSet->RecordsLayout();
    if (kept) return;
    std::vector<TBookmarkStr> marks;
    for (int i = 0; i < list_.Count(); ++i)
        if (dataSet->BookmarkValid(list_.At(i))) marks.push_back(list_.At(i));
    std::sort(marks.begin(), marks.end(),
              [this](const TBookmarkStr& a, const TBookmarkStr& b) { return CompareMarks(a, b) < 0; });
    list_.Clear();
    for (std::size_t i = 0; i < marks.size(); ++i) list_.Insert(static_cast<int>(i), marks[i]);
    ForgetFound();
    StateChanged();
    grid_->Invalidate();
}

void TBookmarkListVyn::DeleteMarked() {
    FollowRecords();
    TDataSet* dataSet = grid_->DataLink()->DataSet();
    dataSet->DisableControls();
    try {
        for (int i = list_.Count() - 1; i >= 0; --i) {
            dataSet->SetBookmark(list_.At(i));
            dataSet->Delete();
            list_.Delete(i);
            ForgetFound();
        }
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    StateChanged();
}

TGridRect TBookmarkListVyn::MarkedRowsRect() {
    int first = -1;
    int last = -1;
    TGridDataLinkVyn* link = grid_->DataLink();
    if (link->Active()) {
        if (grid_->MemTableMode()) return MemTableMarkedRowsRect();
        const int saved = link->ActiveRecord();
        try {
            for (int i = 0; i < link->RecordCount(); ++i) {
                link->SetActiveRecord(i);
                if (IndexOfBookmark(link->DataSet()->Bookmark()) < 0) continue;
                if (first < 0) first = i;
                last = i;
            }
        } catch (...) {
            link->SetActiveRecord(saved);
            throw;
        }
        link->SetActiveRecord(saved);
    }
    return MarkedRowsSpan(first, last);
}

TGridRect TBookmarkListVyn::MarkedRowsSpan(int first, int last) const {
    if (first < 0) return {-1, -1, -1, -1};
    const int offset = grid_->TopDataOffset();
    return {0, offset + first, grid_->ColCount() - 1, offset + last};
}

TGridRect TBookmarkListVyn::MemTableMarkedRowsRect() {
    int first = -1;
    int last = -1;
    const int lastRow = grid_->MemTableLastRowOnScreen();
    for (int row = grid_->TopRow() - grid_->TopDataOffset(); row <= lastRow; ++row) {
        grid_->BeginRowRead(row);
        bool marked = false;
        try {
            marked = IndexOfBookmark(grid_->DataLink()->DataSet()->Bookmark()) >= 0;
        } catch (...) {
            grid_->EndRowRead();
            throw;
        }
        grid_->EndRowRead();
        if (!marked) continue;
        if (first < 0) first = row;
        last = row;
    }
    return MarkedRowsSpan(first, last);
}
