// The engine's printer: device settings, device context, jobs and papers.
#include "report/core/qm_customprinter.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/print/printers.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "report/core/qm_units.h"

// The font is rescaled before the handle is taken, so the first text drawn already uses the
// printer's resolution.
void TQmPrinterCanvas::CreateHandle() {
    UpdateFont();
    SetHandle(printer_->GetDC());
}

void TQmPrinterCanvas::Changing() {
    TCanvas::Changing();
    UpdateFont();
}

// The point size is read first and set again after PixelsPerInch changes, so the font keeps its
// point size at the printer's resolution.
void TQmPrinterCanvas::UpdateFont() {
    TFont* font = Font();
    const int pixelsPerInch = printer_->GetPixelsPerInch().y;
    if (font->PixelsPerInch() != pixelsPerInch) {
        const Integer size = font->Size();
        font->SetPixelsPerInch(pixelsPerInch);
        font->SetSize(size);
    }
    // On a device that is not colour, any colour other than black or white becomes black.
    if (!printer_->IsColorPrinter() && font->Color() != clBlack && font->Color() != clWhite) font->SetColor(clBlack);
}

TQmCustomPrinter::TQmCustomPrinter(TQmPrinterList* list) : canvas_(TQmPrinterCanvas::Create(this)), list_(list) {}

// Without a list of its own, the printer uses the shared list.
TQmPrinterList* TQmCustomPrinter::List() const { return list_ ? list_ : GlobalPrinterList(); }

TQmCustomPrinter::~TQmCustomPrinter() {
    FreeDC();
    if (devMode_) GlobalFree(devMode_);
    if (printerHandle_) ClosePrinter(printerHandle_);
}

TQmPrinterCanvas* TQmCustomPrinter::GetCanvas() { return canvas_.get(); }

TQmPrinterInfo* TQmCustomPrinter::GetPrinterInfo() {
    CriticalSectionScope scope(lock_);
    return info_;
}

bool TQmCustomPrinter::IsVirtual() {
    TQmPrinterList* list = List();
    return list->GetCount() == 2 || info_ == list->GetPrinterInfo(1);
}

// The canvas is detached first so it never holds a deleted handle.
void TQmCustomPrinter::FreeDC() {
    if (!dc_) return;
    canvas_->SetHandle(0);
    DeleteDC(dc_);
    dc_ = 0;
}

// Created lazily: a real DC during a job, otherwise an information context. A failure clears the
// entry's Usable flag, and that flag stops later calls from trying again.
HDC TQmCustomPrinter::GetDC() {
    CriticalSectionScope scope(lock_);
    if (!dc_ && info_ && info_->Usable) {
        const DEVMODEA* mode = GetDevMode();
        dc_ = printing_ ? CreateDC(nullptr, info_->Device.c_str(), nullptr, mode)
                        : CreateIC(nullptr, info_->Device.c_str(), nullptr, mode);
        info_->Usable = dc_ != 0;
        if (dc_) UpdateDeviceCaps();
    }
    return dc_;
}

// The right and bottom offsets are what the printable area leaves of the physical page. For
// example, width 5100, left 100 and HORZRES 4900 give a right offset of 100. The device counts as
// monochrome only when its palette size and colour count are both 2.
void TQmCustomPrinter::UpdateDeviceCaps() {
    pixelsPerInch_ = {GetDeviceCaps(dc_, LOGPIXELSX), GetDeviceCaps(dc_, LOGPIXELSY)};
    physicalSize_ = {GetDeviceCaps(dc_, PHYSICALWIDTH), GetDeviceCaps(dc_, PHYSICALHEIGHT)};
    const int left = GetDeviceCaps(dc_, PHYSICALOFFSETX), top = GetDeviceCaps(dc_, PHYSICALOFFSETY);
    offsets_ = {left, top, physicalSize_.x - left - GetDeviceCaps(dc_, HORZRES),
                physicalSize_.y - top - GetDeviceCaps(dc_, VERTRES)};
    colorDevice_ = !(GetDeviceCaps(dc_, SIZEPALETTE) == 2 && GetDeviceCaps(dc_, NUMCOLORS) == 2);
}

// Ignored during a job, for a negative index, or when the index is unchanged. When the new index
// maps to the same entry, the device settings are kept.
void TQmCustomPrinter::SetPrinterIndex(int index) {
    CriticalSectionScope scope(lock_);
    if (printing_ || index < 0 || index == printerIndex_) return;
    FreeDC();
    TQmPrinterInfo* info = List()->GetPrinterInfo(index);
    printerIndex_ = index;
    if (info == info_) return;
    // The old paper's size is taken before the entry changes so that it can be looked up on the
    // new printer.
    int width = 0, height = 0;
    if (info_) {
        const int current = info_->PaperSizeToIndex(PaperSize);
        width = info_->GetPaperWidth(current);
        height = info_->GetPaperHeight(current);
    }
    // The old device's settings and handle are dropped; the new device's are fetched lazily.
    if (devMode_) GlobalFree(devMode_);
    devMode_ = 0;
    if (printerHandle_) ClosePrinter(printerHandle_);
    printerHandle_ = 0;
    info_ = info;
    // With no previous printer or a zero size, PaperSize stays as it was.
    if (width <= 0 || height <= 0) return;
    // The custom code is the fallback until a paper within 1 in both sizes is found. For example,
    // an old 2100x2970 matches a new 2101x2970.
    PaperSize = QmCustomPaperCode;
    for (int i = 0; i < info_->GetPaperCount(); ++i) {
        if (std::abs(info_->GetPaperWidth(i) - width) <= 1 && std::abs(info_->GetPaperHeight(i) - height) <= 1) {
            PaperSize = info_->GetPaperSize(i);
            return;
        }
    }
}

// The first DocumentProperties call, with no output buffer, returns the size needed; the second
// fills the block. The driver's default source is kept so that the default bin code can be mapped
// to it later.
HGLOBAL TQmCustomPrinter::GetDevModeHandle() {
    CriticalSectionScope scope(lock_);
    if (devMode_ || !info_ || IsVirtual()) return devMode_;
    if (!printerHandle_) OpenPrinter(info_->Device.c_str(), &printerHandle_, nullptr);
    const LONG size = DocumentProperties(0, printerHandle_, info_->Device.c_str(), nullptr, nullptr, 0);
    if (size <= 0) return 0;
    HGLOBAL block = GlobalAlloc(GHND, static_cast<std::size_t>(size));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    if (DocumentProperties(0, printerHandle_, info_->Device.c_str(), mode, nullptr, DM_OUT_BUFFER) < 0) {
        GlobalFree(block);
        return 0;
    }
    defaultSource_ = mode->dmDefaultSource;
    devMode_ = block;
    return devMode_;
}

DEVMODEA* TQmCustomPrinter::GetDevMode() {
    CriticalSectionScope scope(lock_);
    HGLOBAL block = GetDevModeHandle();
    return block ? static_cast<DEVMODEA*>(GlobalLock(block)) : nullptr;
}

// The copy is made with GHND and is unlocked before return; the caller frees it.
HGLOBAL TQmCustomPrinter::GetDevModeCopy() {
    CriticalSectionScope scope(lock_);
    HGLOBAL block = GetDevModeHandle();
    if (!block) return 0;
    HGLOBAL copy = GlobalAlloc(GHND, GlobalSize(block));
    std::memcpy(GlobalLock(copy), GlobalLock(block), GlobalSize(block));
    GlobalUnlock(copy);
    return copy;
}

// During a job the current DC stays, and resetPending_ makes the next NewPage apply the settings
// through ResetDC. Outside a job the DC is freed so that the next GetDC uses the new settings. The
// block is copied, so the caller keeps and frees its own.
void TQmCustomPrinter::SetDevMode(HGLOBAL block) {
    CriticalSectionScope scope(lock_);
    if (printing_)
        resetPending_ = true;
    else
        FreeDC();
    if (devMode_) GlobalFree(devMode_);
    devMode_ = GlobalAlloc(GHND, GlobalSize(block));
    std::memcpy(GlobalLock(devMode_), GlobalLock(block), GlobalSize(block));
}

// across selects the list's width: it is true for a width in portrait or a height in landscape. If
// the list gives 0, the built-in paper table is tried next. After that, for the last entry only,
// the custom sizes are used as given, with no swap for orientation.
int TQmCustomPrinter::OrientedPaperSize(bool width) {
    GetDC();
    const int index = info_->PaperSizeToIndex(PaperSize);
    const bool across = width != (Orientation == 1);
    int size = across ? info_->GetPaperWidth(index) : info_->GetPaperHeight(index);
    if (size == 0) {
        const TPaperInfo* builtin = FindBuiltinPaper(PaperSize);
        size = builtin ? (across ? builtin->Width : builtin->Height) : 0;
    }
    if (size == 0 && index == info_->GetPaperCount() - 1) size = width ? CustomWidth : CustomHeight;
    return size;
}

int TQmCustomPrinter::GetPaperWidth() {
    CriticalSectionScope scope(lock_);
    return OrientedPaperSize(true);
}

int TQmCustomPrinter::GetPaperHeight() {
    CriticalSectionScope scope(lock_);
    return OrientedPaperSize(false);
}

bool TQmCustomPrinter::IsColorPrinter() {
    CriticalSectionScope scope(lock_);
    // Without a DC, the last known value is returned, which starts as true.
    GetDC();
    return colorDevice_;
}

TPoint TQmCustomPrinter::GetPixelsPerInch() {
    CriticalSectionScope scope(lock_);
    // Without a DC this falls back to 96 dpi, and the offsets below fall back to zero.
    return GetDC() ? pixelsPerInch_ : TPoint{96, 96};
}

TRect TQmCustomPrinter::GetPhysicalOffsets() {
    CriticalSectionScope scope(lock_);
    return GetDC() ? offsets_ : TRect{0, 0, 0, 0};
}

// During a job nothing is released.
void TQmCustomPrinter::FreeHandles() {
    CriticalSectionScope scope(lock_);
    if (printing_) return;
    FreeDC();
    if (devMode_) GlobalFree(devMode_);
    devMode_ = 0;
    if (printerHandle_) ClosePrinter(printerHandle_);
    printerHandle_ = 0;
}

// The DC is recreated after printing_ is set, so a real DC replaces any information context.
void TQmCustomPrinter::BeginDoc() {
    CriticalSectionScope scope(lock_);
    if (printing_) return;
    printing_ = true;
    Aborted = false;
    pageNumber_ = 0;
    pageStarted_ = false;
    FreeDC();
    GetDC();
    // printing_ is cleared before throwing so that BeginDoc can be tried again. One message is
    // used when the list holds two entries or fewer, another when the chosen device is not usable.
    if (!dc_) {
        // Said as the clerk can act on it, before any page is drawn.
        printing_ = false;
        TQmPrinterList* list = List();
        if (list->GetCount() <= 2) throw EPrinter("没有安装打印机，无法打印。请先在系统中添加打印机。");
        throw EPrinter("打印机“" + (info_ ? info_->Device : AnsiString()) +
                       "”没有安装或无法使用，无法打印。请检查打印机设置。");
    }
    canvas_->SetHandle(dc_);
    const DOCINFOA info{sizeof(DOCINFOA), Title.c_str(), FileName.empty() ? nullptr : FileName.c_str(), nullptr, 0};
    // A StartDoc failure does not throw; it sets Aborted, and EndDoc then closes the job without
    // raising.
    if (StartDoc(dc_, &info) <= 0) Aborted = true;
}

// Only one page is open at a time. Pending settings are applied before StartPage, and the canvas
// is refreshed afterwards so its objects are selected into the page.
void TQmCustomPrinter::NewPage() {
    CriticalSectionScope scope(lock_);
    if (!printing_ || pageStarted_) return;
    pageStarted_ = true;
    if (resetPending_) ResetDC();
    StartPage(dc_);
    ++pageNumber_;
    canvas_->Refresh();
}

// If ::ResetDC returns 0 the old DC is kept. The device caps and the font are re-read because new
// settings can change resolution or orientation.
void TQmCustomPrinter::ResetDC() {
    if (!printing_) return;
    resetPending_ = false;
    canvas_->SetHandle(0);
    if (HDC reset = ::ResetDC(dc_, GetDevMode())) dc_ = reset;
    UpdateDeviceCaps();
    canvas_->SetHandle(dc_);
    canvas_->UpdateFont();
}

void TQmCustomPrinter::EndPage() {
    CriticalSectionScope scope(lock_);
    if (!printing_ || !pageStarted_) return;
    pageStarted_ = false;
    ::EndPage(dc_);
}

// The open page is ended first. The last error is captured right after ::EndDoc, before FreeDC can
// change it, and all job state is reset before any exception so the printer can be used again.
void TQmCustomPrinter::EndDoc() {
    CriticalSectionScope scope(lock_);
    if (!printing_) return;
    EndPage();
    const bool written = Aborted || ::EndDoc(dc_) > 0;
    const Cardinal error = GetLastError();
    FreeDC();
    printing_ = pageStarted_ = Aborted = false;
    pageNumber_ = 0;
    // A job the printer or its file did not take whole (a full disk) is no
    // success: the user hears of it, unless it was the user who chose not
    // to have the file written over in place.
    if (written || error == ECANCELED) return;
    if (error == ENODEV)
        throw EPrinter("打印机“" + (info_ ? info_->Device : AnsiString()) +
                       "”没有接受打印任务，无法打印。请检查打印机是否已连接、已开机，然后重试。");
    // The captured error is restored so that RaiseLastWin32Error reports the ::EndDoc failure.
    SetLastError(error);
    RaiseLastWin32Error();
}

// Setting Aborted makes EndDoc skip ::EndDoc and raise nothing.
void TQmCustomPrinter::Abort() {
    CriticalSectionScope scope(lock_);
    if (!printing_) return;
    ::AbortDoc(dc_);
    Aborted = true;
    EndDoc();
}

// Custom sizes come from the physical page in tenths of a millimetre, computed as pixels times 254
// divided by dpi. For example, 4960 pixels at 600 dpi gives 2099.7, rounded to 2100.
void TQmPrinter::ReadDeviceSettings() {
    CriticalSectionScope scope(lock_);
    if (HGLOBAL copy = GetDevModeCopy()) {
        const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(copy));
        PaperSize = mode->dmPaperSize;
        Bin = static_cast<Word>(mode->dmDefaultSource);
        Orientation = mode->dmOrientation == DMORIENT_PORTRAIT ? 0 : 1;
        defaultPaper_ = PaperSize;
        defaultOrientation_ = Orientation;
        GlobalFree(copy);
        if (HDC dc = GetDC()) {
            CustomWidth = static_cast<int>(std::lround(GetDeviceCaps(dc, PHYSICALWIDTH) * 254.0 / GetDeviceCaps(dc, LOGPIXELSX)));
            CustomHeight = static_cast<int>(std::lround(GetDeviceCaps(dc, PHYSICALHEIGHT) * 254.0 / GetDeviceCaps(dc, LOGPIXELSY)));
        }
        return;
    }
    // Without device settings, the defaults are A4 portrait and the custom sizes are those of the
    // current paper.
    defaultPaper_ = DMPAPER_A4;
    defaultOrientation_ = 0;
    CustomWidth = GetPaperWidth();
    CustomHeight = GetPaperHeight();
}

// The paper size is in tenths of a millimetre, so times 100 gives thousandths for the screen
// conversion. The printer size converts millimetres to inches and then to pixels at the printer's
// dpi. For a virtual printer the printer fields keep the values passed in. A scale is 0 when the
// screen size is 0.
void TQmPrinter::GetPageInfo(TQmPageInfo& info) {
    CriticalSectionScope scope(lock_);
    info.ScreenWidth = UnitsToScreenPixels(qmutMMThousandths, GetPaperWidth() * 100.0);
    info.ScreenHeight = UnitsToScreenPixels(qmutMMThousandths, GetPaperHeight() * 100.0);
    if (!IsVirtual()) {
        const TPoint perInch = GetPixelsPerInch();
        info.PrinterWidth = static_cast<int>(std::lround(GetPaperWidth() * perInch.x * QmInchesPerMillimetre / 10));
        info.PrinterHeight = static_cast<int>(std::lround(GetPaperHeight() * perInch.y * QmInchesPerMillimetre / 10));
        const TRect offsets = GetPhysicalOffsets();
        info.OffsetLeft = offsets.left;
        info.OffsetTop = offsets.top;
    }
    ScaleX = info.ScreenWidth ? static_cast<double>(info.PrinterWidth) / info.ScreenWidth : 0;
    ScaleY = info.ScreenHeight ? static_cast<double>(info.PrinterHeight) / info.ScreenHeight : 0;
}

// Codes in the custom range take CustomWidth and CustomHeight without a swap. Other papers have
// their list sizes swapped for landscape.
void TQmPrinter::DefaultPaper(int& code, int& width, int& height, Byte& orientation) {
    CriticalSectionScope scope(lock_);
    TQmPrinterInfo* info = GetPrinterInfo();
    const int index = info->PaperSizeToIndex(defaultPaper_);
    code = defaultPaper_;
    orientation = defaultOrientation_;
    if (index >= info->CustomIndex()) {
        width = CustomWidth;
        height = CustomHeight;
        return;
    }
    const bool across = orientation == 1;
    width = across ? info->GetPaperHeight(index) : info->GetPaperWidth(index);
    height = across ? info->GetPaperWidth(index) : info->GetPaperHeight(index);
}

// For a listed paper, the list size as oriented must be within 1 of the request to keep the code.
// For example, A4 in landscape with a request of 2970x2100 matches. Otherwise the result is the
// last entry's code.
int TQmPrinter::MatchPaperCode(int code, int width, int height) {
    TQmPrinterInfo* info = GetPrinterInfo();
    const int index = info->PaperSizeToIndex(code);
    if (index >= info->CustomIndex()) return info->GetPaperSize(index);
    const bool landscape = Orientation == 1;
    const int listWidth = landscape ? info->GetPaperHeight(index) : info->GetPaperWidth(index);
    const int listHeight = landscape ? info->GetPaperWidth(index) : info->GetPaperHeight(index);
    if (std::abs(listWidth - width) <= 1 && std::abs(listHeight - height) <= 1) return code;
    return info->GetPaperSize(info->GetPaperCount() - 1);
}

// A bin whose low 16 bits equal the default bin code matches any Bin.
bool TQmPrinter::IsSamePaper(int code, int width, int height, int bin, Byte orientation, Byte duplex) {
    CriticalSectionScope scope(lock_);
    return code == PaperSize && orientation == Orientation && (bin == Bin || (bin & 0xFFFF) == QmDefaultBinCode) &&
           std::abs(GetPaperWidth() - width) <= 3 && std::abs(GetPaperHeight() - height) <= 3 && duplex == Duplex;
}

void TQmPrinter::SetPaper(int code, int width, int height, int bin, Byte orientation, bool force) {
    CriticalSectionScope scope(lock_);
    if (Printing()) return;
    TQmPrinterInfo* info = GetPrinterInfo();
    const int index = info->PaperSizeToIndex(code);
    // A zero width or height for a listed paper is filled from the list, as oriented.
    if ((width == 0 || height == 0) && index < info->CustomIndex()) {
        width = orientation == 1 ? info->GetPaperHeight(index) : info->GetPaperWidth(index);
        height = orientation == 1 ? info->GetPaperWidth(index) : info->GetPaperHeight(index);
    }
    // The paper is rewritten anyway when force is set or when the device's colour setting
    // disagrees with ColorPrint.
    if (!force && IsSamePaper(code, width, height, bin, orientation, Duplex) && DeviceHasColorPrint()) return;
    Orientation = orientation;
    PaperSize = MatchPaperCode(code, width, height);
    Bin = bin;
    ApplyPaper(width, height);
}

// Returns true when the settings cannot be read, so SetPaper does not rewrite them for this reason
// alone. The device counts as monochrome only when the DM_COLOR field is set. The result is true
// when the device and ColorPrint agree; for example, ColorPrint true on a colour device gives
// true.
bool TQmPrinter::DeviceHasColorPrint() {
    if (IsVirtual()) return true;
    HGLOBAL copy = GetDevModeCopy();
    if (!copy) return true;
    const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(copy));
    const bool monochrome = (mode->dmFields & DM_COLOR) && mode->dmColor == DMCOLOR_MONOCHROME;
    GlobalUnlock(copy);
    GlobalFree(copy);
    return monochrome != ColorPrint;
}

void TQmPrinter::ApplyPaper(int width, int height) {
    CriticalSectionScope scope(lock_);
    TQmPrinterInfo* info = GetPrinterInfo();
    const int index = info->PaperSizeToIndex(PaperSize);
    const int last = info->GetPaperCount() - 1;
    const bool landscape = Orientation == 1;
    // The last entry takes the requested size, stored in portrait order.
    if (index == last) {
        info->SetPaperWidth(last, landscape ? height : width);
        info->SetPaperHeight(last, landscape ? width : height);
    }
    if (IsVirtual()) return;
    HGLOBAL copy = GetDevModeCopy();
    if (!copy) return;
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(copy));
    // dmFields is replaced, not extended, so only the fields set in this method are marked.
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_DUPLEX;
    mode->dmPaperSize = static_cast<short>(PaperSize);
    // The width and height here are as printed; the settings take them in portrait order. For
    // example, a landscape 2970x2100 is sent with a width of 2100 and a length of 2970.
    if (index >= info->CustomIndex()) {
        // Papers the driver does not know go as a user-defined size.
        const int w = index == last ? width : (landscape ? info->GetPaperHeight(index) : info->GetPaperWidth(index));
        const int h = index == last ? height : (landscape ? info->GetPaperWidth(index) : info->GetPaperHeight(index));
        mode->dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        mode->dmPaperSize = QmCustomPaperCode;
        mode->dmPaperWidth = static_cast<short>(landscape ? h : w);
        mode->dmPaperLength = static_cast<short>(landscape ? w : h);
    }
    mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode->dmCopies = static_cast<short>(Copies > 0 ? Copies : 1);
    // The bin is written only when the printer lists it. The default bin code maps to the driver's
    // own default source.
    if (info->GetBin(info->BinToIndex(Bin)) == Bin) {
        mode->dmDefaultSource = Bin == QmDefaultBinCode ? defaultSource_ : static_cast<short>(Bin);
        mode->dmFields |= DM_DEFAULTSOURCE;
    }
    mode->dmColor = ColorPrint ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    static constexpr short kDuplex[] = {DMDUP_SIMPLEX, DMDUP_HORIZONTAL, DMDUP_VERTICAL};
    // Duplex values above 2 fall back to simplex.
    mode->dmDuplex = kDuplex[Duplex <= 2 ? Duplex : 0];
    GlobalUnlock(copy);
    // SetDevMode takes its own copy, so the local block is freed afterwards.
    SetDevMode(copy);
    GlobalFree(copy);
}

bool TQmPrinter::ShowPropertiesDialog() {
    CriticalSectionScope scope(lock_);
    HGLOBAL copy = GetDevModeCopy();
    if (!copy) return false;
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(copy));
    // A cancelled dialog answers IDCANCEL, which is positive too.
    const bool confirmed = DocumentProperties(0, 0, GetPrinterInfo()->Device.c_str(), mode, mode,
                                              DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
    GlobalUnlock(copy);
    if (confirmed) SetDevMode(copy);
    GlobalFree(copy);
    return confirmed;
}

void TQmPageSetting::SetMarginValue(int index, double value) {
    // The negated comparison also rejects NaN.
    if (!(value >= 0)) return;
    if (index >= 0 && index < 4) Margins[index] = value;
    if (index == 4) ColumnGap = value;
}

void TQmPageSetting::SetColumnCount(int value) {
    if (value > 0) ColumnCount = value;
}

// The sizes are swapped only on a real change. For example, 2100x2970 becomes 2970x2100 when the
// page turns to landscape; setting landscape again changes nothing.
void TQmPageSetting::SetOrientation(Byte value) {
    if (value != Orientation) std::swap(PaperWidth, PaperHeight);
    Orientation = value;
}

// Made once, on first call. SetPrinterIndex must come before ReadDeviceSettings, which needs the
// printer entry it sets.
TQmPrinter* GlobalPrinter() {
    static const std::unique_ptr<TQmPrinter> printer = [] {
        std::unique_ptr<TQmPrinter> made(TQmPrinter::Create());
        made->SetPrinterIndex(0);
        made->ReadDeviceSettings();
        return made;
    }();
    return printer.get();
}
