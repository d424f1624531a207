// The progress window's controls and its Cancel.
#include "report/ui/qm_progr.h"

#include "platform/ui/stdctrls.h"
#include "report/core/qm_class.h"
#include "report/core/qm_utils.h"
#include "report/ui/qm_formfont.h"

TQmProgressForm::TQmProgressForm(TComponent* owner) : TForm(owner, 0) {
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biMinimize, biMaximize});
    SetPosition(poScreenCenter);
    SetClientWidth(278);
    SetClientHeight(106);
    ApplyReportFont(Font());
    // Each message line spans the form's width at a fixed height with centred text, and asks for a
    // free notice so Notification can clear its pointer if a script frees it.
    auto label = [this](int top) {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetAutoSize(false);
        l->SetAlignment(taCenter);
        l->SetBounds(8, top, 262, 16);
        l->FreeNotification(this);
        return l;
    };
    // The first line sits at the top and the second one 24 pixels below it, both above the Cancel
    // button.
    Label1 = label(12);
    Label2 = label(36);
    btnCancel = new TButton(this);
    btnCancel->SetParent(this);
    btnCancel->SetBounds(102, 68, 75, 25);
    btnCancel->SetCaption(LoadReportString(47001));
    btnCancel->SetCancel(true);
    // Escape and a click both end with mrCancel as the modal result, and the click handler also
    // stops the report.
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetOnClick([this](TObject*) { btnCancelClick(); });
    btnCancel->FreeNotification(this);
}

void TQmProgressForm::SetReport(TQmReport* report) {
    report_ = report;
    // Each report that is attached starts with an empty second line.
    SetSecondLabel("");
}

void TQmProgressForm::SetFirstLabel(const AnsiString& text) {
    // The label is null once it has been freed during the run, and the text is then dropped.
    if (Label1) Label1->SetCaption(text);
}

void TQmProgressForm::SetSecondLabel(const AnsiString& text) {
    if (Label2) Label2->SetCaption(text);
}

void TQmProgressForm::Notification(TComponent* component, TOperation operation) {
    TForm::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == Label1) Label1 = nullptr;
    if (component == Label2) Label2 = nullptr;
    if (component == btnCancel) btnCancel = nullptr;
}

void TQmProgressForm::btnCancelClick() {
    // This only raises the report's terminated flag, and with no report set the click does nothing
    // beyond the modal result.
    if (report_) report_->SetTerminated(true);
}
