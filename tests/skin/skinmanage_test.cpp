// The skin component, the skin manager and form skinning on test windows
// with a frozen clock: which windows are skinned and when, the deferred
// commands, and what a skinned window answers and gives back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/testseams.h"
#include "platform/win/msgqueue.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/temp_dir.h"
#include "tools/skinpack/SkinPackage.h"

namespace {

// The button face colour the tests expect from the project's skin after loading; a form it skins
// takes this colour, and unskinning puts clBtnFace back.
constexpr TColor kSkinFace = TColor(0xF4F4F4);  // 244, 244, 244

// Each test gets a fresh TApplication installed as the global Application and a frozen clock, so
// the manager's deferred commands and double-click checks move only when a test calls
// AdvanceClock.
class SkinManageTest : public ::testing::Test {
protected:
    // Window classes are registered before any test creates windows of them by name; the modal
    // responder is cleared so a test sees only the questions its own code asks.
    void SetUp() override {
        // Windows of classes the program does not make itself.
        for (const char* name : {"#32770", "TPreviewWindow"}) {
            WNDCLASS windowClass;
            windowClass.lpfnWndProc = DefWindowProcValue();
            windowClass.lpszClassName = name;
            // The window-case tests create windows of these two classes directly, and the manager
            // decides whether to skin them.
            RegisterClass(&windowClass);
        }
        // The global Application is kept so TearDown can put it back after freeing the test's own.
        saved_ = Application;
        application_.reset(TApplication::Create(nullptr));
        Application = application_.get();
        ResetModalResponder();
    }
    // Teardown first frees the manager, then the ownerless skin components, then the application,
    // which owns the forms; the old Application is restored last.
    void TearDown() override {
        FreeSkinManager();
        skins_.clear();
        application_.reset();
        Application = saved_;
        // Drains anything the teardown left queued so it cannot reach the next test.
        ProcessMessages();
        ResetModalResponder();
    }

    // A loaded component with the project's skin (or the given package).
    TSkinData* NewSkin(TComponent* owner, TSkinFormType type = sfMainform, bool active = true,
                       const std::vector<Byte>* package = nullptr) {
        // A component with an owner is freed by that owner; only ownerless ones go into skins_, so
        // each component is freed once.
        auto* skin = new TSkinData(owner);
        if (!owner) skins_.emplace_back(skin);
        // ReadSkinStream takes a 4-byte length followed by that many package bytes, so a 5-byte
        // package becomes a 9-byte stream.
        TMemoryStream framed;
        if (package) {
            const Integer length = Integer(package->size());
            framed.WriteBuffer(&length, sizeof length);
            framed.WriteBuffer(package->data(), length);
        } else {
            TMemoryStream file;
            // The project's skin package file, named by the build, framed the same way.
            file.LoadFromFile(SERVIORA_SKIN_PACKAGE);
            const Integer length = Integer(file.Size());
            framed.WriteBuffer(&length, sizeof length);
            framed.CopyFrom(&file, 0);
        }
        // Rewound so that reading starts at the length prefix.
        framed.SetPosition(0);
        // The form type and Active are set while the component is flagged as loading, then the
        // stream is read and Loaded runs with the flag cleared. With an empty or rejected package
        // this sequence ends with Active off.
        skin->SetComponentState(csLoading, true);
        skin->SetSkinFormtype(type);
        skin->SetActive(active);
        skin->ReadSkinStream(&framed);
        skin->SetComponentState(csLoading, false);
        skin->Loaded();
        return skin;
    }
    // Pumps messages after Show so that the form's activation reaches the skin manager, which
    // skins the first window at that point.
    TForm* ShownForm(const AnsiString& caption = "窗体") {
        TForm* form = TForm::Create(Application, 0);
        form->SetCaption(caption);
        form->SetBounds(40, 40, 320, 200);
        form->Show();
        ProcessMessages();
        return form;
    }
    // Only a skinned window answers WM_SKINQUERY with 1; any other answer counts as not skinned.
    static bool Skinned(HWND window) { return SendMessage(window, WM_SKINQUERY, 0, 0) == 1; }

    FrozenClockScope clock_{EncodeDate(2026, 12, 10)};
    TApplication* saved_ = nullptr;
    std::unique_ptr<TApplication> application_;
    // Cleared in TearDown after the manager is freed.
    std::vector<std::unique_ptr<TSkinData>> skins_;
};

// ---- the component ----------------------------------------------------------------

TEST_F(SkinManageTest, TheStreamFramingRoundTripsEmptyIncluded) {
    // Each written stream is the 4-byte length plus the bytes (0 gives 4 bytes, 5 gives 9), and
    // reading it back restores the same size. Neither stream is a usable skin, so NoSkin stays
    // true.
    for (const Integer size : {0, 5}) {
        TSkinData source(nullptr);
        source.SkinStream()->SetSize(size);
        TMemoryStream written;
        source.WriteSkinStream(&written);
        EXPECT_EQ(written.Size(), 4 + size);
        written.SetPosition(0);
        TSkinData copy(nullptr);
        copy.ReadSkinStream(&written);
        EXPECT_EQ(copy.SkinStream()->Size(), size);
        EXPECT_TRUE(copy.NoSkin());
    }
    // A length past the stored bytes loads nothing.
    TMemoryStream lying;
    // The length claims 1000 bytes but none follow; the read must load nothing rather than a
    // partial stream.
    const Integer length = 1000;
    lying.WriteBuffer(&length, sizeof length);
    lying.SetPosition(0);
    TSkinData skin(nullptr);
    skin.ReadSkinStream(&lying);
    EXPECT_EQ(skin.SkinStream()->Size(), 0);
}

TEST_F(SkinManageTest, WithoutASkinActiveTurnsOffAndNothingIsQueued) {
    // An empty package leaves the component with no skin and Active off, the manager inactive, and
    // no deferred command queued (Command 0).
    const std::vector<Byte> empty;
    TSkinData* none = NewSkin(nullptr, sfMainform, true, &empty);
    EXPECT_TRUE(none->NoSkin());
    EXPECT_FALSE(none->Active());
    EXPECT_FALSE(SkinManager()->Active);
    EXPECT_EQ(SkinManager()->Command, 0);

    // The next load asks one modal question; IDOK is queued as its answer so the prompt returns at
    // once.
    PushModalAnswer({IDOK});
    // A package holding one empty file, which this load rejects as older: no skin, Active off, one
    // question with exactly this text, and the manager stays inactive.
    const std::vector<Byte> older = WriteSkinPackage(80000, {{"a.ini", {}}});
    TSkinData* old = NewSkin(nullptr, sfMainform, true, &older);
    EXPECT_TRUE(old->NoSkin());
    EXPECT_FALSE(old->Active());
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, "This is Older Skin File\rPlease update to new version !");
    EXPECT_FALSE(SkinManager()->Active);
}

TEST_F(SkinManageTest, LoadedSettlesTheMenuKindsAndTheFixedTexts) {
    TSkinData* skin = NewSkin(nullptr);
    EXPECT_FALSE(skin->NoSkin());
    // After Loaded with a real skin, the system menu kind is in SkinControls and the menu item
    // kind is not.
    EXPECT_TRUE(skin->SkinControls().Contains(xcSystemMenu));
    EXPECT_FALSE(skin->SkinControls().Contains(xcMenuItem));
    EXPECT_EQ(skin->Colour(TSkinData::kButtonFaceIndex), kSkinFace);
    EXPECT_EQ(skin->MenuGlyphs()->Count(), 4);
    // The application icon is sized to the system's small icon width.
    EXPECT_EQ(skin->AppIcon()->Width(), GetSystemMetrics(SM_CXSMICON));

    // A component with no skin read still has its set settled by Loaded: {MenuItem, SystemMenu,
    // Button} becomes {MenuItem, Button}.
    auto* plain = new TSkinData(nullptr);
    skins_.emplace_back(plain);
    plain->SetSkinControls(TSkinControlTypes{xcMenuItem, xcSystemMenu, xcButton});
    plain->Loaded();
    EXPECT_EQ(plain->SkinControls(), (TSkinControlTypes{xcMenuItem, xcButton}));

    // SkinStore and Version are fixed texts: the setters change nothing and the getters keep
    // returning "(none)" and "1.0".
    skin->SetSkinStore("(Good)");
    skin->SetVersion("9.9");
    EXPECT_EQ(skin->SkinStore(), "(none)");
    EXPECT_EQ(skin->Version(), "1.0");
    ASSERT_EQ(skin->Skin3rd()->Count(), 118);
    EXPECT_EQ(skin->Skin3rd()->Strings(1), "TBavPanelGroup=scrollbar");
    EXPECT_EQ(skin->Skin3rd()->Strings(14), "TVxButtonEdit=Edit");
}

TEST_F(SkinManageTest, TheDefaultClassMapServesOtherVendorsControlsWithEveryKind) {
    TSkinData* skin = NewSkin(nullptr);
    TStrings* lines = skin->Skin3rd();
    std::map<AnsiString, int> kinds, repeats;
    for (int i = 0; i < lines->Count(); ++i) {
        const AnsiString line = lines->Strings(i);
        // The kind is the lowercased text after '=', so kinds compare without regard to case.
        ++kinds[LowerCase(line.substr(line.find('=') + 1))];
        ++repeats[line];
    }
    // Other vendors' lines first, then the platform's and this program's
    // (one of which, the data-aware check box, comes twice).
    const std::map<AnsiString, int> expected = {
        {"combobox", 29 + 10}, {"edit", 25 + 1}, {"panel", 13 + 2}, {"scrollbar", 5 + 5}, {"radiogroup", 5 + 2},
        {"speedbutton", 2 + 1}, {"bitbtn", 2 + 1}, {"groupbox", 2}, {"checkbox", 2 + 2}, {"checkgroup", 2 + 1},
        {"pngspeedbutton", 1}, {"pngbitbtn", 1}, {"radiobutton", 1 + 1}, {"button", 1}, {"menubtn", 1}};
    // The expected counts add up to 118, so every line of the map has one of these kinds.
    EXPECT_EQ(kinds, expected);
    std::vector<AnsiString> twice;
    for (const auto& [line, count] : repeats)
        if (count > 1) twice.push_back(line);
    // Exactly three lines occur more than once, and the data-aware check box line occurs twice.
    EXPECT_EQ(twice.size(), 3u);
    EXPECT_EQ(repeats["TDBCheckboxVyn=Checkbox"], 2);
}

TEST_F(SkinManageTest, TheFormSkinQuestionRefusesCalendarsUnlessAHandlerDecides) {
    TSkinData* skin = NewSkin(nullptr);
    bool doSkin = true;
    // Without an OnFormSkin handler, DoFormSkin refuses the calendar class and turns doSkin off.
    skin->DoFormSkin(0, "SysMonthCal32", doSkin);
    EXPECT_FALSE(doSkin);
    // A handler that leaves the flag untouched keeps the caller's true, so once a handler is set
    // its answer replaces the built-in refusal.
    skin->SetOnFormSkin([](TObject*, const AnsiString&, bool&) {});
    doSkin = true;
    skin->DoFormSkin(0, "SysMonthCal32", doSkin);
    EXPECT_TRUE(doSkin);
}

TEST_F(SkinManageTest, PropertiesByNameTolerateWhatAControlLacks) {
    TForm* form = ShownForm("标题");
    form->SetTag(7);
    EXPECT_EQ(GetIntPropByName(form, "Tag"), 7);
    // A missing name, a property of another kind and a null object all give -1; a non-text
    // property read as text gives an empty string.
    EXPECT_EQ(GetIntPropByName(form, "NoSuchThing"), -1);
    EXPECT_EQ(GetIntPropByName(form, "Caption"), -1);  // another kind
    EXPECT_EQ(GetIntPropByName(nullptr, "Tag"), -1);
    EXPECT_EQ(GetEnumPropByName(form, "Visible"), "True");
    EXPECT_EQ(GetTextPropByName(form, "Caption"), u"标题");
    EXPECT_EQ(GetTextPropByName(form, "Tag"), u"");
    EXPECT_EQ(GetObjectPropByName(form, "Font", TFont::StaticClass()), form->Font());
    // An object property is returned only when it is of the requested class; Font asked for as a
    // TForm gives nullptr.
    EXPECT_EQ(GetObjectPropByName(form, "Font", TForm::StaticClass()), nullptr);
    SetPropByName(form, "Tag", "12");
    SetPropByName(form, "Caption", "新标题");
    // An unknown name is ignored silently, but an integer property given text that is not a number
    // throws EConvertError.
    SetPropByName(form, "NoSuchThing", "1");
    EXPECT_EQ(form->Tag(), 12);
    EXPECT_EQ(form->Caption(), "新标题");
    EXPECT_THROW(SetPropByName(form, "Tag", "twelve"), EConvertError);
    // The caption set by name reaches the window's own text.
    EXPECT_EQ(GetWindowTextWide(form->Handle()), u"新标题");
}

// ---- the manager --------------------------------------------------------------

TEST_F(SkinManageTest, TheFirstWindowIsSkinnedByItsActivationNotByTheTimer) {
    TSkinData* skin = NewSkin(nullptr);
    // Loading makes the manager active but not started, with its timer off; the timer plays no
    // part in skinning the first form.
    EXPECT_TRUE(SkinManager()->Active);
    EXPECT_FALSE(SkinManager()->Started);
    EXPECT_FALSE(SkinManager()->Timer->Enabled());
    TForm* form = ShownForm();
    EXPECT_TRUE(SkinManager()->Started);
    ASSERT_TRUE(Skinned(form->Handle()));
    EXPECT_EQ(SkinManager()->Forms.size(), 1u);
    EXPECT_EQ(form->Color(), kSkinFace);
    // A second activation finds it skinned.
    EXPECT_FALSE(SkinManager()->SkinWindow(form->Handle()));
    EXPECT_EQ(SkinManager()->FindForm(form->Handle())->SkinData, skin);
    // The skinned form as a user sees it: the skin's face behind its controls.
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    button->SetCaption("确定");
    button->SetBounds(20, 20, 90, 28);
    ProcessMessages();
    // Only checks that the screenshot was saved; the picture is for people to look at.
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "skin-form.png"));
}

TEST_F(SkinManageTest, TheSkinnedWindowConfirmsAndFiresTheFormEvents) {
    TSkinData* skin = NewSkin(nullptr);
    std::vector<AnsiString> events;
    // Both events get the window's class name, "TForm" here, and fire before and after skinning in
    // that order.
    skin->SetOnBeforeSkinForm([&](TObject*, HWND, const AnsiString& name) { events.push_back("before " + name); });
    skin->SetOnAfterSkinForm([&](TObject*, HWND, const AnsiString& name) { events.push_back("after " + name); });
    int notices = 0;
    // Counts sent WM_SKINNOTICE messages carrying kSkinMagic; showing the form sends exactly one.
    const int observer = AddSentMessageObserver([&](const MSG& msg) {
        if (msg.message == WM_SKINNOTICE && msg.lParam == kSkinMagic) ++notices;
    });
    TForm* form = ShownForm();
    RemoveObserver(observer);
    EXPECT_EQ(events, (std::vector<AnsiString>{"before TForm", "after TForm"}));
    EXPECT_EQ(notices, 1);
    MSG posted;
    EXPECT_EQ(SendMessage(form->Handle(), WM_SKINQUERY, 0, 0), 1);
    // After the query, a WM_SKINNOTICE carrying kSkinMagic is waiting in the form's queue.
    ASSERT_TRUE(PeekMessage(&posted, form->Handle(), WM_SKINNOTICE, WM_SKINNOTICE, PM_REMOVE));
    EXPECT_EQ(posted.lParam, kSkinMagic);
    // WM_SKINPROBE gives back kSkinMagic when lParam carries it, and 1 for any other lParam.
    EXPECT_EQ(SendMessage(form->Handle(), WM_SKINPROBE, 0, kSkinMagic), kSkinMagic);
    EXPECT_EQ(SendMessage(form->Handle(), WM_SKINPROBE, 0, 0), 1);
}

TEST_F(SkinManageTest, UnskinningRestoresTheColourAfterTheDelay) {
    TSkinData* skin = NewSkin(nullptr);
    TForm* form = ShownForm();
    form->SetColor(kSkinFace);
    ASSERT_TRUE(Skinned(form->Handle()));
    int changed = 0;
    skin->SetOnSkinChanged([&](TObject*) { ++changed; });
    // Unskinning is deferred: still skinned at 200 ms and gone by 260 ms, so the delay lies
    // between those two times.
    skin->SetActive(false);
    AdvanceClock(200);
    ProcessMessages();
    EXPECT_TRUE(Skinned(form->Handle()));
    AdvanceClock(60);
    ProcessMessages();
    EXPECT_FALSE(Skinned(form->Handle()));
    // The colour goes back to clBtnFace even though the test had set the skin face itself, and
    // OnSkinChanged fires once.
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(SkinManager()->Forms.empty());
    // Setting Active to its value queues nothing.
    skin->SetActive(false);
    EXPECT_FALSE(SkinManager()->Timer->Enabled());
}

TEST_F(SkinManageTest, AnUnskinFollowedByASkinWithinTheDelayRunsOnlyTheSkin) {
    TSkinData* skin = NewSkin(nullptr);
    TForm* form = ShownForm();
    // The unskin is still pending after 100 ms when the skin is asked for, so after 300 more ms
    // the window is skinned with a single Forms entry.
    skin->SetActive(false);
    AdvanceClock(100);
    ProcessMessages();
    skin->SetActive(true);
    AdvanceClock(300);
    ProcessMessages();
    EXPECT_TRUE(Skinned(form->Handle()));
    EXPECT_EQ(SkinManager()->Forms.size(), 1u);

    int changed = 0;
    skin->SetOnSkinChanged([&](TObject*) { ++changed; });
    // Command 7 posted with a 250 ms delay for this component runs once the clock passes 250:
    // OnSkinChanged fires once and the window stays skinned.
    SkinManager()->CommandSkinData = skin;
    SkinManager()->PostCommand(7, 250);
    AdvanceClock(260);
    ProcessMessages();
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(Skinned(form->Handle()));
}

// One window to create: its class, styles, width, and whether the manager should skin it.
struct TWindowCase {
    const char* name;
    const char* className;
    DWORD style;
    DWORD exStyle;
    int width;
    bool skinned;
};

class SkinWindowCases : public SkinManageTest, public testing::WithParamInterface<TWindowCase> {};

TEST_P(SkinWindowCases, AreSkinnedOnlyWhenTheyQualify) {
    NewSkin(nullptr);
    // Started is forced on so SkinWindow acts at once, without waiting for a first activation.
    SkinManager()->Started = true;
    const TWindowCase& c = GetParam();
    const HWND window = CreateWindowEx(c.exStyle, c.className, "窗口", c.style, 10, 10, c.width, 100, 0, 0,
                                       c.className == AnsiString("#32770") ? 0 : HInstance, nullptr);
    ASSERT_NE(window, 0u);
    // SkinWindow's result and the window's own answer to the query must agree.
    EXPECT_EQ(SkinManager()->SkinWindow(window), c.skinned);
    EXPECT_EQ(Skinned(window), c.skinned);
    DestroyWindow(window);
    // PurgeForms drops entries whose windows are gone, so Forms is empty once the window is
    // destroyed.
    SkinManager()->PurgeForms();
    EXPECT_TRUE(SkinManager()->Forms.empty());
}

// The plain dialog and the preview window are skinned. The dialog with DS_SETFOREGROUND, the
// zero-width dialog and the calendar are not. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Windows, SkinWindowCases,
    testing::Values(TWindowCase{"Dialog", "#32770", WS_POPUP | WS_CAPTION, 0, 200, true},
                    TWindowCase{"ForegroundDialog", "#32770", WS_POPUP | WS_CAPTION | DS_SETFOREGROUND, 0, 200, false},
                    TWindowCase{"ZeroSize", "#32770", WS_POPUP | WS_CAPTION, 0, 0, false},
                    TWindowCase{"Preview", "TPreviewWindow", WS_POPUP | WS_CAPTION, 0, 200, true},
                    TWindowCase{"Calendar", "SysMonthCal32", WS_POPUP, 0, 200, false}),
    [](const testing::TestParamInfo<TWindowCase>& info) { return std::string(info.param.name); });

TEST_F(SkinManageTest, PreviewWindowsNeedTheirOptionAndTag99IsNeverSkinned) {
    TSkinData* skin = NewSkin(nullptr);
    // With options set to only xoToolbarBK, a preview window is not skinned.
    skin->SetOptions(TSkinOptions{xoToolbarBK});
    SkinManager()->Started = true;
    const HWND preview = CreateWindowEx(0, "TPreviewWindow", "预览", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, 0, 0,
                                        HInstance, nullptr);
    EXPECT_FALSE(SkinManager()->SkinWindow(preview));
    DestroyWindow(preview);
    // A form tagged 99 stays unskinned even though the disable tag is 5.
    skin->SetDisableTag(5);
    TForm* form = TForm::Create(Application, 0);
    form->SetTag(99);
    form->Show();
    ProcessMessages();
    EXPECT_FALSE(Skinned(form->Handle()));
}

TEST_F(SkinManageTest, AComponentForOnlyItsFormSkinsThatFormAlone) {
    TSkinData* main = NewSkin(nullptr);
    // The main component and the manager are both off, so only the form-owned component can skin
    // anything.
    main->SetActive(false);
    SkinManager()->Active = false;
    TForm* other = ShownForm("其他");
    TForm* own = TForm::Create(Application, 0);
    own->SetBounds(0, 0, 200, 100);
    own->Show();
    ProcessMessages();
    // A component owned by a form with sfOnlyThisForm skins that form alone, and MainSkinData
    // stays the first component.
    NewSkin(own, sfOnlyThisForm);
    EXPECT_TRUE(Skinned(own->Handle()));
    EXPECT_FALSE(Skinned(other->Handle()));
    EXPECT_EQ(SkinManager()->MainSkinData, main);
}

// A form freeing the skin component it owns before its form skin (its
// components go last first) finds the form unskinned and its panel's
// colour back; freeing the form then touches nothing of the skin.
TEST_F(SkinManageTest, AFormsOwnSkinComponentTakesItsFormSkinWithIt) {
    TForm* form = ShownForm();
    TPanel* panel = TPanel::Create(form);
    panel->SetParent(form);
    panel->SetColor(clYellow);
    TSkinData* skin = NewSkin(form, sfOnlyThisForm);
    ProcessMessages();
    ASSERT_TRUE(Skinned(form->Handle()));
    // Skinning changed the panel's colour.
    ASSERT_NE(panel->Color(), clYellow);
    // The form is unskinned the moment its component is freed, without waiting for a delay, and
    // the panel's yellow comes back.
    delete skin;
    EXPECT_FALSE(Skinned(form->Handle()));
    EXPECT_TRUE(SkinManager()->Forms.empty());
    EXPECT_EQ(panel->Color(), clYellow);
    delete form;
}

// ---- the form skin --------------------------------------------------------------

TEST_F(SkinManageTest, TheFrameIsLeftAloneUntilTheStartMessage) {
    NewSkin(nullptr);
    SkinManager()->Started = true;
    // Not shown, so that no activation skins and starts it at once.
    const HWND window = CreateWindowEx(0, "#32770", "对话框", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, 0, 0, 0,
                                       nullptr);
    // The window is attached but stays in kAttached until WM_SKINSTART is handled; until then
    // WM_NCACTIVATE answers 0, and once skinned it answers non-zero.
    SkinManager()->SkinWindow(window);
    TWinSkinForm* skin = SkinManager()->FindForm(window);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->State, TWinSkinForm::kAttached);
    EXPECT_EQ(SendMessage(window, WM_NCACTIVATE, TRUE, 0), 0);
    ProcessMessages();  // WM_SKINSTART
    EXPECT_EQ(skin->State, TWinSkinForm::kSkinned);
    // The dialog class gives a dialog window with the dialog frame type.
    EXPECT_TRUE(skin->IsDialog);
    EXPECT_EQ(skin->FrameType, TWinSkinForm::kDialogFrame);
    EXPECT_NE(SendMessage(window, WM_NCACTIVATE, TRUE, 0), 0);
    DestroyWindow(window);
}

// Taken over as it is shown and activated, a window is skinned before it
// first paints: it does not go to the screen with a plain frame first.
TEST_F(SkinManageTest, AWindowShownAndActivatedIsSkinnedBeforeItFirstPaints) {
    NewSkin(nullptr);
    SkinManager()->Started = true;
    const HWND window = CreateWindowEx(0, "#32770", "对话框", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, 0, 0, 0,
                                       nullptr);
    // ShowWindow alone takes the window over and skins it, without any message pumping.
    ShowWindow(window, SW_SHOW);
    TWinSkinForm* skin = SkinManager()->FindForm(window);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->State, TWinSkinForm::kSkinned);
    DestroyWindow(window);
}

TEST_F(SkinManageTest, SystemCommandsAndTitleDoubleClicksSetTheWindowState) {
    NewSkin(nullptr);
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinManager()->FindForm(form->Handle());
    ASSERT_NE(skin, nullptr);
    // Each system command sets WindowState to match; the window really maximizes too.
    SendMessage(form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(skin->WindowState, TWinSkinForm::kMaximized);
    EXPECT_TRUE(IsZoomed(form->Handle()));
    SendMessage(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(skin->WindowState, TWinSkinForm::kNormal);
    SendMessage(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(skin->WindowState, TWinSkinForm::kMinimized);
    SendMessage(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);

    RECT bounds;
    GetWindowRect(form->Handle(), &bounds);
    // A point 60 pixels right and 8 down from the window's corner, on the title; two double-clicks
    // there maximize and then restore.
    const LPARAM title = MAKELPARAM(bounds.left + 60, bounds.top + 8);
    SendMessage(form->Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, title);
    ProcessMessages();
    EXPECT_TRUE(IsZoomed(form->Handle()));
    SendMessage(form->Handle(), WM_NCLBUTTONDBLCLK, HTCAPTION, title);
    ProcessMessages();
    EXPECT_FALSE(IsZoomed(form->Handle()));
}

TEST_F(SkinManageTest, TheSystemMenuCopyOpensAtTheClientCornerAndOnTheTitle) {
    NewSkin(nullptr);
    TForm* form = ShownForm();
    std::vector<POINT> shown;
    HWND menu = 0;
    // Records the popup menu window as it is created; #32768 is the menu window class.
    const int creation = AddCreationObserver([&](const WindowCreation& created) {
        if (ClassNameOf(created.window) == "#32768") menu = created.window;
    });
    // While in the menu loop, records the menu's position each time it changes, so one showing
    // adds one point.
    const int filter = AddMessageFilter([&](int code, MSG&) {
        if (code != MSGF_MENU) return false;
        if (IsWindow(menu)) {
            RECT r;
            GetWindowRect(menu, &r);
            if (shown.empty() || shown.back().x != r.left || shown.back().y != r.top) shown.push_back({r.left, r.top});
        }
        return false;
    });
    const auto escape = [] {
        SimulateKey(VK_ESCAPE, true);
        SimulateKey(VK_ESCAPE, false);
    };
    POINT corner{0, 0};
    ClientToScreen(form->Handle(), &corner);
    // Alt+Space opens the menu at the client area's top-left corner.
    SimulateKey(VK_MENU, true);
    SimulateKey(VK_SPACE, true, " ");
    SimulateKey(VK_SPACE, false);
    SimulateKey(VK_MENU, false);
    escape();
    ProcessMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, corner.x);
    EXPECT_EQ(shown[0].y, corner.y);
    TWinSkinForm* skin = SkinManager()->FindForm(form->Handle());
    // The skin's own system menu has been built and carries kSystemMenuTag.
    ASSERT_NE(skin->SystemMenu, nullptr);
    EXPECT_EQ(skin->SystemMenu->Tag(), kSystemMenuTag);

    // A key is no click: a right-click on the title right after Alt+Space
    // opens the menu; a second one within the double-click time does
    // nothing, a third one later opens it again.
    RECT bounds;
    GetWindowRect(form->Handle(), &bounds);
    POINT title{bounds.left + 70, bounds.top + 9};
    // A point 70 right and 9 down from the window's corner, turned into client coordinates for the
    // simulated mouse.
    ScreenToClient(form->Handle(), &title);
    const auto rightClick = [&] {
        SimulateMouseMove(form->Handle(), title);
        SimulateMouseButton(form->Handle(), title, VK_RBUTTON, true);
        SimulateMouseButton(form->Handle(), title, VK_RBUTTON, false);
        escape();
        ProcessMessages();
    };
    rightClick();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].x, bounds.left + 70);
    EXPECT_EQ(shown[1].y, bounds.top + 9);
    // A second right-click within the double-click time opens nothing, so the count stays at 2.
    rightClick();
    EXPECT_EQ(shown.size(), 2u);
    // Once the double-click time has passed, the third right-click opens the menu again.
    AdvanceClock(skin->DoubleClickTime + 1);
    shown.push_back({0, 0});  // the next showing is told even at the same place
    rightClick();
    RemoveObserver(filter);
    RemoveObserver(creation);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].x, bounds.left + 70);
    EXPECT_EQ(shown[3].y, bounds.top + 9);
}

TEST_F(SkinManageTest, TheFixedSystemMenuOfOlderPlatformsHasItsOwnItems) {
    NewSkin(nullptr);
    TForm* form = ShownForm();
    TWinSkinForm* skin = SkinManager()->FindForm(form->Handle());
    const DWORD savedVersion = SkinVersionWord;
    // The version word is changed only for BuildSystemMenu and put back straight away, so later
    // code sees the real value.
    SkinVersionWord = 4;  // NT 4
    skin->BuildSystemMenu();
    SkinVersionWord = savedVersion;
    TMenuItem* items = skin->SystemMenu->Items();
    // The fixed menu has five items: a padded " Restore " first, tag 100 on the fourth, and Alt+F4
    // as the last item's shortcut, which counts as having a system close.
    ASSERT_EQ(items->Count(), 5);
    EXPECT_EQ(items->Items(0)->Caption(), " Restore ");
    EXPECT_EQ(items->Items(3)->Tag(), 100);
    EXPECT_EQ(items->Items(4)->ShortCut(), TextToShortCut("ALT+F4"));
    EXPECT_TRUE(skin->HasSystemClose());
}

}  // namespace
