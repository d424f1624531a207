// A menu's item carried out by its underlined letter, in every kind of menu
// a user meets, skinned (owner-drawn) and not: a form's pop-up menu, an item
// of its sub-menu, the system menu and a drop-down of the menu bar.
#include <array>

#include "platform/ui/menus.h"
#include "tests/support/menu_typing.h"
#include "tests/skin/skinwindow_fixture.h"

namespace {

// Creates an item under parent with the caption. When clicked is given, clicking the item sets
// *clicked, so each case flags only the one item its keys should run.
TMenuItem* AddItem(TMenuItem* parent, const AnsiString& caption, bool* clicked = nullptr) {
    TMenuItem* item = TMenuItem::Create(parent);
    item->SetCaption(caption);
    if (clicked) item->SetOnClick([clicked](TObject*) { *clicked = true; });
    parent->Add(item);
    return item;
}

// Which menu a case opens before typing its letters.
enum MenuKind { kPopup, kSubMenu, kSystemMenu, kMenuBar };

struct MenuKeyCase {
    const char* name;
    MenuKind kind;
    bool skinned;
};

// SetUp turns the skin manager on or off before the test builds its form, so the form shown later
// is skinned only in a skinned case.
class SkinMenuKeyTest : public SkinWindowTest, public testing::WithParamInterface<MenuKeyCase> {
protected:
    void SetUp() override {
        SkinWindowTest::SetUp();
        SkinManager()->Active = GetParam().skinned;
    }
    // The form shown with its main menu; its skin, which only a skinned case has.
    TWinSkinForm* ShowWithMenu(TForm* form, TMainMenu* menu) {
        form->SetMenu(menu);
        form->SetBounds(40, 40, 360, 240);
        form->Show();
        ProcessMessages();
        TWinSkinForm* skin = SkinOf(form);
        // EXPECT rather than ASSERT, since gtest's ASSERT works only in functions returning void.
        // Callers repeat the check with ASSERT_EQ before they use the skin.
        EXPECT_EQ(skin != nullptr, GetParam().skinned);
        return skin;
    }
};

TEST_P(SkinMenuKeyTest, TheUnderlinedLetterCarriesTheItemOut) {
    const MenuKeyCase& c = GetParam();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("售后服务管理");
    // The system-menu case types N and then checks that the form is iconic, so the form keeps its
    // Minimize box.
    form->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    bool clicked = false;
    TPopupMenu* popup = TPopupMenu::Create(form);
    AddItem(popup->Items(), "刷新(&R)");
    // In the pop-up case the letter A must run this item, so only this item gets the flag.
    AddItem(popup->Items(), "自动保存(&A)", c.kind == kPopup ? &clicked : nullptr);
    // In the sub-menu case the keys are "ME": M opens 更多, then E runs 导出 inside it.
    AddItem(AddItem(popup->Items(), "更多(&M)"), "导出(&E)", c.kind == kSubMenu ? &clicked : nullptr);
    TMainMenu* menu = TMainMenu::Create(form);
    TMenuItem* file = AddItem(menu->Items(), "文件(&F)");
    AddItem(file, "打开(&O)");
    AddItem(file, "打印(&P)", c.kind == kMenuBar ? &clicked : nullptr);
    AddItem(menu->Items(), "帮助(&H)");
    TWinSkinForm* skin = ShowWithMenu(form, menu);
    // The pop-up menu belongs to the form, so skinning the form makes it owner-drawn. Checking
    // this proves the skinned drawing path is the one being tested.
    ASSERT_EQ(skin != nullptr, c.skinned);
    if (c.skinned) {
        ASSERT_TRUE(popup->OwnerDraw());
    }

    switch (c.kind) {
    case kPopup:
        TypeIntoMenu([&] { popup->Popup(100, 100); }, "A");
        break;
    case kSubMenu:
        TypeIntoMenu([&] { popup->Popup(100, 100); }, "ME");
        break;
    case kSystemMenu:
        // Unskinned, SC_KEYMENU with a space opens the standard system menu, as Alt+Space does.
        // Skinned, the skin shows its own system menu at a point on the form.
        if (c.skinned) TypeIntoMenu([&] { skin->ShowSystemMenu(TPoint{60, 60}); }, "N");
        else TypeIntoMenu([&] { SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, ' '); }, "N");
        // The chosen command reaches the form as a queued message, so a few dispatch rounds run
        // before IsIconic is read. That result takes the place of the click flag.
        for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
        clicked = IsIconic(form->Handle());
        break;
    case kMenuBar:
        // Unskinned, SC_KEYMENU with 'f' opens the bar entry whose letter is F, as Alt+F does.
        // Skinned, the skin drops down its first bar button itself.
        if (c.skinned) TypeIntoMenu([&] { skin->DropDown(skin->MenuBar->Buttons[0].get()); }, "P");
        else TypeIntoMenu([&] { SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'f'); }, "P");
        break;
    }
    // Lets any click handler still pending run before the flag is checked.
    ProcessMessages();
    EXPECT_TRUE(clicked);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMenu, SkinMenuKeyTest,
    testing::Values(MenuKeyCase{"PopupSkinned", kPopup, true}, MenuKeyCase{"Popup", kPopup, false},
                    MenuKeyCase{"SubMenuSkinned", kSubMenu, true}, MenuKeyCase{"SubMenu", kSubMenu, false},
                    MenuKeyCase{"SystemMenuSkinned", kSystemMenu, true}, MenuKeyCase{"SystemMenu", kSystemMenu, false},
                    MenuKeyCase{"MenuBarSkinned", kMenuBar, true}, MenuKeyCase{"MenuBar", kMenuBar, false}),
    [](const testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

// Two items share the letter P: the letter selects them in turn and runs
// neither, Enter runs the one selected; the unique V runs its item at once.
// As a pop-up and as a drop-down of the menu bar, skinned and not.
class SharedLetterTest : public SkinMenuKeyTest {};

TEST_P(SharedLetterTest, ALetterTwoItemsShareSelectsThemInTurn) {
    const MenuKeyCase& c = GetParam();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("维修单");
    // One counter each for 打印, 预览 and 打印设置, the three items that have a handler.
    int runs[3] = {0, 0, 0};
    const auto fill = [&](TMenuItem* parent) {
        AddItem(parent, "打开(&O)");
        AddItem(parent, "打印(&P)")->SetOnClick([&](TObject*) { ++runs[0]; });
        AddItem(parent, "预览(&V)")->SetOnClick([&](TObject*) { ++runs[1]; });
        // Shares P with 打印, so P alone cannot decide between the two items.
        AddItem(parent, "打印设置(&P)")->SetOnClick([&](TObject*) { ++runs[2]; });
    };
    TPopupMenu* popup = TPopupMenu::Create(form);
    fill(popup->Items());
    TMainMenu* menu = TMainMenu::Create(form);
    fill(AddItem(menu->Items(), "文件(&F)"));
    TWinSkinForm* skin = ShowWithMenu(form, menu);
    ASSERT_EQ(skin != nullptr, c.skinned);
    // Opens whichever menu the case covers, filled the same way in either place.
    const auto open = [&] {
        if (c.kind == kPopup) popup->Popup(100, 100);
        else if (c.skinned) skin->DropDown(skin->MenuBar->Buttons[0].get());
        else SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'f');
    };
    // Each row gives the keys typed into a freshly opened menu and the runs expected. For example,
    // "PPP\r" selects 打印, then 打印设置, then wraps back to 打印, so Enter runs only 打印: {1, 0, 0}.
    const struct {
        const char* keys;
        std::array<int, 3> ran;
    } table[] = {{"P", {0, 0, 0}}, {"PP", {0, 0, 0}}, {"P\r", {1, 0, 0}}, {"PP\r", {0, 0, 1}},
                 {"PPP\r", {1, 0, 0}}, {"V", {0, 1, 0}}};
    for (const auto& row : table) {
        // Reset for each row, so the counts show only that row's keys.
        std::fill(std::begin(runs), std::end(runs), 0);
        TypeIntoMenu(open, row.keys);
        ProcessMessages();
        EXPECT_EQ((std::array<int, 3>{runs[0], runs[1], runs[2]}), row.ran) << "keys " << row.keys;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PopupAndMenuBar, SharedLetterTest,
    testing::Values(MenuKeyCase{"PopupSkinned", kPopup, true}, MenuKeyCase{"Popup", kPopup, false},
                    MenuKeyCase{"MenuBarSkinned", kMenuBar, true}, MenuKeyCase{"MenuBar", kMenuBar, false}),
    [](const testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

// A right-click on a form's title drops its system menu down: its
// Minimize letter minimizes the form. Skinned and not.
class TitleMenuTest : public SkinWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(TitleMenuTest, ARightClickOnTheTitleOpensTheSystemMenu) {
    // The parameter tells whether the skin manager is active.
    SkinManager()->Active = GetParam();
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("店铺名称及小票打印设置");
    form->SetBounds(40, 40, 360, 240);
    form->Show();
    ProcessMessages();
    ASSERT_EQ(SkinOf(form) != nullptr, GetParam());
    // The right-click lands 250 pixels along the title, and N then picks Minimize from the system
    // menu that opens.
    TypeIntoMenu([&] { RightClickTitle(form->Handle(), 250); }, "N");
    ProcessMessages();
    EXPECT_TRUE(IsIconic(form->Handle()));
}

INSTANTIATE_TEST_SUITE_P(SkinnedAndNot, TitleMenuTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Skinned" : "Plain"; });

}  // namespace
