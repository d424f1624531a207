// Outline entries and sub-reports: their records.
#include "report/core/qm_structureviews.h"

#include "report/core/qm_pages.h"

#include "platform/rtl/classregistry.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_design.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

SERVIORA_REGISTER_CLASS(TQmOutlineView);
SERVIORA_REGISTER_CLASS(TQmSubReportView);

TQmOutlineView::TQmOutlineView() {
    TypeCode = 7;
    BaseName = "Outline";
}

// The leading word is read and discarded, and SaveToStream writes 0 there. The field order here
// must match SaveToStream.
void TQmOutlineView::LoadFromStream(TStream* stream) {
    ReadWord(stream);
    ReadString(stream, Caption);
    PageNo = ReadInteger(stream);
    Level = ReadInteger(stream);
    Top = ReadInteger(stream);
}

void TQmOutlineView::SaveToStream(TStream* stream) {
    WriteWord(stream, 0);
    WriteString(stream, Caption);
    WriteInteger(stream, PageNo);
    WriteInteger(stream, Level);
    WriteInteger(stream, Top);
}

void TQmOutlineView::Print(TStream* stream) { WriteObject(stream); }

AnsiString TQmOutlineView::GetOutlineText() const {
    // For example, caption "Sales", page 3, top 120 and level 1 give "Sales", "3", "120" and "1",
    // joined by character 1.
    return Caption + '\x01' + IntToStr(PageNo) + '\x01' + IntToStr(GetspBound(1)) + '\x01' + IntToStr(Level);
}

TQmSubReportView::TQmSubReportView() {
    TypeCode = 2;
    BaseName = "SubReport";
}

TQmCustomPage* TQmSubReportView::GetSubPage() const {
    // Gives nullptr when there is no parent report or when SubPage is negative.
    return ParentReport && SubPage >= 0 ? ParentReport->Pages()->GetPage(SubPage) : nullptr;
}

void TQmSubReportView::Draw(TCanvas* canvas) {
    AlignToBand();
    SetAllFramesVisible(false);
    BeginDraw(canvas);
    SelectDesignFont(canvas, GB2312_CHARSET);
    // Pen and brush are set in full, so the box does not depend on whatever the canvas held
    // before; the brush is then cleared so the name is drawn without a background over the white
    // box.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Rectangle(DrawRect.left, DrawRect.top, DrawRect.right, DrawRect.bottom);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(DrawRect.left + 2, DrawRect.top + 2, Name());
    EndDraw();
}

void TQmSubReportView::Prepare() {
    // Nothing happens on the final pass of a double-pass report, and nothing happens when the
    // sub-page is not a report page.
    if (!ParentReport || (ParentReport->DoublePass && ParentReport->FinalPass)) return;
    auto* page = dynamic_cast<TQmReportPage*>(GetSubPage());
    if (!page) return;
    page->IsSubReportPage = true;
    page->SubReportObject = this;
    // A fixed sub-report stores a one-based page number: SubPage 2 gives TemplatePageNo 3.
    if (SubReportType == qmstFixed) page->TemplatePageNo = SubPage + 1;
}

void TQmSubReportView::LoadFromStream(TStream* stream) {
    TQmReportView::LoadFromStream(stream);
    // The word after the object record is read and discarded (SaveToStream writes 0), followed by
    // the type byte and the sub-page word.
    ReadWord(stream);
    SubReportType = TQmSubReportType(ReadByte(stream));
    SubPage = ReadWord(stream);
}

void TQmSubReportView::SaveToStream(TStream* stream) {
    TQmReportView::SaveToStream(stream);
    WriteWord(stream, 0);
    WriteByte(stream, Byte(SubReportType));
    WriteWord(stream, static_cast<Word>(SubPage));
}

void TQmSubReportView::Published(TPublished<TQmSubReportView>& p) {
    using V = TQmSubReportView;
    // Both properties are published with defaults equal to the field's starting values: qmstChild
    // and false.
    p.Property("SubReportType", [](const V* v) { return v->SubReportType; },
               [](V* v, TQmSubReportType t) { v->SubReportType = t; })
        .Default(qmstChild);
    p.Property("ReprintLastPage", &V::ReprintLastPage, &V::SetReprintLastPage).Default(false);
}
