// What printing asks of Qt PrintSupport, which lives in a module of its own
// beside the program (printsupport/module.cpp, LoadLibrary'd with the first
// printer asked for): Qt PrintSupport brings Qt Widgets along, which
// nothing else of the program uses, and starting the program loads
// neither. The module sees this header and Qt alone, and reaches nothing of
// the program; the program reaches the module through the one object its
// entry answers.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>

#include <memory>

// A printer as the system reports it.
struct SystemPrinterFacts {
    QString name;
    QString makeAndModel;
    QString location;
    QString description;
    QList<QPageSize> pageSizes;
    bool customPageSizes = false;
    bool printing = false;  // a job is being printed
    bool failed = false;    // stopped by an error or an aborted job
    bool color = false;
    bool duplex = false;  // prints on both sides
    QList<int> resolutions;
    QMarginsF minimumMargins;  // the unprintable edges of its default paper, millimetres
};

enum class SystemDuplex { AsSetUp, OneSided, LongSide, ShortSide };

// A print job on one of the system's printers.
struct SystemPrintJob {
    QString printer;
    QString title;
    int copies = 1;
    bool grey = false;
    SystemDuplex duplex = SystemDuplex::AsSetUp;
};

class SystemPrintSupport {
public:
    // Every printer, in the order the system lists them.
    virtual QList<SystemPrinterFacts> Printers() const = 0;
    // "" when there is none.
    virtual QString DefaultPrinterName() const = 0;
    // The device a job draws on, its whole paper addressable.
    virtual std::unique_ptr<QPagedPaintDevice> OpenPrinter(const SystemPrintJob& job) const = 0;
    // Drops what a device OpenPrinter made has been given so far.
    virtual void Abort(QPagedPaintDevice& printer) const = 0;

protected:
    ~SystemPrintSupport() = default;
};

// The module's entry, by the name kSystemPrintSupportEntry: its one object,
// which lives as long as the process.
using SystemPrintSupportEntry = const SystemPrintSupport* (*)();
inline constexpr const char* kSystemPrintSupportEntry = "GetSystemPrintSupport";

// The program's side: the module of that name, loaded with the first call
// (LoadLibrary: the program's folder first). EPrinter, in the program's
// language, when it cannot be loaded or answers no object.
const SystemPrintSupport& LoadSystemPrintSupport(const char* module);
// The program's own module, "serviora_print".
const SystemPrintSupport& TheSystemPrintSupport();
