// A fixture skin whose elements have known flat colours, loaded into a
// skin component with the manager started, and test forms to skin with it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/rtl/clock.h"
#include "platform/ui/extctrls_graphic.h"
#include "platform/ui/forms.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testseams.h"
#include "tests/platform/win/window_fixture.h"
#include "tests/support/held_bitmap.h"
#include "tests/support/real_x.h"
#include "skin/SkinManage.h"
#include "skin/WinSkinForm.h"
#include "tools/skinpack/BmpWriter.h"
#include "tools/skinpack/SkinPackage.h"


// Magenta paints the transparent columns of the left strip. The description gives only Left
// `LeftTrans=1`, so only the left strip is built with holes.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
// Each border edge has one colour for the active frame and one for the inactive frame, so a screen
// pixel shows which of a strip's two frames was drawn.
constexpr COLORREF kActiveSide = RGB(200, 0, 0), kInactiveSide = RGB(0, 160, 0);
constexpr COLORREF kActiveTop = RGB(0, 0, 200), kInactiveTop = RGB(220, 220, 0);
// kSide is the width of the side strips and the height of the bottom strip. kTop is the height of
// the top strip.
constexpr int kSide = 4, kTop = 24;
constexpr COLORREF kMenuBack = RGB(230, 200, 150);
// MenuItem's five state frames: 1 normal, 2 the separator, 4 selected.
constexpr COLORREF kItemFrames[] = {RGB(250, 240, 200), RGB(90, 90, 90), RGB(10, 10, 10), RGB(120, 180, 250),
                                    RGB(20, 20, 20)};

// A one-colour bitmap of the given size, stored as a 24-bit BMP package member under `name`.
inline TSkinMember Flat(const char* name, int width, int height, COLORREF colour) {
    return {name, WriteBmp24(TArtImage(width, height, colour))};
}

// Five 20x18 frames side by side: frame i covers x from 20*i to 20*i+20. The fourth frame,
// selected, is kItemFrames[3] at x 60..80.
inline TSkinMember MenuItemCells() {
    TArtImage image(5 * 20, 18, 0);
    for (int i = 0; i < 5; ++i) image.Fill(TRect{20 * i, 0, 20 * i + 20, 18}, kItemFrames[i]);
    return {"menuitem.bmp", WriteBmp24(image)};
}

// Two state frames side by side (or stacked), each one flat colour; the
// left border's outer column is magenta.
inline TSkinMember Strip(const char* name, int width, int height, bool stacked, bool holes = false) {
    // The starting fill is fully painted over by the two frames in both layouts, so kActiveSide
    // never shows through. Stacked strips (top and bottom) take the top colours, and side-by-side
    // strips take the side colours.
    TArtImage image(stacked ? width : 2 * width, stacked ? 2 * height : height, kActiveSide);
    const COLORREF first = stacked ? kActiveTop : kActiveSide, second = stacked ? kInactiveTop : kInactiveSide;
    image.Fill(TRect{0, 0, width, height}, first);
    image.Fill(stacked ? TRect{0, height, width, 2 * height} : TRect{width, 0, 2 * width, height}, second);
    // Column 0 of each frame turns magenta. With width 4 that is columns 0 and 4.
    if (holes) {
        image.Fill(TRect{0, 0, 1, height}, kMagenta);
        image.Fill(TRect{width, 0, width + 1, height}, kMagenta);
    }
    return {name, WriteBmp24(image)};
}

// Four 16x14 state faces side by side, matching `frame=4` in each button section. The dark
// starting fill is fully overwritten.
inline TSkinMember Buttons(const char* name) {
    TArtImage image(4 * 16, 14, RGB(10, 10, 10));
    const COLORREF faces[] = {RGB(0, 200, 200), RGB(0, 100, 100), RGB(90, 90, 90), RGB(150, 150, 255)};
    for (int i = 0; i < 4; ++i) image.Fill(TRect{16 * i, 0, 16 * i + 16, 14}, faces[i]);
    return {name, WriteBmp24(image)};
}

// Button1 and Button2 share action 1 and position and differ only in Visibility, so ShownButton
// must pick the visible one. Button3 names no ButtonImage.
const char* const kDescription = R"([TitlebarSkin]
SkinName=Fixture
[Personality]
Left=left.bmp
LeftFrame=2
LeftStretch=1
LeftTrans=1
Right=right.bmp
RightFrame=2
RightStretch=1
RightTrans=0
Top=top.bmp
TopFrame=2
TopStretch=1
TopTrans=0
Bottom=bottom.bmp
BottomFrame=2
BottomStretch=1
BottomTrans=0
TextShift=30
TextAlignment=0
[Button0]
ButtonImage=close.bmp
Action=0
Align=1
Xcoord=22
Ycoord=4
frame=4
[Button1]
ButtonImage=max.bmp
Action=1
Align=1
Xcoord=40
Ycoord=4
Visibility=2
frame=4
[Button2]
ButtonImage=restore.bmp
Action=1
Align=1
Xcoord=40
Ycoord=4
Visibility=1
frame=4
[Button3]
Action=3
Align=0
Xcoord=6
Ycoord=4
frame=4
[MDICONTROLS]
Image=mdi.bmp
[MenuBackground]
Image=menuback.bmp
[MenuItem]
Image=menuitem.bmp
[Colours]
ButtonFace=244 244 244
TitleTextActive=255 255 255
)";

// A window as the user sees it: read from the screen on a real X server,
// else from the window's own capture. Pixels in window coordinates.
class ShownWindow {
public:
    // On a real X server the whole screen is captured, so origin_ becomes the window's screen
    // position. For a window at 40,40, its pixel 0,0 is read at screen 40,40. A window's own
    // capture leaves origin_ at 0,0.
    explicit ShownWindow(HWND window) : shot_(UnderRealX() ? CaptureScreen() : CaptureWindow(window)) {
        if (!UnderRealX()) return;
        RECT r;
        GetWindowRect(window, &r);
        origin_ = {r.left, r.top};
    }
    // Whether a capture was obtained. Pixel is only meaningful when it was.
    bool Held() const { return shot_.Held(); }
    COLORREF Pixel(int x, int y) const { return shot_.Pixel(origin_.x + x, origin_.y + y); }

private:
    HeldBitmap shot_;
    POINT origin_{0, 0};
};

class SkinWindowTest : public ::testing::Test {
protected:
    // Replaces the global Application for the test and saves the old one. Then it packs the
    // fixture skin, writes it into the skin data's stream and loads it. If LoadSkin fails,
    // ASSERT_TRUE leaves SetUp before the manager is made active and started.
    void SetUp() override {
        saved_ = Application;
        application_.reset(TApplication::Create(nullptr));
        Application = application_.get();
        const std::vector<TSkinMember> members = {
            {"fixture.ini", std::vector<Byte>(kDescription, kDescription + std::strlen(kDescription))},
            Strip("left.bmp", kSide, 10, false, true),
            Strip("right.bmp", kSide, 10, false),
            Strip("top.bmp", 30, kTop, true),
            Strip("bottom.bmp", 30, kSide, true),
            Buttons("close.bmp"),
            Buttons("max.bmp"),
            Buttons("restore.bmp"),
            Flat("menuback.bmp", 12, 12, kMenuBack),
            Flat("mdi.bmp", 12 * 12, 12, RGB(60, 120, 60)),
            MenuItemCells()};
        const std::vector<Byte> package = WriteSkinPackage(70000, members);
        skin_ = std::make_unique<TSkinData>(nullptr);
        // The package size is narrowed to Integer for WriteBuffer.
        skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
        ASSERT_TRUE(skin_->LoadSkin());
        skin_->Loaded();
        SkinManager()->Active = true;
        SkinManager()->Started = true;
    }
    // Undoes SetUp in reverse: the manager, then the skin, then the application, whose old global
    // is restored. Pending messages are pumped and the modal responder is reset so nothing carries
    // into the next test.
    void TearDown() override {
        FreeSkinManager();
        skin_.reset();
        application_.reset();
        Application = saved_;
        ProcessMessages();
        ResetModalResponder();
    }

    // Pumps messages after Show so the show and the skin's painting are done before the form is
    // returned.
    TForm* ShownForm(int width = 300, int height = 200) {
        TForm* form = TForm::Create(Application, 0);
        form->SetCaption("窗体");
        form->SetBounds(40, 40, width, height);
        form->Show();
        ProcessMessages();
        return form;
    }
    static RECT WindowBounds(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return r;
    }
    // The visible caption button of that action, after an activation paint.
    TWinSysButton* ShownButton(TForm* form, int action) {
        // An activation is sent first so each button's Visible reflects an active caption. The
        // first visible button with the action wins, or nullptr if there is none.
        SendMessage(form->Handle(), WM_NCACTIVATE, TRUE, 0);
        for (const auto& button : SkinOf(form)->CaptionButtons)
            if (button->Element->Action == action && button->Visible) return button.get();
        return nullptr;
    }
    // Looks the form up in the manager by its window handle.
    TWinSkinForm* SkinOf(TForm* form) { return SkinManager()->FindForm(form->Handle()); }
    // A picture on a form, `scale` times its size: what a control handed
    // bitmaps by a painter would draw with them.
    static void ShowPicture(TForm* form, TBitmap* picture, int left, int top, int scale = 1) {
        // The image belongs to the form and stretches its picture to scale times its size. A 16x14
        // picture at scale 3 shows as 48x42.
        TImage* image = TImage::Create(form);
        image->SetParent(form);
        image->SetStretch(true);
        image->SetBounds(left, top, picture->Width() * scale, picture->Height() * scale);
        image->Picture()->Assign(picture);
    }
    // The project's own skin in place of the fixture's, for pictures.
    void LoadProjectSkin() {
        // Reads the whole package file as binary. An unreadable file gives an empty vector and
        // fails the assertion.
        std::ifstream file(SERVIORA_SKIN_PACKAGE, std::ios::binary);
        const std::vector<char> package{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(package.empty());
        // Clear first, so the fixture package does not stay ahead of the project's bytes in the
        // stream.
        skin_->SkinStream()->Clear();
        skin_->SkinStream()->WriteBuffer(package.data(), Integer(package.size()));
        ASSERT_TRUE(skin_->LoadSkin());
    }

    // The global Application from before SetUp, put back in TearDown.
    TApplication* saved_ = nullptr;
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<TSkinData> skin_;
};

