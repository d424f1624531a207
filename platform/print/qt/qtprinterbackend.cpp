// The system's printers through Qt PrintSupport (CUPS, in its module),
// followed by the PDF printer. Qt reports page sizes with their Windows
// paper codes; trays are not reported, so no bins are listed.
#include <QPageSize>

#include <algorithm>
#include <cmath>

#include "platform/print/printerbackend.h"
#include "platform/print/qt/printsupport.h"
#include "platform/print/winspool.h"
#include "platform/rtl/codepage.h"

namespace {

// Qt's text goes through UTF-8 into the program's ANSI code page.
AnsiString Ansi(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

// Sizes are rounded to tenths of a millimetre, so A4's 210 by 297 mm becomes 2100 by 2970.
PrinterPaper PaperOf(const QPageSize& size) {
    const QSizeF millimetres = size.size(QPageSize::Millimeter);
    return {size.windowsId(), Ansi(size.name()), static_cast<int>(std::lround(millimetres.width() * 10)),
            static_cast<int>(std::lround(millimetres.height() * 10))};
}

// A zero width and height stand for a paper with no fixed size.
PrinterPaper CustomPaper() { return {DMPAPER_USER, "Custom", 0, 0}; }

PrinterDescription Describe(const SystemPrinterFacts& facts) {
    PrinterDescription printer;
    printer.Name = Ansi(facts.name);
    printer.Driver = Ansi(facts.makeAndModel);
    printer.Port = Ansi(facts.location);
    printer.Comment = Ansi(facts.description);
    // Sizes without a Windows paper code (windowsId of 0) are left out, since the program finds
    // papers by code.
    for (const QPageSize& size : facts.pageSizes)
        if (size.windowsId() > 0) printer.Papers.push_back(PaperOf(size));
    if (facts.customPageSizes) printer.Papers.push_back(CustomPaper());
    // Printing wins over failure, so a printer reporting both shows as printing; neither gives a
    // status of 0.
    printer.Status = facts.printing ? PRINTER_STATUS_PRINTING : facts.failed ? PRINTER_STATUS_ERROR : 0;
    printer.Color = facts.color;
    printer.Duplex = facts.duplex;
    // The highest resolution offered is taken; an empty list keeps the description's default.
    if (!facts.resolutions.isEmpty())
        printer.PixelsPerInch = *std::max_element(facts.resolutions.begin(), facts.resolutions.end());
    const QMarginsF& mm = facts.minimumMargins;
    // Margins are turned into rounded tenths of a millimetre, for example 4.23 mm becomes 42.
    const auto tenths = [](qreal value) { return static_cast<LONG>(std::lround(value * 10)); };
    printer.Margins = {tenths(mm.left()), tenths(mm.top()), tenths(mm.right()), tenths(mm.bottom())};
    return printer;
}

// Every page size with a Windows paper code, and custom sizes.
PrinterDescription PdfPrinter() {
    PrinterDescription printer;
    printer.Name = "PDF";
    printer.Driver = "PDF";
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        // Codes from DMPAPER_USER upward are skipped, so the single Custom entry pushed after the
        // loop is the only user paper.
        if (size.windowsId() > 0 && size.windowsId() < DMPAPER_USER) printer.Papers.push_back(PaperOf(size));
    }
    printer.Papers.push_back(CustomPaper());
    // The PDF printer never reports two-sided printing, so a job on it asks for no duplex.
    printer.Duplex = false;
    return printer;
}

class SystemPrinterBackend : public PrinterBackend {
public:
    std::vector<PrinterDescription> Printers() const override {
        std::vector<PrinterDescription> printers;
        // The module is asked afresh on each call, and the PDF printer always comes after the
        // system's printers.
        for (const SystemPrinterFacts& facts : TheSystemPrintSupport().Printers()) printers.push_back(Describe(facts));
        printers.push_back(PdfPrinter());
        return printers;
    }
    AnsiString DefaultPrinter() const override {
        const QString name = TheSystemPrintSupport().DefaultPrinterName();
        // With no system default, the PDF printer becomes the default, so a default name is always
        // answered.
        return name.isEmpty() ? AnsiString("PDF") : Ansi(name);
    }
};

}  // namespace

std::unique_ptr<PrinterBackend> CreateSystemPrinterBackend() { return std::make_unique<SystemPrinterBackend>(); }
