// Skinned multiple-document children holding a control of every kind the
// skin paints, taken through what a clerk does with them: opened, minimized,
// restored, maximized and closed, with the active child and the one on top
// checked after every step.
#include <functional>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/comctrls_header.h"
#include "platform/ui/comctrls_listview.h"
#include "platform/ui/comctrls_range.h"
#include "platform/ui/comctrls_statusbar.h"
#include "platform/ui/comctrls_treeview.h"
#include "platform/ui/comctrls_updown.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/grids.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/ui/stdctrls_listbox.h"
#include "platform/ui/stdctrls_scrollbar.h"
#include "skin/WinSubClass.h"
#include "tests/skin/skinwindow_fixture.h"

namespace {

using ControlMaker = std::function<TControl*(TForm*)>;

template <class Control>
ControlMaker Plain() {
    return [](TForm* form) -> TControl* { return Control::Create(form); };
}

ControlMaker Combo(TComboBoxStyle style) {
    return [style](TForm* form) -> TControl* {
        TComboBox* combo = TComboBox::Create(form);
        combo->SetStyle(style);
        for (int i = 1; i <= 12; ++i) combo->Items()->Add("型号 " + IntToStr(i));
        return combo;
    };
}

ControlMaker Filled(std::function<void(TControl*)> fill, ControlMaker make) {
    return [fill, make](TForm* form) {
        TControl* control = make(form);
        fill(control);
        return control;
    };
}

// One control of each kind the skin has a painter for.
std::vector<ControlMaker> EveryKind() {
    return {Plain<TEdit>(),
            Filled([](TControl* c) { static_cast<TMemo*>(c)->Lines()->Add("维修记录"); }, Plain<TMemo>()),
            Combo(csDropDown),
            Combo(csSimple),
            Combo(csDropDownList),
            Combo(csOwnerDrawFixed),
            Combo(csOwnerDrawVariable),
            Filled([](TControl* c) {
                for (int i = 0; i < 20; ++i) static_cast<TListBox*>(c)->Items()->Add(IntToStr(i));
            }, Plain<TListBox>()),
            Plain<TCheckBox>(),
            Plain<TRadioButton>(),
            Filled([](TControl* c) {
                static_cast<TRadioGroup*>(c)->Items()->Add("现金");
                static_cast<TRadioGroup*>(c)->Items()->Add("刷卡");
            }, Plain<TRadioGroup>()),
            Plain<TButton>(),
            Plain<TBitBtn>(),
            Plain<TSpeedButton>(),
            Plain<TGroupBox>(),
            Plain<TPanel>(),
            Plain<TScrollBar>(),
            Plain<TTrackBar>(),
            Plain<TProgressBar>(),
            Plain<TUpDown>(),
            Filled([](TControl* c) {
                TTabSheet* sheet = TTabSheet::Create(c->Owner());
                sheet->SetPageControl(static_cast<TPageControl*>(c));
                sheet->SetCaption("接待");
            }, Plain<TPageControl>()),
            Filled([](TControl* c) { static_cast<TTabControl*>(c)->Tabs()->Add("全部"); }, Plain<TTabControl>()),
            Filled([](TControl* c) {
                static_cast<TListView*>(c)->SetViewStyle(vsReport);
                static_cast<TListView*>(c)->Columns()->Add()->SetCaption("机型");
            }, Plain<TListView>()),
            Plain<TTreeView>(),
            Plain<THeaderControl>(),
            Plain<TStringGrid>(),
            Plain<TDateTimePicker>(),
            Plain<TStatusBar>()};
}

class SkinMdiTest : public SkinWindowTest {
protected:
    void SetUp() override {
        SkinWindowTest::SetUp();
        LoadProjectSkin();
        frame_ = TForm::Create(Application, 0);
        frame_->SetFormStyle(fsMDIForm);
        frame_->SetCaption("售后服务管理");
        Application->SetMainForm(frame_);
        TMainMenu* menu = TMainMenu::Create(frame_);
        TMenuItem* file = TMenuItem::Create(menu);
        file->SetCaption("系统(&S)");
        menu->Items()->Add(file);
        frame_->SetMenu(menu);
        frame_->SetBounds(0, 0, 900, 700);
        frame_->Show();
        ProcessMessages();
    }

    // A child holding one control of every kind, laid out in rows.
    TForm* OpenChild(const AnsiString& caption) {
        TForm* child = TForm::Create(Application, 0);
        child->SetFormStyle(fsMDIChild);
        child->SetCaption(caption);
        child->SetBounds(10, 10, 620, 420);
        int i = 0;
        for (const ControlMaker& make : EveryKind()) {
            TControl* control = make(child);
            if (!control->Parent()) control->SetParent(child);
            const bool simple = dynamic_cast<TComboBox*>(control) && static_cast<TComboBox*>(control)->Style() == csSimple;
            control->SetBounds(8 + (i % 6) * 100, 8 + (i / 6) * 70, 92, simple ? 60 : 40);
            ++i;
        }
        child->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
        child->Show();
        ProcessMessages();
        return child;
    }

    // A click, through the mouse, on the child's caption button of that
    // action, where the skin draws it.
    void Click(TForm* child, int action) {
        TWinSysButton* button = ShownButton(child, action);
        ASSERT_NE(button, nullptr);
        const bool minimized = IsIconic(child->Handle());
        const POINT at{button->Rect.left + 3 - (minimized ? 0 : SkinOf(child)->FrameLeft),
                       button->Rect.top + 3 - (minimized ? 0 : SkinOf(child)->FrameTop)};
        SimulateMouseMove(child->Handle(), at);
        SimulateMouseButton(child->Handle(), at, VK_LBUTTON, true);
        SimulateMouseButton(child->Handle(), at, VK_LBUTTON, false);
        for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
    }
    HWND Active() const { return HWND(SendMessage(frame_->ClientHandle(), WM_MDIGETACTIVE, 0, 0)); }
    HWND Topmost() const { return GetWindow(frame_->ClientHandle(), GW_CHILD); }
    void Command(TForm* child, WPARAM command) {
        SendMessage(child->Handle(), WM_SYSCOMMAND, command, 0);
        ProcessMessages();
    }

    TForm* frame_ = nullptr;
};

// Closed by the user, a child frees every control and painter it holds,
// the simple combo's list painter once.
TEST_F(SkinMdiTest, ChildrenOfEveryControlKindCloseCleanly) {
    TForm* first = OpenChild("店铺名称及小票打印设置");
    TForm* second = OpenChild("售后接待");
    int skinned = 0;
    for (int i = 0; i < first->ControlCount(); ++i) skinned += SkinOf(first)->IsControlSkinned(first->Controls(i));
    EXPECT_GT(skinned, 20) << "the controls are the skin's";
    second->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 1);
    first->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 0);
}

// The program's shop settings window minimized, the reception window
// opened, and the first restored: it comes back in front and active, and
// maximized it puts its buttons into the frame's menu bar.
TEST_F(SkinMdiTest, ChildrenOfEveryControlKindAreMinimizedRestoredMaximizedAndClosed) {
    TForm* settings = OpenChild("店铺名称及小票打印设置");
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());

    Command(settings, SC_MINIMIZE);
    ASSERT_TRUE(IsIconic(settings->Handle()));
    TForm* reception = OpenChild("售后接待");
    EXPECT_EQ(Active(), reception->Handle());
    EXPECT_EQ(Topmost(), reception->Handle());

    Click(settings, 2);  // the minimized bar's restore button
    EXPECT_FALSE(IsIconic(settings->Handle()));
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());

    Command(settings, SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(settings->Handle()));
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());
    SendMessage(frame_->Handle(), WM_NCACTIVATE, TRUE, 0);
    int childButtons = 0;
    for (const auto& button : SkinOf(frame_)->CaptionButtons)
        childButtons += button->Element->Visibility == 100 && button->Visible;
    EXPECT_EQ(childButtons, 3) << "the maximized child's buttons in the frame's menu bar";

    Command(settings, SC_RESTORE);
    EXPECT_FALSE(IsZoomed(settings->Handle()));
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());

    Command(reception, SC_MINIMIZE);
    Command(reception, SC_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(reception->Handle()));
    EXPECT_EQ(Active(), reception->Handle());
    EXPECT_EQ(Topmost(), reception->Handle());

    // The maximized child closed, the other one comes forward.
    reception->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 1);
    EXPECT_EQ(Active(), settings->Handle());
    EXPECT_EQ(Topmost(), settings->Handle());
    settings->Close();
    ProcessMessages();
    EXPECT_EQ(frame_->MDIChildCount(), 0);
    EXPECT_EQ(Active(), HWND(0));
}

}  // namespace
