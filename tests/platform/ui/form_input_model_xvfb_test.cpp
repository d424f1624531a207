// Seeded random input on a real form under an X server, by real clicks and
// keys (xdotool), checked after every step against a plain model: where
// the focus is, what each field shows, whether the date picker's calendar
// is down, how often a button was clicked and a refusal box shown. The model
// says what a clerk expects: a click lands where it is aimed and Tab moves
// on also while the calendar is down, and typed text (digits and Chinese
// too) goes into the focused field, never into the date. The form
// holds what the shop's forms hold: an id field whose exit refuses a text
// with a message box and keeps the focus (as a login refuses an unknown
// operator), a date picker, a remark field and a button. A failure prints
// the seed and the steps that led to it; SERVIORA_INPUT_SEEDS and
// SERVIORA_INPUT_STEPS run more of them.
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_edit.h"
#include "platform/win/commctrl.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/support/box_closer.h"
#include "tests/support/real_x.h"

namespace {

// In tab order; the picker comes last and lowest, so that its calendar
// drops over no other field.
enum Field { kId, kRemark, kButton, kPicker, kFieldCount };

// What a user should see.
struct Model {
    Field focus = kId;
    std::vector<std::string> id, remark;  // characters, in UTF-8
    // A field entered by a key or given the focus back by a refusal shows
    // its whole text selected (typing replaces it); a click puts the caret
    // where it is.
    bool idSelected = false, remarkSelected = false;
    bool dropped = false;
    int clicks = 0;
    int boxes = 0;

    std::vector<std::string>* Text(Field f) { return f == kId ? &id : f == kRemark ? &remark : nullptr; }
    bool* Selected(Field f) { return f == kId ? &idSelected : f == kRemark ? &remarkSelected : nullptr; }
    // A move of the focus by a click or a key; leaving the id field with
    // text in it is refused with a box, and the focus comes back to it.
    // The calendar closes as the picker loses the focus.
    void Focus(Field to, bool byClick) {
        if (focus == kId && to != kId && !id.empty()) {
            ++boxes;
            idSelected = true;
            return;
        }
        if (to != focus) dropped = false;
        focus = to;
        if (bool* selected = Selected(to)) *selected = !byClick;
    }
    // Typed text (or, empty, a Backspace) in the focused field. Typing
    // while the calendar is down closes it; the picker takes no letters.
    void Edit(const std::vector<std::string>& typed) {
        if (!typed.empty()) dropped = false;
        std::vector<std::string>* text = Text(focus);
        if (!text) return;
        bool* selected = Selected(focus);
        if (*selected) text->clear();
        else if (typed.empty() && !text->empty()) text->pop_back();
        text->insert(text->end(), typed.begin(), typed.end());
        *selected = false;
    }
};

std::string Joined(const std::vector<std::string>& characters) {
    std::string s;
    for (const auto& c : characters) s += c;
    return s;
}

std::string Described(const Model& m) {
    std::ostringstream out;
    out << "focus " << m.focus << ", id \"" << Joined(m.id) << "\", remark \"" << Joined(m.remark) << "\", "
        << (m.dropped ? "dropped" : "closed") << ", clicks " << m.clicks << ", boxes " << m.boxes;
    return out.str();
}

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::max(1, std::atoi(value)) : fallback;
}

class FormInputModelTest : public ControlTest {
protected:
    // A new form for a run: the fields empty, the id field focused.
    void Build() {
        form = NewForm(320, 220);
        id = Place<TEdit>(form, 10, 10, 150, 22);
        remark = Place<TEdit>(form, 10, 45, 150, 22);
        button = Place<TButton>(form, 10, 80, 80, 25);
        picker = Place<TDateTimePicker>(form, 10, 115, 150, 22);
        picker->SetDate(EncodeDate(2026, 12, 10));
        clicks = 0;
        button->SetOnClick([this](TObject*) { ++clicks; });
        id->SetOnExit([this](TObject*) {
            if (id->Text().empty()) return;
            MessageBox(form->Handle(), "不存在的用户！", "提示", MB_ICONERROR);
            id->SetFocus();
        });
        form->Show();
        id->SetFocus();
        ProcessMessages();
        date = AnsiToUtf8(picker->Text());
    }

    TWinControl* Control(Field f) const {
        TWinControl* controls[] = {id, remark, button, picker};
        return controls[f];
    }
    // What the form shows, in the model's terms.
    Model Seen(const BoxCloser& closer) const {
        Model seen;
        seen.focus = kFieldCount;
        for (int f = 0; f < kFieldCount; ++f)
            if (Control(Field(f))->Focused()) seen.focus = Field(f);
        seen.id = Characters(id->Text());
        seen.remark = Characters(remark->Text());
        seen.dropped = SendMessage(picker->Handle(), DTM_GETMONTHCAL, 0, 0) != 0;
        seen.clicks = clicks;
        seen.boxes = closer.Count();
        return seen;
    }
    static std::vector<std::string> Characters(const AnsiString& text) {
        std::vector<std::string> out;
        const std::string utf8 = AnsiToUtf8(text);
        for (std::size_t i = 0; i < utf8.size();) {
            std::size_t n = 1;
            while (i + n < utf8.size() && (Byte(utf8[i + n]) & 0xC0) == 0x80) ++n;
            out.push_back(utf8.substr(i, n));
            i += n;
        }
        return out;
    }

    TForm* form = nullptr;
    TEdit* id = nullptr;
    TDateTimePicker* picker = nullptr;
    TEdit* remark = nullptr;
    TButton* button = nullptr;
    int clicks = 0;
    std::string date;
};

bool SameState(const Model& a, const Model& b) {
    return a.focus == b.focus && a.id == b.id && a.remark == b.remark && a.dropped == b.dropped &&
           a.clicks == b.clicks && a.boxes == b.boxes;
}

}  // namespace

TEST_F(FormInputModelTest, RealWindowRandomClicksAndKeysLeaveFocusAndFieldsAsTheModelSays) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const int seeds = Setting("SERVIORA_INPUT_SEEDS", 4), steps = Setting("SERVIORA_INPUT_STEPS", 40);
    // Digits typed into the picker would change the date there, as they
    // should; the model keeps them for the text fields, where they show if
    // they went into the date instead.
    const char* const typed[] = {"a", "xy", "完好", "2025年款", "86123", "7"};
    const char* const letters[] = {"a", "xy", "完好"};
    for (int seed = 1; seed <= seeds; ++seed) {
        Build();
        BoxCloser closer("提示");
        std::mt19937 rng{unsigned(seed)};
        Model model;
        std::ostringstream done;
        int lastClick = -1;  // the step of the last click
        for (int step = 0; step < steps; ++step) {
            const int kind = int(rng() % 9);
            if (kind <= 3) {
                // A click: on a field's end, the picker's text or its button, the button.
                const Field target = Field(rng() % kFieldCount);
                const bool onArrow = target == kPicker && rng() % 2;
                TWinControl* c = Control(target);
                const int x = target == kPicker ? (onArrow ? c->Width() - 8 : 12)
                              : target == kButton ? c->Width() / 2
                                                  : c->Width() - 6;
                const POINT at{x, c->Height() / 2};
                done << "click " << target << (onArrow ? " arrow" : "") << "; ";
                // Two clicks in a row are two clicks, not a double click
                // (which selects a word), for the model knows none.
                if (lastClick == step - 1) PumpFor(int(GetDoubleClickTime()) + 50);
                lastClick = step;
                RealClick(c->Handle(), at);
                if (model.dropped && target == kPicker) {
                    // A press on the picker whose calendar is down closes it.
                    model.dropped = false;
                } else {
                    // Elsewhere the press closes the calendar and lands.
                    model.Focus(target, true);
                    if (model.focus == target && target == kPicker && onArrow) model.dropped = true;
                    if (model.focus == target && target == kButton) ++model.clicks;
                }
            } else if (kind <= 5) {
                // Texts stay short enough that a click on a field's end is after them.
                const char* text = model.focus == kPicker ? letters[rng() % 3] : typed[rng() % 6];
                if (auto* t = model.Text(model.focus); t && t->size() > 6) text = "";
                done << "type " << AnsiToUtf8(text) << "; ";
                RealTyping(text);
                if (*text) model.Edit(Characters(text));
            } else {
                const char* const keys[] = {"BackSpace", "Tab", "shift+Tab", "Escape", "Return", "F4"};
                const int key = int(rng() % 6);
                done << keys[key] << "; ";
                RealKeys(keys[key]);
                if (key == 1 || key == 2) {
                    // Tab and Shift+Tab move on, the calendar down or not.
                    model.Focus(Field((model.focus + (key == 1 ? 1 : kFieldCount - 1)) % kFieldCount), false);
                } else if (model.dropped) {
                    // The calendar takes the other keys: Escape, Enter and F4 close it.
                    if (key >= 3) model.dropped = false;
                } else if (key == 0) {
                    model.Edit({});
                } else if (key == 4 && model.focus == kButton) {
                    ++model.clicks;
                } else if (key == 5 && model.focus == kPicker) {
                    model.dropped = true;
                }
            }
            PumpUntil([&] { return !closer.Showing() && SameState(Seen(closer), model); }, 1500);
            const Model seen = Seen(closer);
            ASSERT_TRUE(SameState(seen, model)) << "seed " << seed << " after: " << done.str() << "\n  expected "
                                                << Described(model) << "\n  seen     " << Described(seen);
            ASSERT_EQ(AnsiToUtf8(picker->Text()), date) << "seed " << seed << " after: " << done.str();
        }
        delete form;
        ProcessMessages();
    }
}
