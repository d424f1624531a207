// Printer device contexts and print jobs: each page is recorded by a vector
// DC over the printable area at the printer's resolution, and played onto
// Qt's painter (on a printer of the Qt PrintSupport module, or a QPdfWriter
// for the PDF printer) when it ends, placed at the printable area's offset
// on the paper. The DC is made again for a new paper, so paper and
// orientation may change between the pages of one job; copies, colour and
// duplex go to the job as the device settings of its start ask, and a job
// asked in monochrome (or on a printer without colour) draws in grey
// whatever the device.
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/pdftextmaps.h"
#include "platform/print/printerbackend.h"
#include "platform/print/printtofilerun.h"
#include "platform/print/qt/drawncharacters.h"
#include "platform/print/qt/printsupport.h"
#include "platform/print/winspool.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/writeinplace.h"
#include "platform/gdi/qt/gdi_vectorpage.h"
#include "platform/gdi/wingdi.h"

namespace {

struct PaperSize {
    double widthMm = 210, heightMm = 297;  // as the page is printed (oriented)
};

// The printable area on the oriented paper, millimetres from each edge.
struct PaperMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Job {
    // A job printed to a file is written into memory first, so that a file
    // it was to replace stays as it was until the new one is whole.
    QBuffer pdfBytes;
    std::unique_ptr<QPagedPaintDevice> device;
    QString pdfFile;  // where a job printed to a file writes it
    std::string heldAs;  // its place among a print run's held documents
    QPainter painter;
    bool begun = false;
    bool failed = false;  // the device could not be begun
    int error = 0;        // why the job failed, as the system answered
    DrawnCharacters drawn;  // the text of the pages, for a PDF file's text maps
};

struct PrinterDC {
    PrinterDescription printer;
    DEVMODEA settings;
    PaperSize paper;
    PaperMargins margins;
    int dpi = 600;
    std::shared_ptr<gdi::VectorPage> page;
    std::shared_ptr<Job> job;
};

struct PrinterDCs {
    // Recursive: deleting a DC under the lock (ResetDC) forgets its context
    // through the DC's own deletion.
    std::recursive_mutex mutex;
    std::map<HDC, PrinterDC> contexts;
};

// Never destroyed: printer DCs held by static objects are deleted at exit,
// after the statics made later than these contexts are gone.
PrinterDCs& Contexts() {
    static auto* contexts = new PrinterDCs;
    return *contexts;
}

// The documents the open print runs hold, by the file their jobs go to;
// under the contexts' lock.
struct HeldDocuments {
    int runs = 0;
    std::map<std::string, std::shared_ptr<Job>> jobs;
};

HeldDocuments& Held() {
    static auto* held = new HeldDocuments;
    return *held;
}

// The printer DC behind `dc`.
PrinterDC* Find(HDC dc) {
    PrinterDCs& all = Contexts();
    const auto found = all.contexts.find(dc);
    return found == all.contexts.end() ? nullptr : &found->second;
}

// Frees a deleted printer DC's context and the drawing its page holds.
void ForgetContext(HDC dc) {
    std::lock_guard lock(Contexts().mutex);
    Contexts().contexts.erase(dc);
}

PaperSize PaperOf(const PrinterDescription& printer, const DEVMODEA& mode) {
    PaperSize size;
    const auto paper = std::find_if(printer.Papers.begin(), printer.Papers.end(),
                                    [&](const PrinterPaper& p) { return p.Code == mode.dmPaperSize; });
    if ((mode.dmFields & DM_PAPERWIDTH) && (mode.dmFields & DM_PAPERLENGTH) && mode.dmPaperWidth > 0 &&
        mode.dmPaperLength > 0) {
        size = {mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0};
    } else if (paper != printer.Papers.end() && paper->Width > 0 && paper->Height > 0) {
        size = {paper->Width / 10.0, paper->Height / 10.0};
    } else if (const QPageSize known(QPageSize::id(mode.dmPaperSize)); known.isValid()) {
        const QSizeF mm = known.size(QPageSize::Millimeter);
        size = {mm.width(), mm.height()};
    }
    if (mode.dmOrientation == DMORIENT_LANDSCAPE) std::swap(size.widthMm, size.heightMm);
    return size;
}

// Landscape turns the paper a quarter counter-clockwise: its left edge
// becomes the bottom.
PaperMargins MarginsOf(const PrinterDescription& printer, const DEVMODEA& mode) {
    const RECT& m = printer.Margins;
    const PaperMargins portrait{m.left / 10.0, m.top / 10.0, m.right / 10.0, m.bottom / 10.0};
    if (mode.dmOrientation != DMORIENT_LANDSCAPE) return portrait;
    return {portrait.top, portrait.right, portrait.bottom, portrait.left};
}

int Pixels(double mm, int dpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

// Whether the job's drawing comes out in grey.
bool Grey(const PrinterDescription& printer, const DEVMODEA& settings) {
    return !printer.Color || ((settings.dmFields & DM_COLOR) && settings.dmColor == DMCOLOR_MONOCHROME);
}

// A vector DC over the paper's printable area; records it and answers the DC.
HDC MakeContext(PrinterDC context) {
    const int dpi = context.dpi;
    const SIZE paper{Pixels(context.paper.widthMm, dpi), Pixels(context.paper.heightMm, dpi)};
    const PaperMargins& m = context.margins;
    const POINT offset{Pixels(m.left, dpi), Pixels(m.top, dpi)};
    SurfaceDCOptions options{};
    options.size = {std::max(1, int(paper.cx - offset.x - Pixels(m.right, dpi))),
                    std::max(1, int(paper.cy - offset.y - Pixels(m.bottom, dpi)))};
    options.dpi = dpi;
    options.printer = true;
    options.physicalSize = paper;
    options.physicalOffset = offset;
    // The DC's number is known only once made; its deletion looks it up.
    auto self = std::make_shared<HDC>(0);
    options.onDelete = [self] { ForgetContext(*self); };
    context.page = std::make_shared<gdi::VectorPage>(Grey(context.printer, context.settings));
    HDC dc = CreateVectorDC(options, context.page);
    if (!dc) return 0;
    *self = dc;
    Contexts().contexts[dc] = std::move(context);
    return dc;
}

HDC CreatePrinterContext(const char* device, const DEVMODEA* mode) {
    const std::optional<PrinterDescription> printer = device ? FindPrinter(device) : std::nullopt;
    if (!printer) return 0;
    DEVMODEA settings{};
    HANDLE handle = 0;
    OpenPrinter(device, &handle, nullptr);
    DocumentProperties(0, handle, device, &settings, mode, DM_OUT_BUFFER | (mode ? DM_IN_BUFFER : 0));
    ClosePrinter(handle);
    std::lock_guard lock(Contexts().mutex);
    return MakeContext({*printer, settings, PaperOf(*printer, settings), MarginsOf(*printer, settings),
                        std::max(1, printer->PixelsPerInch), nullptr, nullptr});
}

QPageLayout LayoutOf(const PaperSize& paper) {
    return QPageLayout(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF());
}

// The output file of a PDF job: the one given, else the one the user picks,
// ending in .pdf whatever was typed (a dot inside "3.15凭证" makes no kind
// of file), so the file opens as a PDF; the user is asked before the file
// written is replaced.
QString PdfFileName(const DOCINFOA* info) {
    if (info && info->lpszOutput && *info->lpszOutput) return QString::fromStdString(OsFileName(info->lpszOutput));
    auto dialog = std::unique_ptr<TSaveDialog>(TSaveDialog::Create(nullptr));
    dialog->SetFilter("PDF (*.pdf)|*.pdf");
    dialog->SetDefaultExt("pdf");
    dialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
    if (!dialog->ExecuteWriting([](const AnsiString& chosen, Integer) { return WithExtension(chosen, "pdf"); }))
        return {};
    return QString::fromStdString(OsFileName(dialog->FileName()));
}

// Which file a job's pages go to: its output file, or (an empty name) the
// one the PDF printer's user chooses; nothing when they go to a printer.
std::optional<std::string> FileOf(const PrinterDescription& printer, const DOCINFOA* info) {
    if (info && info->lpszOutput && *info->lpszOutput) return std::string(info->lpszOutput);
    if (printer.Name == "PDF") return std::string();
    return std::nullopt;
}

SystemDuplex DuplexOf(const DEVMODEA& mode) {
    if (!(mode.dmFields & DM_DUPLEX)) return SystemDuplex::OneSided;
    switch (mode.dmDuplex) {
    case DMDUP_VERTICAL: return SystemDuplex::LongSide;
    case DMDUP_HORIZONTAL: return SystemDuplex::ShortSide;
    default: return SystemDuplex::OneSided;
    }
}

// The device a job draws on: a PDF writer for the PDF printer and for a job
// printed to a file, else the printer.
std::unique_ptr<QPagedPaintDevice> OutputDevice(const PrinterDescription& printer, const DEVMODEA& settings,
                                                const DOCINFOA* info, int dpi, Job& job) {
    const QString title = info && info->lpszDocName ? QString::fromStdString(AnsiToUtf8(info->lpszDocName)) : QString();
    if (FileOf(printer, info)) {
        job.pdfFile = PdfFileName(info);
        if (job.pdfFile.isEmpty()) return nullptr;
        job.pdfBytes.open(QIODevice::WriteOnly);
        auto writer = std::make_unique<QPdfWriter>(&job.pdfBytes);
        writer->setTitle(title);
        writer->setResolution(dpi);
        return writer;
    }
    SystemPrintJob system;
    system.printer = QString::fromStdString(AnsiToUtf8(printer.Name));
    system.title = title;
    if ((settings.dmFields & DM_COPIES) && settings.dmCopies > 1) system.copies = settings.dmCopies;
    system.grey = Grey(printer, settings);
    if (printer.Duplex) system.duplex = DuplexOf(settings);
    return TheSystemPrintSupport().OpenPrinter(system);
}

// The page's drawing, played over the printable area.
void PrintPage(PrinterDC& context) {
    Job& job = *context.job;
    job.device->setPageLayout(LayoutOf(context.paper));
    if (!job.begun) {
        job.begun = job.painter.begin(job.device.get());
        job.failed = !job.begun;
        if (job.failed) job.error = errno;
    } else {
        job.device->newPage();
    }
    if (!job.begun) return;
    if (!job.pdfFile.isEmpty()) job.drawn.Record(*context.page);
    const double scale = double(job.device->logicalDpiX()) / context.dpi;
    job.painter.save();
    job.painter.scale(scale, scale);
    job.painter.translate(Pixels(context.margins.left, context.dpi), Pixels(context.margins.top, context.dpi));
    job.painter.setRenderHint(QPainter::Antialiasing);
    context.page->Play(job.painter);
    job.painter.restore();
    context.page->Clear();
}

// The PDF a job wrote into memory made whole, then saved in one step: its
// text maps name the characters its pages drew, not others sharing their
// glyphs, so that searches and copies find them. False, errno set for the
// message, when the writer left no whole PDF or the disk cannot hold it; a
// job reported failed leaves no document behind, and the file it was to
// replace as it was. Where no new file can be made beside a file the user
// may write, the user is asked whether to write over it in place; a no is
// ECANCELED.
bool FinishPdf(const Job& job) {
    std::string bytes = job.pdfBytes.data().toStdString();
    const std::size_t end = bytes.find_last_not_of(" \r\n");
    if (end == std::string::npos || end < 4 || bytes.compare(end - 4, 5, "%%EOF") != 0) {
        errno = EIO;
        return false;
    }
    MapGlyphsToDrawnCharacters(bytes, job.drawn.Characters());
    const AnsiString name = Utf8ToAnsi(job.pdfFile.toStdString());
    int error = 0;
    try {
        const bool saved = SaveOfferingToWriteInPlace(name, [&] {
            if (!WriteFileAtomically(name, bytes)) {
                error = errno;
                throw EFCreateError("Cannot create file \"%s\". %s", {name, SysErrorMessage(error)});
            }
            error = 0;
        });
        if (!saved) error = ECANCELED;
    } catch (const Exception&) {
    }
    errno = error;
    return error == 0;
}

}  // namespace

HDC CreateDC(const char* /*driver*/, const char* device, const char* /*port*/, const DEVMODEA* mode) {
    return CreatePrinterContext(device, mode);
}

HDC CreateIC(const char* driver, const char* device, const char* port, const DEVMODEA* mode) {
    return CreateDC(driver, device, port, mode);
}

HDC ResetDC(HDC dc, const DEVMODEA* mode) {
    std::lock_guard lock(Contexts().mutex);
    PrinterDC* context = Find(dc);
    if (!context || !mode) return 0;
    PrinterDC changed = *context;
    DEVMODEA settings{};
    HANDLE handle = 0;
    OpenPrinter(changed.printer.Name.c_str(), &handle, nullptr);
    DocumentProperties(0, handle, nullptr, &settings, mode, DM_OUT_BUFFER | DM_IN_BUFFER);
    ClosePrinter(handle);
    changed.settings = settings;
    changed.paper = PaperOf(changed.printer, settings);
    changed.margins = MarginsOf(changed.printer, settings);
    HDC reset = MakeContext(std::move(changed));
    if (!reset) return 0;
    DeleteDC(dc);
    return reset;
}

namespace {

// Ends a job's document: done when its device took every page and wrote
// them. Otherwise the last error says what failed: for a file, what the
// failed call answered (a full disk, a file too large); for a printer,
// ENODEV, the printer not taking the job (not connected, switched off,
// gone from the system), whatever the print system left in errno.
bool Complete(Job& job) {
    errno = 0;
    bool done = !job.failed && (!job.begun || job.painter.end());
    if (done && job.begun && !job.pdfFile.isEmpty()) done = FinishPdf(job);
    if (done) return true;
    SetLastError(Cardinal(job.pdfFile.isEmpty() ? ENODEV : job.error ? job.error : errno ? errno : EIO));
    return false;
}

// Everything the job drew is dropped.
void Drop(Job& job) {
    if (job.pdfFile.isEmpty()) TheSystemPrintSupport().Abort(*job.device);
    if (job.begun) job.painter.end();
    job.begun = false;
}

// The documents the ending outermost run held, taken from it.
std::vector<std::shared_ptr<Job>> EndRun() {
    std::lock_guard lock(Contexts().mutex);
    std::vector<std::shared_ptr<Job>> jobs;
    if (--Held().runs > 0) return jobs;
    for (auto& [file, job] : Held().jobs) jobs.push_back(std::move(job));
    Held().jobs.clear();
    return jobs;
}

}  // namespace

PrintToFileRun::PrintToFileRun() {
    std::lock_guard lock(Contexts().mutex);
    ++Held().runs;
}

PrintToFileRun::~PrintToFileRun() {
    if (!open_) return;
    for (const auto& job : EndRun()) Drop(*job);
}

bool PrintToFileRun::Finish() {
    open_ = false;
    bool written = true;
    for (const auto& job : EndRun())
        if (!Complete(*job)) written = false;
    return written;
}

int StartDoc(HDC dc, const DOCINFOA* info) {
    std::lock_guard lock(Contexts().mutex);
    PrinterDC* context = Find(dc);
    if (!context || context->job) return SP_ERROR;
    const std::optional<std::string> file = FileOf(context->printer, info);
    if (file && Held().runs > 0) {
        if (const auto held = Held().jobs.find(*file); held != Held().jobs.end()) {
            context->job = held->second;
            return 1;
        }
    }
    auto job = std::make_shared<Job>();
    job->device = OutputDevice(context->printer, context->settings, info, context->dpi, *job);
    if (!job->device) return SP_ERROR;
    if (file) job->heldAs = *file;
    context->job = std::move(job);
    return 1;
}

int StartPage(HDC dc) {
    std::lock_guard lock(Contexts().mutex);
    PrinterDC* context = Find(dc);
    if (!context || !context->job) return SP_ERROR;
    context->page->Clear();
    return 1;
}

int EndPage(HDC dc) {
    std::lock_guard lock(Contexts().mutex);
    PrinterDC* context = Find(dc);
    if (!context || !context->job) return SP_ERROR;
    PrintPage(*context);
    return context->job->begun ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
    // The job leaves its context first: writing its file may ask the user
    // (a modal loop, which may paint through other printer contexts).
    std::shared_ptr<Job> ended;
    {
        std::lock_guard lock(Contexts().mutex);
        PrinterDC* context = Find(dc);
        if (!context || !context->job) return SP_ERROR;
        ended = std::move(context->job);
        // Written when its run ends, with the jobs after it to the same file.
        if (Held().runs > 0 && !ended->failed && !ended->pdfFile.isEmpty()) {
            Held().jobs[ended->heldAs] = ended;
            return 1;
        }
    }
    return Complete(*ended) ? 1 : SP_ERROR;
}

// Everything the job drew is dropped: a job printed to a file leaves no file
// of the pages that came before the abort (its run's earlier jobs to that
// file included), and the file it was to replace as it was.
int AbortDoc(HDC dc) {
    std::lock_guard lock(Contexts().mutex);
    PrinterDC* context = Find(dc);
    if (!context || !context->job) return SP_ERROR;
    if (const auto held = Held().jobs.find(context->job->heldAs);
        held != Held().jobs.end() && held->second == context->job)
        Held().jobs.erase(held);
    Drop(*context->job);
    context->job.reset();
    return 1;
}
