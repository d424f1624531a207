// Template pages: objects placed on pages and named, the common page, the
// dialog page, the report page's paper, record and script names, and the
// page list that reads and writes the pages part of the template stream.
#include "report/core/qm_pages.h"

#include "report/core/qm_endpages.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "report/core/qm_customprinter.h"
#include "report/core/qm_dialogcomponent.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_factory.h"
#include "report/core/qm_pictures.h"
#include "report/core/qm_reportwindows.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_structureviews.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "script/qm_kpinterpreter_fm.h"
#include "script/qm_kpinterpreter_values.h"

SERVIORA_REGISTER_CLASS(TQmReportPage);
SERVIORA_REGISTER_CLASS(TQmDialogPage);

namespace {

// Stream tags: 255 opens a page record and 254 the dictionary, while tags up to 100 are object
// type codes. Anything in between is refused on load.
constexpr Byte kPageTag = 255;
constexpr Byte kDictionaryTag = 254;
constexpr Byte kLastObjectCode = 100;
// The versions written with each page record; the loaders also read earlier ones.
constexpr Word kReportPageVersion = 4;
constexpr Word kDialogPageVersion = 1;

// Converts internal units to screen pixels, rounded to a whole pixel.
Integer ToPixels(Integer thousandths) {
    return static_cast<Integer>(Round(FromInternalUnits(thousandths, qmutScreenPixels)));
}

}  // namespace

// ---- Objects on pages --------------------------------------------------------

void TQmView::SetParentPage(TQmCustomPage* page) {
    // Placing a view on its own page again does nothing, so it is neither added twice nor renamed.
    if (page == parentPage_) return;
    // The old page lets go of the view before the new one takes it, so the view is not left on
    // both lists.
    if (parentPage_) parentPage_->DetachObject(this);
    parentPage_ = page;
    // Taking a view off its page leaves its ParentReport as it was.
    if (!page) return;
    page->AttachObject(this);
    // The report is taken first: the automatic name must be free in it.
    ParentReport = page->ParentReport();
    // Views loaded from a stream, or placed on a prepared page, keep their names.
    if (AutoNameOnPlace && !InPreparedPage) MakeAutoName();
}

void TQmView::MakeAutoName() {
    // The view's own name is cleared first: the view is already on the page, so its old name would
    // otherwise count as taken by itself.
    TQmCustomView::SetName({});
    auto taken = [this](const AnsiString& candidate) {
        // Names are checked across the whole report when there is one, and otherwise on this page
        // alone.
        if (ParentReport ? ParentReport->FindObject(candidate) != nullptr
                         : parentPage_ && parentPage_->FindObject(candidate) != nullptr)
            return true;
        TCustomForm* form = ParentReport ? ParentReport->DialogForm : nullptr;
        // A dialog component also may not take the name of a component already on the dialog form.
        return dynamic_cast<TQmDialogComponent*>(this) && form && form->FindComponent(candidate);
    };
    // Tries BaseName followed by 1, 2, 3 and so on. With Memo1 and Memo2 taken, the view becomes
    // Memo3.
    for (int n = 1;; ++n) {
        const AnsiString candidate = BaseName + IntToStr(n);
        if (!taken(candidate)) {
            SetName(candidate);
            return;
        }
    }
}

// ---- TSortList -----------------------------------------------------------------

void TSortList::Add(TQmCustomBandView* band) {
    // Inserts after every band of equal or lower Top, so bands with the same Top keep the order
    // they were added in. Adding Top 20 to 10, 20, 30 puts it between the existing 20 and the 30.
    auto at = bands_.begin();
    while (at != bands_.end() && (*at)->Top <= band->Top) ++at;
    bands_.insert(at, band);
}

// ---- TQmCustomPage -------------------------------------------------------------

TQmCustomPage::TQmCustomPage(TQmReport* report) : report_(report), font_(TFont::Create()) {}

// Deleting a page deletes every object on it.
TQmCustomPage::~TQmCustomPage() { Clear(); }

void TQmCustomPage::SetName(const AnsiString& value) {
    // While designing, a name already used by another page, compared case-insensitively, is
    // refused silently and the old name stays. Outside design, any name is taken.
    if (value == Name()) return;
    if (report_ && report_->Designing && !value.empty())
        for (int i = 0; i < report_->Pages()->GetCount(); ++i) {
            const TQmCustomPage* other = report_->Pages()->GetPage(i);
            if (other != this && AnsiSameText(other->Name(), value)) return;
        }
    TQmPersistent::SetName(value);
}

// The object is erased from the list before SetParentPage(nullptr), so the detach that follows
// finds nothing left to remove; then the object is deleted, since the page owns its objects.
void TQmCustomPage::FreeObject(std::size_t index) {
    TQmView* view = objects_[index];
    BeforeDelete(view);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    view->SetParentPage(nullptr);
    delete view;
}

void TQmCustomPage::Clear() {
    // The script handlers go first, before the objects they were bound to.
    handlers_.clear();
    // Taken off the page as a whole, from the first: each object then
    // leaves an empty list, and a page of many objects goes in linear time.
    const std::vector<TQmView*> objects = std::move(objects_);
    // A moved-from vector is only left valid, not surely empty, so it is cleared.
    objects_.clear();
    for (TQmView* view : objects) {
        BeforeDelete(view);
        view->SetParentPage(nullptr);
        delete view;
    }
}

void TQmCustomPage::BindScriptEvents() {
    // Rebuilt from scratch on each call, objects first and the page last. Without a report, no
    // handlers are bound.
    handlers_.clear();
    if (!report_) return;
    for (TQmView* view : objects_) view->InstallEventHandlers(handlers_, report_->Interpreter());
    InstallEventHandlers(handlers_, report_->Interpreter());
}

void TQmCustomPage::Delete(int index) {
    // An index out of range is ignored.
    if (index >= 0 && index < ObjectCount()) FreeObject(static_cast<std::size_t>(index));
}

// Removes every entry equal to view, without deleting it.
void TQmCustomPage::DetachObject(TQmView* view) { std::erase(objects_, view); }

// Falls back to the global printer when the page has no report.
TQmPrinter* TQmCustomPage::GetPrinter() const { return report_ ? report_->GetPrinter() : GlobalPrinter(); }

void TQmCustomPage::GetObjectNames(TStrings* list) const {
    // Names in upper case, object names first and the page's own name last.
    for (const TQmView* view : objects_) list->Add(UpperCase(view->Name()));
    list->Add(UpperCase(Name()));
}

TQmView* TQmCustomPage::FindObject(const AnsiString& name) const {
    // Case-insensitive, first match, this page only.
    for (TQmView* view : objects_)
        if (AnsiSameText(view->Name(), name)) return view;
    return nullptr;
}

void TQmCustomPage::Published(TPublished<TQmCustomPage>& p) {
    p.Property("Name", &TQmCustomPage::Name, &TQmCustomPage::SetName);
    // A page is visible unless the stream says otherwise.
    p.Property("Visible", &TQmCustomPage::Visible, &TQmCustomPage::SetVisible).Default(true);
    p.Property("Font", &TQmCustomPage::Font, &TQmCustomPage::SetFont);
}

// ---- TQmDialogPage -------------------------------------------------------------

TQmDialogPage::TQmDialogPage(TQmReport* report) : TQmCustomPage(report) {
    // The font name, charset and size are set only when that resource string is 1.
    if (LoadReportString(qmsChineseTexts) == "1") {
        Font()->SetName("宋体");
        Font()->SetCharset(134);
        Font()->SetSize(9);
    }
}

TQmDialogPage::~TQmDialogPage() = default;

bool TQmDialogPage::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                 const std::vector<Variant>& arguments) {
    // Property names match case-insensitively.
    const AnsiString name = UpperCase(path);
    if (name == "FORM") {
        // The page frees its form after the build: the script's Free of it
        // is refused rather than leaving the page a freed form to free.
        value = ObjectToVariant(form_.get());
        NoteHostObject(value);
        return true;
    }
    if (name == "MODALRESULT") {
        // 0 whenever the page holds no form.
        value = form_ ? Variant(static_cast<Integer>(form_->ModalResult())) : Variant(0);
        return true;
    }
    return TQmCustomPage::GetPropValue(object, path, value, arguments);
}

void TQmDialogPage::Prepare() {
    TQmReport* report = ParentReport();
    // The dialog is shown once per build: the final pass of a two-pass build does not ask again.
    if (report->DoublePass && report->FinalPass) return;
    report->CurrentPage = this;
    // A new form each time; resetting frees any form kept from before.
    form_.reset(TForm::Create(nullptr, 0));
    bool hasControls = false;
    for (TQmView* view : GetObjects()) {
        view->Prepare();
        auto* control = dynamic_cast<TQmDialogControl*>(view);
        // Every object is prepared, but only dialog controls that made a control are placed.
        if (!control || !control->Control) continue;
        hasControls = true;
        auto* container = dynamic_cast<TQmDialogControl*>(FindObject(control->ParentControlName));
        // A control goes into the control of the object its ParentControlName names, when that
        // object is a container whose control is windowed; otherwise it goes onto the form.
        auto* host = container && container->IsContainer() ? dynamic_cast<TWinControl*>(container->Control) : nullptr;
        control->Control->SetParent(host ? host : form_.get());
        // Inside a container, left and top are made relative to it: a control at 120 in a
        // container at 100 sits at 20. Width and height pass unchanged.
        control->Control->SetBounds(view->GetspBound(0) - (host ? container->GetspBound(0) : 0),
                                    view->GetspBound(1) - (host ? container->GetspBound(1) : 0), view->GetspBound(2),
                                    view->GetspBound(3));
        // A negative TabOrder leaves the tab order as the form sets it.
        if (auto* windowed = dynamic_cast<TWinControl*>(control->Control); windowed && control->TabOrder >= 0)
            windowed->SetTabOrder(control->TabOrder);
    }
    // With no control to show, or with the page hidden, no form appears, but OnActivate still runs
    // with the page as sender.
    if (!hasControls || !Visible()) {
        if (OnActivate()) OnActivate()(this);
        return;
    }
    form_->SetBorderStyle(BorderStyle);
    form_->SetCaption(Caption);
    form_->SetColor(Color);
    form_->SetBounds(Left, Top, Width, Height);
    form_->SetPosition(Position);
    form_->SetOnActivate(OnActivate());
    // The progress window would stand over the dialog the user must answer.
    TCustomForm* progress = report->ProgressWindow() ? report->ProgressWindow()->Form() : nullptr;
    const bool progressShown = progress && progress->Visible();
    if (progressShown) progress->Hide();
    // Blocks until the user closes the dialog.
    const TModalResult result = form_->ShowModal();
    if (progressShown) progress->Show();
    // Any result but OK marks the build as cancelled; an OK result leaves the flag as it was.
    if (result != mrOk) report->DialogCancelled = true;
}

void TQmDialogPage::Unprepare() {
    TQmReport* report = ParentReport();
    // The form and objects stay between passes; they go on the final pass or when the build was
    // stopped.
    if (!report->FinalPass && !report->Terminated()) return;
    // Clear deletes the page's objects and script handlers too.
    Clear();
    form_.reset();
}

void TQmDialogPage::LoadFromStream(TStream* stream) {
    // Fields are read in the order SaveToStream writes them.
    const Word version = ReadWord(stream);
    AnsiString text;
    ReadString(stream, text);
    SetName(text);
    SetVisible(ReadBoolean(stream));
    ReadString(stream, Caption);
    Left = ReadInteger(stream);
    Top = ReadInteger(stream);
    Width = ReadInteger(stream);
    Height = ReadInteger(stream);
    Color = TColor(ReadInteger(stream));
    BorderStyle = TFormBorderStyle(ReadInteger(stream));
    Position = TPosition(ReadInteger(stream));
    // Event bindings are present from version 1 on.
    if (version >= 1) LoadEventBindings(stream);
}

void TQmDialogPage::SaveToStream(TStream* stream) {
    // Always writes the newest version, so every field that LoadFromStream can read is present.
    WriteWord(stream, kDialogPageVersion);
    WriteString(stream, Name());
    WriteBoolean(stream, Visible());
    WriteString(stream, Caption);
    for (Integer value : {Left, Top, Width, Height, Integer(Color), Integer(BorderStyle), Integer(Position)})
        WriteInteger(stream, value);
    SaveEventBindings(stream);
}

void TQmDialogPage::Published(TPublished<TQmDialogPage>& p) {
    p.Property("BorderStyle", [](const TQmDialogPage* d) { return d->BorderStyle; },
               [](TQmDialogPage* d, TFormBorderStyle v) { d->BorderStyle = v; });
    p.Property("Caption", [](const TQmDialogPage* d) { return d->Caption; },
               [](TQmDialogPage* d, const AnsiString& v) { d->Caption = v; });
    p.Property("Color", [](const TQmDialogPage* d) { return d->Color; },
               [](TQmDialogPage* d, TColor v) { d->Color = v; });
    p.Property("Left", [](const TQmDialogPage* d) { return d->Left; }, [](TQmDialogPage* d, Integer v) { d->Left = v; });
    p.Property("Top", [](const TQmDialogPage* d) { return d->Top; }, [](TQmDialogPage* d, Integer v) { d->Top = v; });
    p.Property("Width", [](const TQmDialogPage* d) { return d->Width; },
               [](TQmDialogPage* d, Integer v) { d->Width = v; });
    p.Property("Height", [](const TQmDialogPage* d) { return d->Height; },
               [](TQmDialogPage* d, Integer v) { d->Height = v; });
    p.Property("Position", [](const TQmDialogPage* d) { return d->Position; },
               [](TQmDialogPage* d, TPosition v) { d->Position = v; });
    p.Property("OnActivate", &TQmDialogPage::OnActivate, &TQmDialogPage::SetOnActivate);
}

// ---- TQmReportPage -------------------------------------------------------------

TQmReportPage::TQmReportPage(TQmReport* report, int paperSize, int paperWidth, int paperHeight, Byte orientation,
                             int bin)
    : TQmCustomPage(report), backPicture_(TPicture::Create()) {
    // The printer decides what paper the page really gets.
    ChangePaper(paperSize, paperWidth, paperHeight, bin, orientation);
}

TQmReportPage::~TQmReportPage() = default;

void TQmReportPage::ChangePaper(int paperSize, int width, int height, int bin, Byte orientation) {
    TQmPrinter* printer = GetPrinter();
    try {
        // A paper the printer refuses falls back to a custom paper of the same width and height,
        // with bin -1.
        printer->SetPaper(paperSize, width, height, bin, orientation, false);
    } catch (const Exception&) {
        printer->SetPaper(QmCustomPaperCode, width, height, -1, orientation, false);
    }
    // The page keeps what the printer accepted, not what was asked for.
    Orientation = printer->Orientation;
    PaperSize = printer->PaperSize;
    PaperWidth = printer->GetPaperWidth();
    PaperHeight = printer->GetPaperHeight();
    printer->GetPageInfo(PageInfo);
    // A bin of -1 is stored as the default bin code; any other bin is stored as the printer
    // reports it.
    Bin = bin == -1 ? QmDefaultBinCode : printer->Bin;
}

Integer TQmReportPage::GetspMargin(int index) const {
    switch (index) {
    // Index 0 to 3 are the left, top, right and bottom margins, in the order SpMarginIndex gives.
    // Index 4 and 5 are the back picture's offsets, and any other index is the column gap.
    case 0: case 1: case 2: case 3: return ToPixels(Margins[static_cast<std::size_t>(index)]);
    case 4: return ToPixels(BackPictureLeft);
    case 5: return ToPixels(BackPictureTop);
    default: return ToPixels(ColumnGap);
    }
}

void TQmReportPage::SetspMargin(int index, Integer value) {
    // Values come in as screen pixels and are kept in internal units.
    const Integer thousandths = ToInternalUnits(qmutScreenPixels, value);
    switch (index) {
    case 0: case 1: case 2: case 3: Margins[static_cast<std::size_t>(index)] = thousandths; break;
    case 4: BackPictureLeft = thousandths; break;
    case 5: BackPictureTop = thousandths; break;
    default: ColumnGap = thousandths;
    }
}

// Paper width times 100, less the left and right margins.
Integer TQmReportPage::PrintableWidth() const { return PaperWidth * 100 - Margins[0] - Margins[2]; }

void TQmReportPage::SetBackPicture(TPicture* v) {
    backPicture_->Assign(v);
    TGraphic* graphic = backPicture_->Graphic();
    if (!graphic || graphic->Empty()) {
        // -1 marks a back picture with no size, because it has no graphic or an empty one.
        BackPictureWidth = BackPictureHeight = -1;
        return;
    }
    int horizontal = 96, vertical = 96;
    GetGraphicResolution(graphic, horizontal, vertical);
    // The size is scaled to 96 dots per inch: 300 pixels at 192 dpi become 150.
    BackPictureWidth = graphic->Width() * 96 / horizontal;
    BackPictureHeight = graphic->Height() * 96 / vertical;
}

// Stored without leading or trailing blanks.
void TQmReportPage::SetOutlineText(const AnsiString& v) { TQmCustomPage::SetOutlineText(::Trim(v)); }

namespace {

// The report page's names in screen pixels, by their margin index.
int SpMarginIndex(const AnsiString& name) {
    // The array position is the index that GetspMargin and SetspMargin take.
    static const char* const kNames[] = {"SPMARGINLEFT",     "SPMARGINTOP",     "SPMARGINRIGHT", "SPMARGINBOTTOM",
                                         "SPBACKGROUNDLEFT", "SPBACKGROUNDTOP", "SPCOLUMNGAP"};
    // Exact match, so callers pass the name in upper case; any other name gives -1.
    for (int i = 0; i < 7; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

}  // namespace

bool TQmReportPage::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                 const std::vector<Variant>& arguments) {
    const AnsiString name = UpperCase(path);
    TQmReport* report = ParentReport();
    // Page numbers count from StartPageNo: with PageNo 5 and StartPageNo 3, CURPAGENO is 3.
    // Without a report, both page values are computed from 0.
    if (const int index = SpMarginIndex(name); index >= 0) value = GetspMargin(index);
    else if (name == "CURPAGENO") value = (report ? report->PageNo : 0) - StartPageNo + 1;
    else if (name == "TOTALPAGES") value = (report ? report->TotalPages : 0) - StartPageNo;
    else if (name == "CURRENTCOLUMN") value = CurrentColumn;
    else if (name == "PAGEWIDTH") value = PaperWidth;
    else if (name == "PAGEHEIGHT") value = PaperHeight;
    else if (name == "PAGESIZE") value = PaperSize;
    else if (name == "PAGEORIENTATION") value = Integer(Orientation);
    else if (name == "PAGEBIN") value = Bin;
    else return TQmCustomPage::GetPropValue(object, path, value, arguments);
    return true;
}

bool TQmReportPage::SetPropValue(TObject* object, const AnsiString& name, const Variant& value) {
    if (const int index = SpMarginIndex(UpperCase(name)); index >= 0) {
        // The value is taken as whole screen pixels.
        SetspMargin(index, value.AsInteger());
        return true;
    }
    return TQmCustomPage::SetPropValue(object, name, value);
}

void TQmReportPage::LoadFromStream(TStream* stream) {
    // Each version adds its fields at the end, after those of the versions before it.
    const Word version = ReadWord(stream);
    AnsiString text;
    ReadString(stream, text);
    SetName(text);
    SetVisible(ReadBoolean(stream));
    const int paperSize = ReadInteger(stream);
    const int width = ReadInteger(stream);
    const int height = ReadInteger(stream);
    // Four margins, in the order left, top, right, bottom.
    for (Integer& margin : Margins) margin = ReadInteger(stream);
    const Byte orientation = ReadByte(stream);
    PrintToPrevPage = ReadBoolean(stream);
    const int bin = ReadInteger(stream);
    ResetPageNo = ReadBoolean(stream);
    NewPrintJob = ReadBoolean(stream);
    LoadPicture(stream, backPicture_.get());
    BackPictureLeft = ReadInteger(stream);
    BackPictureTop = ReadInteger(stream);
    BackPictureWidth = ReadInteger(stream);
    BackPictureHeight = ReadInteger(stream);
    Duplex = TQmDuplex(ReadByte(stream));
    // Fields that older streams lack get defaults before the version checks.
    AutoVCenter = AutoHCenter = false;
    Reserved = 0;
    if (version >= 1) {
        AutoVCenter = ReadBoolean(stream);
        AutoHCenter = ReadBoolean(stream);
        Reserved = ReadWord(stream);
    }
    // One column and no gap unless the stream is version 2 or later.
    SetColumnCount(1);
    ColumnGap = 0;
    if (version >= 2) {
        SetColumnCount(ReadInteger(stream));
        ColumnGap = ReadInteger(stream);
    }
    if (version >= 3) LoadEventBindings(stream);
    if (version >= 4) {
        ReadString(stream, text);
        SetOutlineText(text);
    }
    // Paper is applied last, through the printer, so the stored size may be replaced by what the
    // printer accepts.
    ChangePaper(paperSize, width, height, bin, orientation);
}

void TQmReportPage::SaveToStream(TStream* stream) {
    // Always the newest version; every field that LoadFromStream reads is written, in the same
    // order.
    WriteWord(stream, kReportPageVersion);
    WriteString(stream, Name());
    WriteBoolean(stream, Visible());
    WriteInteger(stream, PaperSize);
    WriteInteger(stream, PaperWidth);
    WriteInteger(stream, PaperHeight);
    for (Integer margin : Margins) WriteInteger(stream, margin);
    WriteByte(stream, Orientation);
    WriteBoolean(stream, PrintToPrevPage);
    WriteInteger(stream, Bin);
    WriteBoolean(stream, ResetPageNo);
    WriteBoolean(stream, NewPrintJob);
    SavePicture(stream, backPicture_.get());
    WriteInteger(stream, BackPictureLeft);
    WriteInteger(stream, BackPictureTop);
    WriteInteger(stream, BackPictureWidth);
    WriteInteger(stream, BackPictureHeight);
    WriteByte(stream, Byte(Duplex));
    WriteBoolean(stream, AutoVCenter);
    WriteBoolean(stream, AutoHCenter);
    WriteWord(stream, Reserved);
    WriteInteger(stream, columnCount_);
    WriteInteger(stream, ColumnGap);
    SaveEventBindings(stream);
    WriteString(stream, OutlineText());
}

TQmCustomBandView* TQmReportPage::FindBand(TQmBandType kind) const {
    for (TQmView* view : GetObjects())
        if (TQmCustomBandView* band = view->AsBand(); band && band->BandType == kind) return band;
    return nullptr;
}

void TQmReportPage::Published(TPublished<TQmReportPage>& p) {
    p.Property("Duplex", [](const TQmReportPage* r) { return r->Duplex; },
               [](TQmReportPage* r, TQmDuplex v) { r->Duplex = v; });
    p.Property("PrintToPrevPage", [](const TQmReportPage* r) { return r->PrintToPrevPage; },
               [](TQmReportPage* r, bool v) { r->PrintToPrevPage = v; });
    p.Property("ShowBackPicture", [](const TQmReportPage* r) { return r->ShowBackPicture; },
               [](TQmReportPage* r, bool v) { r->ShowBackPicture = v; });
    p.Property("ResetPageNo", [](const TQmReportPage* r) { return r->ResetPageNo; },
               [](TQmReportPage* r, bool v) { r->ResetPageNo = v; });
    p.Property("NewPrintJob", [](const TQmReportPage* r) { return r->NewPrintJob; },
               [](TQmReportPage* r, bool v) { r->NewPrintJob = v; });
    // Shown in millimetres and kept in internal units, as are BackPictureTop and ColumnGap.
    p.Property("BackPictureLeft", [](const TQmReportPage* r) { return FromInternalUnits(r->BackPictureLeft, qmutMillimeters); },
               [](TQmReportPage* r, double v) { r->BackPictureLeft = ToInternalUnits(qmutMillimeters, v); });
    p.Property("BackPictureTop", [](const TQmReportPage* r) { return FromInternalUnits(r->BackPictureTop, qmutMillimeters); },
               [](TQmReportPage* r, double v) { r->BackPictureTop = ToInternalUnits(qmutMillimeters, v); });
    p.Property("BackPicture", &TQmReportPage::BackPicture, &TQmReportPage::SetBackPicture);
    p.Property("AutoHCenter", [](const TQmReportPage* r) { return r->AutoHCenter; },
               [](TQmReportPage* r, bool v) { r->AutoHCenter = v; });
    p.Property("AutoVCenter", [](const TQmReportPage* r) { return r->AutoVCenter; },
               [](TQmReportPage* r, bool v) { r->AutoVCenter = v; });
    // One column when the stream does not store it.
    p.Property("ColumnCount", &TQmReportPage::ColumnCount, &TQmReportPage::SetColumnCount).Default(1);
    p.Property("ColumnGap", [](const TQmReportPage* r) { return FromInternalUnits(r->ColumnGap, qmutMillimeters); },
               [](TQmReportPage* r, double v) { r->ColumnGap = ToInternalUnits(qmutMillimeters, v); });
    p.Property("OutlineText", &TQmReportPage::OutlineText, &TQmReportPage::SetOutlineText);
    p.Property("OnActivate", &TQmReportPage::OnActivate, &TQmReportPage::SetOnActivate);
    p.Property("OnBeginPage", &TQmReportPage::OnBeginPage, &TQmReportPage::SetOnBeginPage).TypeName("TQmBeginPageEvent");
    p.Property("OnEndPage", &TQmReportPage::OnEndPage, &TQmReportPage::SetOnEndPage).TypeName("TQmEndPageEvent");
}

// ---- Page factory --------------------------------------------------------------

namespace {

std::unique_ptr<TQmReportPage> NewReportPage(TQmReport* report, int paperSize, int bin) {
    TQmPrinter* printer = report->GetPrinter();
    // Takes the printer's current paper width, height and orientation.
    return std::make_unique<TQmReportPage>(report, paperSize, printer->GetPaperWidth(), printer->GetPaperHeight(),
                                           printer->Orientation, bin);
}

}  // namespace

std::unique_ptr<TQmCustomPage> CreateReportPage(TQmReport* report, const AnsiString& className) {
    // Class names are compared case-insensitively. Other classes are made by the report, which may
    // give back null.
    if (AnsiSameText(className, "TQmDialogPage")) return std::make_unique<TQmDialogPage>(report);
    if (AnsiSameText(className, "TQmReportPage")) return NewReportPage(report, 0, QmDefaultBinCode);
    return std::unique_ptr<TQmCustomPage>(report->CreatePageOfClass(className));
}

// ---- TQmPages ------------------------------------------------------------------

TQmPages::~TQmPages() { Clear(); }

void TQmPages::Clear() { pages_.clear(); }

TQmCustomPage* TQmPages::GetPage(int index) const {
    // Null for an index out of range.
    return index >= 0 && index < GetCount() ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

int TQmPages::IndexOf(const TQmCustomPage* page) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetPage(i) == page) return i;
    // -1 when the page is not in the list.
    return -1;
}

TQmCustomPage* TQmPages::Append(std::unique_ptr<TQmCustomPage> page) {
    pages_.push_back(std::move(page));
    // The list owns the page; the returned pointer stays valid while the page is in it.
    return pages_.back().get();
}

TQmDialogPage* TQmPages::AddDialogPage() {
    return static_cast<TQmDialogPage*>(Append(std::make_unique<TQmDialogPage>(report_)));
}

TQmReportPage* TQmPages::AddReportPage() {
    // Not the paper the last page chose: a new page starts on the printer's own.
    int code = 0, width = 0, height = 0;
    Byte orientation = 0;
    report_->GetPrinter()->DefaultPaper(code, width, height, orientation);
    return static_cast<TQmReportPage*>(
        Append(std::make_unique<TQmReportPage>(report_, code, width, height, orientation, QmDefaultBinCode)));
}

void TQmPages::SaveToStream(TStream* stream) {
    // All page records come first, so every page exists by the time an object record names its
    // index.
    for (const auto& page : pages_) {
        WriteByte(stream, kPageTag);
        WriteString(stream, page->ClassName());
        page->SaveToStream(stream);
    }
    for (int index = 0; index < GetCount(); ++index)
        for (TQmView* view : GetPage(index)->GetObjects()) {
            WriteByte(stream, view->TypeCode);
            WriteString(stream, view->ClassName());
            const Int64 offsetAt = stream->Position();
            // A placeholder for the record's end offset, filled in once the object is written.
            WriteInteger(stream, 0);
            // The page's index, stored in one byte.
            WriteByte(stream, static_cast<Byte>(index));
            view->InPreparedPage = false;
            view->SaveToStream(stream);
            const Int64 end = stream->Position();
            stream->SetPosition(offsetAt);
            // The end offset lets a reader skip a record it cannot load: for an object ending at
            // 500, 500 is written at offsetAt.
            WriteInteger(stream, static_cast<Integer>(end));
            // Back to the end for the next record.
            stream->Seek(0, soEnd);
        }
    // The dictionary follows all pages and objects.
    WriteByte(stream, kDictionaryTag);
    report_->Dictionary()->SaveToStream(stream);
}

bool TQmPages::ReadObject(Byte typeCode, TStream* stream, bool& unknown, AnsiString& unknownNames) {
    AnsiString className;
    ReadString(stream, className);
    const Int64 end = ReadInteger(stream);
    // The end must lie past the page byte that follows and within the data.
    if (end <= stream->Position() || end > stream->Size()) return false;
    const Byte pageIndex = ReadByte(stream);
    try {
        // A page index with no page gives null, and the object is then not placed.
        TQmCustomPage* page = GetPage(pageIndex);
        report_->CurrentPage = page;
        std::unique_ptr<TQmPersistent> object = CreateReportObjectForLoad(typeCode, className, unknown, unknownNames);
        if (auto* view = dynamic_cast<TQmView*>(object.get()); view && page) {
            view->InPreparedPage = false;
            // The stored name is kept rather than replaced by an automatic one.
            view->AutoNameOnPlace = false;
            view->SetParentPage(page);
            // Once placed, the view is owned by its page. An object that is no view, or has no
            // page, is freed when object goes out of scope.
            object.release();
            view->LoadFromStream(stream);
        }
    } catch (const Exception&) {
        // The record is skipped; the reader goes on at its end.
    }
    // Always resumes at the record's end, however much the object read: a record ending at 500
    // leaves the stream at 500.
    stream->SetPosition(end);
    return true;
}

void TQmPages::LoadFromStream(Word version, TStream* stream) {
    // Loading replaces all pages.
    Clear();
    bool unknown = false;
    AnsiString unknownNames;
    // Records are read until the data ends, a bad record or failed dictionary stops the reader, or
    // a page class is unknown.
    while (stream->Position() < stream->Size()) {
        const Byte tag = ReadByte(stream);
        if (tag == kDictionaryTag) {
            report_->Dictionary()->Clear();
            // A dictionary that fails to load stops reading, and what was read so far is kept.
            if (!report_->Dictionary()->LoadFromStream(stream)) break;
        } else if (tag == kPageTag) {
            TQmCustomPage* page = nullptr;
            // Streams of a version above 50 name each page's class. Older ones hold one byte
            // instead: nonzero for a report page and 0 for a dialog page.
            if (version > 50) {
                AnsiString className;
                ReadString(stream, className);
                std::unique_ptr<TQmCustomPage> made = CreateReportPage(report_, className);
                if (!made) {
                    unknown = true;
                    // Unknown class names gather, each ended by a carriage return, for the
                    // exception below.
                    unknownNames += className + "\r";
                    break;
                }
                page = Append(std::move(made));
            } else if (ReadByte(stream) != 0) {
                // An older report page starts on the printer's paper, then takes its own from the
                // stream.
                page = AddReportPage();
            } else {
                page = AddDialogPage();
            }
            page->LoadFromStream(stream);
        } else if (tag > kLastObjectCode) {
            // A tag between the object codes and 254 ends the load with an exception.
            throw Exception("");
        } else if (!ReadObject(tag, stream, unknown, unknownNames)) {
            // A damaged object record is reported once, in a message box, and ends the reading;
            // the pages read so far still finish loading.
            report_->ErrorFlag = true;
            report_->ErrorText = LoadReportString(qmsDamagedTemplate);
            Application->MessageBox(report_->ErrorText, LoadReportString(qmsErrorCaption), MB_ICONERROR);
            break;
        }
    }
    // Unknown classes raise after the loop, and FinishLoad is then not reached.
    if (unknown) {
        report_->ErrorFlag = true;
        report_->ErrorText = unknownNames;
        throw EClassNotFound(unknownNames);
    }
    FinishLoad();
}

void TQmPages::FinishLoad() {
    for (const auto& page : pages_) {
        page->AfterLoad();
        // A copy, so the walk keeps to the objects present when it starts even if Changed or
        // Loaded alter the page's list.
        const std::vector<TQmView*> objects = page->GetObjects();
        for (TQmView* view : objects) {
            // A subreport marks the page it points to as a subreport page; an index out of range
            // marks nothing.
            if (auto* subReport = dynamic_cast<TQmSubReportView*>(view); subReport && subReport->SubPage < GetCount())
                if (TQmCustomPage* subPage = GetPage(subReport->SubPage)) subPage->IsSubReportPage = true;
            // Every object is told of its change and then of the finished load.
            view->Changed();
            view->Loaded();
        }
    }
}
