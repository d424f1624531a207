// The preview window's toolbar, zoom and paging commands, keys and start.
#include "report/ui/qm_previewform.h"

#include <cmath>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/registry.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "report/core/qm_class.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"
#include "report/ui/qm_ctrls.h"
#include "report/ui/qm_ctrls_popup.h"
#include "report/ui/qm_formfont.h"
#include "report/ui/qm_preview.h"
#include "report/ui/qm_previewglyphs.h"
#include "report/ui/qm_progr.h"
#include "report/ui/qm_tbqytlbr.h"

namespace {

// Items 0 to 6 of the zoom combo, in the same order as ZoomValues. Three more items follow at 7, 8
// and 9, which open the fit-to-page-width, one-page and two-pages modes. SelectZoomItem and
// CmbZoomClick hard-code these positions: index 2 is "100%", and 7 to 9 are the fit modes.
// Inserting an item here shifts every one of them.
constexpr const char* ZoomPercents[] = {"200%", "150%", "100%", "75%", "50%", "25%", "10%"};
// Parallel to ZoomPercents, so ZoomValues[i] is the percent that combo item i stands for. Both
// arrays must keep seven entries in the same order.
constexpr int ZoomValues[] = {200, 150, 100, 75, 50, 25, 10};
// The registry section under QmRegRootKey that ReadSettings reads and SaveSettings writes. The two
// must use the same key names.
constexpr const char* SettingsSection = "DefaultPreviewForm";

// The save dialog's filter chosen last, shared by the process's windows.
int LastSaveFilterIndex = 1;

// Scans every registered export filter and returns true as soon as one is a TQmExportFilter that
// reports IsXLSFilter. Filters of other classes give a null dynamic_cast and are skipped. With no
// such filter, Execute hides the spreadsheet button even when the report asks for pbSaveToXLS.
bool HasSpreadsheetFilter() {
    for (int i = 0; i < GetExportFilterCount(); ++i) {
        auto* filter = dynamic_cast<TQmExportFilter*>(GetExportFilterInfo(i)->Filter);
        if (filter && filter->IsXLSFilter()) return true;
    }
    return false;
}

}  // namespace

// A function-local static, so the process has one record, built on first use. RememberZoom
// overwrites it and Execute reads it back. A newly opened preview therefore starts at the last
// zoom chosen with a zoom button in any preview window.
TQmLastZoom& LastPreviewZoom() {
    static TQmLastZoom zoom;
    return zoom;
}

// Both form classes are registered so the class registry can find them by their class.
void RegisterReportWindows() {
    RegisterClass(TQmPreviewForm::StaticClass());
    RegisterClass(TQmProgressForm::StaticClass());
}

TQmPreviewForm::TQmPreviewForm(TComponent* owner) : TForm(owner, 0) {
    // With key preview on, FormKeyDown sees keys before the focused control. This lets shortcuts
    // work while the page-number edit or the zoom combo has focus.
    SetKeyPreview(true);
    SetWindowState(wsMaximized);
    SetShowHint(true);
    SetClientWidth(569);
    SetClientHeight(295);
    SetCaption("Print Preview");
    ApplyReportFont(Font());
    // The preview fills the client area left over once the dock, created later in CreateToolbar,
    // has taken its place.
    preview_ = new TQmPreview(this);
    preview_->SetParent(this);
    preview_->SetAlign(alClient);
    // The panel may still lay out while the window's other controls go.
    preview_->OnStatusChange = [this](TObject*) {
        if (!ComponentState().Contains(csDestroying)) PreviewStatusChange();
    };
    preview_->OnPageChanged = [this](TObject*) {
        if (!ComponentState().Contains(csDestroying)) edtPageNo_->SetText(IntToStr(preview_->CurrentPage()));
    };
    // The image list must be filled before CreateToolbar, because AddButton hands ImageList1 to
    // every button it makes.
    ImageList1 = new TImageList(this);
    FillPreviewGlyphs(ImageList1);
    CreateToolbar();
    CreateProcMenu();
    openDialog_ = new TOpenDialog(this);
    openDialog_->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist});
    saveDialog_ = new TSaveDialog(this);
    saveDialog_->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
    SetOnKeyDown([this](TObject*, Word& key, TShiftState shift) { FormKeyDown(key, shift); });
    // Settings are read before the border button and colour picker are synced. This way both show
    // the stored border flag and colour, not the constructor's defaults. Window placement is
    // restored only when the form is not an MDI child.
    SetOnShow([this](TObject*) {
        ReadSettings();
        if (FormStyle() != fsMDIChild) RestoreFormPlacement("", this);
        btnBorder_->SetDown(preview_->Options()->DrawBorder());
        btnBorderColor_->SetCurrentColor(preview_->Options()->BorderPen()->Color());
    });
    // Saves settings, and the placement when not an MDI child. caFree then frees the form once it
    // closes, so a closed preview cannot be shown again.
    SetOnClose([this](TObject*, TCloseAction& action) {
        SaveSettings();
        if (FormStyle() != fsMDIChild) SaveFormPlacement("", this);
        action = caFree;
    });
}

// Each read falls back to the option's current value, so a missing key leaves that option
// unchanged. The outline width falls back to a fixed 200.
void TQmPreviewForm::ReadSettings() {
    TRegIniFile settings(QmRegRootKey);
    TQmPreviewOptions* options = preview_->Options();
    options->SetDrawBorder(settings.ReadBool(SettingsSection, "DrawBorder", options->DrawBorder()));
    options->BorderPen()->SetColor(
        static_cast<TColor>(settings.ReadInteger(SettingsSection, "DrawPenColor", options->BorderPen()->Color())));
    preview_->Outline()->SetWidth(settings.ReadInteger(SettingsSection, "OutlineWidth", 200));
}

void TQmPreviewForm::SaveSettings() {
    TRegIniFile settings(QmRegRootKey);
    TQmPreviewOptions* options = preview_->Options();
    settings.WriteBool(SettingsSection, "DrawBorder", options->DrawBorder());
    settings.WriteInteger(SettingsSection, "DrawPenColor", options->BorderPen()->Color());
    settings.WriteInteger(SettingsSection, "OutlineWidth", preview_->Outline()->Width());
}

// A nonzero group links the buttons of that group, so pressing one raises the others, and
// AllowAllUp lets every one of them be up. Group 2 holds the three zoom buttons. Groups 3 and 10
// each hold a single button, which makes it a plain toggle.
TQmToolbarButton* TQmPreviewForm::AddButton(int image, const AnsiString& hint, int group, TNotifyEvent onClick) {
    auto* button = new TQmToolbarButton(toolbar_);
    button->SetImages(ImageList1);
    button->SetImageIndex(image);
    button->SetHint(hint);
    AddItem(button, button->Width());
    if (group) {
        button->SetGroupIndex(group);
        button->SetAllowAllUp(true);
    }
    button->SetOnClick(std::move(onClick));
    return button;
}

// A separator requested by separatorPending_ is parented before the item and the flag is cleared.
// Controls join the toolbar in the order they are parented, so the toolbar's order is the order of
// AddItem calls.
void TQmPreviewForm::AddItem(TControl* item, int width) {
    if (separatorPending_) (new TQmToolbarSep(toolbar_))->SetParent(toolbar_);
    separatorPending_ = false;
    item->SetWidth(width);
    item->SetParent(toolbar_);
}

// Hides separators that would stand without a visible item before them. Example: a report that
// shows none of Open, Save, spreadsheet and Print never sets itemBefore in that group, so the
// separator that closes it is hidden. The same happens to the separator after a hidden zoom combo.
void TQmPreviewForm::ArrangeToolbar() {
    // A separator shows only after a shown item of its own group.
    bool itemBefore = false;
    for (int i = 0; i < toolbar_->ControlCount(); ++i) {
        TControl* item = toolbar_->Controls(i);
        if (dynamic_cast<TToolbarSepQy*>(item)) {
            item->SetVisible(itemBefore);
            itemBefore = false;
        } else if (item->Visible()) {
            itemBefore = true;
        }
    }
    // Laid out only after every visibility is final, and called again whenever Execute or
    // btnOpenClick changes them.
    toolbar_->ArrangeContent();
}

void TQmPreviewForm::CreateToolbar() {
    auto* dock = new TQmDock(this);
    dock->SetName("DockQy1");
    dock->SetParent(this);
    dock->SetFixAlign(true);
    // Dock and toolbar updates are bracketed by Begin/End calls, so the many additions below are
    // laid out once at the end.
    dock->BeginLayoutUpdate();
    toolbar_ = new TToolbarQy(this);
    toolbar_->SetName("ToolbarPreviewStand");
    toolbar_->SetCaption(LoadReportString(45011));
    toolbar_->SetCloseButton(false);
    toolbar_->SetParent(dock);
    toolbar_->SetDockRow(0);
    toolbar_->SetDockPos(0);
    toolbar_->BeginContentUpdate();

    // The combo's own text can also be typed. CmbZoomKeyPress reads it on Enter, while a pick from
    // the list goes through CmbZoomClick.
    cmbZoom_ = new TQmComboBoxQy(toolbar_);
    AddItem(cmbZoom_, 80);
    cmbZoom_->SetDropDownCount(12);
    cmbZoom_->SetHint(LoadReportString(45007));
    for (const char* item : ZoomPercents) cmbZoom_->Items()->Add(item);
    // These three strings become combo items 7, 8 and 9.
    for (int id : {46857, 46858, 46859}) cmbZoom_->Items()->Add(LoadReportString(id));
    cmbZoom_->SetOnClick([this](TObject*) { CmbZoomClick(); });
    cmbZoom_->SetOnKeyPress([this](TObject*, char& key) { CmbZoomKeyPress(key); });
    separatorPending_ = true;

    // Only the three zoom buttons call RememberZoom; a zoom chosen in the combo is not recorded
    // for later windows.
    btnOnePage_ = AddButton(1, LoadReportString(46858), 2, [this](TObject*) {
        preview_->ZoomOnePage();
        RememberZoom();
    });
    btn100_ = AddButton(2, "100%", 2, [this](TObject*) {
        preview_->SetZoom(100);
        RememberZoom();
    });
    btnPageWidth_ = AddButton(3, LoadReportString(46857), 2, [this](TObject*) {
        preview_->ZoomPageWidth();
        RememberZoom();
    });
    separatorPending_ = true;
    AddButton(4, LoadReportString(45032), 0, [this](TObject*) { preview_->First(); });
    AddButton(5, LoadReportString(45033), 0, [this](TObject*) { preview_->Prior(); });
    // The page-number edit sits between Prior and Next. EdtPageNoKeyPress jumps to the typed page
    // on Enter, and OnPageChanged keeps its text current.
    edtPageNo_ = new TQmEdit(toolbar_);
    AddItem(edtPageNo_, 34);
    edtPageNo_->SetOnKeyPress([this](TObject*, char& key) { EdtPageNoKeyPress(key); });
    AddButton(6, LoadReportString(45034), 0, [this](TObject*) { preview_->Next(); });
    AddButton(7, LoadReportString(45035), 0, [this](TObject*) { preview_->Last(); });
    separatorPending_ = true;
    btnFind_ = AddButton(8, LoadReportString(45028), 0, [this](TObject*) { btnFindClick(); });
    separatorPending_ = true;
    btnOpen_ = AddButton(9, LoadReportString(45025), 0, [this](TObject*) { btnOpenClick(); });
    btnSave_ = AddButton(10, LoadReportString(45026), 0, [this](TObject*) { btnSaveClick(); });
    // The handlers check visibility as well as report_. FormKeyDown calls Click on buttons
    // directly, and this keeps a button the report hid from acting through its shortcut.
    btnSaveToXLS_ = AddButton(15, LoadReportString(45009), 0, [this](TObject*) {
        if (report_ && btnSaveToXLS_->Visible()) preview_->SaveToXLS();
    });
    btnPrint_ = AddButton(11, LoadReportString(45027), 0, [this](TObject*) {
        if (report_ && btnPrint_->Visible()) preview_->Print();
    });
    separatorPending_ = true;
    btnPageSetup_ = AddButton(12, LoadReportString(45024), 0, [this](TObject*) { preview_->PageSetup(); });
    // Group 10 makes this a toggle, and its Down state after the click tells ShowOutline whether
    // to show or hide the outline.
    btnShowOutline_ = AddButton(18, LoadReportString(46871), 10,
                                [this](TObject*) { preview_->ShowOutline(btnShowOutline_->Down()); });
    separatorPending_ = true;
    btnDesign_ = AddButton(13, LoadReportString(45010), 0, [this](TObject*) {
        if (report_ && btnDesign_->Visible()) preview_->DesignReport();
    });
    separatorPending_ = true;
    btnBorder_ = AddButton(16, "", 3, [this](TObject*) { BorderButtonClick(); });
    btnBorderColor_ = new TQmColorPickerButton(toolbar_);
    AddItem(btnBorderColor_, btnBorderColor_->Width());
    btnBorderColor_->SetColorType(qmptLine);
    btnBorderColor_->SetParentShowHint(true);
    btnBorderColor_->OnColorChange = [this](TObject*) { BorderColorChange(); };
    separatorPending_ = true;
    btnExit_ = AddButton(14, LoadReportString(45023), 0, [this](TObject*) { Exit(); });
    toolbar_->EndContentUpdate();
    dock->EndLayoutUpdate();
    ArrangeToolbar();
}

// Flips the stored flag instead of reading the button's Down state. The two agree because OnShow
// sets Down from the same option. RefreshPages then redraws the pages with the new border setting.
void TQmPreviewForm::BorderButtonClick() {
    preview_->Options()->SetDrawBorder(!preview_->Options()->DrawBorder());
    preview_->RefreshPages(false);
}

void TQmPreviewForm::BorderColorChange() {
    preview_->Options()->BorderPen()->SetColor(btnBorderColor_->CurrentColor());
    preview_->RefreshPages(false);
}

void TQmPreviewForm::AssignPreviewOptions(TQmPreviewOptions* options) { preview_->SetOptions(options); }

void TQmPreviewForm::SetInitialDir(const AnsiString& dir) { preview_->InitialDir = dir; }

// Modal only when the report asks for a modal preview and not for an MDI one. Execute and Exit
// both use this, so the way the window is shown matches the way it is closed.
bool TQmPreviewForm::Modal() const { return report_ && report_->ModalPreview() && !report_->MDIPreview(); }

// Connect must run first, because CanModifyPages and CanPrint below ask the connected preview.
// SelectZoomItem runs after the zoom is settled so that the combo matches it.
void TQmPreviewForm::Execute(TQmReport* report) {
    report_ = report;
    preview_->Connect(report);
    openDialog_->SetInitialDir(preview_->InitialDir);
    saveDialog_->SetInitialDir(preview_->InitialDir);
    // N4 and the three page-editing items show only when the preview's pages may be modified.
    for (TMenuItem* item : {N4, itmNewPage, itmDeletePage, itmEditPage}) item->SetVisible(preview_->CanModifyPages());
    // A report being designed keeps the buttons the designer chose.
    if (!report->ComponentState().Contains(csDesigning)) {
        const TQmPreviewButtons buttons = report->PreviewButtons();
        cmbZoom_->SetVisible(buttons.Contains(pbZoom));
        btnPrint_->SetVisible(buttons.Contains(pbPrint));
        btnOpen_->SetVisible(buttons.Contains(pbLoad));
        btnSave_->SetVisible(buttons.Contains(pbSave));
        btnSaveToXLS_->SetVisible(buttons.Contains(pbSaveToXLS) && HasSpreadsheetFilter());
        btnExit_->SetVisible(buttons.Contains(pbExit));
        btnFind_->SetVisible(buttons.Contains(pbFind));
        btnPageSetup_->SetVisible(buttons.Contains(pbPageSetup));
        btnDesign_->SetVisible(buttons.Contains(pbDesign));
        for (TMenuItem* item : {itmPrint, itmPrintCurrentPage}) item->SetVisible(btnPrint_->Visible());
        ShowOutlineButton();
        ArrangeToolbar();
    }
    switch (report->InitialZoom()) {
        // For the two fit modes only the matching button is pressed. Any other initial zoom
        // restores the scale and mode last stored by RememberZoom.
        case pzPageWidth: btnPageWidth_->SetDown(true); break;
        case pzOnePage: btnOnePage_->SetDown(true); break;
        default: preview_->SetSavedZoom(LastPreviewZoom().Scale, LastPreviewZoom().Mode);
    }
    btnPrint_->SetEnabled(preview_->CanPrint());
    SelectZoomItem();
    // ShowModal returns only after the window closes; Show returns at once and leaves the window
    // open.
    if (Modal()) {
        ShowModal();
    } else {
        Show();
    }
}

// Buttons are checked first; otherwise the rounded zoom is looked up as text. Example: a zoom of
// 74.6 becomes "75%", which is item 3. A zoom of 80 becomes "80%", which is not in the list, so
// IndexOf gives -1 and no item is selected.
void TQmPreviewForm::SelectZoomItem() {
    if (btnPageWidth_->Down()) {
        cmbZoom_->SetItemIndex(7);
    } else if (btnOnePage_->Down()) {
        cmbZoom_->SetItemIndex(8);
    } else if (btn100_->Down()) {
        cmbZoom_->SetItemIndex(2);
    } else if (preview_->ZoomMode() == pzTwoPages) {
        cmbZoom_->SetItemIndex(9);
    } else {
        cmbZoom_->SetItemIndex(cmbZoom_->Items()->IndexOf(IntToStr(static_cast<int>(std::nearbyint(preview_->GetZoom()))) + "%"));
    }
}

void TQmPreviewForm::PreviewStatusChange() {
    const TQmPreviewZoom mode = preview_->ZoomMode();
    btnPageWidth_->SetDown(mode == pzPageWidth);
    btnOnePage_->SetDown(mode == pzOnePage);
    btn100_->SetDown(mode != pzPageWidth && mode != pzOnePage && std::nearbyint(preview_->GetZoom()) == 100);
    SelectZoomItem();
}

void TQmPreviewForm::RememberZoom() {
    LastPreviewZoom() = TQmLastZoom{preview_->SavedScale(), preview_->ZoomMode()};
}

// Items 0 to 6 set a fixed percent, and items 7 to 9 choose the fit modes. An index of -1, left
// while text is being typed, changes nothing.
void TQmPreviewForm::CmbZoomClick() {
    const int index = cmbZoom_->ItemIndex();
    if (index >= 0 && index < 7) preview_->SetZoom(ZoomValues[index]);
    if (index == 7) preview_->ZoomPageWidth();
    if (index == 8) preview_->ZoomOnePage();
    if (index == 9) preview_->ZoomTwoPages();
}

void TQmPreviewForm::CmbZoomKeyPress(char& key) {
    // Text that does not convert to an integer falls back to a zoom of 100.
    if (key == '\r') preview_->SetZoom(StrToIntDef(cmbZoom_->Text(), 100));
}

// A page number that does not convert puts the current page back into the edit. A number that does
// convert goes to SetCurrentPage unchecked.
void TQmPreviewForm::EdtPageNoKeyPress(char& key) {
    if (key != '\r') return;
    try {
        preview_->SetCurrentPage(StrToInt(edtPageNo_->Text()));
    } catch (const EConvertError&) {
        edtPageNo_->SetText(IntToStr(preview_->CurrentPage()));
    }
}

// The caption's title falls back from the loaded report's first info string, to the chosen file's
// name, to the untitled text. The loaded pages may bring an outline, so the outline button and the
// toolbar are refreshed.
void TQmPreviewForm::btnOpenClick() {
    if (!report_ || !btnOpen_->Visible()) return;
    openDialog_->SetFilter(LoadReportString(47211) + " (*.qmp)|*.qmp");
    if (!openDialog_->Execute()) return;
    preview_->LoadFromFiles(openDialog_->Files());
    AnsiString title = report_->ReportInfo[0];
    if (title.empty()) title = ExtractFileName(openDialog_->FileName());
    if (title.empty()) title = LoadReportString(qmsUntitled);
    SetCaption(LoadReportString(qmsPreview) + " - " + title);
    ShowOutlineButton();
    ArrangeToolbar();
}

// The native format is filter index 1, and each export filter follows in registry order. Example:
// with two export filters, index 3 is the second of them. SaveToFile receives that same 1-based
// index.
void TQmPreviewForm::btnSaveClick() {
    if (!report_ || !btnSave_->Visible()) return;
    AnsiString filter = LoadReportString(47211) + " (*.qmp)|*.qmp";
    for (int i = 0; i < GetExportFilterCount(); ++i) {
        TQmExportFilterInfo* info = GetExportFilterInfo(i);
        filter += "|" + info->FilterDesc + "|" + info->FilterExt;
    }
    saveDialog_->SetFilter(filter);
    saveDialog_->SetFilterIndex(LastSaveFilterIndex);
    if (!saveDialog_->ExecuteWriting(&TQmPreview::SavedFileName)) return;
    // Remembered only after a confirmed dialog. The next save, in any window of the process, opens
    // on the same filter.
    LastSaveFilterIndex = saveDialog_->FilterIndex();
    preview_->Update();
    preview_->SaveToFile(saveDialog_->FileName(), saveDialog_->FilterIndex());
}

// In a modal preview, setting the modal result ends ShowModal. Otherwise Close runs OnClose, which
// saves the settings and frees the form.
void TQmPreviewForm::Exit() {
    if (Modal())
        SetModalResult(mrOk);
    else
        Close();
}

// Arrow keys scroll by SmallChange times ScrollStep, and they do so even while the page edit has
// focus. Page Up and Page Down scroll by LargeChange, or with Ctrl change the page. Home, End, O,
// S, F and P act only with Ctrl, and F3 only without it.
void TQmPreviewForm::FormKeyDown(Word& key, TShiftState shift) {
    if (!report_) return;
    const bool ctrl = shift.Contains(ssCtrl);
    TQmScrollBar* v = preview_->VertBar();
    TQmScrollBar* h = preview_->HorzBar();
    bool handled = true;
    switch (key) {
        case VK_UP: preview_->SetVertPosition(v->Position() - v->SmallChange() * TQmPreview::ScrollStep); break;
        case VK_DOWN: preview_->SetVertPosition(v->Position() + v->SmallChange() * TQmPreview::ScrollStep); break;
        case VK_LEFT: preview_->SetHorzPosition(h->Position() - h->SmallChange() * TQmPreview::ScrollStep); break;
        case VK_RIGHT: preview_->SetHorzPosition(h->Position() + h->SmallChange() * TQmPreview::ScrollStep); break;
        case VK_PRIOR:
            if (ctrl)
                preview_->Prior();
            else
                preview_->SetVertPosition(v->Position() - v->LargeChange());
            break;
        case VK_NEXT:
            if (ctrl)
                preview_->Next();
            else
                preview_->SetVertPosition(v->Position() + v->LargeChange());
            break;
        case VK_ESCAPE: btnExit_->Click(); break;
        case VK_HOME:
            handled = ctrl;
            // Ctrl+Home scrolls to the top of the surface rather than calling First.
            if (ctrl) preview_->SetVertPosition(0);
            break;
        case VK_END:
            handled = ctrl;
            if (ctrl) preview_->Last();
            break;
        case 'O':
            handled = ctrl;
            if (ctrl) btnOpenClick();
            break;
        case 'S':
            handled = ctrl;
            if (ctrl) btnSaveClick();
            break;
        case VK_F3:
            handled = !ctrl;
            if (!ctrl) FindNextKey();
            break;
        case 'F':
            handled = ctrl;
            if (ctrl) btnFind_->Click();
            break;
        case 'P':
            handled = ctrl;
            if (!ctrl || !btnPrint_->Enabled()) break;
            // Ctrl+Alt+P prints only the current page. Neither form of Ctrl+P acts while btnPrint_
            // is disabled.
            if (shift.Contains(ssAlt))
                preview_->PrintCurrentPage();
            else
                btnPrint_->Click();
            break;
        default: handled = false;
    }
    // Any key pressed with Ctrl is swallowed even when nothing handled it. Home and End without
    // Ctrl stay unhandled, which passes them on to the focused control.
    if (handled || ctrl) key = 0;
}

void TQmPreviewForm::btnFindClick() {
    if (report_ && btnFind_->Visible()) preview_->Find();
}

// F3 does nothing before a search text exists. If the user has moved away from the page of the
// last hit, the search restarts at the current page. Example: a hit on page 3 (searchPage_ 2)
// while page 5 is shown gives SetSearchStart(4).
void TQmPreviewForm::FindNextKey() {
    if (preview_->SearchText().empty()) return;
    if (preview_->CurrentPage() != preview_->SearchPage() + 1) preview_->SetSearchStart(preview_->CurrentPage() - 1);
    preview_->FindNext();
}

// The outline button shows whether the outline is open, and only when
// the report has one.
void TQmPreviewForm::ShowOutlineButton() {
    btnShowOutline_->SetDown(preview_->Outline()->Visible());
    btnShowOutline_->SetVisible(preview_->Outline()->Items()->Count() > 0);
}

// The default handler fills the structure first; then the maximized size is set to the full screen
// at the top-left corner.
void TQmPreviewForm::WMGetMinMaxInfo(TMessage& Message) {
    DefaultHandler(Message);
    auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    info->ptMaxSize = POINT{Screen->Width(), Screen->Height()};
    info->ptMaxPosition = POINT{0, 0};
}
