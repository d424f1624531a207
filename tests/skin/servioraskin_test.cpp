// The skin the build packs: every element present with its state count.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/gdi/imagecodecs.h"
#include "skin/WinSkinData.h"
#include "skin/WinSkinFormDraw.h"
#include "support/temp_dir.h"
#include "tools/skinpack/SkinArt.h"
#include "tools/skinpack/SkinDataForm.h"

namespace {

// SetUp loads the package file, opens it with the reader, and finds the member matched by ".ini",
// which must be serviora.ini. It then loads that text as the ini and builds the skin from reader
// and ini. Each step needs the one before it, and an assertion failure stops SetUp before the skin
// is built.
class ServioraSkin : public testing::Test {
protected:
    void SetUp() override {
        package_.LoadFromFile(SERVIORA_SKIN_PACKAGE);
        ASSERT_TRUE(reader_.Load(&package_));
        TMemoryStream text;
        AnsiString name;
        reader_.FindMember(".ini", &text, name);
        ASSERT_EQ(name, "serviora.ini");
        ini_.LoadFromStream(&text);
        skin_.LoadDescription(&reader_, &ini_);
    }

    TMemoryStream package_;
    TSkinReader reader_;
    TQuickIni ini_;
    // Built with a null argument and filled only by LoadDescription in SetUp.
    TSkinData skin_{nullptr};
};

// The package must hold each member that PaintSkinArt paints plus exactly one more, the
// description. Each art member read back must have the same size as the bytes that were painted
// for it.
TEST_F(ServioraSkin, HoldsTheArtAndTheDescriptionAsVersion70000) {
    EXPECT_EQ(reader_.Version(), 70000);
    const std::vector<TSkinMember> art = PaintSkinArt();
    ASSERT_EQ(reader_.MemberCount(), static_cast<Integer>(art.size()) + 1);
    for (const TSkinMember& member : art) {
        TMemoryStream bytes;
        reader_.ReadMember(member.name, &bytes);
        EXPECT_EQ(bytes.Size(), static_cast<Int64>(member.bytes.size())) << member.name;
    }
}

// One row of the element test: its display name, a function that picks the element from the skin,
// and the expected state count.
struct TElementFrames {
    const char* name;
    TDataSkinObject* (*element)(const TSkinData&);
    Integer frames;
};

class ServioraSkinElements : public ServioraSkin, public testing::WithParamInterface<TElementFrames> {};

// The image width must split evenly into the frames. For example, Buttons with 5 frames needs a
// width that is a multiple of 5. max(Frame, 1) keeps ProgressChunk's 0 frames from dividing by
// zero.
TEST_P(ServioraSkinElements, IsPresentWithItsStateFrames) {
    TDataSkinObject* element = GetParam().element(skin_);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->Bitmap->Empty());
    EXPECT_EQ(element->Frame, GetParam().frames);
    EXPECT_EQ(element->Bitmap->Width() % std::max(element->Frame, 1), 0);
}

// ELEMENT(Tabs, 5) expands to a row named "Tabs" whose function calls s.Tabs(); the stringized
// name also becomes the test name.
#define ELEMENT(name, frames) \
    TElementFrames { #name, [](const TSkinData& s) -> TDataSkinObject* { return s.name(); }, frames }

INSTANTIATE_TEST_SUITE_P(
    Elements, ServioraSkinElements,
    testing::Values(ELEMENT(FrameLeft, 2), ELEMENT(FrameRight, 2), ELEMENT(FrameTop, 2), ELEMENT(FrameBottom, 2),
                    ELEMENT(Buttons, 5), ELEMENT(Progress, 2), ELEMENT(ProgressChunk, 0), ELEMENT(Tabs, 5),
                    ELEMENT(TabPane, 1), ELEMENT(ComboButton, 4), ELEMENT(StatusBarEdges, 3), ELEMENT(Headerbar, 5),
                    ELEMENT(Scrollbar, 23), ELEMENT(HorzScrollThumb, 3), ELEMENT(VertScrollThumb, 3),
                    ELEMENT(HorzScroll, 4), ELEMENT(VertScroll, 4), ELEMENT(MenuBackground, 1), ELEMENT(MenuItem, 5),
                    ELEMENT(ExtraImages, 5), ELEMENT(TrackbarThumbHorz, 5), ELEMENT(TrackbarThumbDown, 5),
                    ELEMENT(UpDownHorz, 8), ELEMENT(UpDownVert, 8), ELEMENT(Track, 1), ELEMENT(TrackVert, 1),
                    ELEMENT(ComboArrow, 4), ELEMENT(Toolbar, 1)),
    [](const testing::TestParamInfo<TElementFrames>& info) { return info.param.name; });

#undef ELEMENT

TEST_F(ServioraSkin, CaptionButtonsAndColours) {
    const auto& buttons = skin_.SystemButtons();
    ASSERT_EQ(buttons.size(), 8u);  // close, maximize, minimize, restore, icon, three MDI buttons
    // These are the actions of the first five buttons, in the order the comment above lists them,
    // so maximize and restore share action 1.
    const Integer actions[] = {0, 1, 2, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->Action, actions[i]);
        EXPECT_EQ(buttons[i]->Frame, 4);
        // Only the fifth button, at index 4, has an empty image; every other one of the first five
        // must have one.
        EXPECT_EQ(buttons[i]->Bitmap->Empty(), i == 4);
    }
    EXPECT_EQ(buttons[0]->Xcoord, 31);
    EXPECT_EQ(buttons[1]->Visibility1, 6);
    EXPECT_FALSE(buttons[5]->Bitmap->Empty());  // cut from the MDI controls image
    EXPECT_EQ(skin_.Colour(3), static_cast<TColor>(RGB(244, 244, 244)));
    EXPECT_EQ(skin_.Colour(12), static_cast<TColor>(RGB(197, 231, 246)));
    EXPECT_EQ(skin_.SkinName(), "Serviora");
    EXPECT_EQ(skin_.Buttons()->CheckButtonFrame, 4);
    EXPECT_EQ(skin_.Title()->ActiveText, static_cast<TColor>(RGB(255, 255, 255)));
}

// For each boundary between neighbouring states, the centre pixels of the two cells on either side
// are compared. For example, Frame 5 with width 100 gives cells of 20, and state 1 compares x = 10
// with x = 30.
TEST_F(ServioraSkin, NeighbouringStateFramesDiffer) {
    const std::vector<TDataSkinObject*> elements = {skin_.Buttons(), skin_.MenuItem(), skin_.Headerbar(), skin_.Tabs()};
    for (TDataSkinObject* element : elements) {
        TBitmap* image = element->Bitmap.get();
        // Division by Frame relies on these four elements having frames; the element test pins
        // each of them at 5.
        const int cell = image->Width() / element->Frame;
        for (int state = 1; state < element->Frame; ++state) {
            EXPECT_NE(image->Canvas()->Pixels(cell * state - cell / 2, image->Height() / 2),
                      image->Canvas()->Pixels(cell * state + cell / 2, image->Height() / 2))
                << element->Name << " state " << state;
        }
    }
}

// The hot frames the painters use (the header's second, a thumb's third)
// wear the hot look, bluer than the face, and a thumb at rest is darker than
// its track.
TEST_F(ServioraSkin, HotFramesLookHotAndAThumbStandsOutOfItsTrack) {
    // Samples the centre pixel of a 1-based frame. For example, frame 3 of a 60-wide image with
    // three frames gives x = 20 * 2 + 10 = 50.
    const auto middle = [](TDataSkinObject* element, int frame) {
        TBitmap* image = element->Bitmap.get();
        const int cell = image->Width() / element->Frame;
        return ColorToRGB(image->Canvas()->Pixels(cell * (frame - 1) + cell / 2, image->Height() / 2));
    };
    // "Hot" means blue exceeds red by more than 10; "light" is the sum of the three channels, from
    // 0 to 765.
    const auto hot = [](COLORREF c) { return int(GetBValue(c)) > int(GetRValue(c)) + 10; };
    const auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    EXPECT_TRUE(hot(middle(skin_.Headerbar(), 2)));
    for (auto [thumb, track] : {std::pair{skin_.HorzScrollThumb(), skin_.HorzScroll()},
                                std::pair{skin_.VertScrollThumb(), skin_.VertScroll()}}) {
        EXPECT_TRUE(hot(middle(thumb, 3))) << thumb->Name;
        EXPECT_FALSE(hot(middle(thumb, 1))) << thumb->Name;
        // At rest, the track's channel sum must exceed the thumb's by more than 60.
        EXPECT_GT(light(middle(track, 1)), light(middle(thumb, 1)) + 60) << thumb->Name;
    }
}

// Draws every element, plus each caption button that has an image, state by state at a small and a
// larger size onto one sheet. The sheet is saved as skin-elements.png, and the close button's
// corner is then checked for transparency.
TEST_F(ServioraSkin, SheetShowsEveryStateNineSlicedAtTwoSizes) {
    struct TShown {
        TDataSkinObject* element;
        bool vertical;
        bool transparent = false;  // caption buttons are always drawn through their key
    };
    // Only the top and bottom frames are marked vertical; the flag goes to both SkinCellRect and
    // DrawSkinCell.
    std::vector<TShown> shown = {{skin_.FrameLeft(), false}, {skin_.FrameRight(), false}, {skin_.FrameTop(), true},
                                 {skin_.FrameBottom(), true}, {skin_.Buttons(), false}, {skin_.Progress(), false},
                                 {skin_.ProgressChunk(), false}, {skin_.Tabs(), false}, {skin_.TabPane(), false},
                                 {skin_.ComboButton(), false}, {skin_.StatusBarEdges(), false},
                                 {skin_.Headerbar(), false}, {skin_.Scrollbar(), false}, {skin_.HorzScrollThumb(), false},
                                 {skin_.VertScrollThumb(), false}, {skin_.HorzScroll(), false}, {skin_.VertScroll(), false},
                                 {skin_.MenuBackground(), false}, {skin_.MenuItem(), false}, {skin_.ExtraImages(), false},
                                 {skin_.TrackbarThumbHorz(), false}, {skin_.TrackbarThumbDown(), false},
                                 {skin_.UpDownHorz(), false}, {skin_.UpDownVert(), false}, {skin_.Track(), false},
                                 {skin_.TrackVert(), false}, {skin_.ComboArrow(), false}, {skin_.Toolbar(), false}};
    for (const auto& button : skin_.SystemButtons()) {
        if (!button->Bitmap->Empty()) shown.push_back({button.get(), false, true});
    }
    constexpr COLORREF kBackground = RGB(255, 255, 224);
    TBitmap sheet;
    // Each entry gets a 60-pixel band, and rows advance by h + 28. With h capped at 24, a row uses
    // at most 52 pixels, so the sheet never runs out of height.
    sheet.SetSize(1400, 60 * static_cast<int>(shown.size()));
    sheet.Canvas()->Brush()->SetColor(static_cast<TColor>(kBackground));
    sheet.Canvas()->FillRect(TRect{0, 0, sheet.Width(), sheet.Height()});
    HDC dc = sheet.Canvas()->Handle();
    TPoint closeButtonAt{-1, -1};
    int y = 4;
    for (const TShown& item : shown) {
        TDataSkinObject* e = item.element;
        ASSERT_NE(e, nullptr);
        // The size of the first state's cell, capped at 40 by 24, sets the small copy's size.
        const TRect cell = SkinCellRect(e->Bitmap.get(), 1, e->Frame, item.vertical);
        const bool transparent = item.transparent || e->Trans == 1;
        const int w = std::min(cell.right - cell.left, 40), h = std::min(cell.bottom - cell.top, 24);
        int x = 4;
        // Records where the first caption button's first small copy starts, for the pixel checks
        // at the end.
        if (e == skin_.SystemButtons()[0].get()) closeButtonAt = TPoint{x, y};
        // Each state draws a w by h copy and a (2w + 10) by (h + 20) copy, advancing x by 3w + 22.
        // With w = 40 that is 142 per state, and drawing stops once x reaches 1290. Elements with
        // no frames are still drawn once.
        for (int state = 1; state <= std::max(e->Frame, 1) && x < sheet.Width() - 2 * w - 30; ++state) {
            DrawSkinCell(dc, TRect{x, y, x + w, y + h}, e->Bitmap.get(), e->Margins(), state, e->Frame, transparent,
                         e->Tile == 1, item.vertical);
            x += w + 4;
            DrawSkinCell(dc, TRect{x, y, x + 2 * w + 10, y + h + 20}, e->Bitmap.get(), e->Margins(), state, e->Frame,
                         transparent, e->Tile == 1, item.vertical);
            x += 2 * w + 18;
        }
        y += h + 28;
    }
    std::ofstream(ScreenshotDir() + "skin-elements.png", std::ios::binary) << EncodePng(sheet.Handle());
    // The close button's magenta corner shows the sheet; its face does not.
    ASSERT_GE(closeButtonAt.x, 0);
    EXPECT_EQ(static_cast<COLORREF>(sheet.Canvas()->Pixels(closeButtonAt.x, closeButtonAt.y)), kBackground);
    EXPECT_NE(static_cast<COLORREF>(sheet.Canvas()->Pixels(closeButtonAt.x + 8, closeButtonAt.y + 7)), kBackground);
}

// The description is turned into form text by WriteServioraSkin and SkinDataFormText, and that
// text must appear verbatim in the main form. An empty block would be found anywhere, so it is
// rejected first.
TEST(ServioraSkinInTheProgram, TheMainWindowCarriesThePackageTheToolWrites) {
    std::ifstream descriptionFile(SERVIORA_SKIN_DESCRIPTION, std::ios::binary);
    const AnsiString description{std::istreambuf_iterator<char>(descriptionFile), std::istreambuf_iterator<char>()};
    std::ifstream formFile(SERVIORA_MAIN_FORM, std::ios::binary);
    const AnsiString form{std::istreambuf_iterator<char>(formFile), std::istreambuf_iterator<char>()};
    const AnsiString block = SkinDataFormText(WriteServioraSkin(description));
    ASSERT_FALSE(block.empty());
    EXPECT_NE(form.find(block), AnsiString::npos) << "app/mainfrm.dfm is older than the skin: run "
                                                     "serviora-skinpack --form tools/skinpack/serviora.ini app/mainfrm.dfm";
}

}  // namespace
