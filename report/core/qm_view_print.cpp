// Report objects on their way into the prepared pages: placed within the
// band being printed, their bracketed expressions replaced by values, and
// written as prepared copies.
#include <algorithm>
#include <memory>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/updatescope.h"
#include "platform/rtl/valuerestorer.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "report/core/qm_view.h"

void TQmReportView::AlignToBand() {
    if (!ParentReport) return;
    // This is set before any early return, so the report names this object as current even when
    // nothing is aligned.
    ParentReport->CurrentObject = this;
    const TQmView* band = ParentReport->CurrentBand;
    const bool parentWidth = Flag(QmFlag::ParentWidth), parentHeight = Flag(QmFlag::ParentHeight);
    // Nothing moves when there is no current band, or when neither a band alignment nor a parent
    // size is asked for.
    if (!band || (BandAlign == qmbaNone && !parentWidth && !parentHeight)) return;
    const bool cross = band->IsCrossBand;
    const auto* page = dynamic_cast<const TQmReportPage*>(ParentReport->CurrentPage);
    // The page's printable width in screen pixels; 0 when the current page is not a TQmReportPage.
    const Integer printable =
        page ? static_cast<Integer>(Round(FromInternalUnits(page->PrintableWidth(), qmutScreenPixels))) : 0;
    switch (BandAlign) {
    case qmbaLeft: Left = cross ? band->Left : 0; break;
    case qmbaRight:
        if (cross)
            Left = band->Left + band->Width - Width;
        else
            SetspBound(0, printable - GetspBound(2));
        break;
    case qmbaBottom:
        if (!cross) Top = band->Top + band->Height - Height;
        break;
    case qmbaTop:
        if (!cross) Top = band->Top;
        break;
    case qmbaCenter:
        // A band at 50 that is 300 wide, with a view 100 wide, gives a left of 50 + 100 = 150. On
        // a page 700 pixels wide it gives 300.
        SetspBound(0, cross ? band->GetspBound(0) + (band->GetspBound(2) - GetspBound(2)) / 2
                            : (printable - GetspBound(2)) / 2);
        break;
    default: break;
    }
    // This runs after BandAlign, so outside cross bands a parent width overrides any horizontal
    // alignment, with left 0.
    if (parentWidth) {
        if (cross) {
            Width = band->Width;
        } else {
            Left = 0;
            SetspBound(2, printable);
        }
    }
    if (parentHeight && !cross) {
        Top = band->Top;
        Height = band->Height;
    }
}

AnsiString TQmReportView::ExpandExpressions(const AnsiString& source) {
    if (!ParentReport) return source;
    // Expanding stays true while the brackets are evaluated and goes back to its old value on
    // every exit, a raise included.
    ValueRestorer<bool> expanding(ParentReport->Expanding, true);
    AnsiString text = source;
    std::size_t at = 0;
    for (;;) {
        // The last character cannot open an expression.
        while (at + 1 < text.size() && text[at] != '[') at += AnsiCharSize(text, at);
        if (at + 1 >= text.size()) break;
        int start = static_cast<int>(at) + 1, end = 0;
        const AnsiString expression = ExtractBracketedText(text, start, end);
        if (end > static_cast<int>(text.size())) break;
        // End lies just past the closing bracket. In a[x]b, at is 1 and end is 4, so the three
        // characters [x] are erased.
        text.erase(at, static_cast<std::size_t>(end) - at);
        const AnsiString value = ParentReport->EvaluateMemoText(this, expression);
        text.insert(at, value);
        // Scanning resumes after the value, so brackets inside a value are not evaluated again.
        at += value.size();
    }
    return text;
}

// Each line goes in as a line of its own, in one update of the copy; a
// value holding line breaks gives the lines a text of it would.
void TQmReportView::AppendExpandedLines() {
    WithinUpdate(*Memo1, [this] {
        for (int i = 0; i < Memo->Count(); ++i) {
            const AnsiString line = Memo->Strings(i);
            const AnsiString expanded = line.empty() || Flag(QmFlag::TextOnly) ? line : ExpandExpressions(line);
            // A line whose expressions come to nothing is dropped, while a line that was empty to
            // begin with is kept.
            if (expanded.empty() && !line.empty()) continue;
            if (expanded.find_first_of("\r\n") == AnsiString::npos) {
                Memo1->Add(expanded);
                continue;
            }
            const std::unique_ptr<TStringList> lines(TStringList::Create());
            lines->SetText(expanded + "\r\n");
            Memo1->AddStrings(lines.get());
        }
    });
}

void TQmReportView::ExpandText() {
    Memo1->Clear();
    if (ParentReport && ParentReport->AppendBlanking) return;
    AppendExpandedLines();
}

// Returns false only for a numeric zero, which becomes empty. The string 0 also becomes empty but
// returns true. Null, empty and nonzero values stay as they are and return true.
bool HideZeroValue(Variant& value) {
    if (VarIsStr(value)) {
        if (value.AsString() == "0") value = AnsiString();
        return true;
    }
    if (VarIsNull(value) || VarIsEmpty(value) || VarAsType(value, varDouble).AsDouble() != 0) return true;
    value = AnsiString();
    return false;
}

void TQmReportView::WriteObject(TStream* stream) {
    WriteByte(stream, TypeCode);
    if (TypeCode == 100) WriteString(stream, ClassName());
    SaveToStream(stream);
}

// Visible is checked only after both handlers, so either handler can keep the object off the pages
// by clearing it.
void TQmReportView::Print(TStream* stream) {
    AlignToBand();
    Memo1->Assign(Memo.get());
    if (onBeforePrint_) onBeforePrint_(this);
    ExpandText();
    if (ParentReport) ParentReport->DoBeforePrint(Memo1.get(), this);
    if (!Visible) return;
    WriteObject(stream);
}

AnsiString TQmReport::EvaluateMemoText(TQmReportView* view, const AnsiString& expression) {
    AnsiString text = expression;
    AnsiString formatText = view->DisplayFormat();
    TQmDisplayFormat format = view->PackedFormat;
    SplitExpressionFormat(text, formatText, format);
    CurrentExpression = text;
    // Measuring or blanking records the expression but returns empty text and an unassigned value,
    // without evaluating anything.
    if (Measuring || AppendBlanking) {
        CurrentValue = Variant();
        return {};
    }
    view->HasValue = true;
    CurrentValue = 0;
    CurrentValue = parser_->CalcText(text);
    Variant value = CurrentValue;
    // A zero value prints as empty and clears HasValue. A string 0 also prints as empty, but
    // HasValue stays true.
    if (view->Flag(QmFlag::HideZeros) && !HideZeroValue(value)) view->HasValue = false;
    try {
        return FormatValue(value, format, formatText);
    } catch (const Exception&) {
        // A value the format cannot show sets ErrorFlag and prints as empty.
        ErrorFlag = true;
        return {};
    }
}

void TQmReport::ExportText(const TRect& rect, int x, int y, TQmView* view, const AnsiString& line) {
    if (CurrentFilter) CurrentFilter->OnText(rect, x, y, line, view);
}

void TQmReport::DoBeforePrint(TStrings* memo, TQmReportView* view) {
    if (view->IsBlobField) view->GetBlob();
    if (OnBeforePrint) OnBeforePrint(memo, view);
}
