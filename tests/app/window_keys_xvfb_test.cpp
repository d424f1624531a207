// Where a clerk's keys go among the child windows, with real keys through
// the X server: after the active window is minimized, what is typed goes
// into none of its hidden fields; after the keyboard went to another program
// while a key was held, no key counts as held; after a combo box's list
// opened and closed with nothing chosen, typing goes on where the caret and
// the selection were. What was typed is read back from the database file
// through the sqlite3 library or Python's, after a save by a real click.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include <xcb/xcb.h>

#include "app/fanhuicaozuofrm.h"
#include "app/fanhuifrm.h"
#include "app/jiedaifrm.h"
#include "app/xiugaimimafrm.h"
#include "app/programfolder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testseams.h"
#include "platform/win/commctrl.h"
#include "support/command_output.h"
#include "support/other_connection.h"
#include "support/real_input.h"
#include "support/real_x.h"
#include "support/held_bitmap.h"
#include "received_phone.h"
#include "support/xvfb_framebuffer.h"
#include "workflow_fixture.h"

namespace {

class WindowKeysTest : public WorkflowWindowTest {
protected:
    Tjiedai* OpenReception() {
        main_->VxToolButton9->Click();
        ProcessMessages();
        for (int i = 0; i < main_->MDIChildCount(); ++i)
            if (auto* reception = dynamic_cast<Tjiedai*>(main_->MDIChildren(i))) return reception;
        return nullptr;
    }

    // 售后接待 opened with 86 typed into 串码 (nullptr when it did not open).
    Tjiedai* ReceptionWith86() {
        Tjiedai* reception = OpenReception();
        if (!reception) return nullptr;
        PumpFor(300);
        RealClickOn(reception->Edit1);
        RealTyping("86");
        return reception;
    }

    // 售后接待 opened with 86 typed into 串码, then 修改密码 opened over it
    // (nullptr for a window that did not open).
    std::pair<Tjiedai*, Txiugaimima*> ReceptionWith86AndPasswordOver() {
        Tjiedai* reception = ReceptionWith86();
        if (!reception) return {nullptr, nullptr};
        main_->N11->Click();
        PumpFor(300);
        return {reception, Child<Txiugaimima>()};
    }

    template <class T>
    T* Child() {
        for (int i = 0; i < main_->MDIChildCount(); ++i)
            if (auto* child = dynamic_cast<T*>(main_->MDIChildren(i))) return child;
        return nullptr;
    }

    // Keys read by the program's own loop, which offers the frame the MDI
    // keys before any control sees them: the loop runs until it has taken
    // the release of every key pressed, however long a loaded machine takes
    // to deliver them.
    static void RealKeysThroughTheLoop(const std::string& keys) {
        int released = 0;
        const int observer = AddRetrievedMessageObserver(
            [&](MSG& msg) { released += msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP; });
        Xdotool("key --delay 30 " + keys, false);
        const int pressed = 1 + int(std::count(keys.begin(), keys.end(), ' ') + std::count(keys.begin(), keys.end(), '+'));
        LoopUntil([&] { return released >= pressed; });
        RemoveObserver(observer);
    }

    // Runs the program's own loop until `done`; only a run that truly hangs
    // gives up, after two minutes.
    static void LoopUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done() && std::chrono::steady_clock::now() < giveUp) ProcessMessages();
    }

    static void RealClickOn(TWinControl* control) {
        RealClick(control->Handle(), {control->Width() / 2, control->Height() / 2});
    }

    // A way of opening a combo box's list and of closing it again with no
    // item chosen.
    struct ListRoad {
        const char* name;
        std::function<void(TComboBox*)> open, close;
    };

    static std::vector<ListRoad> ListRoads() {
        const auto keys = [](const char* keys) { return [keys](TComboBox*) { RealKeysThroughTheLoop(keys); }; };
        const auto arrow = [](TComboBox* combo) {
            RealClick(combo->Handle(), {combo->Width() - 8, combo->Height() / 2});
        };
        // On the form's bare corner, away from every control.
        const auto outside = [](TComboBox* combo) { RealClick(combo->GetParentForm()->Handle(), {4, 4}); };
        const auto overFirstRow = [](TComboBox* combo) {
            COMBOBOXINFO info{};
            GetComboBoxInfo(combo->Handle(), &info);
            RealMove(info.hwndList, {10, 6});
        };
        return {
            {"F4, Escape", keys("F4"), keys("Escape")},
            {"Alt+Down, Alt+Up", keys("alt+Down"), keys("alt+Up")},
            {"the arrow clicked twice", arrow, arrow},
            {"the arrow clicked, a click outside", arrow, outside},
            {"F4, the pointer over a row, Escape", keys("F4"),
             [=](TComboBox* combo) {
                 overFirstRow(combo);
                 RealKeysThroughTheLoop("Escape");
             }},
            {"the arrow clicked, the pointer over a row, a click outside", arrow,
             [=](TComboBox* combo) {
                 overFirstRow(combo);
                 outside(combo);
             }},
        };
    }

    // Into `combo`, which has the focus: `typed`, then `keys` that move the
    // caret or select, the list opened and closed by `road`, then `more`;
    // answers the text the field shows.
    static AnsiString TypeAcrossTheList(TComboBox* combo, const AnsiString& typed, const std::string& keys,
                                        const ListRoad& road, const AnsiString& more) {
        RealTyping(typed);
        RealKeysThroughTheLoop(keys);
        road.open(combo);
        EXPECT_TRUE(combo->DroppedDown()) << "the list did not drop";
        road.close(combo);
        EXPECT_FALSE(combo->DroppedDown()) << "the list stayed";
        RealTyping(more);
        return combo->Text();
    }

    // In `brand`, to have the focus: 华米 typed, 米 selected, the list, 为
    // typed over it; then, `next` pressed, in `model`: P0 typed, the caret
    // moved before 0, the list, 6 typed there.
    static void TypeBrandAndModelAcrossTheLists(TComboBox* brand, const std::string& next, TComboBox* model,
                                                const ListRoad& road) {
        ASSERT_TRUE(brand->Focused());
        EXPECT_EQ(TypeAcrossTheList(brand, "华米", "shift+Left", road, "为"), "华为");
        RealKeysThroughTheLoop(next);
        ASSERT_TRUE(model->Focused());
        EXPECT_EQ(TypeAcrossTheList(model, "P0", "Left", road, "6"), "P60");
    }

    // The rows of `sql` as Python's sqlite3 reads them from the database
    // file, a line each with the columns joined by "|".
    AnsiString StoredRows(const AnsiString& sql) {
        const std::string reader = "import sqlite3, sys\n"
                                   "con = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                                   "for row in con.execute(\"" + AnsiToUtf8(sql) + "\"):\n"
                                   "    print('|'.join(str(value) for value in row))\n";
        return Utf8ToAnsi(PythonOutput(dir_.file("rows.py"), reader, "'" + AnsiToUtf8(DatabaseFileName()) + "'"));
    }

    // Saves by a click on 保存, printing no voucher.
    static void Save(Tjiedai* reception) {
        PushModalAnswer({IDCANCEL, ""});
        RealClickOn(reception->BitBtn1);
        PumpUntil([] { return !ModalQuestions().empty(); }, 3000);
        PumpFor(1500);  // the one-second wait after the question
    }

    // Saves as Save does; answers the stored order's 串码|品牌|型号 as the
    // file holds them ("" for none).
    AnsiString SaveAndReadBack(Tjiedai* reception) {
        Save(reception);
        const auto rows = OtherConnection(DatabaseFileName()).Rows("select 串码||'|'||品牌||'|'||型号 from 流水记录");
        return rows.size() == 1 ? rows[0][0] : AnsiString(std::to_string(rows.size()) + " rows");
    }

    // 12345 typed on after 86 in 串码, 华为 and P60 in the next two fields:
    // the order saved holds them.
    void TypeOnFrom86AndSave(Tjiedai* reception) {
        RealTyping("12345");
        RealKeys("Tab");
        RealTyping("华为");
        RealKeys("Tab");
        RealTyping("P60");
        EXPECT_EQ(SaveAndReadBack(reception), "8612345|华为|P60");
    }

    // For Alt, Ctrl and Shift in turn: 86 typed into 售后接待's 串码, and
    // `pressAndLetGo` presses the key here and lets it go where the program
    // cannot see it. The key is not held: 12345 goes on in 串码, Tab moves
    // to 品牌 (not back, as Shift+Tab, nor nowhere, as Ctrl+Tab with one
    // window), and nothing typed is taken for Alt+ a letter and dropped.
    void KeyLetGoOutOfSightIsNotHeld(const std::function<void(const std::string& key)>& pressAndLetGo) {
        for (const char* key : {"alt", "ctrl", "shift"}) {
            SCOPED_TRACE(key);
            Tjiedai* reception = OpenReception();
            ASSERT_NE(reception, nullptr);
            PumpFor(300);
            RealClickOn(reception->Edit1);
            ASSERT_TRUE(reception->Edit1->Focused());
            RealTyping("86");
            pressAndLetGo(key);
            TypeOnFrom86AndSave(reception);
            Run("delete from 流水记录");
            reception->Close();
            PumpFor(300);
        }
    }

    // 12345, Tab and 678 typed while the window is an icon; restored, 串码
    // has the focus back, and Tab goes on from there to 品牌 and 型号: the
    // order saved holds 86 (typed before) in 串码.
    void TypeIntoTheIconRestoreAndSave(Tjiedai* reception) {
        RealTyping("12345");
        RealKeys("Tab");
        RealTyping("678");
        SendMessage(reception->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        PumpFor(300);
        EXPECT_TRUE(reception->Edit1->Focused()) << "串码 did not get the focus back";
        RealKeys("Tab");
        RealTyping("华为");
        RealKeys("Tab");
        RealTyping("P60");
        EXPECT_EQ(SaveAndReadBack(reception), "86|华为|P60");
    }
};

// What xdotool prints for `arguments` (a window id), blanks trimmed.
std::string XdotoolAnswer(const std::string& arguments) {
    std::string answer;
    if (FILE* out = popen(("xdotool " + arguments + " 2>/dev/null").c_str(), "r")) {
        char buffer[64];
        while (std::fgets(buffer, sizeof buffer, out)) answer += buffer;
        pclose(out);
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
    return answer;
}

// Another program on the X server, with a window that can take the keyboard.
class OtherProgram {
public:
    OtherProgram() {
        char* const argv[] = {const_cast<char*>("xmessage"), const_cast<char*>("-geometry"),
                              const_cast<char*>("+900+600"), const_cast<char*>("another program"), nullptr};
        if (posix_spawnp(&pid_, "xmessage", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
        if (pid_) window_ = XdotoolAnswer("search --sync --onlyvisible --class Xmessage");
    }
    ~OtherProgram() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& Window() const { return window_; }

private:
    pid_t pid_ = 0;
    std::string window_;
};

// The keyboard taken by another client of the X server for as long as the
// object lives, as a window manager takes it for a shortcut of its own
// (Alt+F4): the keys pressed and let go meanwhile go to it, and the focus
// stays where it was.
class KeyboardTaken {
public:
    KeyboardTaken() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            connection_,
            xcb_grab_keyboard(connection_, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        held_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
    }
    ~KeyboardTaken() {
        if (held_) xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
    KeyboardTaken(const KeyboardTaken&) = delete;
    KeyboardTaken& operator=(const KeyboardTaken&) = delete;
    bool Held() const { return held_; }

private:
    xcb_connection_t* connection_;
    bool held_ = false;
};

// The share of `window`'s shape the X server shows as the window painted
// itself: its own capture and the screen, read from the server's
// framebuffer, compared every fourth pixel each way. The program's loop
// runs while the server catches up, until nearly all agree (a few hundred
// rounds at most).
double ShareTheScreenShows(HWND window) {
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(window, shape) != ERROR;
    double share = 0;
    for (int round = 0; round < 200 && share < 0.98; ++round) {
        if (round > 0) PumpFor(20);
        RECT r;
        GetWindowRect(window, &r);
        const HeldBitmap own(CaptureWindow(window));
        const std::optional<XvfbFramebuffer> screen = XvfbFramebuffer::Read();
        if (!screen) ADD_FAILURE() << "the X server's framebuffer cannot be read";
        if (!screen || !own.Held()) break;
        int looked = 0, alike = 0;
        for (int y = r.top; y < r.bottom; y += 4)
            for (int x = r.left; x < r.right; x += 4) {
                if (shaped && !PtInRegion(shape, x - r.left, y - r.top)) continue;
                ++looked;
                alike += screen->Pixel(x, y) == own.Pixel(x - r.left, y - r.top);
            }
        share = looked > 0 ? double(alike) / looked : 0;
    }
    DeleteObject(shape);
    return share;
}

// Whether the X server has a window mapped and in view exactly over `r`
// (screen coordinates), as xdotool finds among the shown windows; the
// program's loop runs while the server catches up.
bool XShowsAWindowOver(const RECT& r) {
    const std::string over = "  Position: " + std::to_string(r.left) + "," + std::to_string(r.top) +
                             " (screen: 0)\n  Geometry: " + std::to_string(r.right - r.left) + "x" +
                             std::to_string(r.bottom - r.top) + "\n";
    for (int round = 0; round < 50; ++round) {
        if ((XdotoolAnswer("search --onlyvisible --name . getwindowgeometry %@") + "\n").find(over) !=
            std::string::npos)
            return true;
        PumpFor(20);
    }
    return false;
}

}  // namespace

// The main window minimized by its minimize command stays on the screen
// as its small caption (the X server has no window manager to make it an
// icon), a double click there brings it back maximized, and what is typed
// then goes on in the field that had the keys: 8612345 is saved in 串码.
TEST_F(WindowKeysTest, RealWindowTheMinimizedMainWindowComesBackAndTypingGoesOnWhereItWas) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    Tjiedai* reception = ReceptionWith86();
    ASSERT_NE(reception, nullptr);
    ASSERT_EQ(reception->Edit1->Text(), "86");
    ASSERT_TRUE(IsZoomed(main_->Handle()));

    SendMessage(main_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(300);
    ASSERT_TRUE(IsIconic(main_->Handle()));
    RECT icon;
    GetWindowRect(main_->Handle(), &icon);
    EXPECT_LT(icon.right - icon.left, 400) << "the minimized window keeps its size";
    EXPECT_TRUE(XShowsAWindowOver(icon)) << "the minimized main window is not on the screen";
    RealTyping("0");
    EXPECT_EQ(reception->Edit1->Text(), "86") << "typing went into a field of the minimized window";

    const POINT middle{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    Xdotool("mousemove " + std::to_string(middle.x) + " " + std::to_string(middle.y) + " click --repeat 2 1");
    PumpFor(500);
    ASSERT_FALSE(IsIconic(main_->Handle())) << "a double click on the small caption did not bring it back";
    EXPECT_TRUE(IsZoomed(main_->Handle())) << "it comes back maximized, as it was";
    EXPECT_GE(ShareTheScreenShows(main_->Handle()), 0.98) << "the restored main window is not on the screen";
    EXPECT_TRUE(reception->Edit1->Focused()) << "串码 did not get the keys back";
    TypeOnFrom86AndSave(reception);
}

// 86 typed into 售后接待's 串码, the window minimized, 12345 typed: nothing
// lands in a field of the icon. Restored, the window gives 串码 its focus
// back, and Tab goes on from there.
TEST_F(WindowKeysTest, RealWindowTypingAfterTheActiveWindowIsMinimizedGoesIntoNoHiddenField) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    Tjiedai* reception = ReceptionWith86();
    ASSERT_NE(reception, nullptr);
    ASSERT_EQ(reception->Edit1->Text(), "86");

    SendMessage(reception->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(300);
    ASSERT_TRUE(IsIconic(reception->Handle()));
    EXPECT_EQ(main_->ActiveMDIChild(), reception) << "the icon keeps the activation";
    TypeIntoTheIconRestoreAndSave(reception);
}

// 86 typed into 售后接待's 串码, the window minimized and 修改密码 opened:
// Ctrl+F6 goes round to the icon and back, and what is typed while the icon
// is active goes into none of its hidden fields (串码 would take it in place
// of 86, selected when it got the focus back).
TEST_F(WindowKeysTest, RealWindowTypingAfterCtrlF6ReachesAMinimizedWindowGoesIntoNoHiddenField) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const auto [reception, password] = ReceptionWith86AndPasswordOver();
    ASSERT_NE(reception, nullptr);
    ASSERT_NE(password, nullptr);
    reception->BringToFront();
    PumpFor(300);
    SendMessage(reception->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpFor(300);
    ASSERT_EQ(main_->ActiveMDIChild(), reception);

    RealKeysThroughTheLoop("ctrl+F6");
    ASSERT_EQ(main_->ActiveMDIChild(), password);
    RealKeysThroughTheLoop("ctrl+F6");
    ASSERT_EQ(main_->ActiveMDIChild(), reception);
    ASSERT_TRUE(IsIconic(reception->Handle()));
    TypeIntoTheIconRestoreAndSave(reception);
    EXPECT_EQ(password->Edit2->Text(), "") << "旧密码 took what was typed for the icon";
}

// 86 typed into 售后接待's 串码, 修改密码 opened over it and typed into,
// then closed by real Ctrl+F4 keys read by the program's own loop, let go
// while it closes: the releases of Ctrl and F4 are queued for a window
// that goes before they are handed out. In 售后接待 nothing is held: Tab
// goes on to 品牌 (not to another window, as Ctrl+Tab would), F4 drops
// 品牌's list and F4 again closes it (not 售后接待, as Ctrl+F4 would), and
// the order saved holds what was typed.
TEST_F(WindowKeysTest, RealWindowKeysAfterCtrlF4ClosedAWindowAreNotTakenWithCtrl) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const auto [reception, password] = ReceptionWith86AndPasswordOver();
    ASSERT_NE(reception, nullptr);
    ASSERT_NE(password, nullptr);
    RealClickOn(password->Edit2);
    RealTyping("x");

    // Ctrl and F4 go down; they are let go as the program takes F4 out of
    // its queue, so the releases come queued for the window that is closing.
    // The releases may come to no window the loop hands out (theirs is
    // closing); the keys typed next come after them all the same.
    bool letGo = false;
    const int observer = AddRetrievedMessageObserver([&](MSG& msg) {
        if (letGo || msg.message != WM_KEYDOWN || msg.wParam != VK_F4) return;
        letGo = true;
        Xdotool("keyup F4 keyup ctrl", false);
    });
    Xdotool("keydown ctrl keydown F4", false);
    LoopUntil([&] { return letGo && main_->MDIChildCount() == 1; });
    RemoveObserver(observer);
    ASSERT_TRUE(letGo) << "F4 never came";
    ASSERT_EQ(main_->MDIChildCount(), 1) << "Ctrl+F4 did not close 修改密码";
    ASSERT_EQ(main_->ActiveMDIChild(), reception);
    EXPECT_TRUE(reception->Edit1->Focused());
    RealTyping("12345");
    RealKeysThroughTheLoop("Tab");
    EXPECT_TRUE(reception->ComboBox1->Focused()) << "Tab did not go on to 品牌";
    RealKeysThroughTheLoop("F4");
    ASSERT_EQ(main_->MDIChildCount(), 1) << "F4 closed 售后接待";
    EXPECT_TRUE(reception->ComboBox1->DroppedDown()) << "F4 did not drop 品牌's list";
    RealKeysThroughTheLoop("F4");
    EXPECT_FALSE(reception->ComboBox1->DroppedDown());
    RealTyping("华为");
    RealKeysThroughTheLoop("Tab");
    RealTyping("P60");
    EXPECT_EQ(SaveAndReadBack(reception), "8612345|华为|P60");
}

// With a key held the keyboard goes to another program, the key is let go
// there, and the keyboard comes back.
TEST_F(WindowKeysTest, RealWindowAKeyLetGoInAnotherProgramIsNotHeldOnReturn) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    KeyLetGoOutOfSightIsNotHeld([&](const std::string& key) {
        const std::string own = XdotoolAnswer("getwindowfocus");
        ASSERT_FALSE(own.empty()) << "xdotool is missing";
        OtherProgram other;
        ASSERT_FALSE(other.Window().empty()) << "xmessage is missing";
        Xdotool("keydown " + key);
        Xdotool("windowfocus --sync " + other.Window());
        PumpFor(300);
        Xdotool("keyup " + key);
        Xdotool("windowfocus --sync " + own);
        PumpFor(300);
    });
}

// The key is let go while another client holds the keyboard for a moment,
// as a window manager does for its own shortcut (Alt+F4 asking to close):
// the program never sees the key go up, and the keyboard comes back before
// the program reads its events, so it never loses the foreground either.
TEST_F(WindowKeysTest, RealWindowAKeyLetGoWhileAnotherClientHeldTheKeyboardIsNotHeld) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    KeyLetGoOutOfSightIsNotHeld([&](const std::string& key) {
        ASSERT_TRUE(Xdotool("keydown " + key)) << "xdotool is missing";
        PumpFor(300);
        {
            const KeyboardTaken taken;
            ASSERT_TRUE(taken.Held()) << "the keyboard could not be taken";
            Xdotool("keyup " + key);
        }
        PumpFor(300);
    });
}

// 售后接待's 品牌 and 型号, each list opened and closed by each way a clerk
// has without an item chosen, between what was typed before and after: the
// fields and the orders saved read what was typed where the caret and the
// selection had been left (华米 with 米 selected, 为 typed over it; P0 with
// the caret before 0, 6 typed there).
TEST_F(WindowKeysTest, RealWindowTypingAfterAComboListOpenedAndClosedGoesOnWhereTheClerkLeftIt) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    TReceptionRecord stored = ReceivedPhone("0000000001", "860000000000001");
    stored.Brand = "华为";
    InsertReception(DM1->ADO123, stored);
    Tjiedai* reception = OpenReception();
    ASSERT_NE(reception, nullptr);
    PumpFor(300);
    AnsiString expected;
    int n = 10;
    for (const ListRoad& road : ListRoads()) {
        SCOPED_TRACE(road.name);
        const AnsiString imei = "86123456789" + std::to_string(n++);
        RealClickOn(reception->Edit1);
        RealTyping(imei);
        RealKeysThroughTheLoop("Tab");
        TypeBrandAndModelAcrossTheLists(reception->ComboBox1, "Tab", reception->ComboBox2, road);
        Save(reception);
        ResetModalResponder();
        expected += imei + "|华为|P60\n";
    }
    EXPECT_EQ(StoredRows("select 串码, 品牌, 型号 from 流水记录 where 编号 <> '0000000001' order by 串码"), expected);
}

// The list left another way than by Escape (Tab on to 型号, or a click
// outside it first): the brand typed into the open list, or the item the
// arrows walked to, stays in the field and is what the order stores.
TEST_F(WindowKeysTest, RealWindowTheBrandTypedOrWalkedToInTheOpenListStaysWhenTheListIsLeft) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    TReceptionRecord stored = ReceivedPhone("0000000001", "860000000000001");
    stored.Brand = "华为";
    InsertReception(DM1->ADO123, stored);
    Tjiedai* reception = OpenReception();
    ASSERT_NE(reception, nullptr);
    PumpFor(300);
    const struct {
        const char* typed;  // into the open list
        const char* keys;   // then, in it
        bool clickOutside;
        const char* brand;
    } roads[] = {{"小米", "", false, "小米"}, {"", "Down", false, "华为"}, {"小米", "", true, "小米"}, {"", "Down", true, "华为"}};
    AnsiString expected;
    int n = 10;
    for (const auto& road : roads) {
        SCOPED_TRACE(std::string(road.typed) + road.keys + (road.clickOutside ? ", a click outside" : ""));
        const AnsiString imei = "86123456789" + std::to_string(n++);
        RealClickOn(reception->Edit1);
        RealTyping(imei);
        RealKeysThroughTheLoop("Tab F4");
        ASSERT_TRUE(reception->ComboBox1->DroppedDown());
        RealTyping(road.typed);
        if (*road.keys) RealKeysThroughTheLoop(road.keys);
        if (road.clickOutside) {
            RealClick(reception->Handle(), {4, 4});
            PumpUntil([&] { return !reception->ComboBox1->DroppedDown(); }, 3000);
        }
        RealKeysThroughTheLoop("Tab");
        RealTyping("P60");
        Save(reception);
        ResetModalResponder();
        expected += imei + "|" + road.brand + "|P60\n";
    }
    EXPECT_EQ(StoredRows("select 串码, 品牌, 型号 from 流水记录 where 编号 <> '0000000001' order by 串码"), expected);
}

// The same in 手机由厂家返回's replacement 新品牌 and 型号 (型号 proposed
// from the old phone and typed over), one phone back from the factory for
// each way of opening and closing the lists.
TEST_F(WindowKeysTest, RealWindowTypingAfterAComboListOpenedAndClosedGoesOnWhereTheClerkLeftItInTheReturnDialog) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const std::vector<ListRoad> roads = ListRoads();
    AddOrder("0000000099", "860000000000099");
    Run("update 流水记录 set 新品牌='三星' where 编号 = '0000000099'");
    for (std::size_t i = 1; i <= roads.size(); ++i) AddOrder("000000000" + std::to_string(i), "86000000000000" + std::to_string(i));
    Run("update 流水记录 set 已返厂=true where 编号 <> '0000000099'");
    main_->VxToolButton10->Click();
    ProcessMessages();
    Tfanhui* list = Child<Tfanhui>();
    ASSERT_NE(list, nullptr);
    PumpFor(300);
    AnsiString expected;
    int n = 10;
    for (const ListRoad& road : roads) {
        SCOPED_TRACE(road.name);
        const AnsiString imei = "86999999999" + std::to_string(n++);
        InReturnDialog(list, [&](Tfanhuicaozuo* d) {
            Choose(d->RadioGroup1, 1);
            ASSERT_TRUE(d->Edit16->Focused());
            RealTyping(imei);
            RealKeysThroughTheLoop("Return");
            TypeBrandAndModelAcrossTheLists(d->ComboBox4, "Return", d->ComboBox1, road);
            PushModalAnswer({IDOK, ""});
            RealClickOn(d->BitBtn1);
            PumpUntil([d] { return !d->Visible(); });
        });
        ResetModalResponder();
        expected += imei + "|华为|P60\n";
    }
    EXPECT_EQ(StoredRows("select 新串码, 新品牌, 新型号 from 流水记录 where 已返回 order by 新串码"), expected);
}
