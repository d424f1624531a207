// The skinned menu bar: its buttons, layout and painting, opening a
// button's drop-down, and the message filter that moves between drop-downs.
#include "skin/WinSkinMenu.h"

#include <algorithm>

#include "platform/ui/forms.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"

// ---- frame elements -----------------------------------------------------------------

TNCObject::~TNCObject() {
    // The form's hot pointer is cleared when this element is destroyed, so the form never calls
    // MouseLeave on a freed element.
    if (Form && Form->HotButton == this) Form->HotButton = nullptr;
}

// Pressing hands the hot role to this element and marks it pressed.
void TNCObject::MouseDown() {
    // The previous hot element is returned to normal even when this one is hidden; a hidden
    // element then takes no state.
    if (Form->HotButton && Form->HotButton != this) Form->HotButton->MouseLeave();
    if (!Visible) return;
    Form->HotButton = this;
    State = kPressed;
    Paint();
}

// Release leaves the element hot rather than normal, because the cursor is still over it.
void TNCObject::MouseUp() {
    if (!Visible) return;
    State = kHot;
    Paint();
}

void TNCObject::MouseMove() {
    // Repeated moves over the element that is already hot return here without repainting.
    if (Form->HotButton == this) return;
    if (Form->HotButton) Form->HotButton->MouseLeave();
    if (!Visible) return;
    Form->HotButton = this;
    State = kHot;
    Paint();
}

void TNCObject::MouseLeave() {
    if (!Visible) return;
    Form->HotButton = nullptr;
    State = kNormal;
    Paint();
}

// The text is measured first with DT_CALCRECT, and the measured box is then centred in rect both
// ways; `alignment` only picks the DrawText flag within that box. For example, a 100-pixel-wide
// rect and 40-pixel-wide text give placed.left = rect.left + 30.
void DrawCentredCaption(TCanvas* canvas, const TRect& rect, const WideString& text, bool enabled,
                        TAlignment alignment) {
    const HDC dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetStyle(TFontStyles{});
    const UINT align = alignment == taLeftJustify ? DT_LEFT : alignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    RECT measured = rect;
    SkinDrawText(canvas->Handle(), text, &measured, align | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE);
    const int w = measured.right - measured.left, h = measured.bottom - measured.top;
    RECT placed{rect.left + (rect.right - rect.left - w) / 2, rect.top + (rect.bottom - rect.top - h) / 2, 0, 0};
    placed.right = placed.left + w;
    placed.bottom = placed.top + h;
    // A disabled caption replaces whatever colour the caller set with the button-shadow colour.
    if (!enabled) canvas->Font()->SetColor(clBtnShadow);
    SetTextColor(canvas->Handle(), ColorToRGB(canvas->Font()->Color()));
    SkinDrawText(canvas->Handle(), text, &placed, align | DT_EXPANDTABS | DT_SINGLELINE);
}

namespace {

// The class library's item of a bar entry: by its command, or, for an entry
// that opens a sub-menu, by that sub-menu's handle.
TMenuItem* ItemOf(TMenu* menu, const MENUITEMINFO& info) {
    // With no class-library menu there is nothing to match, so the result is null.
    if (!menu) return nullptr;
    // The command id is tried first; the sub-menu handle is tried only when no item has that
    // command.
    if (TMenuItem* item = menu->FindItem(info.wID)) return item;
    return info.hSubMenu ? menu->FindItem(UINT(info.hSubMenu), fkHandle) : nullptr;
}


TColor CaptionColour(const TMenuBtn& button) {
    return button.SkinData->Colour(button.ItemEnabled ? TSkinData::kMenuBarTextIndex : TSkinData::kButtonShadowIndex);
}

// Screen may be null; callers then keep the canvas's default font.
TFont* MenuFont() { return Screen ? Screen->MenuFont() : nullptr; }

}  // namespace

// Repaints one button straight onto the window DC. It takes the button's slice of the bar
// background saved by TWinSkinMenu::Paint, so nothing is drawn until the bar has been painted
// once.
void TMenuBtn::Paint() {
    TWinSkinMenu* bar = Form->MenuBar.get();
    if (!bar || !bar->Background || bar->Background->Empty()) return;
    const HDC dc = GetWindowDC(Form->Window);
    TCanvas canvas;
    canvas.SetHandle(dc);
    const TRect& barRect = bar->BarRect;
    // The background bitmap starts at the bar's origin, so the button's window coordinates are
    // shifted by BarRect to find its slice.
    BitBlt(dc, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, bar->Background->Canvas()->Handle(),
           Rect.left - barRect.left, Rect.top - barRect.top, SRCCOPY);
    if (State == kHot || State == kPressed) {
        canvas.Brush()->SetColor(SkinData->Colour(TSkinData::kButtonHilightIndex));
        canvas.FrameRect(Rect);
    }
    if (TFont* font = MenuFont()) canvas.Font()->Assign(font);
    canvas.Font()->SetColor(CaptionColour(*this));
    DrawCentredCaption(&canvas, Rect, Caption, ItemEnabled, taCenter);
    // The canvas lets go of the DC before the DC is released, so it never holds a released handle.
    canvas.SetHandle(0);
    ReleaseDC(Form->Window, dc);
}

// ---- the bar ------------------------------------------------------------------------

TWinSkinMenu::TWinSkinMenu(TComponent* owner) : TComponent(owner), Background(std::make_unique<TBitmap>()) {}

TWinSkinMenu::~TWinSkinMenu() = default;

// The button belongs to Buttons; the returned pointer stays valid only until Buttons is cleared.
TMenuBtn* TWinSkinMenu::NewButton(int index) {
    auto button = std::make_unique<TMenuBtn>(Form);
    button->SkinData = SkinData;
    button->Index = index;
    button->Visible = true;
    Buttons.push_back(std::move(button));
    return Buttons.back().get();
}

// A button for the bar's entry at `index` as the menu handle reports it;
// `info` and `text` keep what was read.
TMenuBtn* TWinSkinMenu::NewButtonOfEntry(int index, MENUITEMINFO& info, char (&text)[80]) {
    // At most 80 bytes of entry text are read, because cch is the size of the caller's buffer.
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = sizeof text;
    GetMenuItemInfo(MenuHandle, UINT(index), TRUE, &info);
    TMenuBtn* button = NewButton(index);
    button->SubMenu = info.hSubMenu;
    // An entry counts as enabled only when neither the disabled nor the grayed flag is set.
    button->ItemEnabled = !(info.fState & (MFS_DISABLED | MFS_GRAYED));
    button->Command = info.wID;
    button->Caption = SkinAnsiToWide(text);
    return button;
}

void TWinSkinMenu::LoadItems() {
    // GetVersion keeps the major version in the low byte and the minor version in the next byte.
    // An NT major version below 5, or version 4.0, takes the class-library path instead of reading
    // the menu handle.
    const DWORD version = SkinVersionWord ? SkinVersionWord : GetVersion();
    const int major = int(version & 0xFF), minor = int((version >> 8) & 0xFF);
    if ((SkinIsNT && major < 5) || (major == 4 && minor == 0)) {
        LoadItemsFromMenu();
        return;
    }
    // When the window has no menu at the moment, the handle kept from an earlier load is used.
    if (const HMENU menu = GetMenu(Form->Window)) MenuHandle = menu;
    if (!MenuHandle) return;
    // A form without a class-library menu returns here before Buttons is cleared, so the old
    // buttons stay.
    if (auto* form = dynamic_cast<TCustomForm*>(Form->Form)) {
        Menu = form->Menu();
        if (!Menu) return;
    }
    Buttons.clear();
    ItemCount = GetMenuItemCount(MenuHandle);
    if (ItemCount <= 0) return;
    for (int i = 0; i < ItemCount; ++i) {
        char text[80] = {};
        MENUITEMINFO info;
        TMenuBtn* button = NewButtonOfEntry(i, info, text);
        // A matching class-library item overrides the caption and enabled state. An item with no
        // children drops its sub-menu, so its button carries a command and opens no drop-down.
        if (TMenuItem* item = ItemOf(Menu, info)) {
            button->Caption = GetTextPropByName(item, "Caption");
            button->ItemEnabled = item->Enabled();
            button->MenuItem = item;
            if (item->Count() == 0) button->SubMenu = 0;
        }
    }
    // Removing the native menu bar leaves the frame free for the skinned bar; the buttons keep
    // MenuHandle.
    SetMenu(Form->Window, 0);
}

void TWinSkinMenu::LoadItemsFromMenu() {
    Buttons.clear();
    if (!Menu) return;
    TMenuItem* items = Menu->Items();
    ItemCount = items->Count();
    for (int i = 0; i < ItemCount; ++i) {
        TMenuItem* item = items->Items(i);
        TMenuBtn* button = NewButton(i);
        button->Visible = item->Visible();
        button->ItemEnabled = item->Enabled();
        button->Command = item->Command();
        button->Caption = GetTextPropByName(item, "Caption");
        button->MenuItem = item;
        // The sub-menu is taken from the handle at the same position as the class-library item.
        if (item->Count() > 0 && MenuHandle) button->SubMenu = GetSubMenu(MenuHandle, i);
    }
    SetMenu(Form->Window, 0);
}

void TWinSkinMenu::LoadMDIItems() {
    if (const HMENU menu = GetMenu(Form->Window)) MenuHandle = menu;
    if (!MenuHandle) return;
    if (auto* form = dynamic_cast<TCustomForm*>(Form->Form)) Menu = form->Menu();
    Buttons.clear();
    ItemCount = GetMenuItemCount(MenuHandle);
    for (int i = 0; i < ItemCount; ++i) {
        char text[80] = {};
        MENUITEMINFO info;
        TMenuBtn* button = NewButtonOfEntry(i, info, text);
        // Only entries whose handle text is empty are looked up in the class-library menu; the
        // others keep what the handle reported.
        if (text[0] || !Menu) continue;
        if (TMenuItem* item = ItemOf(Menu, info)) {
            button->Caption = GetTextPropByName(item, "Caption");
            button->ItemEnabled = item->Enabled();
            button->MenuItem = item;
            button->Command = item->Command();
        }
    }
    SetMenu(Form->Window, 0);
    // Unlike the other loaders, this one lays the buttons out at once, using the current BarRect.
    Layout();
}

bool TWinSkinMenu::RightToLeft() const { return Menu && Menu->BiDiMode() == bdRightToLeft; }

// With no bar element the offset is 6. Otherwise it is the element's edge width plus 8 for
// right-to-left or plus 4, and a bar narrower than that gets 12. For example, LeftWidth 10 gives
// 14, but a 10-pixel-wide bar gets 12.
int TWinSkinMenu::StartOffset(int barWidth) const {
    TDataSkinObject* element = SkinData->MenuBar();
    if (!element) return 6;
    const int start = RightToLeft() ? element->RightWidth + 8 : element->LeftWidth + 4;
    return barWidth < start ? 12 : start;
}

// Each visible button gets its text width plus 10. Left-to-right buttons run from the offset;
// right-to-left buttons run leftwards from barWidth minus the offset. For example, a start of 14
// and captions 30 and 20 wide give 14..54 and 54..84 from bar.left.
void TWinSkinMenu::PlaceButtons(HDC measuringDC, const TRect& bar) {
    const int barWidth = bar.right - bar.left, barHeight = bar.bottom - bar.top;
    int x = StartOffset(barWidth);
    if (RightToLeft()) {
        x = barWidth - x;
        // Visible caption buttons of a maximized MDI child sit on the bar, so right-to-left
        // placement begins 5 pixels left of the leftmost one.
        if (Form->Kind == TWinSkinForm::kMDIFrame && Form->HasMaximizedChild()) {
            for (const auto& caption : Form->CaptionButtons)
                if (caption->Element->Visibility == 100 && !caption->Element->Bitmap->Empty())
                    x = std::min(x, int(caption->Rect.left - bar.left) - 5);
        }
    }
    for (const auto& button : Buttons) {
        if (!button->Visible) {
            // A hidden button gets an empty rectangle, so ButtonAt can never hit it.
            button->Rect = TRect{};
            continue;
        }
        int width = 0;
        if (!button->Caption.empty()) {
            RECT measured{0, 0, 0, 0};
            SkinDrawText(measuringDC, button->Caption, &measured, DT_CALCRECT | DT_NOCLIP);
            width = measured.right - measured.left + 10;
        }
        const int left = RightToLeft() ? x - width : x;
        // Buttons span the bar's full height less one pixel; an empty caption gives a zero-width
        // button.
        button->Rect = TRect{bar.left + left, bar.top, bar.left + left + width, bar.top + barHeight - 1};
        x = RightToLeft() ? x - width : x + width;
    }
}

void TWinSkinMenu::Layout() {
    TBitmap measure;
    // A 1x1 bitmap is enough to get a DC that measures text in the menu font.
    measure.SetSize(1, 1);
    if (TFont* font = MenuFont()) measure.Canvas()->Font()->Assign(font);
    PlaceButtons(measure.Canvas()->Handle(), BarRect);
}

void TWinSkinMenu::Paint(HDC dc, const TRect& rect) {
    // Draws the whole bar off-screen in the shared work bitmap and copies it to dc in one blit.
    TBitmap* work = SkinWorkBitmap();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!work || w <= 0 || h <= 0) return;
    work->SetSize(w, h);
    const TRect local{0, 0, w, h};
    if (TDataSkinObject* element = SkinData->MenuBar(); element && !element->Bitmap->Empty()) {
        // The skin bitmap's first frame is used when the form is active and its second when it is
        // inactive.
        const int frame = Form->Active ? 1 : 2;
        if (element->Tile == 1)
            DrawSkinCell(work->Canvas()->Handle(), local, element->Bitmap.get(), element->Margins(), frame, 2, false,
                         false, true);
        else
            LaySkinStrip(work, element->Bitmap.get(), element->Margins(), frame, 2, true);
    } else {
        TColor colour = SkinData->Colour(TSkinData::kMenubarIndex);
        // Without a menu-bar colour, the button-face colour is used.
        if (colour == clNone) colour = SkinData->Colour(TSkinData::kButtonFaceIndex);
        work->Canvas()->Brush()->SetColor(colour);
        work->Canvas()->FillRect(local);
    }
    // The bar's position and its background are saved before any caption is drawn, so
    // TMenuBtn::Paint can restore a button's slice without leftover text.
    BarRect = rect;
    Background->Assign(work);
    TCanvas* canvas = work->Canvas();
    if (TFont* font = MenuFont()) canvas->Font()->Assign(font);
    canvas->Brush()->SetStyle(bsClear);
    SetBkMode(canvas->Handle(), TRANSPARENT);
    Painting = true;
    PlaceButtons(canvas->Handle(), rect);
    for (const auto& button : Buttons) {
        if (!button->Visible || button->Caption.empty()) continue;
        TRect place = button->Rect;
        // Button rectangles are kept in window coordinates and are shifted here into the bitmap's
        // coordinates.
        OffsetRect(&place, -rect.left, -rect.top);
        canvas->Font()->SetColor(CaptionColour(*button));
        DrawCentredCaption(canvas, place, button->Caption, button->ItemEnabled, taCenter);
    }
    Painting = false;
    if (Form->Kind == TWinSkinForm::kMDIFrame && Form->HasMaximizedChild()) {
        for (const auto& caption : Form->CaptionButtons) {
            TDataSkinSysButton* e = caption->Element;
            if (e->Visibility != 100 || e->Bitmap->Empty()) continue;
            TRect place = caption->Rect;
            OffsetRect(&place, -Form->FrameLeft, -Form->FrameTop);
            DrawSkinFrame(canvas->Handle(), place, e->Bitmap.get(), 1, std::max(1, int(e->Frame)), true);
        }
        // The manager is told once that a maximized MDI child exists.
        if (!SkinManager()->MaximizedMDIChild) SkinManager()->SetMaximizedMDIChild(true);
    }
    BitBlt(dc, rect.left, rect.top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

// The first button whose rectangle holds the point wins; buttons with empty captions are never
// hit.
TMenuBtn* TWinSkinMenu::ButtonAt(POINT point) const {
    for (const auto& button : Buttons)
        if (!button->Caption.empty() && PtInRect(&button->Rect, point)) return button.get();
    return nullptr;
}

// ---- tracking a drop-down -------------------------------------------------------------

namespace {

// The current item is known by the menu that holds it and, for an item
// with sub-items, by its sub-menu.
struct MenuTracking {
    // filter is 0 while no message filter is installed; buttonIndex is -1 while no button is open.
    // This one shared instance allows only one drop-down to be tracked at a time.
    int filter = 0;
    TWinSkinForm* form = nullptr;
    bool hasCurrentItem = false;
    HMENU currentParent = 0;
    HMENU currentSubMenu = 0;
    int buttonIndex = -1;
    bool firstMessageSeen = false;
    bool switching = false;
    POINT lastCursor{};
};

MenuTracking tracking;

// Every path returns false, so each message continues to the menu after it has been looked at.
bool MenuFilter(int code, MSG& msg) {
    TWinSkinForm* form = tracking.form;
    if (code != MSGF_MENU || !form || !form->MenuBar) return false;
    TWinSkinMenu* bar = form->MenuBar.get();
    // For a right-to-left bar, the left and right keys are swapped once an item is known, so the
    // arrows move across the bar in its visual direction.
    if (tracking.hasCurrentItem && bar->Menu && bar->Menu->BiDiMode() == bdRightToLeft &&
        msg.message == WM_KEYDOWN) {
        if (msg.wParam == VK_LEFT)
            msg.wParam = VK_RIGHT;
        else if (msg.wParam == VK_RIGHT)
            msg.wParam = VK_LEFT;
    }
    // A down key is posted on the first message seen, which moves the selection into the newly
    // opened drop-down.
    if (!tracking.firstMessageSeen) {
        tracking.firstMessageSeen = true;
        PostMessage(msg.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    }
    const int count = int(bar->Buttons.size());
    TMenuBtn* target = nullptr;
    switch (msg.message) {
    case WM_KEYDOWN:
        // Return and Escape clear switching, so the close notice that follows ends tracking.
        if (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) tracking.switching = false;
        if (count == 0) break;
        // Right moves to the next button only when the current item has no sub-menu to open; it
        // wraps, so index 2 of 3 goes to 0.
        if (msg.wParam == VK_RIGHT && (!tracking.hasCurrentItem || !tracking.currentSubMenu))
            target = bar->Buttons[(tracking.buttonIndex + 1) % count].get();
        // Left moves to the previous button only from the dropped menu's own level, not from a
        // nested sub-menu; index 0 of 3 goes to 2.
        if (msg.wParam == VK_LEFT) {
            const bool ownLevel = !tracking.hasCurrentItem || tracking.currentParent == form->DroppedMenu ||
                                  (tracking.currentSubMenu && tracking.currentSubMenu == form->DroppedMenu);
            if (ownLevel) target = bar->Buttons[(tracking.buttonIndex + count - 1) % count].get();
        }
        break;
    case WM_SYSKEYDOWN:
        // Pressing Alt ends tracking.
        if (msg.wParam == VK_MENU) form->EndTracking();
        return false;
    case WM_MENUSELECT: {
        const HMENU menu = HMENU(msg.lParam);
        // A selection notice with flags 0xFFFF and no menu means the menu closed. During a switch,
        // this close belongs to the old drop-down, so tracking continues.
        if (HIWORD(msg.wParam) == 0xFFFF && !menu) {
            if (!tracking.switching) form->EndTracking();
            return false;
        }
        tracking.switching = false;
        tracking.hasCurrentItem = true;
        tracking.currentParent = menu;
        // For a popup entry the low word is a position, and GetSubMenu gives the sub-menu it
        // opens.
        tracking.currentSubMenu = (HIWORD(msg.wParam) & MF_POPUP) ? GetSubMenu(menu, LOWORD(msg.wParam)) : 0;
        break;
    }
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {  // the bar is the window's frame: moves over it come as non-client moves
        POINT cursor = msg.pt;
        // Only a real change of cursor position can switch buttons; the first position comes from
        // StartMenuTracking.
        if (cursor.x != tracking.lastCursor.x || cursor.y != tracking.lastCursor.y) {
            target = bar->ButtonAt(form->ScreenToFrame(cursor));
            tracking.lastCursor = cursor;
        }
        break;
    }
    default: break;
    }
    // switching is set before the click, so the close of the current drop-down does not end
    // tracking.
    if (target && target->Index != tracking.buttonIndex) {
        tracking.switching = true;
        form->ClickMenuButton(target);
    }
    return false;
}

}  // namespace

// The filter is installed only once; calls made while switching buttons keep it. The current-item
// fields are reset by EndMenuTracking, not here.
void StartMenuTracking(TWinSkinForm* form, int buttonIndex) {
    tracking.form = form;
    tracking.buttonIndex = buttonIndex;
    tracking.switching = false;
    tracking.firstMessageSeen = false;
    GetCursorPos(&tracking.lastCursor);
    if (!tracking.filter) tracking.filter = AddMessageFilter(&MenuFilter);
}

void EndMenuTracking() {
    // std::exchange removes the filter and resets its id to 0 in one step.
    if (tracking.filter) RemoveObserver(std::exchange(tracking.filter, 0));
    tracking.hasCurrentItem = false;
    tracking.currentParent = tracking.currentSubMenu = 0;
    tracking.buttonIndex = -1;
    tracking.firstMessageSeen = false;
}
