// The application object: CreateForm order and MainForm, Run and
// Terminate, the default exception handler, OnException, OnIdle/OnMessage,
// and the end of the process with forms still shown.
#include <cstdlib>
#include <vector>

#include "platform/rtl/filepaths.h"
#include "platform/rtl/finalization.h"
#include "platform/ui/grids.h"
#include "platform/ui/menus.h"
#include "platform/win/shellapi.h"
#include "platform/ui/stdctrls_edit.h"
#include "tests/platform/ui/control_fixture.h"

using ApplicationTest = ControlTest;

TEST_F(ApplicationTest, AnExceptionEscapingAClickHandlerIsShownAndTheProgramGoesOn) {
    TForm* form = NewForm();
    TButton* button = TButton::Create(form);
    button->SetParent(form);
    int clicks = 0;
    button->SetOnClick([&](TObject*) {
        // The first click raises a conversion error, the second aborts silently and the third does
        // nothing.
        if (++clicks == 1) throw EConvertError("'abc' is not a valid integer value");
        if (clicks == 2) Abort();
    });
    form->Show();
    // One answer is queued for the one box the first click shows.
    PushModalAnswer({IDOK, {}});
    Click(button);
    Click(button);  // EAbort shows nothing
    Click(button);
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].caption, "测试程序");
    // The shown text gains a final period that the message lacks.
    EXPECT_EQ(ModalQuestions()[0].text, "'abc' is not a valid integer value.");
    // The box uses the system's dialog window class.
    EXPECT_EQ(ModalQuestions()[0].className, "#32770");
    EXPECT_TRUE(form->Visible());
}

TEST_F(ApplicationTest, OnExceptionReplacesTheDefaultHandler) {
    TForm* form = NewForm();
    AnsiString seen;
    // The exception arrives as an exception_ptr and is rethrown so it can be read; the sender is
    // the form whose paint raised.
    Application->SetOnException([&](TObject* sender, const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const Exception& error) {
            seen = error.Message() + " from " + static_cast<TComponent*>(sender)->ClassName();
        }
    });
    form->SetOnPaint([](TObject*) { throw Exception("绘制失败"); });
    form->Show();
    form->Repaint();
    EXPECT_EQ(seen, "绘制失败 from TForm");
    // With OnException set, no box is shown.
    EXPECT_TRUE(ModalQuestions().empty());
}

TEST_F(ApplicationTest, APaintHandlerThatRaisesIsShownOnceAndTheFormPaintsOn) {
    TForm* form = NewForm();
    int paints = 0;
    form->SetOnPaint([&](TObject*) {
        if (++paints == 1) throw Exception("绘制失败");
    });
    PushModalAnswer({IDOK, {}});
    form->Show();
    ProcessMessages();
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, "绘制失败");
    form->Invalidate();
    ProcessMessages();
    // The check is at least 2 because showing the form may paint more than once.
    EXPECT_GE(paints, 2);
    EXPECT_EQ(ModalQuestions().size(), 1u);
    EXPECT_TRUE(form->Visible());
}

// A paint that fails every time (a value it shows cannot be read) is told
// once, not after every close of the message box that repaints the form,
// and the form can still be closed; once a paint succeeds, a later failure
// is told again.
TEST_F(ApplicationTest, APaintThatAlwaysFailsIsToldOnceUntilAPaintSucceeds) {
    TForm* form = NewForm();
    bool failing = true;
    form->SetOnPaint([&](TObject*) {
        if (failing) throw Exception("绘制失败");
    });
    // More answers are queued than boxes expected, and ResetModalResponder at the end drops what
    // is left.
    for (int i = 0; i < 6; ++i) PushModalAnswer({IDOK, {}});
    form->Show();
    // Four more failing paints add no second box.
    for (int repaint = 0; repaint < 4; ++repaint) {
        form->Invalidate();
        ProcessMessages();
    }
    EXPECT_EQ(ModalQuestions().size(), 1u);
    // One paint that succeeds re-arms the report, so the next failure shows a second box.
    failing = false;
    form->Invalidate();
    ProcessMessages();
    failing = true;
    form->Invalidate();
    ProcessMessages();
    EXPECT_EQ(ModalQuestions().size(), 2u);
    form->Close();
    ProcessMessages();
    EXPECT_FALSE(form->Visible());
    ResetModalResponder();
}

TEST_F(ApplicationTest, CreateFormMakesTheFirstFormMainAndRunShowsItUntilTerminate) {
    TForm* first = nullptr;
    TForm* second = nullptr;
    // CreateForm sets the pointer it is given, and the first form made becomes MainForm, owned by
    // Application.
    Application->CreateForm(first);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), first);
    EXPECT_EQ(first->Owner(), Application);
    std::vector<AnsiString> log;
    // The handler terminates and answers done = false; the log then holds a single idle and no
    // quit, so Run ended without handing WM_QUIT to OnMessage.
    Application->SetOnIdle([&](TObject*, bool& done) {
        log.push_back("idle");
        Application->Terminate();
        done = false;
    });
    Application->SetOnMessage([&](MSG& msg, bool&) {
        if (msg.message == WM_QUIT) log.push_back("quit seen");
    });
    Application->Run();
    EXPECT_TRUE(first->Visible());
    // Run shows only the main form.
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(log, std::vector<AnsiString>{"idle"});
    EXPECT_TRUE(Application->Terminated());
    Application->Run();  // returns at once
}

TEST_F(ApplicationTest, ClosingTheMainFormTerminatesAndReleaseFreesLater) {
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->Show();
    TForm* other = NewForm();
    // Release only defers the free, so the form stays owned until messages are processed.
    other->Release();
    EXPECT_EQ(other->Owner(), Application);
    Application->ProcessMessages();
    for (int i = 0; i < Application->ComponentCount(); ++i) EXPECT_NE(Application->Components(i), other);
    // Terminated is already set when Close returns, before any message is processed.
    main->Close();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(main->Visible());
}

TEST_F(ApplicationTest, GainingOrLosingTheForegroundIsToldOncePerChange) {
    TForm* first = NewForm();
    TForm* second = NewForm();
    // The application is made active before the handlers are set, so the sends to both forms make
    // one change each way.
    SendMessage(first->Handle(), WM_ACTIVATEAPP, 1, 0);
    std::vector<AnsiString> told;
    Application->SetOnActivate([&](TObject*) { told.push_back("activate"); });
    Application->SetOnDeactivate([&](TObject*) { told.push_back("deactivate"); });
    for (const WPARAM active : {WPARAM(0), WPARAM(1)})
        for (TForm* form : {first, second}) SendMessage(form->Handle(), WM_ACTIVATEAPP, active, 0);
    EXPECT_EQ(told, (std::vector<AnsiString>{"deactivate", "activate"}));
    // The handlers capture the local `told`, so they must not outlive the test.
    Application->SetOnActivate({});
    Application->SetOnDeactivate({});
}

TEST_F(ApplicationTest, ScreenListsFormsAndDataModules) {
    const int before = Screen->FormCount();
    TForm* form = NewForm();
    EXPECT_EQ(Screen->FormCount(), before + 1);
    // The new form is listed last.
    EXPECT_EQ(Screen->Forms(before), form);
    EXPECT_EQ(Screen->Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
    EXPECT_NE(Screen->Cursors(crHourGlass), Screen->Cursors(crArrow));
    // Deleting the form takes it off the screen's list.
    delete form;
    EXPECT_EQ(Screen->FormCount(), before);
}

TEST_F(ApplicationTest, ShellOpenIsRecordedInTestsAndOnlyOpenIsKnown) {
    // While recording is on, ShellExecute records the request instead of opening the file.
    SetShellRecording(true);
    ClearRecordedShellRequests();
    const AnsiString help = ExtractFilePath(Application->ExeName()) + "help.chm";
    // A result above 32 means success, and 31 is the no-association code that a verb other than
    // open gets.
    EXPECT_GT(ShellExecute(0, "open", help.c_str(), nullptr, nullptr, SW_SHOW), HINSTANCE(32));
    EXPECT_EQ(ShellExecute(0, "print", help.c_str(), nullptr, nullptr, SW_SHOW), HINSTANCE(31));
    SetShellRecording(false);
    ASSERT_EQ(RecordedShellRequests().size(), 1u);
    EXPECT_EQ(RecordedShellRequests()[0].operation, "open");
    EXPECT_EQ(RecordedShellRequests()[0].file, help);
    // With recording off, a file that does not exist answers 2, file not found.
    EXPECT_EQ(ShellExecute(0, nullptr, "/no/such/file.chm", nullptr, nullptr, SW_SHOW), HINSTANCE(2));
}

// The program's end frees the application's forms first, while every
// library is still there, and the application object and the screen last.
TEST(ApplicationExit, TheProgramsEndFreesTheFormsFirstAndTheApplicationLast) {
    // The threadsafe style runs the child as a new process of the test program, so the
    // finalization works on that process's own state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The finalization added after the form checks that the form is already gone while Application
    // and Screen remain; _Exit then ends the child without exit handlers, so its exit code reports
    // both checks.
    EXPECT_EXIT(
        {
            static bool formGone = false;
            static bool formsWentFirst = false;
            TForm* form = TForm::Create(Application, 0);
            form->Show();
            form->SetOnDestroy([](TObject*) { formGone = true; });
            AddFinalization([] { formsWentFirst = formGone && Application && Screen; });
            FinalizeProgram();
            std::_Exit(formsWentFirst && !Application && !Screen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program that ends through exit() with its forms still shown ends its
// program from the exit handler and still ends cleanly.
TEST(ApplicationExit, FormsStillShownAtExitEndTheProcessCleanly) {
    // The child leaves a form with a menu, a grid with its editor open and a second form shown,
    // then calls exit, and the exit handler must still end with code 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Application->Handle();
            TForm* form = TForm::Create(Application, 0);
            form->SetBounds(10, 10, 300, 200);
            auto* menu = new TMainMenu(form);
            auto* item = new TMenuItem(menu);
            item->SetCaption("文件");
            menu->Items()->Add(item);
            form->SetMenu(menu);
            auto* edit = new TEdit(form);
            edit->SetParent(form);
            auto* grid = new TStringGrid(form);
            grid->SetParent(form);
            grid->SetBounds(0, 30, 250, 150);
            grid->SetOptions(grid->Options() + TGridOptions{goEditing});
            form->Show();
            grid->SetFocus();
            grid->ShowEditor();
            TForm* other = TForm::Create(Application, 0);
            other->SetBounds(40, 40, 100, 100);
            other->Show();
            ProcessMessages();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
