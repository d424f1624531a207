// Dialog components: their record, their icon, and live controls printed
// into a bitmap drawn on the page.
#include "report/core/qm_dialogcomponent.h"

#include "platform/gdi/wingdi.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "platform/ui/controls.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/userdraw.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_recordstream.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"

namespace {

// Record version that SaveToStream writes. LoadFromStream reads event bindings only from version 1
// on, and the extra flag and parent control name only from version 2 on.
constexpr Word kDialogRecordVersion = 2;
// Side in pixels of the square a component takes on the page. It is used both as its default size
// and as the size it is drawn at.
constexpr int kIconSize = 28;

// The component icon: a small window with a title bar and two fields,
// drawn in place of a bitmap resource.
void DrawComponentIcon(TCanvas* canvas, int x, int y) {
    // The whole picture fits a 20 by 18 box at (x, y). Draw places it 2 pixels in, so it stays
    // inside the 28-pixel square.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clGray);
    canvas->Rectangle(x, y, x + 20, y + 18);
    canvas->Brush()->SetColor(clNavy);
    canvas->FillRect(TRect(x + 1, y + 1, x + 19, y + 5));
    canvas->Brush()->SetColor(clSilver);
    canvas->FillRect(TRect(x + 3, y + 8, x + 17, y + 10));
    canvas->FillRect(TRect(x + 3, y + 12, x + 12, y + 14));
}

}  // namespace

TQmDialogComponent::TQmDialogComponent() {
    // A new component starts at the icon square. Index 2 holds the width and index 3 the height,
    // as TQmDialogControl::SetspBound shows.
    SetspBound(2, kIconSize);
    SetspBound(3, kIconSize);
}

void TQmDialogComponent::GetDefaultSize(int& width, int& height) const {
    width = kIconSize;
    height = kIconSize;
}

void TQmDialogComponent::LoadFromStream(TStream* stream) {
    // Fields are read in the order SaveToStream writes them. The version read first decides which
    // of the later fields are present.
    const Word version = ReadWord(stream);
    ExtraWord = ReadWord(stream);
    ReadBounds(stream);
    Flags = ReadLongWord(stream);
    Restrictions = TQmRestrictions::FromBits(ReadByte(stream));
    AnsiString name;
    ReadString(stream, name);
    TQmView::SetName(name);
    Visible = ReadBoolean(stream);
    // Inside a prepared page the event bindings and extra flag are neither written nor read, which
    // matches the InPreparedPage test in SaveToStream.
    if (!InPreparedPage) {
        if (version >= 1) LoadEventBindings(stream);
        if (version >= 2) ExtraFlag = ReadBoolean(stream);
    }
    // Cleared first so that a record older than version 2 keeps no parent control name from an
    // earlier load.
    ParentControlName.clear();
    if (version >= 2) ReadString(stream, ParentControlName);
}

void TQmDialogComponent::SaveToStream(TStream* stream) {
    // Every field goes into a separate record, and the record reaches the stream only at the end.
    // A write that throws therefore adds nothing to the stream.
    TQmRecordStream record;
    try {
        WriteWord(&record, kDialogRecordVersion);
        WriteWord(&record, ExtraWord);
        WriteBounds(&record);
        WriteLongWord(&record, Flags);
        WriteByte(&record, static_cast<Byte>(Restrictions.Bits()));
        WriteString(&record, Name());
        WriteBoolean(&record, Visible);
        if (!InPreparedPage) {
            SaveEventBindings(&record);
            WriteBoolean(&record, ExtraFlag);
        }
        WriteString(&record, ParentControlName);
    } catch (EQmTextTooLong& e) {
        e.SetOwner(Name());
        throw;
    }
    record.SaveTo(stream);
}

void TQmDialogComponent::Draw(TCanvas* canvas) {
    SetspBound(2, kIconSize);
    SetspBound(3, kIconSize);
    if (ParentReport) ParentReport->CurrentObject = this;
    BeginDraw(canvas);
    FillColor = clBtnFace;
    DrawBackground();
    // DrawEdge takes a writable RECT, so it gets a copy and DrawRect itself is left alone.
    RECT edge = DrawRect;
    DrawEdge(canvas->Handle(), &edge, EDGE_RAISED, BF_RECT);
    DrawComponentIcon(canvas, DrawRect.left + 2, DrawRect.top + 2);
    EndDraw();
}

TQmDialogControl::TQmDialogControl() {
    // Unlike the component, whose icon is a fixed square, a control starts with no width or
    // height.
    SetspBound(2, 0);
    SetspBound(3, 0);
}

bool TQmDialogControl::GetPropValue(TObject* object, const AnsiString& path, Variant& value,
                                    const std::vector<Variant>& arguments) {
    return TQmPersistent::GetPropValue(object, path, value, arguments);
}

bool TQmDialogControl::SetPropValue(TObject* object, const AnsiString& name, const Variant& value) {
    return TQmPersistent::SetPropValue(object, name, value);
}

// Keeps the live control's size in step with the stored bounds. Index 2 sets its width and 3 its
// height; other indexes change only the bounds.
void TQmDialogControl::SetspBound(int index, Integer pixels) {
    TQmDialogComponent::SetspBound(index, pixels);
    if (!Control) return;
    if (index == 2) Control->SetWidth(pixels);
    if (index == 3) Control->SetHeight(pixels);
}

void TQmDialogControl::Draw(TCanvas* canvas) {
    if (ParentReport) ParentReport->CurrentObject = this;
    // The stored width and height are copied onto the control before it is printed into the image.
    if (Control) {
        Control->SetWidth(GetspBound(2));
        Control->SetHeight(GetspBound(3));
    }
    BeginDraw(canvas);
    PaintControl();
    // A container also draws each other dialog control of the page whose ParentControlName equals
    // its name, letter case ignored. Each child gets the container's scale and offset so it lands
    // on the same placement. Children are drawn by nested Draw calls, so their own children follow
    // in turn.
    if (IsContainer() && ParentPage())
        for (TQmView* view : ParentPage()->GetObjects()) {
            auto* inner = dynamic_cast<TQmDialogControl*>(view);
            if (!inner || inner == this || !AnsiSameText(inner->ParentControlName, Name())) continue;
            inner->ScaleX = ScaleX;
            inner->ScaleY = ScaleY;
            inner->OffsetX = OffsetX;
            inner->OffsetY = OffsetY;
            inner->Draw(canvas);
        }
    EndDraw();
}

void TQmDialogControl::PaintControl() {
    if (!Control) return;
    // Bounds 0 and 1 place the image on the canvas; bounds 2 and 3 size it.
    const int x = GetspBound(0), y = GetspBound(1), w = GetspBound(2), h = GetspBound(3);
    std::unique_ptr<TBitmap> image(TBitmap::Create());
    // The image is one pixel larger than the control each way. For example, a 100 by 20 control
    // prints into a 101 by 21 image, filled with the button face color first.
    image->SetSize(w + 1, h + 1);
    image->Canvas()->Brush()->SetColor(clBtnFace);
    image->Canvas()->FillRect(TRect(0, 0, w + 1, h + 1));
    // Moving the control to 0,0 makes its printout start at the image's top-left corner.
    Control->SetLeft(0);
    Control->SetTop(0);
    // If the dialog form is hidden, it is shown before the control is asked to paint itself.
    if (ParentReport && ParentReport->DialogForm && !ParentReport->DialogForm->Visible())
        ParentReport->DialogForm->Show();
    HDC dc = image->Canvas()->Handle();
    // Windowed controls print themselves, their frame and their children through WM_PRINT. Other
    // controls get WM_ERASEBKGND and then WM_PAINT on the image's device context.
    if (dynamic_cast<TWinControl*>(Control)) {
        Control->Perform(WM_PRINT, WPARAM(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    } else {
        Control->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
        Control->Perform(WM_PAINT, WPARAM(dc), 0);
    }
    // The finished image goes onto this view's canvas at the control's stored position.
    Canvas->Draw(x, y, image.get());
}
