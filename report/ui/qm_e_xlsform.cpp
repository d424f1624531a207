// The spreadsheet export's options dialog: its texts, its handlers and the
// settings it exchanges with the filter.
#include "report/ui/qm_e_xlsform.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "report/core/qm_utils.h"
#include "report/ui/qm_e_xls.h"
#include "report/ui/qm_formfont.h"

// Makes the form class known to the class registry included above, under which the form is built
// from its form description.
SERVIORA_REGISTER_CLASS(TQmXLSExportForm);

// Applies the report font, then takes the caption from the engine's string table. It sets each
// listed control's Caption from its text id. Last, it fills the image format list with JPG, then
// BMP, each item carrying its format value in its object slot, so later code maps an item back to
// a format without comparing names.
void TQmXLSExportForm::FormCreate(TObject*) {
    ApplyReportFont(Font());
    const AnsiString caption = LoadReportString(46779);
    // An empty lookup keeps the caption the form description gave.
    if (!caption.empty()) SetCaption(caption);
    // Each pair is a control and its text id, applied by the single loop below.
    const std::pair<TObject*, int> texts[] = {
        {Label1, 45378},          {GroupBox1, 45044},       {rdbPrintAll, 45045},         {rbdPrintCurPage, 45046},
        {rbdPrintPages, 45047},   {Label2, 45048},          {GroupBox2, 45379},           {Label3, 45382},
        {chkExportImages, 46821}, {chkExportFrames, 46803}, {chkShowAfterGenerate, 45380}, {lblExportImageFormat, 46816},
        {lblJPEGQuality, 46814},  {Label4, 46788},
    };
    for (const auto& [control, id] : texts) LocalizeControlText(control, "Caption", id);
    btnOK->SetCaption(LoadReportString(47000));
    btnCancel->SetCaption(LoadReportString(47001));
    // Cleared first, so the list holds exactly the two formats added here, whatever the form
    // description held.
    cmbImageFormat->Items()->Clear();
    // The enum value rides in the item's object pointer: LoadFrom finds it with IndexOfObject and
    // StoreInto casts it back.
    cmbImageFormat->Items()->AddObject(QmEFImageFormatNames[ifJPG], reinterpret_cast<TObject*>(std::intptr_t(ifJPG)));
    cmbImageFormat->Items()->AddObject(QmEFImageFormatNames[ifBMP], reinterpret_cast<TObject*>(std::intptr_t(ifBMP)));
    // JPG until LoadFrom selects the filter's own format.
    cmbImageFormat->SetItemIndex(0);
}

void TQmXLSExportForm::LoadFrom(TQmXLSExport* filter) {
    // The name the preview's save dialog already agreed to replace; FormCloseQuery does not ask
    // about it again.
    replaceAsked_ = filter->ReplaceAgreedFor;
    edtExportFileName->SetText(filter->FileName);
    chkExportFrames->SetChecked(filter->ExportFrames());
    chkShowAfterGenerate->SetChecked(filter->ShowAfterExport());
    chkExportImages->SetChecked(filter->ExportImages());
    UpDown2->SetPosition(filter->PagesOfSheet());
    cmbPixelFormat->SetItemIndex(int(filter->PixelFormat()));
    // A format that is neither item gives IndexOfObject -1, and the list then shows no selection.
    cmbImageFormat->SetItemIndex(
        cmbImageFormat->Items()->IndexOfObject(reinterpret_cast<TObject*>(std::intptr_t(filter->ExportImageFormat()))));
    UpDown1->SetPosition(filter->JPEGQuality());
    // Run once by hand so the picture controls' enabled state matches the loaded checkbox and
    // format.
    chkExportImagesClick(nullptr);
}

void TQmXLSExportForm::StoreInto(TQmXLSExport* filter) const {
    filter->FileName = edtExportFileName->Text();
    filter->SetExportFrames(chkExportFrames->Checked());
    filter->SetExportPages(PageSelection());
    filter->SetShowAfterExport(chkShowAfterGenerate->Checked());
    // Pages per sheet kept within 1 to 100: 0 is stored as 1, 250 as 100.
    filter->SetPagesOfSheet(std::clamp(UpDown2->Position(), 1, 100));
    filter->SetExportImages(chkExportImages->Checked());
    // With images off, the filter keeps its earlier pixel format, image format and quality
    // untouched.
    if (!filter->ExportImages()) return;
    // No selection (-1) is stored as pixel format 0.
    filter->SetPixelFormat(TPixelFormat(std::max(cmbPixelFormat->ItemIndex(), 0)));
    const int format = cmbImageFormat->ItemIndex();
    // With no format selected, the filter's format stays as it was.
    if (format >= 0)
        filter->SetExportImageFormat(
            TQmEFImageFormat(reinterpret_cast<std::intptr_t>(cmbImageFormat->Items()->Objects(format))));
    // Read from the edit, not the up-down: text that is no number keeps the filter's current
    // quality, and the result is clamped, so "150" becomes 100 and "abc" keeps the old value.
    filter->SetJPEGQuality(std::clamp(StrToIntDef(edJPEGQuality->Text(), filter->JPEGQuality()), 1, 100));
}

AnsiString TQmXLSExportForm::PageSelection() const {
    // The current-page choice is tested before the typed list; with neither checked (all pages)
    // the result is empty. The typed list is passed as typed; FormCloseQuery has checked it before
    // an OK close.
    if (rbdPrintCurPage->Checked()) return "CURPAGE";
    if (rbdPrintPages->Checked()) return edtPages->Text();
    return "";
}

namespace {

// The name written for a name chosen under the filter: of the filter's
// kind (the first a spreadsheet, the second HTML pages, which ".html" names
// as well as ".htm"), with its extension, whatever dots the name holds
// ("3.15凭证", "月报.xlsx"), as the writer is chosen by the extension.
AnsiString OfTheChosenKind(const AnsiString& chosen, Integer filterIndex) {
    // Index 2 is the HTML filter; every other index gives the spreadsheet extension.
    return filterIndex == 2 ? WithExtension(chosen, "htm", "html") : WithExtension(chosen, "xls");
}

// The filter of the kind a name ends in; 0 for neither.
Integer FilterOfName(const AnsiString& name) {
    // A name is of filter i's kind when giving it that kind changes nothing; a name neither kind
    // leaves unchanged gives 0.
    for (Integer i = 1; i <= 2; ++i)
        if (OfTheChosenKind(name, i) == name) return i;
    return 0;
}

}  // namespace

void TQmXLSExportForm::btnFileNameClick(TObject*) {
    SaveDialog->SetFileName(edtExportFileName->Text());
    // Kind 0 leaves the dialog's filter index as it was.
    if (const Integer kind = FilterOfName(edtExportFileName->Text())) SaveDialog->SetFilterIndex(kind);
    // The dialog writes a chosen name through OfTheChosenKind, so it comes back with the chosen
    // filter's extension; a cancel changes nothing.
    if (!SaveDialog->ExecuteWriting(OfTheChosenKind)) return;
    edtExportFileName->SetText(SaveDialog->FileName());
    // The dialog asked about replacing this name, so FormCloseQuery will not ask again.
    replaceAsked_ = SaveDialog->FileName();
}

void TQmXLSExportForm::FormCloseQuery(TObject*, bool& CanClose) {
    // Only an OK close is checked; Cancel always closes. The order is a blank name, then the page
    // list, then the extension, then replacement.
    if (ModalResult() != mrOk) return;
    AnsiString name = edtExportFileName->Text();
    if (Trim(name).empty()) {
        // A blank name keeps the dialog open without a message.
        CanClose = false;
        return;
    }
    if (rbdPrintPages->Checked()) {
        AnsiString pages = edtPages->Text();
        CanClose = CheckPageListText(pages);
        // CheckPageListText may rewrite the text, for example trimmed, so it goes back into the
        // edit even when refused.
        edtPages->SetText(pages);
        if (!CanClose) {
            if (edtPages->CanFocus()) edtPages->SetFocus();
            return;
        }
    }
    // A typed name of neither kind is written as the dialog would write it
    // under its filter, and shown so.
    if (!FilterOfName(name)) {
        // Trailing dots and blanks go first, then the extension of the save dialog's current
        // filter is added.
        name = OfTheChosenKind(WithoutTrailingDotsAndBlanks(name), SaveDialog->FilterIndex());
        edtExportFileName->SetText(name);
    }
    // A name typed over an existing file is asked about as the dialog asks
    // about one chosen in it, once.
    if (name != replaceAsked_ && !SaveDialog->ConfirmReplace(name)) {
        CanClose = false;
        return;
    }
    // Recorded so that a second OK with the same name is not asked about again.
    replaceAsked_ = name;
}

void TQmXLSExportForm::rbdPrintPagesClick(TObject*) {
    // The edit only takes focus when it can; edtPagesEnter then checks this radio button, so the
    // two stay in step.
    if (edtPages->CanFocus()) edtPages->SetFocus();
}

void TQmXLSExportForm::edtPagesEnter(TObject*) { rbdPrintPages->SetChecked(true); }

void TQmXLSExportForm::chkExportImagesClick(TObject*) {
    // Every child of the picture group follows the checkbox. The JPEG controls are then rechecked,
    // since they depend on the checkbox too.
    SetChildControlsEnabled(gbExportImages, chkExportImages->Checked());
    cmbImageFormatChange(nullptr);
}

void TQmXLSExportForm::cmbImageFormatChange(TObject*) {
    // Matched by the displayed text against the JPG name, so JPEG options are on only with images
    // exported and JPG chosen.
    const bool jpeg = chkExportImages->Checked() && cmbImageFormat->Text() == QmEFImageFormatNames[ifJPG];
    lblJPEGQuality->SetEnabled(jpeg);
    edJPEGQuality->SetEnabled(jpeg);
    UpDown1->SetEnabled(jpeg);
    // A disabled quality edit is painted in the inactive-border colour, so it reads as off.
    edJPEGQuality->SetColor(jpeg ? clWindow : clInactiveBorder);
}

void TQmXLSExportForm::DigitsKeyPress(TObject*, char& Key) {
    // Any other key is set to 0, which drops it.
    if (Key != '\b' && (Key < '0' || Key > '9')) Key = 0;
}

// Binds each component named in the form description to its field, and each handler name to its
// method.
void TQmXLSExportForm::Published(TPublished<TQmXLSExportForm>& p) {
    p.Field("Label1", &TQmXLSExportForm::Label1);
    p.Field("edtExportFileName", &TQmXLSExportForm::edtExportFileName);
    p.Field("btnFileName", &TQmXLSExportForm::btnFileName);
    p.Field("btnOK", &TQmXLSExportForm::btnOK);
    p.Field("btnCancel", &TQmXLSExportForm::btnCancel);
    p.Field("GroupBox1", &TQmXLSExportForm::GroupBox1);
    p.Field("rdbPrintAll", &TQmXLSExportForm::rdbPrintAll);
    p.Field("rbdPrintCurPage", &TQmXLSExportForm::rbdPrintCurPage);
    p.Field("rbdPrintPages", &TQmXLSExportForm::rbdPrintPages);
    p.Field("edtPages", &TQmXLSExportForm::edtPages);
    p.Field("Label2", &TQmXLSExportForm::Label2);
    p.Field("GroupBox2", &TQmXLSExportForm::GroupBox2);
    p.Field("Label3", &TQmXLSExportForm::Label3);
    p.Field("edPages", &TQmXLSExportForm::edPages);
    p.Field("UpDown2", &TQmXLSExportForm::UpDown2);
    p.Field("chkExportImages", &TQmXLSExportForm::chkExportImages);
    p.Field("chkExportFrames", &TQmXLSExportForm::chkExportFrames);
    p.Field("chkShowAfterGenerate", &TQmXLSExportForm::chkShowAfterGenerate);
    p.Field("gbExportImages", &TQmXLSExportForm::gbExportImages);
    p.Field("lblExportImageFormat", &TQmXLSExportForm::lblExportImageFormat);
    p.Field("cmbImageFormat", &TQmXLSExportForm::cmbImageFormat);
    p.Field("lblJPEGQuality", &TQmXLSExportForm::lblJPEGQuality);
    p.Field("edJPEGQuality", &TQmXLSExportForm::edJPEGQuality);
    p.Field("UpDown1", &TQmXLSExportForm::UpDown1);
    p.Field("Label4", &TQmXLSExportForm::Label4);
    p.Field("cmbPixelFormat", &TQmXLSExportForm::cmbPixelFormat);
    p.Field("SaveDialog", &TQmXLSExportForm::SaveDialog);
    p.Method("FormCreate", &TQmXLSExportForm::FormCreate);
    p.Method("btnFileNameClick", &TQmXLSExportForm::btnFileNameClick);
    p.Method("FormCloseQuery", &TQmXLSExportForm::FormCloseQuery);
    p.Method("rbdPrintPagesClick", &TQmXLSExportForm::rbdPrintPagesClick);
    p.Method("edtPagesEnter", &TQmXLSExportForm::edtPagesEnter);
    p.Method("chkExportImagesClick", &TQmXLSExportForm::chkExportImagesClick);
    p.Method("cmbImageFormatChange", &TQmXLSExportForm::cmbImageFormatChange);
    p.Method("DigitsKeyPress", &TQmXLSExportForm::DigitsKeyPress);
}
