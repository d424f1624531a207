// MDI: a frame holds child forms, one per caption when the caller looks
// them up; WM_SYSCOMMAND/SC_RESTORE restores a minimised child; a
// screenshot of the frame with its menu and two children.
#include <QGuiApplication>
#include <QThread>

#include <functional>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_edit.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"
#include "tests/support/temp_dir.h"

using MdiFormTest = ControlTest;

namespace {

// The application's way of bringing a child forward: one window per caption.
TCustomForm* ActivateChildByCaption(TCustomForm* frame, const AnsiString& caption) {
    for (int i = 0; i < frame->MDIChildCount(); ++i) {
        TCustomForm* child = frame->MDIChildren(i);
        if (child->Caption() == caption) {
            child->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
            child->SetEnabled(true);
            child->Show();
            return child;
        }
    }
    return nullptr;
}

TForm* NewChild(const AnsiString& caption) {
    TForm* child = TForm::Create(Application, 0);
    child->SetCaption(caption);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 260, 160);
    child->Show();
    return child;
}

struct MdiScene {
    TForm* frame;
    TForm* first;
    TForm* second;
};

// The main frame with a menu bar and two children, as the program opens them.
MdiScene MakeScene() {
    TForm* frame = nullptr;
    Application->CreateForm(frame);
    frame->SetFormStyle(fsMDIForm);
    frame->SetCaption("售后服务管理");
    frame->SetBounds(0, 0, 640, 480);
    TMainMenu* menu = TMainMenu::Create(frame);
    for (const char* caption : {"系统(&S)", "业务(&B)", "帮助(&H)"}) {
        TMenuItem* item = TMenuItem::Create(menu);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    frame->SetMenu(menu);
    frame->Show();
    TForm* first = NewChild("接待登记");
    TForm* second = NewChild("交付登记");
    second->SetLeft(150);
    second->SetTop(120);
    ProcessMessages();
    return {frame, first, second};
}

}  // namespace

TEST_F(MdiFormTest, AFrameHoldsChildrenFoundByCaptionAndRestoresAMinimisedOne) {
    auto [frame, first, second] = MakeScene();
    ASSERT_NE(frame->ClientHandle(), HWND(0));
    EXPECT_EQ(ClassNameOf(frame->ClientHandle()), "MDIClient");
    const AnsiString path = AnsiString(ScreenshotDir()) + "mdi_frame.png";
    EXPECT_TRUE(SaveWindowScreenshot(frame->Handle(), path));
    EXPECT_TRUE(FileExists(path));

    ProcessMessages();
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(GetParent(first->Handle()), frame->ClientHandle());
    EXPECT_EQ(frame->ActiveMDIChild(), second);

    first->SetWindowState(wsMinimized);
    ProcessMessages();
    EXPECT_TRUE(IsIconic(first->Handle()));
    EXPECT_EQ(ActivateChildByCaption(frame, "接待登记"), first);
    ProcessMessages();
    EXPECT_FALSE(IsIconic(first->Handle()));
    EXPECT_EQ(first->WindowState(), wsNormal);
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(ActivateChildByCaption(frame, "没有"), nullptr);

    // Closing a child with caFree frees it.
    second->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
    second->Close();
    ProcessMessages();
    EXPECT_EQ(frame->MDIChildCount(), 1);
}

// Runs only under Xvfb (the platform_ui_xvfb test); skipped elsewhere.
// A second frame beside the main one holds none of the main frame's
// children: it counts none, lists none and has no active child.
TEST_F(MdiFormTest, AnotherFrameCountsAndListsOnlyItsOwnChildren) {
    auto [frame, first, second] = MakeScene();
    TForm* other = TForm::Create(Application, 0);
    other->SetFormStyle(fsMDIForm);
    other->SetBounds(40, 40, 400, 300);
    other->Show();
    ProcessMessages();
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_EQ(other->MDIChildCount(), 0);
    EXPECT_EQ(other->MDIChildren(0), nullptr);
    EXPECT_EQ(other->ActiveMDIChild(), nullptr);
    EXPECT_EQ(frame->ActiveMDIChild(), second);
    EXPECT_EQ(frame->MDIChildren(1), first);
    EXPECT_EQ(frame->MDIChildren(2), nullptr);
    delete other;
}

TEST_F(MdiFormTest, RealWindowMdiFrameWithMenuAndTwoChildrenIsPhotographed) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    auto [frame, first, second] = MakeScene();
    for (int i = 0; i < 20; ++i) {
        ProcessMessages();
        QThread::msleep(20);
    }
    const AnsiString path = AnsiString(ScreenshotDir()) + "mdi_frame_xvfb.png";
    ASSERT_TRUE(SaveScreenScreenshot(path));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(frame->MDIChildCount(), 2);
    EXPECT_TRUE(IsWindowVisible(first->Handle()) && IsWindowVisible(second->Handle()));
}

namespace {

// A child that places itself in OnCreate, as the program's settings windows do.
class TPlacedChild : public TForm {
    SERVIORA_CLASS(TPlacedChild, TForm)
public:
    explicit TPlacedChild(TComponent* owner) : TForm(owner, 0) {
        SetFormStyle(fsMDIChild);
        SetPosition(poDefaultPosOnly);
        SetBounds(200, 150, 260, 160);
        SetOnCreate([this](TObject*) {
            SetTop(0);
            SetLeft(40);
        });
    }
};

// A window's top-left corner in its parent window's client coordinates.
POINT CornerInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(GetParent(window), &corner);
    return corner;
}

}  // namespace

// Left and Top of a child are in its frame's client window, whether the
// client cascades it or it places itself; a frame away from the screen's
// corner shows any mix-up with screen coordinates.
TEST_F(MdiFormTest, AChildsPositionIsInTheClientWindowCascadedOrPlacedInOnCreate) {
    TForm* frame = nullptr;
    Application->CreateForm(frame);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(30, 60, 640, 480);
    frame->Show();
    ProcessMessages();

    TForm* cascaded[2];
    for (TForm*& child : cascaded) {
        child = TForm::Create(Application, 0);
        child->SetFormStyle(fsMDIChild);
        child->Show();
    }
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXSIZEFRAME);
    TPlacedChild* placed = TPlacedChild::Create(Application);
    ProcessMessages();

    struct Expected {
        TForm* child;
        POINT corner;
    };
    for (const auto& [child, corner] : {Expected{cascaded[0], {0, 0}}, Expected{cascaded[1], {step, step}},
                                        Expected{placed, {40, 0}}}) {
        SCOPED_TRACE(child == placed ? "placed" : "cascaded");
        ASSERT_EQ(GetParent(child->Handle()), frame->ClientHandle());
        const POINT shown = CornerInParent(child->Handle());
        EXPECT_EQ(shown.x, corner.x);
        EXPECT_EQ(shown.y, corner.y);
        EXPECT_EQ(child->Left(), corner.x);
        EXPECT_EQ(child->Top(), corner.y);
    }

    placed->SetTop(25);
    ProcessMessages();
    EXPECT_EQ(placed->Top(), 25);
    EXPECT_EQ(CornerInParent(placed->Handle()).y, 25);
}

// A child opened while the active one is maximized comes up maximized
// over the whole client, and the place it gives itself as it opens is where
// it is restored to.
TEST_F(MdiFormTest, AChildOpenedOverAMaximizedOneIsMaximizedAndRestoredToItsOwnPlace) {
    auto [frame, first, second] = MakeScene();
    second->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(IsZoomed(second->Handle()));
    TPlacedChild* placed = TPlacedChild::Create(Application);
    ProcessMessages();
    ASSERT_EQ(frame->ActiveMDIChild(), placed);
    EXPECT_TRUE(IsZoomed(placed->Handle()));
    RECT inner, area;
    GetClientRect(placed->Handle(), &inner);
    GetClientRect(frame->ClientHandle(), &area);
    EXPECT_EQ(inner, area) << "not shown maximized";
    SendMessage(frame->ClientHandle(), WM_MDIRESTORE, WPARAM(placed->Handle()), 0);
    RECT restored;
    GetWindowRect(placed->Handle(), &restored);
    const POINT corner = CornerInParent(placed->Handle());
    EXPECT_EQ(corner.x, 40);
    EXPECT_EQ(corner.y, 0);
    EXPECT_EQ(restored.right - restored.left, 260);
    EXPECT_EQ(restored.bottom - restored.top, 160);
}

TEST_F(MdiFormTest, SwitchingBetweenChildrenDeactivatesOneAndActivatesTheOther) {
    auto [frame, first, second] = MakeScene();
    std::vector<AnsiString> events;
    for (TForm* child : {first, second}) {
        child->SetOnActivate([&events, child](TObject*) { events.push_back(child->Caption() + "+"); });
        child->SetOnDeactivate([&events, child](TObject*) { events.push_back(child->Caption() + "-"); });
    }
    ActivateChildByCaption(frame, "接待登记");
    ActivateChildByCaption(frame, "交付登记");
    ActivateChildByCaption(frame, "交付登记");
    ActivateChildByCaption(frame, "接待登记");
    ProcessMessages();
    EXPECT_EQ(events, (std::vector<AnsiString>{"交付登记-", "接待登记+", "接待登记-", "交付登记+", "交付登记-",
                                               "接待登记+"}))
        << "each switch is heard once, the active child again hears nothing";
    for (TForm* child : {first, second}) {  // the children outlive `events`
        child->SetOnActivate({});
        child->SetOnDeactivate({});
    }
}

namespace {

// A child with two edits, the second first in tab order, as a reception
// window whose first field is not the first control created.
TForm* NewChildWithFields(const AnsiString& caption, TEdit*& first, TEdit*& second) {
    TForm* child = TForm::Create(Application, 0);
    child->SetCaption(caption);
    child->SetFormStyle(fsMDIChild);
    child->SetBounds(10, 10, 260, 160);
    second = TEdit::Create(child);
    second->SetParent(child);
    second->SetBounds(10, 50, 120, 21);
    first = TEdit::Create(child);
    first->SetParent(child);
    first->SetBounds(10, 10, 120, 21);
    first->SetTabOrder(0);
    child->Show();
    return child;
}

}  // namespace

// Text typed right after a child is opened from the menu lands in its first
// field; a child brought back gets the focus where it left it.
TEST_F(MdiFormTest, AnOpenedChildTakesTypingInItsFirstFieldAndGetsItsFocusBack) {
    auto [frame, other, unused] = MakeScene();
    TEdit* imei = nullptr;
    TEdit* model = nullptr;
    TForm* reception = nullptr;
    TMenuItem* open = TMenuItem::Create(frame);
    open->SetCaption("售后接待");
    open->SetOnClick([&](TObject*) { reception = NewChildWithFields("售后接待", imei, model); });
    frame->Menu()->Items()->Items(1)->Add(open);
    ASSERT_TRUE(frame->Menu()->DispatchCommand(open->Command()));
    ProcessMessages();
    ASSERT_NE(reception, nullptr);
    SimulateTyping("3569");
    ProcessMessages();
    EXPECT_EQ(imei->Text(), "3569");
    EXPECT_EQ(model->Text(), "");

    Key(VK_TAB);
    EXPECT_TRUE(model->Focused());
    ActivateChildByCaption(frame, other->Caption());
    ProcessMessages();
    EXPECT_EQ(frame->ActiveMDIChild(), other);
    EXPECT_FALSE(model->Focused());
    ActivateChildByCaption(frame, "售后接待");
    ProcessMessages();
    EXPECT_EQ(frame->ActiveMDIChild(), reception);
    EXPECT_TRUE(model->Focused());
    EXPECT_EQ(Screen->ActiveControl(), model);
}

// A field of the child behind disabled, or that whole child: the child in
// front keeps the activation and the keyboard, and what is typed on real
// keys goes on in its field.
TEST_F(MdiFormTest, RealWindowDisablingAFieldOrAChildBehindLeavesTheKeyboardInFront) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    TForm* frame = MakeScene().frame;
    TEdit *imei = nullptr, *model = nullptr, *name = nullptr, *phone = nullptr;
    TForm* behind = NewChildWithFields("售后接待", imei, model);
    TForm* front = NewChildWithFields("手机交付给顾客", name, phone);
    ProcessMessages();
    ASSERT_EQ(behind->ActiveControl(), imei);
    const std::pair<const char*, std::function<void(bool)>> disablings[] = {
        {"a field", [&](bool enabled) { imei->SetEnabled(enabled); }},
        {"the child", [&](bool enabled) { behind->SetEnabled(enabled); }},
    };
    for (const auto& [what, enable] : disablings) {
        SCOPED_TRACE(what);
        name->SetText("");
        ASSERT_EQ(frame->ActiveMDIChild(), front);
        ASSERT_TRUE(name->Focused());
        enable(false);
        PumpFor(100);
        EXPECT_EQ(frame->ActiveMDIChild(), front);
        EXPECT_TRUE(name->Focused());
        RealTyping("abc");
        EXPECT_EQ(name->Text(), "abc");
        EXPECT_EQ(model->Text(), "");
        enable(true);
        ActivateChildByCaption(frame, front->Caption());
        ProcessMessages();
    }
}

// A press into the field of a combo box gives it the focus as Tab does: the
// form hears it (OnEnter, and OnExit once a press goes elsewhere), and a
// child brought back, from behind or from an icon, gives the focus back to
// the combo box: what is typed next goes on there, not over the first field.
TEST_F(MdiFormTest, AComboBoxEnteredByAPressGetsTheFocusBackWhenItsChildComesBack) {
    auto [frame, other, unused] = MakeScene();
    TEdit* imei = nullptr;
    TEdit* model = nullptr;
    TForm* reception = NewChildWithFields("售后接待", imei, model);
    TComboBox* brand = Place<TComboBox>(reception, 140, 10, 100, 21);
    ProcessMessages();
    std::vector<AnsiString> heard;
    brand->SetOnEnter([&](TObject*) { heard.push_back("enter"); });
    brand->SetOnExit([&](TObject*) { heard.push_back("exit"); });
    Click(brand);
    Click(imei);
    EXPECT_EQ(heard, (std::vector<AnsiString>{"enter", "exit"}));
    brand->SetOnEnter({});
    brand->SetOnExit({});

    const std::pair<const char*, std::function<void()>> roads[] = {
        {"another child brought forward, then this one",
         [&] {
             ActivateChildByCaption(frame, other->Caption());
             ProcessMessages();
             ActivateChildByCaption(frame, "售后接待");
         }},
        {"the next child by its key and back",
         [&] {
             frame->Next();
             ProcessMessages();
             frame->Previous();
         }},
        {"minimized and brought back",
         [&] {
             reception->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
             ProcessMessages();
             ActivateChildByCaption(frame, "售后接待");
         }},
    };
    for (const auto& [road, leaveAndComeBack] : roads) {
        SCOPED_TRACE(road);
        imei->SetText("8612345");
        brand->SetText("");
        Click(brand);
        ASSERT_TRUE(brand->Focused());
        EXPECT_EQ(reception->ActiveControl(), brand);
        leaveAndComeBack();
        ProcessMessages();
        EXPECT_EQ(frame->ActiveMDIChild(), reception);
        EXPECT_TRUE(brand->Focused());
        SimulateTyping("华为");
        ProcessMessages();
        EXPECT_EQ(brand->Text(), "华为");
        EXPECT_EQ(imei->Text(), "8612345");
    }
}

// A child whose form has no maximise button shows none and is not
// maximised by a double click on its caption; one with it is.
TEST_F(MdiFormTest, AChildGetsTheBorderIconsItsFormAsksFor) {
    auto [frame, withMaximize, withoutMaximize] = MakeScene();
    withoutMaximize->SetBorderIcons({biSystemMenu, biMinimize});
    ProcessMessages();
    struct Case {
        TForm* child;
        bool maximizable;
    };
    for (const auto& [child, maximizable] : {Case{withMaximize, true}, Case{withoutMaximize, false}}) {
        SCOPED_TRACE(child->Caption());
        ASSERT_EQ(GetParent(child->Handle()), frame->ClientHandle());
        EXPECT_EQ((GetWindowLong(child->Handle(), GWL_STYLE) & WS_MAXIMIZEBOX) != 0, maximizable);
        EXPECT_NE(GetWindowLong(child->Handle(), GWL_STYLE) & WS_MINIMIZEBOX, 0);
        // A double click on the caption, as the frame's hit-testing reports it.
        SendMessage(child->Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        ProcessMessages();
        EXPECT_EQ(IsZoomed(child->Handle()) != FALSE, maximizable);
    }
}
