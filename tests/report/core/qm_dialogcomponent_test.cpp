// Dialog components: their own record in versions 1 and 2, the icon drawn
// at 28 x 28 whatever the stored size, and a live control's image drawn
// into the page.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/streams.h"
#include "platform/ui/colors.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "report/core/qm_dialogcomponent.h"
#include "report/core/qm_pages.h"
#include "view_fixtures.h"

namespace {

// Builds a dialog control's record: a version word, a word read back as ExtraWord, five ints, a
// byte, the name and a byte; version 1 and later add one event binding, and version 2 adds a byte
// and a parent control name. The tests load the record and check that every byte is read and that
// a version 2 record is saved back unchanged. They also check that an icon is drawn 28 pixels
// wide, that a live control's image is drawn at the object's place, and that a container draws the
// controls whose parent name matches its own.
std::string DialogRecord(std::uint16_t version) {
    ByteWriter w;
    w.Word(version).Word(3).Int(2646).Int(2646).Int(26458).Int(5292).Int(0x18000000).Byte(1).Str("Edit1").Byte(1);
    if (version >= 1) w.Word(1).Str("OnChange").Str("Edit1Change");
    if (version >= 2) w.Byte(0).Str("Panel1");
    return w.Bytes();
}

TEST(QmDialogComponent, RecordsOfVersionsOneAndTwo) {
    for (std::uint16_t version : {1, 2}) {
        const std::string bytes = DialogRecord(version);
        std::unique_ptr<TQmDialogControl> control(TQmDialogControl::Create());
        TStringStream in(bytes);
        control->LoadFromStream(&in);
        // The stream's position must equal the record's length, so no field is left unread.
        EXPECT_EQ(in.Position(), static_cast<Int64>(bytes.size())) << version;
        EXPECT_EQ(control->Name(), "Edit1");
        EXPECT_EQ(control->ExtraWord, 3);
        EXPECT_EQ(VarToStr(control->GetEventBindings()->GetVariable("OnChange")), "Edit1Change");
        EXPECT_EQ(control->ParentControlName, version >= 2 ? "Panel1" : "") << version;
        // ExtraFlag is true only for the version 1 record.
        EXPECT_EQ(control->ExtraFlag, version < 2) << version;
        // Only the version 2 record is compared after saving.
        if (version == 2) {
            TStringStream out;
            control->SaveToStream(&out);
            EXPECT_EQ(out.DataString(), bytes);
        }
    }
}

TEST(QmDialogComponent, IconsAreAlwaysTwentyEightPixels) {
    std::unique_ptr<TQmDialogComponent> component(TQmDialogComponent::Create());
    component->SetspBounds(4, 4, 100, 60);
    auto bitmap = WhiteBitmap(120, 80);
    component->Draw(bitmap->Canvas());
    // The bounds were set 100 wide, but after Draw the width is 28.
    EXPECT_EQ(component->GetspBound(2), 28);
    // Pixel (28, 12) lies inside the 28-pixel icon drawn from 4, 4.
    EXPECT_NE(bitmap->Canvas()->Pixels(28, 12), clWhite) << "the button face right of the picture";
    EXPECT_EQ(bitmap->Canvas()->Pixels(60, 50), clWhite) << "nothing past 28 pixels";
    int width = 0, height = 0;
    // The default size is also 28 wide.
    component->GetDefaultSize(width, height);
    EXPECT_EQ(width, 28);
}

TEST(QmDialogComponent, ALiveControlIsDrawnIntoThePage) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    // The form is placed off screen at a size of 1 by 1.
    form->SetBounds(-1000, -1000, 1, 1);
    report->DialogForm = form.get();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvNone);
    auto* inner = new TPanel(form.get());
    inner->SetParent(panel);
    inner->SetColor(clLime);
    inner->SetBevelOuter(bvNone);
    // The inner panel sits 25, 2 inside the outer one, so with the object at 10, 10 it covers 35
    // to 45 across and 12 to 22 down; pixel (40, 17) falls there.
    inner->SetBounds(25, 2, 10, 10);
    std::unique_ptr<TQmDialogControl> control(TQmDialogControl::Create());
    control->ParentReport = report.get();
    control->Control = panel;
    control->SetspBounds(10, 10, 40, 20);
    // Setting the object's bounds resizes the control to 40 pixels wide.
    EXPECT_EQ(panel->Width(), 40) << "sizing the object sizes the control";
    auto bitmap = WhiteBitmap(80, 50);
    control->Draw(bitmap->Canvas());
    // Pixel (30, 20) is inside the outer panel's 10 to 50 by 10 to 30 and outside the inner panel.
    EXPECT_EQ(bitmap->Canvas()->Pixels(30, 20), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(40, 17), clLime) << "a container draws its child controls";
    EXPECT_EQ(bitmap->Canvas()->Pixels(70, 40), clWhite);

    Variant value;
    control->Memo1->SetText("prepared");
    // GetPropValue answers false for TEXT even after Memo1 holds text.
    EXPECT_FALSE(control->GetPropValue(control.get(), "TEXT", value, {})) << "no text names on controls";
}

// A dialog control that holds others, as a group box of an add-in does.
class TContainerDialogControl : public TQmDialogControl {
    SERVIORA_CLASS(TContainerDialogControl, TQmDialogControl)
public:
    // Returning true makes Draw also draw the controls that name this one as parent.
    bool IsContainer() const override { return true; }
};

TEST(QmDialogComponent, AContainerDrawsTheControlsThatNameItAfterItself) {
    std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    form->SetBounds(-1000, -1000, 1, 1);
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    report->DialogForm = form.get();
    TQmDialogPage* page = report->Pages()->AddDialogPage();
    // Gives each control a panel of its own colour on the form, a parent name and bounds of left
    // by 10, width by 20.
    auto place = [&](TQmDialogControl* control, TColor color, const AnsiString& parent, int left, int width) {
        auto* panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetColor(color);
        panel->SetBevelOuter(bvNone);
        control->Control = panel;
        control->SetParentPage(page);
        control->ParentControlName = parent;
        control->SetspBounds(left, 10, width, 20);
        return control;
    };
    TQmDialogControl* box = place(TContainerDialogControl::Create(), clRed, "", 10, 70);
    box->SetName("Box1");
    // The parent name "box1" still matches the name "Box1": the lime child is drawn.
    place(TQmDialogControl::Create(), clLime, "box1", 20, 10);
    // At 50 to 60 across, this control lies inside the box's 10 to 80, but it names another
    // parent.
    place(TQmDialogControl::Create(), clBlue, "Other", 50, 10);
    auto bitmap = WhiteBitmap(100, 50);
    // Only the box is drawn; its children come from its own Draw.
    box->Draw(bitmap->Canvas());
    EXPECT_EQ(bitmap->Canvas()->Pixels(12, 12), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(25, 20), clLime) << "the control inside the box, over it";
    EXPECT_EQ(bitmap->Canvas()->Pixels(55, 20), clRed) << "a control of another container is not the box's";
}

}  // namespace
