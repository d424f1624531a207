// Input given while a handler is at work (a save that builds its voucher,
// a progress window up and the messages looked at between its steps): what
// was meant for the windows behind waits for the loop that ran the handler
// and lands there in its order, as the same input given one event at a time
// to an idle program lands; a click on the work's own window, its Cancel,
// is taken at once.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/win/winframe.h"
#include "tests/platform/ui/control_fixture.h"

namespace {

// What the clerk sees and what was stored once everything was handled.
struct Outcome {
    AnsiString imei, brand;
    std::vector<AnsiString> stored;
    bool shown = false;
    std::size_t boxes = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "imei '" << o.imei << "' brand '" << o.brand << "' stored";
    for (const AnsiString& row : o.stored) out << " '" << row << "'";
    return out << (o.shown ? " shown" : " closed") << ", " << o.boxes << " boxes";
}

class WorkInputTest : public ControlTest {
protected:
    // A counter form: two fields, 保存, 退出, 补打印 and the tool button
    // 备注. 保存 stores the fields, then works with a progress window up
    // (looking at the messages between its steps, as a report's build
    // does), then empties the fields for the next order and gives the
    // keyboard to the first. 补打印 asks, and answered, asks for the copies
    // (Reprint); 备注 shows a form for the remark and waits on it (Remark).
    void MakeCounter() {
        counter_ = NewForm(400, 200);
        imei_ = Place<TEdit>(counter_, 10, 10, 150, 22);
        brand_ = Place<TEdit>(counter_, 10, 40, 150, 22);
        save_ = Place<TButton>(counter_, 10, 100, 75, 25);
        quit_ = Place<TButton>(counter_, 100, 100, 75, 25);
        reprint_ = Place<TButton>(counter_, 190, 100, 75, 25);
        remark_ = Place<TSpeedButton>(counter_, 280, 100, 75, 25);
        save_->SetOnClick([this](TObject*) { Save(); });
        quit_->SetOnClick([this](TObject*) { counter_->Close(); });
        reprint_->SetOnClick([this](TObject*) { Reprint(); });
        remark_->SetOnClick([this](TObject*) { Remark(); });
        counter_->Show();
        imei_->SetFocus();
        ProcessMessages();
    }

    // 保存 stores, then works with its progress window up: the window comes
    // with its Cancel over 品牌, where a click the clerk gives right after
    // 保存 lands. A cancelled work is stored as such (no voucher).
    void Save() {
        stored_.push_back(imei_->Text() + "|" + brand_->Text());
        cancelled_ = false;
        std::unique_ptr<TForm> progress(TForm::Create(Application, 0));
        progress->SetBorderStyle(bsDialog);
        TButton* cancel = Place<TButton>(progress.get(), 60, 40, 75, 25);
        cancel->SetCancel(true);
        cancel->SetOnClick([this](TObject*) { cancelled_ = true; });
        PlaceOver(progress.get(), cancel, brand_);
        // As a report's build shows its progress window: without taking the
        // keyboard from the field.
        ShowWindow(progress->Handle(), SW_SHOWNOACTIVATE);
        progress->SetVisible(true);
        if (duringWork_) duringWork_(cancel);
        for (int step = 0; step < 3; ++step) Application->ProcessMessages();
        progress.reset();
        if (cancelled_) stored_.push_back("cancelled");
        imei_->SetText("");
        brand_->SetText("");
        imei_->SetFocus();
    }

    // 补打印 asks whether to print the voucher again; answered 确定, the
    // question gives its place to a box asking for the copies, its 确定
    // where the question's was. Both stand clear of the counter.
    void Reprint() {
        const auto ask = [this](bool copies, AnsiString* typed) {
            std::unique_ptr<TForm> box(TForm::Create(Application, 0));
            box->SetBorderStyle(bsDialog);
            box->SetBounds(500, 300, 200, 100);
            TEdit* edit = copies ? Place<TEdit>(box.get(), 10, 5, 100, 22) : nullptr;
            TButton* ok = Place<TButton>(box.get(), 10, 40, 75, 25);
            TButton* cancel = Place<TButton>(box.get(), 100, 40, 75, 25);
            ok->SetDefault(true);
            ok->SetModalResult(mrOk);
            cancel->SetCancel(true);
            cancel->SetModalResult(mrCancel);
            if (edit) box->SetActiveControl(edit);
            bool activated = false;
            box->SetOnActivate([&, ok, copies](TObject*) {
                if (boxShown_ && !std::exchange(activated, true)) boxShown_(ok, copies);
            });
            ++waitingBoxes_;
            const bool answered = box->ShowModal() == mrOk;
            --waitingBoxes_;
            if (typed && edit) *typed = edit->Text();
            return answered;
        };
        AnsiString copies;
        const bool printed = ask(false, nullptr) && ask(true, &copies);
        stored_.push_back(printed ? "reprint|" + copies : AnsiString("reprint cancelled"));
        imei_->SetFocus();
    }

    // 备注 (a tool button, which leaves the keyboard where it is) shows a
    // form of its own, not modal, for the remark on the order, and waits on
    // it looking at the messages until its 确定 is clicked. The clerk types
    // the remark once the form is up and clicks 确定, all together or one
    // event at a time as `held` says. What the clerk typed on the counter
    // before the form was up was meant for the counter's field that had the
    // keyboard: it waits for the handler and lands there, as the same keys
    // given after the handler land.
    void Remark() { stored_.push_back("remark|" + TypedIntoAWaitedForm("屏幕碎", remarkHeld_)); }

    // A form of its own a handler shows, not modal, and waits on looking at
    // the messages until its 确定 is clicked: `typed` given into its field
    // once it is up, then 确定 clicked, all together or one event at a time
    // as `held` says; what its field holds.
    AnsiString TypedIntoAWaitedForm(const AnsiString& typed, bool held) {
        std::unique_ptr<TForm> form(NewForm(300, 120));
        TEdit* edit = Place<TEdit>(form.get(), 10, 10, 150, 22);
        TButton* ok = Place<TButton>(form.get(), 10, 50, 75, 25);
        bool done = false;
        ok->SetOnClick([&](TObject*) { done = true; });
        form->SetActiveControl(edit);
        form->Show();
        for (std::size_t at = 0; at < typed.size();) {
            const std::size_t size = AnsiCharSize(typed, at);
            SimulateTyping(typed.substr(at, size));
            at += size;
            if (!held) Application->ProcessMessages();
        }
        QueueClick(ok);
        // The handler's wait, bounded here so that a lost click fails the
        // test instead of hanging it.
        for (int look = 0; look < 100 && !done; ++look) Application->ProcessMessages();
        EXPECT_TRUE(done) << "the click on the form's 确定 is taken during the wait";
        return edit->Text();
    }

    // Moves the top-level `form` so that the middle of its control `inner`
    // lies on the middle of `target`.
    static void PlaceOver(TForm* form, TControl* inner, TControl* target) {
        form->SetBounds(0, 0, 200, 100);
        const TPoint want = target->ClientToScreen(TPoint(target->Width() / 2, target->Height() / 2));
        const TPoint have = inner->ClientToScreen(TPoint(inner->Width() / 2, inner->Height() / 2));
        form->SetBounds(want.x - have.x, want.y - have.y, 200, 100);
    }

    // Gives one event of a case: "S" a click on 保存, "Q" on 退出, "P" on
    // 补打印, "R" on 备注, "B" into 品牌, "|" Tab,
    // "<" Enter, "C", "_" and "=" the window manager's close, minimize and
    // restore of the counter, a character in brackets composed by the input
    // method, any other character typed. Answers the events' length.
    std::size_t Give(const AnsiString& events, std::size_t at) {
        const char c = events[at];
        switch (c) {
        case 'S': QueueClick(save_); return 1;
        case 'Q': QueueClick(quit_); return 1;
        case 'P': QueueClick(reprint_); return 1;
        case 'R': QueueClick(remark_); return 1;
        case 'B': QueueClick(brand_); return 1;
        case '|':
        case '<': {
            const int key = c == '|' ? VK_TAB : VK_RETURN;
            SimulateKey(key, true);
            SimulateKey(key, false);
            return 1;
        }
        case 'C': SimulateWindowManager(counter_->Handle(), SC_CLOSE); return 1;
        case '_': SimulateWindowManager(counter_->Handle(), SC_MINIMIZE); return 1;
        case '=': SimulateWindowManager(counter_->Handle(), SC_RESTORE); return 1;
        case '[': {
            const AnsiString composed = events.substr(at + 1, AnsiCharSize(events, at + 1));
            SimulateComposition("py");
            SimulateComposition(composed);
            SimulateCommit(composed);
            return composed.size() + 2;
        }
        default: {
            const std::size_t size = AnsiCharSize(events, at);
            SimulateTyping(events.substr(at, size));
            return size;
        }
        }
    }

    // The events given on a fresh counter, each once the program waits for
    // input again, in whatever loop (`held` false), or all before any is
    // handled. A box still waiting once all are given is closed by Escape
    // (the counter brought back first when it is an icon), as the clerk
    // ends the day.
    Outcome Run(const AnsiString& events, bool held) {
        MakeCounter();
        stored_.clear();
        remarkHeld_ = held;
        const std::size_t boxesBefore = ModalQuestions().size();
        std::size_t at = 0;
        if (held)
            while (at < events.size()) at += Give(events, at);
        bool finished = false;
        int escapes = 0;
        Application->SetOnIdle([&](TObject*, bool& done) {
            done = false;
            if (at < events.size()) {
                at += Give(events, at);
            } else if (waitingBoxes_ == 0) {
                finished = true;
            } else if (++escapes > 20) {
                ADD_FAILURE() << "a box did not close on Escape";
                if (Screen->ActiveForm()) Screen->ActiveForm()->SetModalResult(mrCancel);
            } else if (IsIconic(counter_->Handle())) {
                SimulateWindowManager(counter_->Handle(), SC_RESTORE);
            } else {
                SimulateKey(VK_ESCAPE, true);
                SimulateKey(VK_ESCAPE, false);
            }
        });
        while (!finished) Application->HandleMessage();
        Application->SetOnIdle(nullptr);
        ProcessMessages();
        Outcome o{imei_->Text(), brand_->Text(), stored_, counter_->Visible(), ModalQuestions().size() - boxesBefore};
        delete counter_;
        ProcessMessages();
        return o;
    }

    TForm* counter_ = nullptr;
    TEdit *imei_ = nullptr, *brand_ = nullptr;
    TButton *save_ = nullptr, *quit_ = nullptr, *reprint_ = nullptr;
    TSpeedButton* remark_ = nullptr;
    int waitingBoxes_ = 0;
    // Told as each box 补打印 opens is first activated, with its 确定.
    std::function<void(TButton* ok, bool copies)> boxShown_;
    bool remarkHeld_ = false;
    std::vector<AnsiString> stored_;
    bool cancelled_ = false;
    std::function<void(TButton* cancel)> duringWork_;
};

TEST_F(WorkInputTest, InputGivenRightAfterSaveLandsAsWhenGivenOneEventAtATime) {
    PushModalAnswer({IDOK, {}});
    const struct {
        const char* events;
        Outcome expected;
    } cases[] = {
        // The next phone's IMEI scanned as the first is saved.
        {"861S869", {"869", "", {"861|"}, true, 0}},
        // Tab and the next brand.
        {"861S|小米", {"", "小米", {"861|"}, true, 0}},
        // Two characters composed by the input method, each its own.
        {"861S[华][为]", {"华为", "", {"861|"}, true, 0}},
        // 退出 after 保存, and the window manager's close: once the save is done.
        {"861SQ", {"", "", {"861|"}, false, 0}},
        {"861SC", {"", "", {"861|"}, false, 0}},
        // Minimized and restored by the window manager after a key.
        {"861S8_=", {"8", "", {"861|"}, true, 0}},
        // A second save typed on: one after the other, each with its own order.
        {"861S869|vivoS", {"", "", {"861|", "869|vivo"}, true, 0}},
        // 保存 pressed by Enter once Tab reached it (the keyboard's road,
        // handled before any window's procedure sees the key): the same.
        {"861||<869", {"869", "", {"861|"}, true, 0}},
        {"861||<Q", {"", "", {"861|"}, false, 0}},
        // A click into 品牌 right after 保存, where the progress window's
        // Cancel comes: given before that window was shown, it is 品牌's and
        // the brand typed after it goes there; the work is not cancelled.
        {"861SBxiaomi", {"", "xiaomi", {"861|"}, true, 0}},
        // 补打印's question answered by Enter, the copies typed into the box
        // that takes its place and Enter again: typed on, keys go to the box
        // that has the keyboard as they are taken, as they go given one at
        // a time.
        {"861P<2<", {"861", "", {"reprint|2"}, true, 0}},
        // A digit typed on the question answers nothing: the day's end
        // closes it.
        {"861P5", {"861", "", {"reprint cancelled"}, true, 0}},
        // Keys typed after 备注 but before its form was up were typed into
        // 串码, which had the keyboard: they land there after the remark.
        {"8R6", {"86", "", {"remark|屏幕碎"}, true, 0}},
        {"8BR6", {"8", "6", {"remark|屏幕碎"}, true, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        const Outcome oneAtATime = Run(c.events, false);
        EXPECT_EQ(oneAtATime, c.expected) << "one event at a time";
        EXPECT_EQ(Run(c.events, true), oneAtATime) << "given together";
    }
}

// Seeded mixes of the clerk's input around 保存 (digits, Tab, 保存 and
// a click into 品牌, where the progress window's Cancel comes, the window
// manager's minimize and restore of the counter between them): given all
// together they leave what they leave given one event at a time. With
// windows that come during the sequence and wait for the clerk (补打印's
// question, the box for the copies that takes its place, Enter answering
// them; 备注's form, which its handler waits on), the same.
TEST_F(WorkInputTest, SeededMixesGivenTogetherLeaveWhatTheyLeaveOneEventAtATime) {
    PushModalAnswer({IDOK, {}});
    const char alphabet[] = "86|SB_=";
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        AnsiString events;
        for (int i = 0; i < 12; ++i) events += alphabet[random() % (sizeof alphabet - 1)];
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + std::string(events.c_str()));
        const Outcome oneAtATime = Run(events, false);
        EXPECT_EQ(Run(events, true), oneAtATime);
    }
    const char withWindows[] = "86|SB_=P<R";
    // What the mixes reached: copies printed, a reprint cancelled, a remark.
    bool printed = false, cancelled = false, remarked = false;
    for (unsigned seed = 1; seed <= 48; ++seed) {
        std::mt19937 random(seed);
        AnsiString events;
        for (int i = 0; i < 14; ++i) events += withWindows[random() % (sizeof withWindows - 1)];
        SCOPED_TRACE("seed " + std::to_string(seed) + " with windows: " + std::string(events.c_str()));
        const Outcome oneAtATime = Run(events, false);
        EXPECT_EQ(Run(events, true), oneAtATime);
        for (const AnsiString& row : oneAtATime.stored) {
            printed = printed || (row.substr(0, 8) == "reprint|" && row.size() > 8);
            cancelled = cancelled || row == "reprint cancelled";
            remarked = remarked || row.substr(0, 7) == "remark|";
        }
    }
    EXPECT_TRUE(printed && cancelled && remarked) << "the mixes reach every window that waits";
}

TEST_F(WorkInputTest, AClickOnTheProgressWindowsCancelIsTakenDuringTheWorkAndKeysWait) {
    MakeCounter();
    bool cancelSeenDuringWork = false;
    AnsiString imeiDuringWork = "-";
    duringWork_ = [&](TButton* cancel) {
        QueueClick(cancel);
        SimulateTyping("9");
        Application->ProcessMessages();
        cancelSeenDuringWork = cancelled_;
        imeiDuringWork = imei_->Text();
    };
    imei_->SetText("861");
    Click(save_);
    EXPECT_TRUE(cancelSeenDuringWork);
    EXPECT_EQ(imeiDuringWork, "861") << "the key waits for the work to end";
    EXPECT_EQ(imei_->Text(), "9") << "and lands in the field emptied for the next order";
    delete counter_;
}

// Text the input method commits while the work looks at the messages is
// meant for the counter's field like any key: it waits for the work and
// lands in the field emptied for the next order.
TEST_F(WorkInputTest, TextTheInputMethodCommitsDuringTheWorkWaitsForIt) {
    MakeCounter();
    AnsiString imeiDuringWork = "-";
    duringWork_ = [&](TButton*) {
        SimulateTyping("华为");
        Application->ProcessMessages();
        imeiDuringWork = imei_->Text();
    };
    imei_->SetText("861");
    Click(save_);
    EXPECT_EQ(imeiDuringWork, "861") << "the text waits for the work to end";
    EXPECT_EQ(imei_->Text(), "华为");
    delete counter_;
}

// 保存 shows a form of its own (not modal) with a field for the remark and
// waits on it, looking at the messages until its 确定 is clicked. What the
// clerk types into that field once it is up is the field's, given together
// or one key at a time; the counter's fields, which stood before, get none.
TEST_F(WorkInputTest, KeysTypedIntoAFormTheHandlerShowsAndWaitsOnLandThere) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "given together" : "one key at a time");
        MakeCounter();
        AnsiString remark = "-";
        save_->SetOnClick([&](TObject*) { remark = TypedIntoAWaitedForm("屏幕碎 xiaomi", held); });
        imei_->SetText("861");
        Click(save_);
        ProcessMessages();
        EXPECT_EQ(remark, "屏幕碎 xiaomi");
        EXPECT_EQ(imei_->Text(), "861") << "the counter's field gets none of it";
        delete counter_;
        ProcessMessages();
    }
}

// 保存 asks first: its question comes where the progress window's Cancel
// comes after it, and the clerk double-clicks 确定. The second click was
// given while the question stood: it answers nothing more and cancels
// nothing; the work is done once, as with a single click.
TEST_F(WorkInputTest, ADoubleClickOnTheQuestionThatStartsTheWorkDoesNotCancelIt) {
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "both clicks given together" : "the second click given after the work");
        MakeCounter();
        stored_.clear();
        save_->SetOnClick([&](TObject*) {
            std::unique_ptr<TForm> question(TForm::Create(Application, 0));
            question->SetBorderStyle(bsDialog);
            TButton* ok = Place<TButton>(question.get(), 60, 40, 75, 25);
            ok->SetModalResult(mrOk);
            PlaceOver(question.get(), ok, brand_);
            question->SetOnActivate([&, ok](TObject*) {
                if (ok->Tag()) return;
                ok->SetTag(1);
                if (together) ASSERT_TRUE(SimulateDoubleClick(ok->Handle(), POINT{37, 12}));
                else QueueClick(ok);
            });
            if (question->ShowModal() == mrOk) Save();
        });
        imei_->SetText("861");
        Click(save_);
        if (!together) Click(brand_);
        EXPECT_EQ(stored_, std::vector<AnsiString>{"861|"});
        delete counter_;
        ProcessMessages();
    }
}

// 补打印's question double-clicked on its 确定: the box for the copies
// takes its place, its 确定 where the question's was. The second click was
// given while the question stood: it answers the question no more and the
// box not at all, which waits for the copies the clerk then types.
TEST_F(WorkInputTest, ADoubleClickOnAQuestionDoesNotAnswerTheBoxThatTakesItsPlace) {
    MakeCounter();
    stored_.clear();
    boxShown_ = [](TButton* ok, bool copies) {
        if (!copies) {
            ASSERT_TRUE(SimulateDoubleClick(ok->Handle(), POINT{37, 12}));
            return;
        }
        SimulateTyping("2");
        SimulateKey(VK_RETURN, true);
        SimulateKey(VK_RETURN, false);
    };
    Click(reprint_);
    ProcessMessages();
    EXPECT_EQ(stored_, std::vector<AnsiString>{"reprint|2"});
    boxShown_ = nullptr;
    delete counter_;
    ProcessMessages();
}

// The voucher's road typed ahead: 保存 shows the preview over the counter,
// and the Escape that closes it and the click on 保存 for the next order
// are given while it stands. The click was aimed past the preview the
// Escape closes: it saves the next order, as given one step at a time.
TEST_F(WorkInputTest, AClickGivenOverThePreviewAfterTheEscapeThatClosesItLandsOnTheCounter) {
    MakeCounter();
    stored_.clear();
    save_->SetOnClick([&](TObject*) {
        stored_.push_back(imei_->Text());
        if (stored_.size() > 1) return;
        std::unique_ptr<TForm> preview(TForm::Create(Application, 0));
        preview->SetBorderStyle(bsDialog);
        TButton* close = Place<TButton>(preview.get(), 60, 40, 75, 25);
        close->SetCancel(true);
        close->SetModalResult(mrCancel);
        PlaceOver(preview.get(), close, save_);
        preview->SetOnActivate([&, close](TObject*) {
            if (close->Tag()) return;
            close->SetTag(1);
            SimulateKey(VK_ESCAPE, true);
            SimulateKey(VK_ESCAPE, false);
            QueueClick(save_);
        });
        preview->ShowModal();
        imei_->SetText("862");
    });
    imei_->SetText("861");
    Click(save_);
    ProcessMessages();
    EXPECT_EQ(stored_, (std::vector<AnsiString>{"861", "862"}));
    delete counter_;
    ProcessMessages();
}

// A timer's callback is a handler like a window's: when it looks at the
// messages, the keys typed for the counter's field meanwhile wait for the
// loop that ran it and land in the field after it, in their order.
TEST_F(WorkInputTest, KeysTypedWhileATimersCallbackLooksAtTheMessagesWaitForIt) {
    const FrozenClockScope clock(EncodeDate(2026, 12, 16));
    MakeCounter();
    SimulateTyping("86");
    ProcessMessages();
    AnsiString seenInCallback = "-";
    UINT_PTR timer = 0;
    timer = SetTimer(0, 0, 50, [&](HWND, UINT, UINT_PTR, DWORD) {
        KillTimer(0, timer);
        SimulateTyping("1");
        Application->ProcessMessages();
        seenInCallback = imei_->Text();
    });
    AdvanceClock(60);
    ProcessMessages();
    EXPECT_EQ(seenInCallback, "86") << "the key waits for the callback to return";
    EXPECT_EQ(imei_->Text(), "861") << "and then lands in the field";
    delete counter_;
}

// The progress window dragged by its title during the work: the keys typed
// before the drag, meant for after the work, are not eaten by the drag's
// loop; they land in the field emptied for the next order.
TEST_F(WorkInputTest, KeysTypedBeforeTheProgressWindowIsDraggedLandAfterTheWork) {
    MakeCounter();
    POINT moved{0, 0};
    duringWork_ = [&](TButton* cancel) {
        const HWND progress = GetParent(cancel->Handle());
        SimulateTyping("9");
        const POINT title{40, -GetSystemMetrics(SM_CYCAPTION) / 2};
        SimulateMouseButton(progress, title, VK_LBUTTON, true);
        SimulateMouseMove(progress, POINT{title.x + 30, title.y + 20});
        SimulateMouseButton(progress, POINT{title.x + 30, title.y + 20}, VK_LBUTTON, false);
        RECT before;
        GetWindowRect(progress, &before);
        Application->ProcessMessages();
        RECT after;
        GetWindowRect(progress, &after);
        moved = POINT{after.left - before.left, after.top - before.top};
    };
    imei_->SetText("861");
    Click(save_);
    EXPECT_EQ(moved.x, 30) << "the drag moved the progress window";
    EXPECT_EQ(moved.y, 20);
    EXPECT_EQ(imei_->Text(), "9");
    delete counter_;
}

}  // namespace
