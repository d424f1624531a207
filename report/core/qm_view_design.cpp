// What report objects give a designer: their context menu items and the
// region they cover on a design canvas.
#include "platform/gdi/wingdi.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_calcmemoview.h"
#include "report/core/qm_design.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_units.h"
#include "report/core/qm_view.h"

namespace {

// A check item that turns one bit of the object's option word.
void AddFlagItem(TPopupMenu* menu, TQmView* view, const AnsiString& caption, Cardinal bit) {
    // The item starts in the bit's current state, and each toggle writes that bit of this view.
    AddCheckMenuItem(menu, caption, view->Flag(bit), [view, bit](bool on) { view->SetFlag(bit, on); });
}

// Half of a visible frame line's width in screen pixels; 0 when hidden.
int HalfFrame(const TQmFrameLine* line) {
    // A hidden line adds nothing to the region.
    if (!line->Visible()) return 0;
    return static_cast<int>(Round(FromInternalUnits(line->InternalWidth, qmutScreenPixels) / 2));
}

}  // namespace

// CreateRectRgn takes left, top, right and bottom, so bounds 0, 1, 4 and 5 serve as those edges. A
// selection grows each edge by 10, so (20,30)-(120,80) becomes (10,20)-(130,90).
HRGN TQmView::GetClipRgn(bool selection) const {
    const int grow = selection ? 10 : 0;
    return CreateRectRgn(GetspBound(0) - grow, GetspBound(1) - grow, GetspBound(4) + grow, GetspBound(5) + grow);
}

void TQmReportView::DefinePopupMenu(TPopupMenu* menu) {
    AddMenuSeparator(menu);
    // Only stretchable views get the two stretch items.
    if (dynamic_cast<TQmStretcheableView*>(this)) {
        AddFlagItem(menu, this, "Stretched", QmFlag::Stretched);
        AddFlagItem(menu, this, "StretchedMax", QmFlag::StretchedMax);
    }
    // Visible is a property, not an option bit, so it gets its own closure.
    AddCheckMenuItem(menu, "Visible", Visible, [this](bool on) { Visible = on; });
    AddFlagItem(menu, this, "Printable", QmFlag::Printable);
}

HRGN TQmReportView::GetClipRgn(bool selection) const {
    const int grow = selection ? 10 : 0;
    // Each edge also moves out by half of its own visible frame line, so a 4-pixel left line moves
    // the left edge 2 further.
    return CreateRectRgn(GetspBound(0) - grow - HalfFrame(Frame(qmfsLeft)),
                         GetspBound(1) - grow - HalfFrame(Frame(qmfsTop)),
                         GetspBound(4) + grow + HalfFrame(Frame(qmfsRight)),
                         GetspBound(5) + grow + HalfFrame(Frame(qmfsBottom)));
}

void TQmCustomMemoView::DefinePopupMenu(TPopupMenu* menu) {
    AddMenuSeparator(menu);
    // A designer edits the font and the text; without one they do nothing.
    AddMenuItem(menu, "Font...");
    AddMenuItem(menu, "Edit...", TNotifyEvent([this](TObject*) { ShowEditor(); }));
    AddFlagItem(menu, this, "WordWrap", QmFlag::WordWrap);
    AddFlagItem(menu, this, "AutoWidth", QmFlag::AutoWidth);
    AddFlagItem(menu, this, "TextOnly", QmFlag::TextOnly);
    AddFlagItem(menu, this, "HideZeros", QmFlag::HideZeros);
    // This is called last, so the shared items sit below the memo items.
    TQmReportView::DefinePopupMenu(menu);
}

void TQmCalcMemoView::DefinePopupMenu(TPopupMenu* menu) {
    TQmCustomMemoView::DefinePopupMenu(menu);
    AddMenuSeparator(menu);
    AddMenuItem(menu, "Calculation...");
    AddCheckMenuItem(menu, "ResetAfterPrint", CalcOptions()->ResetAfterPrint,
                     [this](bool on) { CalcOptions()->ResetAfterPrint = on; });
}

void TQmPictureView::DefinePopupMenu(TPopupMenu* menu) {
    AddMenuSeparator(menu);
    // The flag is read once here, so toggling PictureStretched does not re-enable the ratio item
    // of this menu.
    const bool stretched = Flag(QmPictureFlag::PictureStretched);
    AddFlagItem(menu, this, "PictureStretched", QmPictureFlag::PictureStretched);
    AddFlagItem(menu, this, "PictureCenter", QmPictureFlag::PictureCenter);
    // The item is checked only while stretched. With PictureStretched off it shows unchecked and
    // disabled, yet PictureRatio keeps its value.
    TMenuItem* ratio = AddCheckMenuItem(menu, "PictureRatio", stretched && Flag(QmPictureFlag::PictureRatio),
                                        [this](bool on) { SetFlag(QmPictureFlag::PictureRatio, on); });
    ratio->SetEnabled(stretched);
    TQmReportView::DefinePopupMenu(menu);
}
