// The printer object forwarding to the platform printer.
#include "datagrid/PrntsVyn.h"

#include <memory>

#include "platform/rtl/programlong.h"

namespace {

// Emptied by the library's finalization, which may run from an exit handler.
std::unique_ptr<TVirtualPrinter>& TheVirtualPrinter() {
    static ProgramLong<std::unique_ptr<TVirtualPrinter>> printer;
    return *printer;
}

}  // namespace

// Every accessor and setter forwards to Printer() on each call. This object keeps no printer state
// of its own, and changes made through it land on the platform printer.
bool TVirtualPrinter::Aborted() { return Printer()->Aborted(); }
TCanvas* TVirtualPrinter::Canvas() { return Printer()->Canvas(); }
TPrinterCapabilities TVirtualPrinter::Capabilities() { return Printer()->Capabilities(); }
TStrings* TVirtualPrinter::Fonts() { return Printer()->Fonts(); }
HDC TVirtualPrinter::Handle() { return Printer()->Handle(); }
int TVirtualPrinter::Copies() { return Printer()->Copies; }
TPrinterOrientation TVirtualPrinter::Orientation() { return Printer()->Orientation; }
int TVirtualPrinter::PageHeight() { return Printer()->PageHeight(); }
int TVirtualPrinter::PageWidth() { return Printer()->PageWidth(); }
int TVirtualPrinter::PageNumber() { return Printer()->PageNumber(); }
bool TVirtualPrinter::Printing() { return Printer()->Printing(); }
AnsiString TVirtualPrinter::Title() { return Printer()->Title; }

// The printable width plus the left physical offset counted for both margins. For example, 4800
// printable pixels with a 100-pixel offset give 5000.
int TVirtualPrinter::FullPageWidth() {
    return Printer()->PageWidth() + 2 * GetDeviceCaps(Printer()->Handle(), PHYSICALOFFSETX);
}

// The same for the height, with the top offset counted for both the top and bottom margins.
int TVirtualPrinter::FullPageHeight() {
    return Printer()->PageHeight() + 2 * GetDeviceCaps(Printer()->Handle(), PHYSICALOFFSETY);
}

int TVirtualPrinter::PrinterIndex() { return Printer()->PrinterIndex(); }
TStrings* TVirtualPrinter::Printers() { return Printer()->Printers(); }
void TVirtualPrinter::SetPrinterIndex(int index) { Printer()->SetPrinterIndex(index); }
void TVirtualPrinter::SetCopies(int copies) { Printer()->Copies = copies; }
void TVirtualPrinter::SetOrientation(TPrinterOrientation orientation) { Printer()->Orientation = orientation; }
void TVirtualPrinter::SetTitle(const AnsiString& title) { Printer()->Title = title; }
void TVirtualPrinter::Abort() { Printer()->Abort(); }
void TVirtualPrinter::BeginDoc() { Printer()->BeginDoc(); }
void TVirtualPrinter::EndDoc() { Printer()->EndDoc(); }
void TVirtualPrinter::NewPage() { Printer()->NewPage(); }

// The caller supplies buffers large enough for the device, driver and port names.
void TVirtualPrinter::GetPrinter(char* device, char* driver, char* port, HGLOBAL& deviceMode) {
    Printer()->GetPrinter(device, driver, port, deviceMode);
}

void TVirtualPrinter::SetPrinter(const char* device, const char* driver, const char* port, HGLOBAL deviceMode) {
    Printer()->SetPrinter(device, driver, port, deviceMode);
}

// Null until InitializePrntsVyn has run, and null again after FinalizePrntsVyn.
TVirtualPrinter* VirtualPrinter() { return TheVirtualPrinter().get(); }
// Calling this again destroys the earlier printer object and makes a new one.
void InitializePrntsVyn() { TheVirtualPrinter().reset(TVirtualPrinter::Create()); }
void FinalizePrntsVyn() { TheVirtualPrinter().reset(); }
