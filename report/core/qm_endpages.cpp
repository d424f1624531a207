// Prepared pages: setup, rebuilding and storing objects, compression,
// drawing and exporting one page, and the list's page operations.
#include "report/core/qm_endpages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/rtl/memorystatus.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/forms.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_compressthread.h"
#include "report/core/qm_factory.h"
#include "report/core/qm_failurewords.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_event.h"
#include "script/qm_kpinterpreter_fm.h"

namespace {

// Restores the report's current page when a page operation leaves.
class CurrentPageScope {
public:
    // Saves the page that is current now. The destructor puts it back however the scope is left,
    // exceptions included.
    explicit CurrentPageScope(TQmReport* report) : report_(report), saved_(report->CurrentPage) {}
    ~CurrentPageScope() { report_->CurrentPage = saved_; }

private:
    TQmReport* report_;
    TQmCustomPage* saved_;
};

}  // namespace

// Casts the report's compression level to the level type that the compress calls take.
TZCompressionLevel ZLevelOf(TQmReport* report) { return static_cast<TZCompressionLevel>(report->CompressLevel()); }

TQmBkPicture::TQmBkPicture(Integer left, Integer top, Integer width, Integer height, TPicture* picture)
    : Left(left), Top(top), Width(width), Height(height), picture_(TPicture::Create()) {
    // The picture is copied into the one this object owns. With no picture given, the owned one
    // stays empty.
    if (picture) picture_->Assign(picture);
}

// ---- TQmEndPage

TQmEndPage::TQmEndPage(TQmEndPages* owner) : owner_(owner), stream_(TMemoryStream::Create()) {}

TQmEndPage::~TQmEndPage() {
    // Waits for any compression worker first, since that worker still uses this page's streams.
    WaitReady();
    DropObjects();
}

void TQmEndPage::DropObjects() {
    handlers_.clear();
    page_.reset();
}

void TQmEndPage::WaitReady() const {
    // The worker's OnTerminate runs inside the message processing and sets
    // Ready; waiting whatever CompressThread says now keeps the stream safe
    // even when the option was turned off while a worker ran.
    while (!Ready) {
        // Runs pending synchronize calls for up to 10 ms, then pumps messages, until Ready is set.
        CheckSynchronize(10);
        if (Application) Application->ProcessMessages();
    }
}

void TQmEndPage::SetupFromPage(TQmReportPage* page, int bkPictureIndex) {
    WaitReady();
    // Drops the old bytes and any compressed state before the new page data is taken.
    stream_->Clear();
    Compressed = false;
    TakePaper(page);
    TemplatePageNo = static_cast<Byte>(page->TemplatePageNo);
    // A page that does not show its back picture points at an empty background entry. Both the
    // template page number and the picture index are kept in one byte.
    BkPictureIndex = static_cast<Byte>(page->ShowBackPicture ? bkPictureIndex : owner_->EmptyBkPictureIndex());
}

void TQmEndPage::TakePaper(TQmReportPage* page) {
    PaperSize = static_cast<Word>(page->PaperSize);
    Orientation = page->Orientation;
    Bin = page->Bin;
    PageInfo = page->PageInfo;
    Margins = page->Margins;
    PaperWidth = page->PaperWidth;
    PaperHeight = page->PaperHeight;
    Duplex = static_cast<Byte>(page->Duplex);
    NewPrintJob = page->NewPrintJob;
}

void TQmEndPage::SetupFromPage(const TQmEndPage& source) {
    WaitReady();
    stream_->Clear();
    Compressed = false;
    PaperSize = source.PaperSize;
    Orientation = source.Orientation;
    Bin = source.Bin;
    PageInfo = source.PageInfo;
    Margins = source.Margins;
    PaperWidth = source.PaperWidth;
    PaperHeight = source.PaperHeight;
    Duplex = source.Duplex;
    NewPrintJob = source.NewPrintJob;
    TemplatePageNo = source.TemplatePageNo;
    BkPictureIndex = source.BkPictureIndex;
}

Int64 TQmEndPage::SpareMemory() {
    MEMORYSTATUSEX status;
    GlobalMemoryStatusEx(&status);
    // Half of the smaller of free physical and free virtual memory.
    return static_cast<Int64>(std::min(status.ullAvailPhys, status.ullAvailVirtual) / 2);
}

// A decompressed page may grow to that amount or to the largest 32-bit signed size, whichever is
// smaller.
Int64 TQmEndPage::MaxStreamBytes() { return std::min<Int64>(INT32_MAX, SpareMemory()); }

TStream* TQmEndPage::ObjectSource(std::unique_ptr<TMemoryStream>& inflated) const {
    // The stored stream is returned as it is unless both the list and this page are compressed. In
    // that case it is inflated into `inflated`, which the caller holds and must keep alive while
    // reading.
    if (!(owner_->Compressed && Compressed)) return stream_.get();
    inflated.reset(TMemoryStream::Create());
    DecompressStream(stream_.get(), inflated.get(), MaxStreamBytes());
    return inflated.get();
}

void TQmEndPage::CreateObjects(TQmReport* report, bool bindEvents) {
    WaitReady();
    // Old objects and their handlers go before the new page is built.
    DropObjects();
    auto page = std::make_unique<TQmReportPage>(report, PaperSize, PaperWidth, PaperHeight, Orientation, Bin);
    page->Margins = Margins;
    std::unique_ptr<TMemoryStream> inflated;
    TStream* source = ObjectSource(inflated);
    source->SetPosition(0);
    // Whatever fails in reading the objects, but for want of memory, fails
    // because the page's bytes are not what a build writes.
    try {
        // Each object record is a type code byte, then a class name for the add-in code only, then
        // the object's own data.
        for (int made = 0; source->Position() < source->Size(); ++made) {
            // Limits how many objects a page's bytes can make.
            if (made == MaxObjects)
                throw EReadError("A prepared page holds more than " + IntToStr(MaxObjects) + " objects");
            const Byte code = ReadByte(source);
            AnsiString className;
            if (code == QmAddInTypeCode) ReadString(source, className);
            // A code above the add-in code ends the object list.
            if (code > QmAddInTypeCode) break;
            std::unique_ptr<TQmPersistent> object = CreateReportObject(code, className);
            auto* view = dynamic_cast<TQmView*>(object.get());
            // A code without a class has no record length to skip by.
            if (!view) break;
            // The view joins the page before its data is read. InPreparedPage makes it read the
            // shorter prepared form that StoreObjects writes.
            view->AutoNameOnPlace = false;
            view->InPreparedPage = true;
            view->SetParentPage(page.get());
            // From here `object` no longer frees the view; the view stays reachable through the
            // page.
            object.release();
            view->LoadFromStream(source);
            view->InPreparedPage = false;
            // Memos that size their own width are measured again on the report's measuring canvas.
            if (auto* memo = dynamic_cast<TQmCustomMemoView*>(view); memo && memo->Flag(QmFlag::AutoWidth)) {
                memo->Canvas = report->MeasuringCanvas();
                memo->AutoSizeWidth();
            }
        }
    } catch (const EOutOfMemory&) {
        throw;
    } catch (const EOutOfResources&) {
        throw;
    } catch (const Exception& e) {
        throw EDamagedPageError(e.Message());
    }
    // The new page replaces the old objects only after every object has been read.
    page_ = std::move(page);
    if (bindEvents)
        for (TQmView* view : page_->GetObjects()) view->InstallEventHandlers(handlers_, report->Interpreter());
}

void TQmEndPage::StoreObjects(TQmReport* /*report*/) {
    if (!page_) return;
    WaitReady();
    Compressed = false;
    stream_->Clear();
    for (TQmView* view : page_->GetObjects()) {
        // Each view is marked so it writes the prepared form that CreateObjects reads back, and
        // the mark is left set.
        view->InPreparedPage = true;
        WriteByte(stream_.get(), view->TypeCode);
        if (view->TypeCode == QmAddInTypeCode) WriteString(stream_.get(), view->ClassName());
        view->Memo1->Assign(view->Memo.get());
        view->SaveToStream(stream_.get());
    }
    // The bytes just written are compressed at once when the list is compressed.
    Compress();
}

void TQmEndPage::FreeObjects() {
    WaitReady();
    DropObjects();
}

void TQmEndPage::Compress(std::unique_ptr<TMemoryStream>* spareRoom) {
    // Nothing happens when compression is off or the stream is already compressed.
    if (!owner_->Compressed || Compressed) return;
    Compressed = true;
    TQmReport* report = owner_->Report();
    if (report->CompressThread()) {
        // Ready stays false until CompressionDone runs, and every user of the stream waits in
        // WaitReady until then.
        Ready = false;
        threadOutput_.reset(TMemoryStream::Create());
        // The thread frees itself after its OnTerminate.
        thread_ = new TQmCompressThread(stream_.get(), ZLevelOf(report), threadOutput_.get());
        thread_->SetOnTerminate([this](TObject* sender) { CompressionDone(static_cast<TQmCompressThread*>(sender)); });
        thread_->Start();
        return;
    }
    // The packed bytes become the page's stream, and the room the objects
    // were written into goes.
    auto packed = std::unique_ptr<TMemoryStream>(TMemoryStream::Create());
    CompressStream(stream_.get(), packed.get(), ZLevelOf(report));
    // stream_ now holds the packed bytes, and raw the uncompressed ones.
    std::unique_ptr<TMemoryStream> raw = std::exchange(stream_, std::move(packed));
    if (!spareRoom) return;
    // Emptied before it is handed to the caller's spareRoom for the next page to write into.
    raw->SetSize(0);
    *spareRoom = std::move(raw);
}

void TQmEndPage::CompressionDone(TQmCompressThread* thread) {
    thread_ = nullptr;
    // On failure the page keeps its uncompressed stream and is marked uncompressed. Otherwise the
    // worker's output becomes the stream.
    if (thread->Failed()) Compressed = false;
    else stream_ = std::move(threadOutput_);
    threadOutput_.reset();
    // Set last, so that WaitReady returns only once the stream is final.
    Ready = true;
}

namespace {

// What drawing the page into `rect` may decode of its pictures.
std::uint64_t PagePictureBudget(const TRect& rect) {
    // The rectangle's area in pixels, worked out in 64 bits from the absolute width and height.
    // For example, 800 by 600 gives 480000.
    return PictureBudgetFor(std::uint64_t(std::abs(std::int64_t(rect.right) - rect.left)) *
                            std::uint64_t(std::abs(std::int64_t(rect.bottom) - rect.top)));
}

}  // namespace

void TQmEndPage::DrawBackground(TCanvas* canvas, const TQmBackgroundPlace& place) const {
    TQmBkPicture* back = owner_->GetBkPicture(BkPictureIndex);
    TGraphic* graphic = back && back->Picture() ? back->Picture()->Graphic() : nullptr;
    if (!graphic || graphic->Empty()) return;
    const TRect& paper = place.paper;
    // Scales from the page's screen size to the paper rectangle, and uses 1 when there is no
    // screen size. For example, a 794-pixel screen width drawn into 1588 pixels gives kx = 2, so a
    // picture at Left 10 lands 20 pixels in.
    const double kx = PageInfo.ScreenWidth > 0 ? double(paper.right - paper.left) / PageInfo.ScreenWidth : 1.0;
    const double ky = PageInfo.ScreenHeight > 0 ? double(paper.bottom - paper.top) / PageInfo.ScreenHeight : 1.0;
    const auto at = [](Integer v, double k) { return static_cast<LONG>(Round(v * k)); };
    const LONG left = paper.left + at(back->Left, kx), top = paper.top + at(back->Top, ky);
    const HDC dc = canvas->Handle();
    // The clip is narrowed only for the picture. The saved state is restored on both the normal
    // exit and the exceptional one.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, place.clip.left, place.clip.top, place.clip.right, place.clip.bottom);
    try {
        canvas->StretchDraw(TRect{left, top, left + at(back->Width, kx), top + at(back->Height, ky)}, graphic);
    } catch (...) {
        RestoreDC(dc, saved);
        throw;
    }
    RestoreDC(dc, saved);
}

void TQmEndPage::Draw(TQmReport* report, TCanvas* canvas, const TRect& rect, const TQmBackgroundPlace* background) {
    WaitReady();
    // Limits picture decoding, by the target rectangle's area, for the whole draw.
    const TPictureBudget budget(PagePictureBudget(rect));
    if (background) DrawBackground(canvas, *background);
    TQmPrinter* printer = report->GetPrinter();
    // Counts as printing only while the printer prints and this is its canvas. A screen canvas is
    // never printing.
    const bool printing = printer->Printing() && canvas == printer->GetCanvas();
    // Draw mode 1 is used only when printing at 100 percent scale with no target paper; every
    // other case uses 2.
    report->DrawMode = printing && report->PrintScale == 100 && report->TargetPaper == -1 ? 1 : 2;
    // Objects are built when first needed. Events are bound only when not printing.
    if (!page_) CreateObjects(report, !printing);
    report->CurrentPage = page_.get();
    const double kx = PageInfo.ScreenWidth > 0 ? double(rect.right - rect.left) / PageInfo.ScreenWidth : 1.0;
    const double ky = PageInfo.ScreenHeight > 0 ? double(rect.bottom - rect.top) / PageInfo.ScreenHeight : 1.0;
    const auto marginX = static_cast<Integer>(Round(GetspMargin(0) * kx));
    const auto marginY = static_cast<Integer>(Round(GetspMargin(1) * ky));
    const std::vector<TQmView*> objects = page_->GetObjects();
    for (TQmView* view : objects) {
        // On screen, a view is skipped when its scaled bounds, widened by 10 pixels on each side,
        // fall outside the canvas's visible area.
        if (!printing) {
            const auto at = [](Integer v, double k) { return static_cast<LONG>(Round(v * k)); };
            const TRect bounds{rect.left + marginX + at(view->GetspBound(0), kx) - 10,
                               rect.top + marginY + at(view->GetspBound(1), ky) - 10,
                               rect.left + marginX + at(view->GetspBound(4), kx) + 10,
                               rect.top + marginY + at(view->GetspBound(5), ky) + 10};
            if (!RectVisible(canvas->Handle(), &bounds)) continue;
        }
        // When printing, views without the Printable flag are left out unless PrintEverything is
        // set.
        if (printing && !report->PrintEverything && !view->Flag(QmFlag::Printable)) continue;
        view->ScaleX = kx;
        view->ScaleY = ky;
        view->OffsetX = rect.left + marginX;
        view->OffsetY = rect.top + marginY;
        // IsPrinting holds the printing state for this view's draw and returns to its old value
        // afterwards.
        const ValueRestorer<bool> mark(view->IsPrinting, printing);
        view->Draw(canvas);
    }
}

void TQmEndPage::ExportObjects(TQmReport* report) {
    WaitReady();
    const TPictureBudget budget(PagePictureBudget(TRect(0, 0, PageInfo.ScreenWidth, PageInfo.ScreenHeight)));
    CreateObjects(report, false);
    // The objects live only for the export. The scope restores the current page first, and then
    // freeAfter drops the objects, even when the filter throws.
    struct FreeAfter {
        TQmEndPage* page;
        ~FreeAfter() { page->DropObjects(); }
    } freeAfter{this};
    CurrentPageScope scope(report);
    report->CurrentPage = page_.get();
    if (report->CurrentFilter) report->CurrentFilter->OnExportPage(this);
}

Integer TQmEndPage::GetspMargin(int index) const {
    // Only indexes 0 to 3 are valid; any other gives 0. Margins are stored in internal units and
    // returned in screen pixels.
    if (index < 0 || index > 3) return 0;
    return static_cast<Integer>(Round(FromInternalUnits(Margins[static_cast<std::size_t>(index)], qmutScreenPixels)));
}

// ---- TQmEndPages

TQmEndPages::TQmEndPages(TQmReport* report) : report_(report), outline_(TStringList::Create()) {}

TQmEndPages::~TQmEndPages() {
    // OnClear is cleared first so that Clear empties the lists here instead of handing the work to
    // the handler.
    OnClear = nullptr;
    Clear();
    // The pictures kept for turning back to these pages go with them.
    ForgetKeptPictures();
}

void TQmEndPages::Clear() {
    // A set OnClear takes over clearing entirely, and nothing here is cleared then.
    if (OnClear) {
        OnClear(nullptr);
        return;
    }
    pages_.clear();
    bkPictures_.clear();
    outline_->Clear();
    ReadFromFile = false;
}

void TQmEndPages::Delete(int index) {
    // An index out of range is ignored.
    if (index < 0 || index >= GetCount()) return;
    pages_.erase(pages_.begin() + index);
}

namespace {

template <class Pages>
TQmEndPage* InsertAt(Pages& pages, int index, std::unique_ptr<TQmEndPage> page) {
    TQmEndPage* result = page.get();
    // An index out of range appends. For example, -1 or the current count both add at the end.
    if (index < 0 || index >= static_cast<int>(pages.size())) pages.push_back(std::move(page));
    else pages.insert(pages.begin() + index, std::move(page));
    return result;
}

}  // namespace

TQmEndPage* TQmEndPages::InsertPage(int index, TQmReportPage* page) {
    auto endPage = std::make_unique<TQmEndPage>(this);
    // The new page uses the background picture added last.
    endPage->SetupFromPage(page, BkPictureCount() - 1);
    return InsertAt(pages_, index, std::move(endPage));
}

TQmEndPage* TQmEndPages::InsertPageFromInfo(int index, const TQmEndPage& source) {
    auto endPage = std::make_unique<TQmEndPage>(this);
    endPage->SetupFromPage(source);
    return InsertAt(pages_, index, std::move(endPage));
}

TQmEndPage* TQmEndPages::AddPage(TQmReportPage* page) {
    // A page of a build holds about what the one before held: it fills the
    // room that one's objects grew rather than growing its own by doubling.
    std::unique_ptr<TMemoryStream> spareRoom;
    // The previous page is compressed before the new one is added, and its emptied stream is taken
    // as spareRoom.
    if (!pages_.empty()) pages_.back()->Compress(&spareRoom);
    TQmEndPage* added = InsertPage(GetCount(), page);
    if (spareRoom) added->WriteInto(std::move(spareRoom));
    // The events run once the page exists, so that a band they show goes
    // onto the page that begins; a page they begin comes after it.
    if (report_->OnBeginPage) report_->OnBeginPage(report_->PageNo);
    if (page->OnBeginPage()) page->OnBeginPage()(report_->PageNo);
    // Paper is taken again after the events, so the page gets the template page's settings as they
    // stand once the events have run.
    added->TakePaper(page);
    return added;
}

void TQmEndPages::Exchange(int first, int second) {
    // Both indexes must exist; otherwise nothing moves.
    if (!GetPage(first) || !GetPage(second)) return;
    std::swap(pages_[static_cast<std::size_t>(first)], pages_[static_cast<std::size_t>(second)]);
}

void TQmEndPages::AddBkPicture(Integer left, Integer top, Integer width, Integer height, TPicture* picture) {
    bkPictures_.push_back(std::make_unique<TQmBkPicture>(left, top, width, height, picture));
}

int TQmEndPages::EmptyBkPictureIndex() {
    // The first entry without a graphic is reused. An empty entry is added only when there is
    // none.
    for (int i = 0; i < BkPictureCount(); ++i)
        if (!bkPictures_[static_cast<std::size_t>(i)]->Picture()->Graphic()) return i;
    AddBkPicture(0, 0, -1, -1, nullptr);
    return BkPictureCount() - 1;
}

TQmEndPage* TQmEndPages::GetPage(int index) const {
    return index >= 0 && index < GetCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

TQmBkPicture* TQmEndPages::GetBkPicture(int index) const {
    return index >= 0 && index < BkPictureCount() ? bkPictures_[static_cast<std::size_t>(index)].get() : nullptr;
}

bool TQmEndPages::ReportCompressed() const { return report_->CompressLevel() != qmzcNone; }

void TQmEndPages::TakeCompression() {
    // Copies the report's current compression setting and marker, which Compress and ObjectSource
    // then follow through Compressed.
    Compressed = ReportCompressed();
    CompressionMarker = ReportCompressionMarker();
}
