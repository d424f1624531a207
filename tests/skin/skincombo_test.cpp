// Skinned combo boxes of every style and height as the user sees them
// with the project's skin: no pixel of the skin's key colour shows.
#include <algorithm>
#include <chrono>

#include "platform/ui/stdctrls_combo.h"
#include "tests/skin/skinwindow_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using SkinComboTest = SkinWindowTest;

// The skin's key colour, or a blend of it with a neighbour: red and blue
// high, green far below them. No colour of the skin's art is like that.
bool KeyTinted(COLORREF c) {
    return GetRValue(c) > 200 && GetBValue(c) > 200 && GetGValue(c) + 80 < std::min(GetRValue(c), GetBValue(c));
}

// The line of the project skin's combo frame: grey, blue on the focused box.
constexpr COLORREF kEdge = RGB(160, 160, 160), kFocusedEdge = RGB(90, 150, 210);

// Lets the window system show what was painted; a real X server takes a
// moment.
void Settle() {
    ProcessMessages();
    if (!UnderRealX()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end) ProcessMessages();
}

TEST_F(SkinComboTest, RealWindowNoComboHeightShowsTheKeyColour) {
    LoadProjectSkin();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("组合框高度");
    form->SetBounds(20, 20, 760, 480);
    struct Shown {
        TComboBox* combo;
        int height;
    };
    std::vector<Shown> combos;
    int column = 0;
    for (TComboBoxStyle style : {csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable}) {
        for (int height = 20; height <= 30; ++height) {
            TComboBox* combo = TComboBox::Create(form);
            combo->SetParent(form);
            combo->SetStyle(style);
            combo->SetItemHeight(height - 6);
            combo->SetBounds(10 + 145 * column, 10 + 38 * (height - 20), 135, style == csSimple ? 34 : height);
            for (const char* text : {"型号 gjpqy", "维修"}) combo->Items()->Add(text);
            combo->SetItemIndex(0);
            combos.push_back({combo, height});
        }
        ++column;
    }
    form->Show();
    Settle();
    SkinOf(form)->SkinControls(form);
    RedrawWindow(form->Handle(), nullptr, 0, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Settle();
    const ShownWindow shown(form->Handle());
    ASSERT_TRUE(shown.Held());
    POINT client{0, 0};
    ClientToScreen(form->Handle(), &client);
    RECT window;
    GetWindowRect(form->Handle(), &window);
    for (const Shown& c : combos) {
        RECT r;
        GetWindowRect(c.combo->Handle(), &r);
        int keyed = 0, firstRow = -1, edge = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF pixel = shown.Pixel(x - window.left, y - window.top);
                edge += pixel == kEdge || pixel == kFocusedEdge;
                if (KeyTinted(pixel)) {
                    ++keyed;
                    if (firstRow < 0) firstRow = y - r.top;
                }
            }
        if (c.combo->Style() != csSimple) {
            EXPECT_GT(edge, 0) << "the skin's frame read where the combo is";
        }
        EXPECT_EQ(keyed, 0) << "style " << int(c.combo->Style()) << ", " << c.height << " pixels high, from row "
                            << firstRow;
    }
    SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "skin-combo-heights.png");
}

}  // namespace
