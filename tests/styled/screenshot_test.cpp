// Pictures of the styled look for people to review: the twelve frame
// styles, the ten ramps, the six group-box styles and the form's menu opened
// as the menu controller draws it (screenshots/styled-look.png); a
// toolbar's open overflow pop-up (screenshots/styled-chevron.png).
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/extctrls_graphic.h"
#include "platform/ui/forms.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "platform/win/testseams.h"
#include "platform/win/winpaint.h"
#include "styled/VxGrafx.h"
#include "styled/VxChevron.h"
#include "support/temp_dir.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// Paints one 46 x 40 box per frame style at 48-pixel steps, each filled with the button face
// before its border is drawn. The loop needs the styles to be consecutive values from fsNone to
// fsFlatRounded.
void PaintFrameStyles(TCanvas* canvas) {
    for (int style = fsNone; style <= fsFlatRounded; ++style) {
        const TRect box = Rect(200 + style * 48, 10, 246 + style * 48, 50);
        const TPanelBorders borders{.outer = TFrameStyleEx(style), .flatColorAdjustment = 30};
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(box);
        DrawPanelBorders(canvas, box, borders);
    }
}

// Paints one 54 x 50 ramp per gradient direction at 58-pixel steps, from white to a fixed blue.
// The directions must be consecutive values from gdDiagonalUp to gdBigSquareBox.
void PaintRamps(TCanvas* canvas) {
    for (int direction = gdDiagonalUp; direction <= gdBigSquareBox; ++direction) {
        const TRect box = Rect(200 + direction * 58, 60, 254 + direction * 58, 110);
        PaintColorRamp(canvas, box, TGradientDirection(direction), clWhite, RGB(87, 127, 191), 1);
    }
}

// A pixel of a window's client area as the window shows it.
COLORREF ClientPixel(HWND window, int x, int y) {
    // The client point is turned into screen coordinates and then into an offset from the window's
    // outer corner, which is the form ShownPixel takes.
    POINT at{x, y};
    ClientToScreen(window, &at);
    RECT frame;
    GetWindowRect(window, &frame);
    return ShownPixel(window, at.x - frame.left, at.y - frame.top);
}

// A press followed by a release, so no key is left held down.
void Key(int vk) {
    SimulateKey(vk, true);
    SimulateKey(vk, false);
}

// Runs `step` once inside the menu loop, when the drop-down shows with an
// item selected.
class OpenMenuStep {
public:
    // The two hooks cooperate. The creation observer remembers the created window with the given
    // class name. The menu-mode filter waits for a WM_MENUSELECT that selects an item, then runs
    // step_ on the next menu message while that window is visible. done_ is set before step_ runs,
    // so the step runs at most once even if it dispatches messages itself.
    explicit OpenMenuStep(std::function<void()> step) : step_(std::move(step)) {
        creation_ = AddCreationObserver([this](const WindowCreation& created) {
            if (ClassNameOf(created.window) == "#32768") menuWindow_ = created.window;
        });
        filter_ = AddMessageFilter([this](int code, MSG& msg) {
            if (code != MSGF_MENU || done_) return false;
            // In Win32, a high word of 0xFFFF in WM_MENUSELECT means the menu is closing, so only
            // a real selection sets selected_.
            if (msg.message == WM_MENUSELECT && HIWORD(msg.wParam) != 0xFFFF && menuWindow_)
                selected_ = true;
            else if (selected_ && IsWindowVisible(menuWindow_)) {
                done_ = true;
                step_();
            }
            // Returning false lets every message go on to the menu as usual.
            return false;
        });
    }
    // Both hooks capture this object, so they are removed before it goes away.
    ~OpenMenuStep() {
        RemoveObserver(filter_);
        RemoveObserver(creation_);
    }
    bool Done() const { return done_; }

private:
    std::function<void()> step_;
    HWND menuWindow_ = 0;
    int creation_ = 0, filter_ = 0;
    bool selected_ = false, done_ = false;
};

TEST(StyledLook, Screenshot) {
    // The owner-drawn menu holds a separator, a shortcut on Open, a checked item and a disabled
    // item, so the controller draws each kind of item state.
    std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    form->SetBounds(0, 0, 800, 330);
    auto* menu = new TMainMenu(form.get());
    menu->SetOwnerDraw(true);
    auto* file = new TMenuItem(form.get());
    file->SetCaption("文件(&F)");
    menu->Items()->Add(file);
    for (const char* caption : {"新建(&N)", "打开(&O)...", "-", "自动保存", "只读", "退出(&X)"}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(caption);
        file->Add(item);
    }
    file->Items(1)->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
    file->Items(3)->SetChecked(true);
    file->Items(4)->SetEnabled(false);
    auto* controller = new TVxMenuController(form.get());
    controller->HookAllItems();

    form->SetMenu(menu);

    auto* paintBox = new TPaintBox(form.get());
    paintBox->SetParent(form.get());
    paintBox->SetBounds(0, 0, 800, 120);
    // The paint box draws the frame styles and ramps on every paint, so they appear however often
    // the form repaints.
    paintBox->SetOnPaint([paintBox](TObject*) {
        TCanvas* canvas = paintBox->Canvas();
        PaintFrameStyles(canvas);
        PaintRamps(canvas);
    });
    // Group boxes sit on a three-column grid with 195 x 80 cells, each captioned with its style's
    // enum name.
    for (int style = gsStandard; style <= gsUnderline; ++style) {
        auto* box = new TVxGroupBox(form.get());
        box->SetParent(form.get());
        box->SetBounds(200 + (style % 3) * 195, 125 + (style / 3) * 80, 185, 70);
        box->SetGroupStyle(TVxGroupBoxStyle(style));
        box->SetCaption(AnsiString("分组框 ") + GetEnumName(EnumTypeInfo(TVxGroupBoxStyle{}), style));
    }
    form->Show();
    DispatchQueuedMessages();
    bool saved = false;
    // The step runs inside the menu's loop. It dispatches pending paints, saves the screen, then
    // presses Escape twice: once to close the drop-down and once to leave the menu bar.
    OpenMenuStep step([&] {
        DispatchQueuedMessages();
        saved = SaveScreenScreenshot(ScreenshotDir() + "styled-look.png");
        Key(VK_ESCAPE);
        Key(VK_ESCAPE);
    });
    SetActiveWindow(form->Handle());
    // F10 and then the Down keys open the File menu and move the selection within it.
    for (int key : {VK_F10, VK_DOWN, VK_DOWN}) Key(key);
    Key(VK_SHIFT);  // one more message for the step once the item is selected
    DispatchQueuedMessages();
    // Done is true only if the menu loop saw both the selection and the visible drop-down.
    ASSERT_TRUE(step.Done());
    EXPECT_TRUE(saved);
}

TEST(StyledLook, ChevronScreenshot) {
    std::unique_ptr<TForm> form(TForm::Create(nullptr, 0));
    form->SetBounds(40, 40, 330, 160);
    form->SetCaption("工具栏");
    // Seven 60-pixel captioned buttons in a 330-pixel form without wrapping, so some overflow and
    // the chevron appears.
    auto* bar = new TVxToolbar(form.get());
    bar->SetParent(form.get());
    bar->SetWrapControls(false);
    bar->SetButtonWidth(60);
    bar->SetShowButtonCaptions(true);
    for (const char* caption : {"售后接待", "手机返厂", "手机返回", "报表查询", "系统帮助", "暂时离开", "退出"}) {
        auto* button = new TVxToolButton(form.get());
        button->SetBounds(0, 0, 60, 25);
        button->SetCaption(caption);
        button->SetParent(bar);
    }
    bar->Realign();
    form->Show();
    DispatchQueuedMessages();
    TVxToolbarPopupButton* chevron = bar->PopupButton();
    ASSERT_TRUE(chevron && bar->PopupButtonShown());
    bool saved = false;
    COLORREF client = CLR_INVALID, toolbar = CLR_INVALID;
    // ShowOverflow does not return until the pop-up closes, so the checks run in the idle handler.
    // The handler repaints, samples pixels, takes the picture and then closes the pop-up.
    Application->SetOnIdle([&](TObject*, bool& done) {
        done = false;
        DispatchQueuedMessages();
        // The screen shows what has been painted: the form under the pop-up
        // and the pop-up paint before the picture is taken.
        for (HWND window : {form->Handle(), chevron->OverflowPanel()->Handle()})
            RedrawWindow(window, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Samples are taken before the screenshot: one point near the form's lower-left client
        // area and one near the toolbar's bottom edge.
        client = ClientPixel(form->Handle(), 20, form->ClientHeight() - 20);
        toolbar = ClientPixel(bar->Handle(), 2, bar->Height() - 3);
        saved = SaveScreenScreenshot(ScreenshotDir() + "styled-chevron.png");
        chevron->OverflowPanel()->ClosePopup();
    });
    chevron->ShowOverflow();
    // The handler is cleared so it cannot run after the form is gone.
    Application->SetOnIdle(nullptr);
    EXPECT_TRUE(saved);
    EXPECT_EQ(client, ColorToRGB(form->Color())) << "the form's client painted, not black";
    EXPECT_NE(toolbar, RGB(0, 0, 0)) << "the toolbar painted";
}

}  // namespace
