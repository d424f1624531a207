// The module of Qt PrintSupport (CUPS): the system's printers and print
// jobs on them, through the object printsupport.h describes.
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/print/qt/printsupport.h"

namespace {

// The unprintable edges of the printer's default paper, which drivers keep
// alike on every paper.
QMarginsF MinimumMargins(const QPrinterInfo& info) {
    // The probe is opened at high resolution on the printer's default paper, and its layout is
    // switched to millimetres before the margins are read, so the edges come back in millimetres
    // whatever unit the probe started with.
    QPrinter probe(info, QPrinter::HighResolution);
    probe.setPageSize(info.defaultPageSize());
    QPageLayout layout = probe.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

SystemPrinterFacts Facts(const QPrinterInfo& info) {
    SystemPrinterFacts facts;
    facts.name = info.printerName();
    facts.makeAndModel = info.makeAndModel();
    facts.location = info.location();
    facts.description = info.description();
    facts.pageSizes = info.supportedPageSizes();
    facts.customPageSizes = info.supportsCustomPageSizes();
    // The state maps to two flags: Active sets printing, Aborted or Error sets failed, and any
    // other state leaves both false.
    facts.printing = info.state() == QPrinter::Active;
    facts.failed = info.state() == QPrinter::Aborted || info.state() == QPrinter::Error;
    facts.color = info.supportedColorModes().contains(QPrinter::Color);
    // A printer listing only DuplexNone reports one mode and so is one-sided; a list such as
    // DuplexNone and DuplexLongSide has more than one and counts as duplex.
    facts.duplex = info.supportedDuplexModes().size() > 1;
    facts.resolutions = info.supportedResolutions();
    facts.minimumMargins = MinimumMargins(info);
    return facts;
}

// AsSetUp and OneSided both fall to DuplexNone, but OpenPrinter passes AsSetUp on to no call.
QPrinter::DuplexMode DuplexMode(SystemDuplex duplex) {
    switch (duplex) {
    case SystemDuplex::LongSide: return QPrinter::DuplexLongSide;
    case SystemDuplex::ShortSide: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
    }
}

class QtPrintSupport final : public SystemPrintSupport {
public:
    QList<SystemPrinterFacts> Printers() const override {
        QList<SystemPrinterFacts> printers;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) printers.push_back(Facts(info));
        return printers;
    }
    QString DefaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<QPagedPaintDevice> OpenPrinter(const SystemPrintJob& job) const override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(job.printer);
        printer->setDocName(job.title);
        // A full page puts the origin at the paper's corner, so the caller places its drawing at
        // the printable area's offset itself.
        printer->setFullPage(true);
        // A count of one or less leaves the printer's own copy count untouched.
        if (job.copies > 1) printer->setCopyCount(job.copies);
        printer->setColorMode(job.grey ? QPrinter::GrayScale : QPrinter::Color);
        if (job.duplex != SystemDuplex::AsSetUp) printer->setDuplex(DuplexMode(job.duplex));
        return printer;
    }
    // The cast holds only for a device this object's OpenPrinter made, which is always a QPrinter.
    void Abort(QPagedPaintDevice& printer) const override { static_cast<QPrinter&>(printer).abort(); }
};

}  // namespace

// C linkage keeps the name unmangled so GetProcAddress finds it by kSystemPrintSupportEntry; the
// static object lasts until the process ends.
extern "C" const SystemPrintSupport* GetSystemPrintSupport() {
    static const QtPrintSupport support;
    return &support;
}
