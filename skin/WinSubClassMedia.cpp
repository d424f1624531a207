// The media player's covering panel and its painter.
#include "skin/WinSubClassMedia.h"

#include <utility>

#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"

// Each name is looked for as a substring of the player's set properties, index for index with
// kResourceNames.
const std::array<const char*, TWMediaPlayer::kButtonCount> TWMediaPlayer::kButtonNames = {
    "btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack", "btRecord", "btEject"};

namespace {

constexpr const char* kResourceNames[TWMediaPlayer::kButtonCount] = {
    "MPPLAY", "MPPAUSE", "MPSTOP", "MPNEXT", "MPPREV", "MPSTEP", "MPBACK", "MPRECORD", "MPEJECT"};

// A glyph from the module's resources; empty when it is missing.
std::unique_ptr<TBitmap> Glyph(const char* colour, const char* name) {
    // The resource name is the colour prefix, an underscore and the button name; a failed load
    // leaves an empty bitmap that Paint skips.
    auto glyph = std::make_unique<TBitmap>();
    try {
        glyph->LoadFromResourceName(HInstance, AnsiString(colour) + "_" + name);
    } catch (const Exception&) {
        // The skin's button frames are still drawn.
    }
    return glyph;
}

}  // namespace

// Three glyph sets are loaded per button: enabled, disabled and coloured.
TWMediaPlayer::TWMediaPlayer(TComponent* owner) : TCustomPanel(owner) {
    for (int i = 0; i < kButtonCount; ++i) {
        enabledGlyphs_[i] = Glyph("EN", kResourceNames[i]);
        disabledGlyphs_[i] = Glyph("DI", kResourceNames[i]);
        colouredGlyphs_[i] = Glyph("CL", kResourceNames[i]);
    }
}

TWMediaPlayer::~TWMediaPlayer() { ForgetWaitingFree(dynamic_cast<const void*>(this)); }

void TWMediaPlayer::ReadButtons() {
    // Each set property is read as text and each button name is tested as a substring;
    // VisibleCount counts the visible ones for ButtonWidth.
    const AnsiString visible = GetSetPropByName(Player, "VisibleButtons");
    const AnsiString enabled = GetSetPropByName(Player, "EnabledButtons");
    const AnsiString coloured = GetSetPropByName(Player, "ColoredButtons");
    VisibleCount = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        Visible[i] = visible.find(kButtonNames[i]) != AnsiString::npos;
        Enabled[i] = enabled.find(kButtonNames[i]) != AnsiString::npos;
        Colored[i] = coloured.find(kButtonNames[i]) != AnsiString::npos;
        if (Visible[i]) ++VisibleCount;
    }
}

// Visible buttons sit side by side, ButtonWidth wide from x 0; both edges count, so with width 40,
// x = 40 hits the first visible button, and kButtonCount means no button.
int TWMediaPlayer::HitTest(int x) const {
    int start = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!Visible[i]) continue;
        if (x >= start && x <= start + ButtonWidth) return i;
        start += ButtonWidth;
    }
    return kButtonCount;
}

void TWMediaPlayer::Paint() {
    ReadButtons();
    const TRect client = ClientRect();
    const TColor face = SkinData->Colour(TSkinData::kButtonFaceIndex);
    // With no visible buttons the panel is only filled with the face colour, which also keeps the
    // division below from dividing by zero.
    if (VisibleCount == 0) {
        Canvas()->Brush()->SetColor(face);
        Canvas()->FillRect(client);
        return;
    }
    // Integer division: a 200-pixel client with 3 visible buttons gives 66 each, leaving 2 pixels
    // of face colour on the right.
    ButtonWidth = client.right / VisibleCount;
    // Everything is drawn into a 32-bit bitmap first, then copied to the panel in one BitBlt.
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(client.right, client.bottom);
    HDC dc = picture.Canvas()->Handle();
    FillSolid(dc, client, face);
    const TDataSkinButton* buttons = SkinData->Buttons();
    const bool hasButtons = buttons && buttons->Bitmap && !buttons->Bitmap->Empty();
    int x = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!Visible[i]) continue;
        const TRect place{x, 0, x + ButtonWidth, client.bottom};
        const bool down = Pressed && i == PressedIndex;
        // Frame 3 for a disabled button, 2 for the pressed one, else 1.
        const int frame = !Enabled[i] ? 3 : down ? 2 : 1;
        if (hasButtons)
            DrawSkinCell(dc, place, buttons->Bitmap.get(), buttons->Margins(), frame, std::max<int>(buttons->Frame, 1),
                         buttons->Trans == 1, buttons->Tile != 0, false);
        TBitmap* glyph = !Enabled[i] ? disabledGlyphs_[i].get() : Colored[i] ? colouredGlyphs_[i].get()
                                                                              : enabledGlyphs_[i].get();
        if (!glyph->Empty()) {
            // The glyph is centred in its place and moves one pixel right and down while pressed.
            const int gx = x + (ButtonWidth - glyph->Width()) / 2 + (down ? 1 : 0);
            const int gy = (client.bottom - glyph->Height()) / 2 + (down ? 1 : 0);
            // Pixels in the olive colour are left out when the glyph is drawn.
            DrawTransparent(dc, TRect{gx, gy, gx + glyph->Width(), gy + glyph->Height()}, glyph,
                            ColorToRGB(clOlive));
        }
        x += ButtonWidth;
    }
    BitBlt(Canvas()->Handle(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void TWMediaPlayer::WMLButtonDown(TMessage& Message) {
    Pressed = true;
    TCustomPanel::Dispatch(Message);
    // The press goes on to the player and mouse capture is released, then the button under the
    // pointer is remembered for the release.
    if (Player) Player->Perform(WM_LBUTTONDOWN, Message.WParam, Message.LParam);
    ReleaseCapture();
    HitIndex = HitTest(GET_X_LPARAM(Message.LParam));
    PressedIndex = HitIndex;
    Repaint();
}

void TWMediaPlayer::WMLButtonUp(TMessage& Message) {
    Pressed = false;
    TCustomPanel::Dispatch(Message);
    HitIndex = HitTest(GET_X_LPARAM(Message.LParam));
    // The player gets the release only when it lands on the same button as the press.
    if (HitIndex == PressedIndex && Player) Player->Perform(WM_LBUTTONUP, Message.WParam, Message.LParam);
    PressedIndex = HitIndex;
    Repaint();
}

// ---- the painter ----

TSkinMP::~TSkinMP() {
    // The free notification is removed so the panel does not call back into a freed painter.
    if (PlayerPanel) PlayerPanel->RemoveFreeNotification(this);
}

void TSkinMP::AttachControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool swapColor) {
    if (Attached) return;
    TSkinControl::AttachControl(form, skinData, canvas, swapColor);
    if (!Control) return;
    // The panel is owned by the skin form when there is one, else by the painter, and takes the
    // player's parent, bounds and visibility.
    PlayerPanel = new TWMediaPlayer(SkinForm ? static_cast<TComponent*>(SkinForm) : this);
    PlayerPanel->FreeNotification(this);
    PlayerPanel->Player = Control;
    PlayerPanel->Painter = this;
    PlayerPanel->SkinData = SkinData;
    PlayerPanel->SetTag(SkinData->DisableTag());
    PlayerPanel->SetBoundsRect(Control->BoundsRect());
    PlayerPanel->SetParent(Control->Parent());
    PlayerPanel->SetVisible(Control->Visible());
}

void TSkinMP::AfterMessage(TMessage& message) {
    // Moves and visibility changes of the player are copied to the panel; other messages go to the
    // base.
    if (message.Msg == WM_WINDOWPOSCHANGED && PlayerPanel) {
        PlayerPanel->SetBoundsRect(Control->BoundsRect());
    } else if (message.Msg == CM_VISIBLECHANGED && PlayerPanel) {
        PlayerPanel->SetVisible(Control->Visible());
    } else {
        TSkinControl::AfterMessage(message);
    }
}

void TSkinMP::RestoreColor() {
    TSkinControl::RestoreColor();
    // Once the window is destroyed or the panel is gone, there is nothing to let go.
    if (PainterState == kWindowDestroyed || !PlayerPanel) return;
    // The panel's own press may run a loop the skin went in (the player's
    // click showing a box): it hides at once, belongs to nothing that goes
    // with the skin, and goes once that press returned.
    TWMediaPlayer* going = std::exchange(PlayerPanel, nullptr);
    going->RemoveFreeNotification(this);
    going->Player = nullptr;
    going->Painter = nullptr;
    going->SetVisible(false);
    if (going->Owner()) going->Owner()->RemoveComponent(going);
    DeleteWhenNoHandlerRuns(going);
}

void TSkinMP::Notification(TComponent* component, TOperation operation) {
    TSkinControl::Notification(component, operation);
    // The pointer is cleared when the panel is freed elsewhere, so RestoreColor and the destructor
    // leave it alone.
    if (operation == opRemove && component == PlayerPanel) PlayerPanel = nullptr;
}
