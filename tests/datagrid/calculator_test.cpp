// The calculator: its keys as its description places them, the key state
// machine and the clipboard.
#include "datagrid/CalculatorVyn.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/formresources.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/win/clipboard.h"
#include "support/temp_dir.h"
#include "tests/datagrid/grid_fixture.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/platform/win/window_fixture.h"

namespace {

// A calculator whose own description says its text was 11 pixels high
// where this platform measures 13: keys and client size scale by 13/11.
class TScaledCalculatorVyn : public TCalculatorVyn {
    // The class adds nothing to TCalculatorVyn; the scaling test registers its own description
    // under this class name, so only this class picks up that description.
    SERVIORA_CLASS(TScaledCalculatorVyn, TCalculatorVyn)
public:
    using TCalculatorVyn::TCalculatorVyn;
};

// The client size of 184 by 127 matches the plain calculator's, so TextHeight 11 is the only thing
// that differs.
const char kScaledDescription[] =
    "object ScaledCalculator: TScaledCalculatorVyn\n  ClientHeight = 127\n  ClientWidth = 184\n"
    "  TextHeight = 11\nend\n";

// Feeds a sequence of keys: "<" stands for Backspace, "\n" for Enter.
void Feed(TCalculatorVyn& calculator, const char* keys) {
    for (const char* k = keys; *k; ++k) calculator.FeedKey(*k == '<' ? '\b' : *k == '\n' ? '\r' : *k);
}

}  // namespace

using CalculatorTest = FormControlTest;

TEST_F(CalculatorTest, TheDescriptionPlacesTheDisplayAndTheKeys) {
    TCalculatorVyn* calculator = Place<TCalculatorVyn>(form, 10, 10, 0, 0);
    EXPECT_EQ(calculator->ClientWidth(), 184);
    EXPECT_EQ(calculator->ClientHeight(), 127);
    EXPECT_EQ(calculator->ShownText(), "0");
    // The equal key reads "Ok" while no operation is pending; the computing test shows it reads
    // "=" while a second operand is awaited.
    EXPECT_EQ(calculator->spEqual->Caption(), "Ok");
    const struct {
        const char* name;
        int tag;
        const char* caption;
        TRect bounds;
        TColor colour;
    } keys[] = {{"SpeedButton1", 1, "7", {6, 29, 33, 51}, clBlue},
                {"SpeedButton23", 6, "C", {151, 29, 178, 75}, clRed},
                {"SpeedButton24", 12, "Cancel", {151, 52, 178, 75}, clRed},
                {"SpeedButton22", 18, "<-", {151, 77, 178, 99}, clRed},
                {"spEqual", 23, "Ok", {122, 101, 178, 123}, clRed}};
    // A key missing from the calculator ends the test at the ASSERT, and SCOPED_TRACE names which
    // key it was.
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        auto* button = dynamic_cast<TSpeedButtonVyn*>(calculator->FindComponent(key.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Tag(), key.tag);
        EXPECT_EQ(button->Caption(), key.caption);
        EXPECT_EQ(button->BoundsRect(), key.bounds);
        EXPECT_EQ(button->Font()->Color(), key.colour);
        EXPECT_EQ(button->Style(), ebsGlyphVyn);
    }
    // Only components that are TSpeedButtonVyn are counted; any other component the calculator
    // owns is left out.
    int keyCount = 0;
    for (int i = 0; i < calculator->ComponentCount(); ++i)
        keyCount += dynamic_cast<TSpeedButtonVyn*>(calculator->Components(i)) != nullptr;
    EXPECT_EQ(keyCount, 23);

    // The tall C key lies over Cancel and takes its clicks.
    ProcessMessages();
    // Typing 42 first puts something on the display for the click to clear.
    Feed(*calculator, "42");
    // The point (164, 63) lies inside both the C key (x 151..178, y 29..75) and Cancel (x
    // 151..178, y 52..75); a display of 0 afterwards is what C gives.
    SimulateClick(calculator->Handle(), POINT{164, 63});
    ProcessMessages();
    EXPECT_EQ(calculator->ShownText(), "0");
    // The point (19, 40) lies inside the 7 key's bounds, x 6..33 and y 29..51.
    SimulateClick(calculator->Handle(), POINT{19, 40});  // 7
    ProcessMessages();
    EXPECT_EQ(calculator->ShownText(), "7");
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "dbgrid-calculator.png"));
    // Captions are written in their keys' colours: red "<-", blue "7".
    const auto keyHolds = [&](const char* name, TColor colour) {
        // Key bounds are in client coordinates, but ShownPixel reads from the window's top-left
        // corner, so each point is shifted by the client origin's screen position minus the
        // window's. For example, a client origin at screen (110, 130) in a window whose rectangle
        // starts at (108, 128) moves client point (6, 29) to (8, 31).
        const TRect bounds = dynamic_cast<TControl*>(calculator->FindComponent(name))->BoundsRect();
        POINT origin{0, 0};
        ClientToScreen(calculator->Handle(), &origin);
        RECT window{};
        GetWindowRect(calculator->Handle(), &window);
        bool found = false;
        // The scan stops at the first pixel that matches, so one pixel of the caption in the key's
        // colour is enough.
        for (int x = bounds.left; x < bounds.right && !found; ++x)
            for (int y = bounds.top; y < bounds.bottom && !found; ++y)
                found = ShownPixel(calculator->Handle(), x + origin.x - window.left, y + origin.y - window.top) ==
                        ColorToRGB(colour);
        return found;
    };
    EXPECT_TRUE(keyHolds("SpeedButton22", clRed));
    EXPECT_TRUE(keyHolds("SpeedButton1", clBlue));
}

TEST_F(CalculatorTest, AnotherMeasuredTextHeightScalesTheKeys) {
    // The size is sizeof minus one, which leaves the string's terminating null out of the
    // resource.
    RegisterFormResource("TScaledCalculatorVyn", reinterpret_cast<const unsigned char*>(kScaledDescription),
                         sizeof kScaledDescription - 1);
    TCalculatorVyn* calculator = Place<TScaledCalculatorVyn>(form, 10, 10, 0, 0);
    auto* seven = dynamic_cast<TSpeedButtonVyn*>(calculator->FindComponent("SpeedButton1"));
    ASSERT_NE(seven, nullptr);
    // Left, top, width and height are each scaled by 13/11 and truncated on their own: 6→7, 29→34,
    // width 27→31, height 22→26, giving {7, 34, 38, 60}. Scaling the right edge directly would
    // give 33·13/11 = 39.
    EXPECT_EQ(seven->BoundsRect(), (TRect{6 * 13 / 11, 29 * 13 / 11, 6 * 13 / 11 + 27 * 13 / 11, 29 * 13 / 11 + 22 * 13 / 11}));
    // MulDiv rounds where integer division truncates. Here both give the same results: 184·13/11 ≈
    // 217.45 → 217 and 127·13/11 ≈ 150.09 → 150.
    EXPECT_EQ(calculator->ClientWidth(), MulDiv(184, 13, 11));
    EXPECT_EQ(calculator->ClientHeight(), MulDiv(127, 13, 11));
}

TEST_F(CalculatorTest, KeysComputeAsTheCalculatorDoes) {
    // The decimal separator is ',' for this test only and is put back when the restorer goes out
    // of scope. That is why "1.5,2" shows "1,52": '.' starts the fraction, the display writes it
    // as ',', and the later ',' adds nothing.
    ValueRestorer<char> separator(DecimalSeparator, ',');
    TCalculatorVyn* calculator = Place<TCalculatorVyn>(form, 10, 10, 0, 0);
    const struct {
        const char* keys;
        const char* shown;
        const char* equalKey;
    } cases[] = {
        {"12+7=", "19", "Ok"},
        {"200+10%", "220", "Ok"},
        {"200*10%", "20", "Ok"},
        {"12+7", "7", "="},
        // The equal key waits for the number also when the first operand is 0.
        {"0-5", "5", "="},
        {"0-5\n", "-5", "Ok"},
        {"5/0=", "Error", "Ok"},
        {"5/0=3+<", "Error", "Ok"},
        {"5/0=3C", "0", "Ok"},
        {"1234567890123456", "123456789012345", "Ok"},
        {"12345678901234I56", "-123456789012345", "Ok"},
        {"1.5,2", "1,52", "Ok"},
        {"123<<", "1", "Ok"},
        {"7<", "0", "Ok"},
        {"0R", "Error", "Ok"},
        {"4IS", "Error", "Ok"},
        {"9r", "0,111111111111111", "Ok"},
        {"16s", "4", "Ok"},
        {"12c", "0", "Ok"},
        {"3*+4=", "7", "Ok"},
    };
    // After "5/0=", the digit, operator and Backspace that follow leave Error shown, while C
    // brings the display back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Clearing before each case keeps a pending operator, operand or Error from the previous
        // keys out of the next case.
        calculator->ClearAll();
        Feed(*calculator, c.keys);
        EXPECT_EQ(calculator->ShownText(), c.shown);
        EXPECT_EQ(calculator->spEqual->Caption(), c.equalKey);
    }
}

TEST_F(CalculatorTest, TheDisplayGoesToAndComesFromTheClipboard) {
    TCalculatorVyn* calculator = Place<TCalculatorVyn>(form, 10, 10, 0, 0);
    Feed(*calculator, "12.5");
    // The character 0x03 is Ctrl+C; the display text goes to the clipboard as it is shown.
    calculator->FeedKey('\x03');
    EXPECT_EQ(PasteTextFromClipboard(0), "12.5");
    CopyTextToClipboard(0, " 42 ");
    // The character 0x16 is Ctrl+V; the pasted " 42 " shows as "42", without its spaces.
    calculator->FeedKey('\x16');
    EXPECT_EQ(calculator->ShownText(), "42");
    CopyTextToClipboard(0, "abc");
    // Text that is not a number raises EConvertError, and the display keeps its previous value.
    EXPECT_THROW(calculator->FeedKey('\x16'), EConvertError);
    EXPECT_EQ(calculator->ShownText(), "42");
}

namespace {

// An editor that owns a pop-up and records what it is asked.
class THostEdit : public TEdit, public IDropDownHostVyn {
    SERVIORA_CLASS(THostEdit, TEdit)
public:
    using TEdit::TEdit;
    // Each CloseDropDown call adds one entry: true when the pop-up accepted, false when it
    // dismissed.
    std::vector<bool> closes;
    void CloseDropDown(bool accept) override { closes.push_back(accept); }
};

}  // namespace

TEST_F(CalculatorTest, ThePopupTellsItsEditorToClose) {
    THostEdit* host = Place<THostEdit>(form, 10, 10, 100, 24);
    auto* popup = TPopupCalculatorVyn::Create(host);
    popup->SetParent(form);
    // The outer width is 4 more than the client width; the click offsets further on take this as 2
    // pixels on each side.
    EXPECT_EQ(popup->ClientWidth(), 184);
    EXPECT_EQ(popup->Width(), 184 + 4);
    // Because the pop-up cannot take focus, clicks on its keys leave the focus in the editor.
    EXPECT_FALSE(popup->CanFocus());
    Feed(*popup, "12+7\n");
    EXPECT_EQ(popup->ShownText(), "19");
    EXPECT_TRUE(host->closes.empty());
    EXPECT_TRUE(popup->EnterClosesPopup());
    popup->FeedKey('\r');
    EXPECT_EQ(host->closes, std::vector<bool>{true});
    EXPECT_EQ(popup->CurrentValue().AsDouble(), 19);
    // "0 - 5" waits for Enter to compute -5; the next Enter closes.
    popup->LoadValue(0);
    // Starting from the loaded 0, "-5" is pending until Enter computes −5, and that Enter does not
    // close; the "=" that follows, with nothing pending, closes.
    Feed(*popup, "-5\n");
    EXPECT_EQ(popup->ShownText(), "-5");
    EXPECT_EQ(host->closes.size(), 1u);
    Feed(*popup, "=");
    EXPECT_EQ(host->closes, (std::vector<bool>{true, true}));
    // Escape closes the pop-up without accepting.
    popup->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(host->closes.back(), false);
    // The pop-up claims Enter as a special key by answering 1, and that message also closes it
    // accepting.
    EXPECT_EQ(popup->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0), 1);
    EXPECT_EQ(host->closes.back(), true);
    // The queued close-up message closes the pop-up without accepting.
    popup->Perform(QueuedCloseUpMessage, 0, 0);
    EXPECT_EQ(host->closes.back(), false);
    // C clears first; dividing by zero then leaves an error variant as the current value rather
    // than a number.
    Feed(*popup, "C5/0=");
    EXPECT_TRUE(VarIsError(popup->CurrentValue()));

    // A click on a key leaves the focus in the editor.
    host->SetFocus();
    ProcessMessages();
    ShowDropDownAt(popup, form->ClientToScreen(TPoint{10, 40}));
    ProcessMessages();
    popup->ClearAll();
    // The 7 key's client point (19, 40) is moved by the 2-pixel frame on each axis.
    SimulateClick(popup->Handle(), POINT{19 + 2, 40 + 2});  // 7, inside the frame
    ProcessMessages();
    EXPECT_EQ(popup->ShownText(), "7");
    EXPECT_TRUE(host->Focused());
    popup->Invalidate();
    ProcessMessages();
    EXPECT_TRUE(SaveWindowScreenshot(popup->Handle(), ScreenshotDir() + "dbgrid-popup-calculator.png"));
}
