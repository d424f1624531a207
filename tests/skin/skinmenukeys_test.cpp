// A menu's item carried out by its underlined letter, in every kind of menu
// a user meets, skinned (owner-drawn) and not: a form's pop-up menu, an item
// of its sub-menu, the system menu and a drop-down of the menu bar.
#include "platform/ui/menus.h"
#include "tests/skin/skinwindow_fixture.h"

namespace {

TMenuItem* AddItem(TMenuItem* parent, const AnsiString& caption, bool* clicked = nullptr) {
    TMenuItem* item = TMenuItem::Create(parent);
    item->SetCaption(caption);
    if (clicked) item->SetOnClick([clicked](TObject*) { *clicked = true; });
    parent->Add(item);
    return item;
}

void Type(char letter) {
    const AnsiString text(1, char(letter - 'A' + 'a'));
    SimulateKey(letter, true, text);
    SimulateKey(letter, false);
}

void Press(int key) {
    SimulateKey(key, true);
    SimulateKey(key, false);
}

// Runs `open`, which enters a modal menu loop; once a menu window shows, the
// letters are typed into it, then Esc twice, which closes what the letters
// left open, so that a letter that does nothing fails instead of hanging.
void TypeIntoMenu(const std::function<void()>& open, const std::string& letters) {
    std::vector<HWND> menus;
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") menus.push_back(created.window);
    });
    bool typed = false;
    const int filter = AddMessageFilter([&](int code, MSG&) {
        if (code != MSGF_MENU || typed || menus.empty() || !IsWindowVisible(menus.front())) return false;
        typed = true;
        for (char letter : letters) Type(letter);
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        return false;
    });
    // Keys that change nothing, so that the loop hears of the menu showing.
    Press(VK_SHIFT);
    Press(VK_SHIFT);
    open();
    for (int i = 0; i < 5; ++i) DispatchQueuedMessages();
    RemoveObserver(filter);
    RemoveObserver(creation);
    EXPECT_TRUE(typed) << "no menu showed";
}

enum MenuKind { kPopup, kSubMenu, kSystemMenu, kMenuBar };

struct MenuKeyCase {
    const char* name;
    MenuKind kind;
    bool skinned;
};

class SkinMenuKeyTest : public SkinWindowTest, public testing::WithParamInterface<MenuKeyCase> {};

TEST_P(SkinMenuKeyTest, TheUnderlinedLetterCarriesTheItemOut) {
    const MenuKeyCase& c = GetParam();
    SkinManager()->Active = c.skinned;
    TForm* form = TForm::Create(Application, 0);
    form->SetCaption("售后服务管理");
    form->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    bool clicked = false;
    TPopupMenu* popup = TPopupMenu::Create(form);
    AddItem(popup->Items(), "刷新(&R)");
    AddItem(popup->Items(), "自动保存(&A)", c.kind == kPopup ? &clicked : nullptr);
    AddItem(AddItem(popup->Items(), "更多(&M)"), "导出(&E)", c.kind == kSubMenu ? &clicked : nullptr);
    TMainMenu* menu = TMainMenu::Create(form);
    TMenuItem* file = AddItem(menu->Items(), "文件(&F)");
    AddItem(file, "打开(&O)");
    AddItem(file, "打印(&P)", c.kind == kMenuBar ? &clicked : nullptr);
    AddItem(menu->Items(), "帮助(&H)");
    form->SetMenu(menu);
    form->SetBounds(40, 40, 360, 240);
    form->Show();
    ProcessMessages();
    TWinSkinForm* skin = SkinOf(form);
    ASSERT_EQ(skin != nullptr, c.skinned);
    if (c.skinned) ASSERT_TRUE(popup->OwnerDraw());

    switch (c.kind) {
    case kPopup:
        TypeIntoMenu([&] { popup->Popup(100, 100); }, "A");
        break;
    case kSubMenu:
        TypeIntoMenu([&] { popup->Popup(100, 100); }, "ME");
        break;
    case kSystemMenu:
        if (c.skinned) TypeIntoMenu([&] { skin->ShowSystemMenu(TPoint{60, 60}); }, "N");
        else TypeIntoMenu([&] { SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, ' '); }, "N");
        for (int i = 0; i < 3; ++i) DispatchQueuedMessages();
        clicked = IsIconic(form->Handle());
        break;
    case kMenuBar:
        if (c.skinned) TypeIntoMenu([&] { skin->DropDown(skin->MenuBar->Buttons[0].get()); }, "P");
        else TypeIntoMenu([&] { SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'f'); }, "P");
        break;
    }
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

}  // namespace
