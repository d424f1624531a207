// The preview's text search: each page drawn into a metafile whose text
// records are read in order, the hit's page shown with the hit inverted.
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/gdi/wingdi_emf.h"
#include "platform/win/winpaint.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/metafile.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_failurewords.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_reportwindows.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"
#include "report/ui/qm_dlgfind.h"
#include "report/ui/qm_preview.h"

bool IsSearchMatch(const AnsiString& searchText, const AnsiString& text, bool wholeWords) {
    const std::size_t n = searchText.size();
    if (n == 0) return false;
    // Compared at each character's start only: the bytes of two characters
    // side by side may spell a third.
    for (std::size_t at = 0; at + n <= text.size(); at += AnsiCharSize(text, at)) {
        if (text.compare(at, n, searchText) != 0) continue;
        std::size_t after = at;
        while (after < at + n) after += AnsiCharSize(text, after);
        if (after != at + n) continue;
        if (!wholeWords || after == text.size()) return true;
        const auto next = static_cast<unsigned char>(text[after]);
        if (next == ' ' || next == 13 || next == '-' || IsDBCSLeadByte(next)) return true;
    }
    return false;
}

namespace {

// What one page's enumeration needs and finds.
struct PageSearch {
    const AnsiString& text;
    bool caseSensitive, wholeWords;
    int startRecord;
    int counter = 0;
    bool found = false;
    TRect bounds{};
};

AnsiString RecordText(const ENHMETARECORD* record) {
    const auto* out = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const char* string = reinterpret_cast<const char*>(record) + out->emrtext.offString;
    const std::size_t count = out->emrtext.nChars;
    if (GetWindowsVersionText() != "NT") return AnsiString(string, count);
    WideString wide(count, u'\0');
    std::memcpy(wide.data(), string, count * sizeof(char16_t));
    return WideToAnsi(wide);
}

int SearchRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, std::intptr_t data) {
    auto& search = *reinterpret_cast<PageSearch*>(data);
    // Every record counts, the hit too: the next search starts after it.
    const int index = search.counter++;
    if (record->iType == EMR_EXTTEXTOUTA || record->iType == EMR_EXTTEXTOUTW) {
        AnsiString text = RecordText(record);
        if (!search.caseSensitive) text = AnsiUpperCase(text);
        if (index >= search.startRecord && IsSearchMatch(search.text, text, search.wholeWords)) {
            const RECTL& r = reinterpret_cast<const EMREXTTEXTOUTW*>(record)->rclBounds;
            search.bounds = TRect{r.left, r.top, r.right, r.bottom};
            search.found = true;
            return 0;
        }
    }
    return 1;
}

int RoundEven(double v) { return int(std::nearbyint(v)); }

// Whether the page may show the searched text, decided from its objects'
// lines without drawing them: every text the page draws is a piece of one
// of those lines. A whole word followed by more letters in its line can
// match as drawn only where the line may be cut right after it.
bool MayHold(const TQmReportPage* page, const AnsiString& searched, bool caseSensitive, bool wholeWords) {
    for (const TQmView* view : page->GetObjects()) {
        const auto* memo = dynamic_cast<const TQmCustomMemoView*>(view);
        const bool whole = wholeWords && memo && memo->DrawsLinesWhole();
        for (int i = 0; i < view->Memo1->Count(); ++i) {
            const AnsiString& line = view->Memo1->Strings(i);
            if (IsSearchMatch(searched, caseSensitive ? line : AnsiUpperCase(line), whole)) return true;
        }
    }
    return false;
}

}  // namespace

void TQmPreview::SetSearchText(const AnsiString& text, bool caseSensitive, bool wholeWords) {
    caseSensitive_ = caseSensitive;
    wholeWords_ = wholeWords;
    searchText_ = caseSensitive ? text : AnsiUpperCase(text);
}

void TQmPreview::Find() {
    if (!report_) return;
    {
        const std::unique_ptr<TQmPreviewSearchForm> dialog(TQmPreviewSearchForm::Create(Application));
        dialog->chkCaseSensitive->SetChecked(caseSensitive_);
        dialog->chkWholewords->SetChecked(wholeWords_);
        dialog->edtSearchTxt->SetText(searchText_);
        if (dialog->ShowModal() != mrOk) return;
        SetSearchText(dialog->edtSearchTxt->Text(), dialog->chkCaseSensitive->Checked(), dialog->chkWholewords->Checked());
        if (dialog->rdbFromFirst->Checked())
            SetSearchStart(0);
        else if (currentPage_ != searchPage_ + 1)
            SetSearchStart(currentPage_ - 1);
    }
    FindNext();
}

bool TQmPreview::SearchInPage(TQmEndPage* page, int& counter) {
    TMetafile metafile;
    metafile.SetWidth(page->PageInfo.ScreenWidth);
    metafile.SetHeight(page->PageInfo.ScreenHeight);
    {
        TMetafileCanvas canvas(&metafile, 0);
        page->Visible = true;
        page->Draw(report_, &canvas, TRect{0, 0, metafile.Width(), metafile.Height()});
    }
    PageSearch search{searchText_, caseSensitive_, wholeWords_, startRecord_};
    EnumEnhMetaFile(0, metafile.Handle(), SearchRecord, &search, nullptr);
    counter = search.counter;
    if (!search.found) return false;
    found_ = true;
    foundRect_ = search.bounds;
    return true;
}

bool TQmPreview::SearchesPage(TQmEndPage* page, int& counter, std::exception_ptr& failure) {
    try {
        bool hit = false;
        TellingTheClerk(
            [&] {
                if (!page->Page()) page->CreateObjects(report_, true);
                if (!MayHold(page->Page(), searchText_, caseSensitive_, wholeWords_)) return;
                ++pagesDrawnBySearch_;
                hit = SearchInPage(page, counter);
            },
            [&](const AnsiString& reason) { return PageNotSearchedWords(searchPage_ + 1, reason); });
        if (hit) return true;
    } catch (...) {
        page->Undrawable = true;
        if (!failure) failure = std::current_exception();
    }
    page->FreeObjects();
    return false;
}

void TQmPreview::FindNext() {
    found_ = false;
    TQmEndPages* pages = GetEndPages();
    const int count = GetPageCount();
    int counter = 0;
    // The pages searched are counted in the progress window, whose Cancel
    // ends the search; the surface is not painted meanwhile.
    ready_ = false;
    report_->SetTerminated(false);
    // A page that cannot be drawn is passed over: the first such page found
    // here is told once, after the search; one the surface already told of
    // is passed silently.
    std::exception_ptr failure;
    {
        TQmProgressWindow progress(report_, qmsProcessingPage);
        for (; searchPage_ < count; ++searchPage_) {
            progress.Step(searchPage_ + 1, false);
            if (report_->Terminated()) break;
            TQmEndPage* page = pages->GetPage(searchPage_);
            if (!page->Undrawable && SearchesPage(page, counter, failure)) break;
            startRecord_ = 0;
        }
    }
    ready_ = true;
    report_->SetTerminated(false);
    if (found_) ShowHit(counter);
    else drawPanel_->Invalidate();
    if (failure) std::rethrow_exception(failure);
}

void TQmPreview::ShowHit(int counter) {
    TQmEndPages* pages = GetEndPages();
    currentPage_ = searchPage_ + 1;
    UpdateStatus();
    const TRect& r = pages->GetPage(searchPage_)->PreviewRect;
    const int W = drawPanel_->Width(), H = drawPanel_->Height();
    int x = RoundEven(foundRect_.left * scale_) + r.left, y = RoundEven(foundRect_.top * scale_) + 10;
    const int w = RoundEven((foundRect_.right - foundRect_.left) * scale_);
    const int h = RoundEven((foundRect_.bottom - foundRect_.top) * scale_);
    if (y > H - h) {
        SetVertPosition(r.top + y + h - H - 10);
        y = H - h;
    } else {
        SetVertPosition(r.top - 10);
    }
    if (x > W - w) {
        SetHorzPosition(r.left + x + w - W - 10);
        x = W - w;
    } else {
        SetHorzPosition(r.left - 10);
    }
    startRecord_ = counter;
    Application->ProcessMessages();
    PaintNow();
    // Inverted in place: the next paint of the surface takes the mark away.
    const HDC dc = GetDC(drawPanel_->Handle());
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const int oldMode = SetROP2(dc, R2_XORPEN);
    for (int i = 0; i <= h; ++i) {
        MoveToEx(dc, x, y + i, nullptr);
        LineTo(dc, x + w, y + i);
    }
    SetROP2(dc, oldMode);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(drawPanel_->Handle(), dc);
}
