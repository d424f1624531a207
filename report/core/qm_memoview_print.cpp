// The text object's content for each band occurrence: events, expansion of
// its expressions or its bound field, the highlight, and the prepared copy
// with repeated values suppressed or merged into one tall cell.
#include <optional>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_utils.h"

// Runs once before a report is built.
void TQmCustomMemoView::Prepare() {
    ValueChanged = false;
    // A positive height is made negative so it is taken as character height, as in layout.
    if (font_->Height() > 0) font_->SetHeight(-font_->Height());
    if (ParentReport && !highlight_->Condition().empty())
        highlight_->SetCondition(ParentReport->Parser()->ToPostfix(highlight_->Condition()));
}

void TQmCustomMemoView::ExpandMemo() {
    // SplitMode nonzero means CalcHeight or a page split has already filled Memo1.
    if (SplitMode != 0) return;
    if (OnBeforeCalc()) OnBeforeCalc()(this);
    bool expand = true;
    if (OnBeforePrint()) {
        const AnsiString text = Memo->Text();
        OnBeforePrint()(this);
        // A handler that changed Memo gets its text in Memo1, Memo is restored for the next
        // occurrence, and expansion is skipped.
        if (Memo->Text() != text) {
            Memo1->Assign(Memo.get());
            Memo->SetText(text);
            expand = false;
        }
    }
    if (ParentReport && ParentReport->OnBeforePrint) {
        Memo1->Assign(Memo.get());
        const AnsiString text = Memo1->Text();
        // The report's handler edits the copy in Memo1; any change there also skips expansion.
        ParentReport->DoBeforePrint(Memo1.get(), this);
        expand = expand && Memo1->Text() == text;
    }
    // PrepareText clears Memo1 first, so an unchanged copy made above is discarded.
    if (expand) PrepareText();
    if (OnAfterCalc()) OnAfterCalc()(this);
}

void TQmCustomMemoView::PrepareText() {
    Memo1->Clear();
    std::optional<ValueRestorer<bool>> blanking;
    if (ParentReport && ParentReport->AppendBlanking) {
        // While blank rows are appended, objects without PrintAtAppendBlank keep an empty Memo1.
        if (!Flag(QmFlag::PrintAtAppendBlank)) return;
        blanking.emplace(ParentReport->AppendBlanking, false);
    }
    // Bound-field text comes straight from the dataset field and skips expression expansion.
    if (Flag(QmFlag::DBFieldOnly) && Dataset && !DataFieldName.empty() && ParentReport) {
        Variant value;
        Dataset->GetFieldValue(DataFieldName, ParentReport->ConvertNulls(), value);
        ParentReport->CurrentValue = value;
        HasValue = !Flag(QmFlag::HideZeros) || HideZeroValue(value);
        try {
            Memo1->SetText(FormatValue(value, PackedFormat, DisplayFormat()));
        } catch (const Exception&) {
            // A value that fails to format sets the report's error flag and leaves Memo1 empty.
            ParentReport->ErrorFlag = true;
        }
        return;
    }
    AppendExpandedLines();
}

void TQmCustomMemoView::GetBlob() {
    // Blank rows get no blob.
    if (ParentReport && ParentReport->AppendBlanking) return;
    if (Dataset) Dataset->AssignBlobTo(DataFieldName, Memo1.get());
}

bool TQmCustomMemoView::HighlightChecked() const {
    return ParentReport && !ParentReport->AppendBlanking && !highlight_->Condition().empty();
}

void TQmCustomMemoView::ApplyHighlight(bool withColor) {
    if (!HighlightChecked()) return;
    try {
        const Variant result = ParentReport->Parser()->CalcPostfix(highlight_->Condition());
        // Any nonzero result applies the highlight; zero leaves the font and fill unchanged.
        if (VarAsType(result, varDouble).AsDouble() == 0) return;
        font_->Assign(highlight_->Font());
        // Fill colour changes only when printing; CalcHeight passes false.
        if (withColor) FillColor = highlight_->Color();
    } catch (const Exception& e) {
        // A failing condition is reported in ErrorText, and the font stays unchanged.
        ParentReport->ErrorText = Name() + ": " + e.Message();
    }
}

bool TQmCustomMemoView::MergeContinues() const {
    const TQmRepeatedOptions* repeated = repeatedOptions_.get();
    if (!repeated->SuppressRepeated() || !repeated->MergeRepeated()) return false;
    if (ParentReport && ParentReport->AppendBlanking && !Flag(QmFlag::PrintAtAppendBlank)) return false;
    const Integer page = ParentReport ? ParentReport->PageNo : 0;
    // A merge continues only on the page of the last written value, with the same text, while the
    // master, if any, has not changed.
    return page == LastPage && Memo1->Text() == LastValue && (!MasterMemo || !MasterMemo->ValueChanged);
}

void TQmCustomMemoView::Print(TStream* stream) {
    PrintingFlag = true;
    if (font_->Height() > 0) font_->SetHeight(-font_->Height());
    AlignToBand();
    const bool mayBecomeVisible =
        ParentReport && (!ParentReport->PassList.empty() || ParentReport->OnBeforePrint || OnBeforePrint());
    if (Visible || mayBecomeVisible) ExpandMemo();
    if (!Visible) {
        PrintingFlag = false;
        return;
    }
    // The highlight and a split's layout change the font for this copy
    // only; a text with neither keeps its font untouched.
    std::unique_ptr<TFont> savedFont;
    if (HighlightChecked() || (SplitMode == 2 && ParentReport)) {
        savedFont.reset(TFont::Create());
        savedFont->Assign(font_.get());
    }
    const TColor savedFill = FillColor;
    ApplyHighlight(true);

    std::unique_ptr<TStringList> fullText;
    bool marker = false;
    // On a page split only the lines DrawLines fits are kept for this page; fullText keeps the
    // whole text.
    if (SplitMode == 2 && ParentReport) {
        BeginDraw(ParentReport->MeasuringCanvas());
        marker = Memo1->Count() > 0 && Memo1->Strings(Memo1->Count() - 1) == LayoutMarker;
        if (marker) Memo1->Delete(Memo1->Count() - 1);
        TrimTrailingBlanks();
        fullText.reset(TStringList::Create());
        fullText->Assign(Memo1.get());
        DrawLines();
        while (Memo1->Count() > DrawnLineCount) Memo1->Delete(Memo1->Count() - 1);
        if (marker) Memo1->Add(LayoutMarker);
        EndDraw();
    }

    const TQmRepeatedOptions* repeated = repeatedOptions_.get();
    bool suppressed = false;
    // A suppressed repeat prints empty and does not update LastValue.
    if (repeated->SuppressRepeated() && !repeated->MergeRepeated() && Memo1->Text() == LastValue) {
        Memo1->Clear();
        suppressed = true;
    }
    if (MergeContinues()) {
        // The first cell of the run reaches down to this row and keeps the
        // font it was written with, so its record keeps its length.
        ValueChanged = false;
        // The first cell's record is rewritten at its stream position, stretched to this row.
        // Example: first top 100, this top 150, height 50 give top 100, height 100.
        const Int64 here = stream->Position();
        const Integer top = Top, height = Height;
        std::unique_ptr<TFont> rowFont(TFont::Create());
        rowFont->Assign(font_.get());
        if (firstCellFont_) font_->Assign(firstCellFont_.get());
        stream->SetPosition(firstCellPosition_);
        Height = Height + Top - firstCellTop_;
        Top = firstCellTop_;
        Memo1->SetText(SavedText);
        WriteObject(stream);
        stream->SetPosition(here);
        Top = top;
        Height = height;
        font_->Assign(rowFont.get());
    } else {
        // A changed value starts a new run at this row's stream position.
        ValueChanged = true;
        firstCellPosition_ = stream->Position();
        firstCellTop_ = Top;
        // Only a text whose repeats are suppressed starts a merged run.
        if (repeated->SuppressRepeated()) {
            if (!firstCellFont_) firstCellFont_.reset(TFont::Create());
            firstCellFont_->Assign(font_.get());
        }
        WriteObject(stream);
        if (repeated->SuppressRepeated() && !suppressed) {
            LastValue = Memo1->Text();
            SavedText = LastValue;
            LastPage = ParentReport ? ParentReport->PageNo : 0;
        }
    }

    if (fullText) {
        const int printed = DrawnLineCount;
        Memo1->Assign(fullText.get());
        // The remainder after the printed lines becomes Memo1 for the next page; the marker is put
        // back so Draw does not wrap it again.
        for (int i = 0; i < printed && Memo1->Count() > 0; ++i) Memo1->Delete(0);
        if (marker) Memo1->Add(LayoutMarker);
    }
    FillColor = savedFill;
    if (savedFont) font_->Assign(savedFont.get());
    // Resets SplitMode so the next occurrence is expanded again.
    SplitMode = 0;
    PrintingFlag = false;
}
