// Input given while a handler is at work (a save that builds its voucher,
// a progress window up and the messages looked at between its steps): what
// was meant for the windows behind waits for the loop that ran the handler
// and lands there in its order, as the same input given one event at a time
// to an idle program lands; a click on the work's own window, its Cancel,
// is taken at once.
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/codepage.h"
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
    // A counter form: two fields, 保存 and 退出. 保存 stores the fields, then
    // works with a progress window up (looking at the messages between its
    // steps, as a report's build does), then empties the fields for the
    // next order and gives the keyboard to the first.
    void MakeCounter() {
        counter_ = NewForm(400, 200);
        imei_ = Place<TEdit>(counter_, 10, 10, 150, 22);
        brand_ = Place<TEdit>(counter_, 10, 40, 150, 22);
        save_ = Place<TButton>(counter_, 10, 100, 75, 25);
        quit_ = Place<TButton>(counter_, 100, 100, 75, 25);
        save_->SetOnClick([this](TObject*) { Save(); });
        quit_->SetOnClick([this](TObject*) { counter_->Close(); });
        counter_->Show();
        imei_->SetFocus();
        ProcessMessages();
    }

    void Save() {
        stored_.push_back(imei_->Text() + "|" + brand_->Text());
        std::unique_ptr<TForm> progress(TForm::Create(Application, 0));
        progress->SetBorderStyle(bsDialog);
        progress->SetBounds(200, 150, 200, 100);
        TButton* cancel = Place<TButton>(progress.get(), 60, 40, 75, 25);
        cancel->SetCancel(true);
        cancel->SetOnClick([this](TObject*) { cancelled_ = true; });
        progress->Show();
        if (duringWork_) duringWork_(cancel);
        for (int step = 0; step < 3; ++step) Application->ProcessMessages();
        progress.reset();
        imei_->SetText("");
        brand_->SetText("");
        imei_->SetFocus();
    }

    // Gives one event of a case: "S" a click on 保存, "Q" on 退出, "|" Tab,
    // "<" Enter, "C", "_" and "=" the window manager's close, minimize and
    // restore of the counter, a character in brackets composed by the input
    // method, any other character typed. Answers the events' length.
    std::size_t Give(const AnsiString& events, std::size_t at) {
        const char c = events[at];
        switch (c) {
        case 'S': QueueClick(save_); return 1;
        case 'Q': QueueClick(quit_); return 1;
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

    // The events given on a fresh counter, each once the one before is
    // handled (`held` false) or all before any is handled.
    Outcome Run(const AnsiString& events, bool held) {
        MakeCounter();
        stored_.clear();
        const std::size_t boxesBefore = ModalQuestions().size();
        for (std::size_t at = 0; at < events.size();) {
            at += Give(events, at);
            if (!held) ProcessMessages();
        }
        ProcessMessages();
        Outcome o{imei_->Text(), brand_->Text(), stored_, counter_->Visible(), ModalQuestions().size() - boxesBefore};
        delete counter_;
        ProcessMessages();
        return o;
    }

    TForm* counter_ = nullptr;
    TEdit *imei_ = nullptr, *brand_ = nullptr;
    TButton *save_ = nullptr, *quit_ = nullptr;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        const Outcome oneAtATime = Run(c.events, false);
        EXPECT_EQ(oneAtATime, c.expected) << "one event at a time";
        EXPECT_EQ(Run(c.events, true), oneAtATime) << "given together";
    }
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

}  // namespace
