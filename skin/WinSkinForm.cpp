// Form skinning: attaching to a window, the three-stage window procedure,
// the form and multiple-document client hooks, and giving the window back.
#include "skin/WinSkinForm.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/win/msgqueue.h"
#include "platform/win/screens.h"
#include "platform/win/userinput.h"
#include "platform/win/winmdi.h"
#include "platform/win/winmenu.h"
#include "platform/win/winpaint.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSubClass.h"

namespace {


// The two element actions for which NonClientMouse treats a double click on a caption button as
// closing the window; any other action swallows the double click.
bool IsIconAction(int action) { return action == 3 || action == 11; }

// Every item of the menu and of its sub-menus is drawn by the skin.
void AddOwnerDraw(HMENU menu) {
    // GetMenuItemCount gives -1 for a bad handle, so the loop then runs zero times.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFO info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        // Reads the item's type and sub-menu; an item whose information cannot be read is skipped
        // and its sub-menu is not visited.
        if (!GetMenuItemInfo(menu, UINT(i), TRUE, &info)) continue;
        // Only the type is written back, so the sub-menu link stays as it was and the owner-draw
        // bit is added to whatever type flags the item already had.
        info.fMask = MIIM_FTYPE;
        info.fType |= MFT_OWNERDRAW;
        SetMenuItemInfo(menu, UINT(i), TRUE, &info);
        // Recursion reaches nested sub-menus at any depth.
        if (info.hSubMenu) AddOwnerDraw(info.hSubMenu);
    }
}

// Command ids that SkinStage2 reposts as WM_SYSCOMMAND when they arrive as WM_COMMAND, so they
// take the WMSysCommand road.
bool IsSystemCommand(UINT id) {
    switch (id) {
    case SC_SIZE: case SC_MOVE: case SC_MINIMIZE: case SC_MAXIMIZE: case SC_NEXTWINDOW: case SC_PREVWINDOW:
    case SC_CLOSE: case SC_RESTORE:
        return true;
    default:
        return false;
    }
}

// All shared skin state touched here (maximized MDI child flag, MDI client and frame, menu kind,
// Started) goes through this one manager object.
TSkinManage& Manager() { return *CreateSkinManager(); }

// The skinned system menu may be up, its loop running under ShowSystemMenu,
// as the skin lets the window go or builds the menu anew: it goes once the
// command chosen in it ran.
void DropSystemMenu(std::unique_ptr<TPopupMenu>& menu) {
    // Ownership passes to DeleteWhenNoHandlerRuns and the pointer is left empty, so calling this
    // again, or on an empty pointer, does nothing.
    if (menu) DeleteWhenNoHandlerRuns(menu.release());
}

}  // namespace

// The double-click time is read once here; ShowSystemMenu compares click times against it.
TWinSkinForm::TWinSkinForm(TComponent* owner) : TComponent(owner), SharedCanvas(std::make_unique<TCanvas>()) {
    MakeCaptionFont();
    DoubleClickTime = GetDoubleClickTime();
}

TWinSkinForm::~TWinSkinForm() {
    // The form may be gone already: only the link is cut.
    if (formLink_) *formLink_ = nullptr;
    // Teardown frees painters, caption buttons, the menu bar and the timer before the thunks, and
    // an open system menu is handed off rather than deleted.
    FreePainters();
    FreeCaptionButtons();
    MenuBar.reset();
    Timer.reset();
    DropSystemMenu(SystemMenu);
    // The two window-procedure thunks made in AttachWindow are freed only if they were made.
    if (objectInstance_) FreeObjectInstance(objectInstance_);
    if (clientInstance_) FreeObjectInstance(clientInstance_);
    // The manager, if there is one, forgets this window by its handle.
    if (TSkinManage* manager = SkinManager()) manager->RemoveForm(Window);
}

void TWinSkinForm::MakeCaptionFont() {
    NONCLIENTMETRICS metrics;
    // If the metrics cannot be read, no caption font is made and ResizeForFrame measures the title
    // with the bitmap's own font.
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    captionFont_ = std::make_unique<TFont>();
    captionFont_->SetHandle(CreateFontIndirect(&metrics.lfCaptionFont));
}

// ---- attaching --------------------------------------------------------------

void TWinSkinForm::AttachForm(TSkinData* skinData, TControl* form) {
    // Form is set before AttachWindow runs, because FindMDIClient records it as the MDI frame and
    // the menu bar takes its menu from it.
    Form = form;
    // The before-skin callback sees the form, window and class-name text before any style,
    // procedure or colour is changed.
    if (skinData->OnBeforeSkinForm()) skinData->OnBeforeSkinForm()(form, Window, ClassNameText);
    if (skinData->SkinControls().Contains(xcMenuItem)) SetPropByName(form, "AutoScroll", "False");
    AttachWindow(skinData);
    // The form-level hook exists only when the skin draws the frame.
    if (FrameSkinned) {
        savedWindowProc_ = form->WindowProc();
        // The lambda holds its own copy of the shared link; the destructor and UnhookForm set the
        // pointee to null, so a hook still in the form's chain forwards to the saved procedure
        // instead of reaching a freed object.
        formLink_ = std::make_shared<TWinSkinForm*>(this);
        formHook_ = TWndMethod([link = formLink_, saved = savedWindowProc_](TMessage& message) {
            if (*link)
                (*link)->FormWndProc(message);
            else
                saved(message);
        });
        form->SetWindowProc(formHook_);
    }
    // SavedColor is put back by Restore and Unhook unless the window is being destroyed.
    SavedColor = form->Color();
    form->SetColor(skinData->Colour(TSkinData::kButtonFaceIndex));
    if (skinData->SkinControls().Contains(xcMenuItem)) SetMainMenuOwnerDraw(form, true);
}

void TWinSkinForm::AttachWindow(TSkinData* skinData) {
    // A second attach to the same window does nothing once it is subclassed.
    if (subclassed_) return;
    Manager().Started = true;
    SkinData = skinData;
    // The 250 ms timer stays off until Activate or WMNCActivate enables it; it drives FormTimer's
    // hot-button check.
    Timer = std::make_unique<TTimer>(nullptr);
    Timer->SetEnabled(false);
    Timer->SetInterval(250);
    Timer->SetOnTimer(TNotifyEvent(this, &TWinSkinForm::FormTimer));

    // The skin draws the frame only when main-menu skinning is on; an MDI child can turn it off
    // again below.
    FrameSkinned = skinData->SkinControls().Contains(xcMainMenu);
    Style = GetWindowLong(Window, GWL_STYLE);
    const LONG exStyle = GetWindowLong(Window, GWL_EXSTYLE);
    // RightToLeft makes DropDown anchor a drop-down at the menu button's right edge and align it
    // to the right.
    RightToLeft = exStyle & WS_EX_LEFTSCROLLBAR;
    IsChild = Style & WS_CHILD;
    ClassName = ClassNameOf(Window);
    OwnerWindow = GetWindow(Window, GW_OWNER);

    // Buttons is a bit set; the system-menu bit comes from the style or from a system menu handle
    // already held, the others from the matching style bits.
    Buttons = (Style & WS_SYSMENU) || SystemMenuHandle ? kSystemMenuBox : 0;
    if (Style & WS_MINIMIZEBOX) Buttons |= kMinimizeBox;
    if (Style & WS_MAXIMIZEBOX) Buttons |= kMaximizeBox;
    if (exStyle & WS_EX_CONTEXTHELP) Buttons |= kContextHelp;

    ReadWindowState();
    Sizeable = Style & WS_THICKFRAME;
    // FindMDIClient resets Kind to ordinary or MDI frame, so the MDI child test has to come after
    // it to override the kind.
    FindMDIClient();
    if (exStyle & WS_EX_MDICHILD) {
        Kind = kMDIChild;
        if (skinData->Options().Contains(xoMDIChildBorder)) FrameSkinned = false;
    }

    // Example: WS_CAPTION with WS_THICKFRAME gives kSizeable, WS_CAPTION with DS_MODALFRAME gives
    // kDialogFrame; without the full caption bits there is no frame. The extended dialog frame and
    // the dialog class names then override this choice.
    if ((Style & WS_CAPTION) != WS_CAPTION)
        FrameType = kNoFrame;
    else if (Style & WS_THICKFRAME)
        FrameType = kSizeable;
    else if (Style & DS_MODALFRAME)
        FrameType = kDialogFrame;
    else
        FrameType = kSingle;
    if (exStyle & WS_EX_DLGMODALFRAME) FrameType = kDialogFrame;
    // "#32770" is the system dialog class; IsDialog also makes ResizeForFrame widen the window so
    // the title text fits.
    if (ClassName == "#32770" || ClassName == "TMessageForm") {
        FrameType = kDialogFrame;
        IsDialog = true;
    }

    // A non-zero SkinVersionWord stands in for GetVersion; the low byte is the major and the next
    // byte the minor version, so 0x0005 reads as 5.0.
    const DWORD version = SkinVersionWord ? SkinVersionWord : GetVersion();
    const int major = int(version & 0xFF), minor = int((version >> 8) & 0xFF);
    // On NT 5.0, application windows and unowned windows that are not MDI children keep their
    // WS_SYSMENU style: SetSysMenuStyle then does nothing.
    if (SkinIsNT && major >= 5 && minor == 0 &&
        ((exStyle & WS_EX_APPWINDOW) || (!OwnerWindow && Kind != kMDIChild)))
        Buttons |= kKeepSysMenuStyle;

    // Picks CallWindowProcW or CallWindowProc in CallDefault.
    UnicodeWindow = IsWindowUnicode(Window);
    // GetVersion sets the high bit on non-NT systems; there system-menu skinning is removed from
    // the skin data itself, so every form sharing that data loses it.
    if (version & 0x80000000u) {
        TSkinControlTypes kinds = skinData->SkinControls();
        kinds.Exclude(xcSystemMenu);
        skinData->SetSkinControls(kinds);
    }

    // The MDI client is subclassed before the frame window. SavedMenuUpdate keeps the setting that
    // WM_MDICREATE switches off and WM_MDIDESTROY puts back.
    if (Kind == kMDIFrame) {
        SavedMenuUpdate = skinData->MenuUpdate();
        clientInstance_ = MakeObjectInstance(TWndMethod(this, &TWinSkinForm::ClientWndProc));
        oldClientProc_ = WNDPROC(SetWindowLongPtr(MDIClientWindow, GWL_WNDPROC, LONG_PTR(clientInstance_)));
    }
    // The old procedure saved here is what CallDefault forwards to, and what UnhookWindow puts
    // back.
    objectInstance_ = MakeObjectInstance(TWndMethod(this, &TWinSkinForm::SkinWndProc));
    oldWndProc_ = WNDPROC(SetWindowLongPtr(Window, GWL_WNDPROC, LONG_PTR(objectInstance_)));
    subclassed_ = true;

    if (FrameSkinned) {
        MenuHandle = GetMenu(Window);
        // A skinned menu bar is built only for a window that has a native menu and is not an MDI
        // child; MenuHeight reserves its row in the frame.
        if (MenuHandle && Kind != kMDIChild) {
            MenuBar = std::make_unique<TWinSkinMenu>(nullptr);
            MenuBar->SkinData = skinData;
            MenuBar->Form = this;
            MenuHeight = GetSystemMetrics(SM_CYMENU);
            if (auto* form = dynamic_cast<TCustomForm*>(Form)) MenuBar->Menu = form->Menu();
            MenuBar->LoadItems();
        }
        LoadCaptionButtons();
    } else {
        // Without a skinned frame there is nothing to resize, so the window counts as skinned at
        // once; otherwise it stays attached until Activate.
        State = kSkinned;
    }
    // An MDI child whose skinned top frame is shorter than the system caption plus frame gets the
    // difference as MenuHeight. Example: caption 19 and frame 4 with FrameTop 18 give MenuHeight
    // 5.
    if (Kind == kMDIChild && FrameTop < GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME))
        MenuHeight = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME) - FrameTop;

    // A child that is already zoomed when attached sets the manager's maximized flag.
    if (Kind == kMDIChild && IsZoomed(Window) && !Manager().MaximizedMDIChild) Manager().SetMaximizedMDIChild(true);
}

// Activation: the form skin completes its set-up once the window is shown.
void TWinSkinForm::Activate() {
    Activated = true;
    // FALSE fetches the window's current system menu without resetting it.
    SystemMenuHandle = GetSystemMenu(Window, FALSE);
    // The caption buttons captured the icon already unless the skin shows
    // none; a new icon since then is captured again.
    if (!IconBitmap || WindowIcon() != Icon) CaptureIcon();
    // NativeFrame is read here, before ResizeForFrame changes the frame; Restore uses it to size
    // the window back.
    ReadMetrics();
    if (auto* form = dynamic_cast<TWinControl*>(Form))
        SkinControls(form);
    else
        SkinChildWindows(Window);
    // The resize happens only once, while the state is still attached. While kResizing, WMSize
    // skips UpdateRegion and SkinStage3 no longer passes everything to the default, so the skin's
    // WM_NCCALCSIZE sets the new frame size.
    if (State == kAttached) {
        if (Kind == kMDIChild) {
            // A maximized child asks the MDI client to redraw; ClientWndProc answers by redrawing
            // the whole frame and its children.
            if (WindowState == kMaximized && Manager().MDIClient) {
                PostMessage(Manager().MDIClient, WM_SKINMDIREDRAW, WPARAM(Window), 0);
            } else if (WindowState == kNormal) {
                State = kResizing;
                ResizeForFrame(false);
                State = kSkinned;
                UpdateRegion();
            }
        } else if (!IsChild && FrameType != kNoFrame && WindowState != kMinimized) {
            State = kResizing;
            ResizeForFrame(false);
            State = kSkinned;
            if (WindowState == kNormal)
                UpdateRegion();
            else
                RefreshFrame();
        }
    }
    // The final state assignment also covers paths that resized nothing, such as a minimized
    // window or a child.
    NotifySkinned();
    State = kSkinned;
    Timer->SetEnabled(true);
}

// ---- the window procedure -----------------------------------------------------

void TWinSkinForm::CallDefault(TMessage& message) {
    message.Result = UnicodeWindow
                         ? CallWindowProcW(oldWndProc_, Window, message.Msg, message.WParam, message.LParam)
                         : CallWindowProc(oldWndProc_, Window, message.Msg, message.WParam, message.LParam);
}

// The client's default is always called through the ANSI entry point.
void TWinSkinForm::CallClientDefault(TMessage& message) {
    message.Result = CallWindowProc(oldClientProc_, MDIClientWindow, message.Msg, message.WParam, message.LParam);
}

// Stage 1 runs for every window; stages 2 and 3 run only when the skin draws the frame.
void TWinSkinForm::SkinWndProc(TMessage& message) {
    if (SkinStage1(message)) return;
    if (!FrameSkinned) {
        CallDefault(message);
        return;
    }
    if (SkinStage2(message)) return;
    SkinStage3(message);
}

bool TWinSkinForm::SkinStage1(TMessage& message) {
    switch (message.Msg) {
    case WM_NCPAINT:
        // While attached, non-client painting is swallowed; in any later state WM_NCPAINT goes on
        // to stage 3.
        if (State != kAttached) return false;
        message.Result = 0;
        return true;
    case WM_ERASEBKGND:
        // The default erases first; a window with no form then gets its client area filled with
        // the skin's face brush, and the result 1 reports it as erased.
        CallDefault(message);
        if (!Form) {
            RECT client;
            GetClientRect(Window, &client);
            FillRect(HDC(message.WParam), &client, SkinData->FaceBrush());
            message.Result = 1;
        }
        return true;
    case WM_NCDESTROY:
        // Release runs before the default procedure, while the handle is still valid.
        // kBeingDestroyed makes the release steps skip restoring colour and size.
        State = kBeingDestroyed;
        Release();
        CallDefault(message);
        State = kWindowDestroyed;
        return true;
    case WM_NCACTIVATE:
        // Swallowed only while attached, and never for an MDI child; otherwise it goes on to stage
        // 2.
        if (State != kAttached || Kind == kMDIChild) return false;
        message.Result = 0;
        return true;
    case WM_NCUAHDRAWCAPTION:
        // Swallowed in every state, so it never reaches the default procedure.
        message.Result = 0;
        return true;
    case WM_INITMENUPOPUP:
        // Menu kind 2 marks the system menu and 1 any other pop-up, the same codes that DropDown
        // and ShowSystemMenu set.
        Manager().MenuKind = HMENU(message.WParam) == SystemMenuHandle ? 2 : 1;
        CallDefault(message);
        return true;
    case WM_CTLCOLORBTN:
        CallDefault(message);
        // Only windows without a form get a transparent text background; for statics the face
        // brush becomes the background brush as well.
        if (!Form) SetBkMode(HDC(message.WParam), TRANSPARENT);
        return true;
    case WM_CTLCOLORSTATIC:
        CallDefault(message);
        if (!Form) {
            SetBkMode(HDC(message.WParam), TRANSPARENT);
            message.Result = LRESULT(SkinData->FaceBrush());
        }
        return true;
    case WM_SKINSTART:
        Activate();
        return true;
    case WM_SKINQUERY:
        // The query answers 1 at once and posts WM_SKINNOTICE with kSkinMagic to the window
        // itself.
        message.Result = 1;
        PostMessage(Window, WM_SKINNOTICE, 0, kSkinMagic);
        return true;
    default:
        return false;
    }
}

bool TWinSkinForm::SkinStage2(TMessage& message) {
    // A child window that is not an MDI child never reaches stage 3: everything stage 1 left goes
    // to the default procedure.
    if ((Style & WS_CHILD) && Kind != kMDIChild) {
        CallDefault(message);
        return true;
    }
    switch (message.Msg) {
    case WM_SIZE:
        WMSize(message);
        return true;
    case WM_ACTIVATE:
    case WM_NCACTIVATE:
        // Active follows the low byte of wParam. Returning false lets WM_NCACTIVATE go on to
        // WMNCActivate in stage 3.
        Active = (message.WParam & 0xFF) != 0;
        return false;
    case WM_GETMINMAXINFO:
        CallDefault(message);
        // The window state is read after the default fills the min-max information, but before the
        // default handles WM_WINDOWPOSCHANGED.
        ReadWindowState();
        return true;
    case WM_WINDOWPOSCHANGED:
        ReadWindowState();
        CallDefault(message);
        return true;
    case WM_COMMAND: {
        const UINT id = LOWORD(message.WParam);
        // System command ids arriving as plain commands, for example from DropDown's posted
        // WM_COMMAND, are reposted as WM_SYSCOMMAND with lParam 0.
        if (IsSystemCommand(id))
            PostMessage(Window, WM_SYSCOMMAND, id, 0);
        else
            CallDefault(message);
        return true;
    }
    case WM_SETICON:
        CallDefault(message);
        CaptureIcon();
        return true;
    case WM_SYSCOMMAND:
        WMSysCommand(message);
        return true;
    case WM_SKINOPENMENU: {
        // lParam holds screen coordinates. A point over a caption button opens nothing, and
        // DropDown returns at once when ButtonAt finds no button.
        const POINT point = ScreenToFrame(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
        if (!CaptionButtonAt(point) && MenuBar) DropDown(MenuBar->ButtonAt(point));
        message.Result = 0;
        return true;
    }
    case CM_MENUCHANGED: {
        // Frame painting in the skin data is off only while the default procedure runs, then set
        // back to what it was.
        const bool painting = SkinData->FramePainting();
        SkinData->SetFramePainting(false);
        CallDefault(message);
        SkinData->SetFramePainting(painting);
        if (const HMENU menu = GetMenu(Window)) {
            if (MenuBar) {
                MenuBar->MenuHandle = menu;
                if (SkinData->MenuUpdate()) MenuBar->LoadItems();
            }
            // The new menu handle goes to the skinned bar and the native menu is taken off the
            // window; Restore gives the handle back.
            SetMenu(Window, 0);
        }
        return true;
    }
    default:
        return false;
    }
}

void TWinSkinForm::SkinStage3(TMessage& message) {
    const bool maximizedChild = Kind == kMDIChild && WindowState == kMaximized;
    // While still attached, and for a maximized MDI child, the skin handles none of these
    // messages.
    if (State == kAttached || maximizedChild) {
        CallDefault(message);
        return;
    }
    switch (message.Msg) {
    case WM_NCACTIVATE:
        WMNCActivate(message);
        return;
    case WM_NCCALCSIZE:
        WMNCCalcSize(message);
        return;
    case WM_NCHITTEST:
        WMNCHitTest(message);
        return;
    case WM_NCPAINT:
        WMNCPaint(message);
        return;
    case WM_SKINNCPAINT:
        PaintFrame();
        return;
    case WM_MEASUREITEM:
        WMMeasureItem(message);
        return;
    case WM_DRAWITEM:
        WMDrawItem(message);
        return;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
        // NonClientMouse may rewrite wParam before the default sees the message, turning a caption
        // hit into a menu hit.
        if (!NonClientMouse(message)) CallDefault(message);
        return;
    default:
        CallDefault(message);
        return;
    }
}

void TWinSkinForm::WMSize(TMessage& message) {
    // The default runs first; size codes other than restored, minimized and maximized leave
    // WindowState as it was.
    CallDefault(message);
    switch (message.WParam) {
    case SIZE_RESTORED: WindowState = kNormal; break;
    case SIZE_MINIMIZED: WindowState = kMinimized; break;
    case SIZE_MAXIMIZED: WindowState = kMaximized; break;
    default: break;
    }
    if (Kind == kMDIChild) FollowMaximizedChild();
    if (WindowState == kMinimized) {
        // A minimized window's bar takes the shape of its title bar.
        if (State == kSkinned || State == kRefreshing) UpdateRegion();
        return;
    }
    // MDI children that are maximized, or not in the normal state, keep their region untouched.
    if (Kind == kMDIChild && (Manager().MaximizedMDIChild || WindowState != kNormal)) return;
    if (State == kSkinned || State == kRefreshing) UpdateRegion();
}

// A child maximized or restored by code, not by its caption buttons, tells
// the manager as well: the regions of the children follow at once, not at
// the frame's next repaint.
void TWinSkinForm::FollowMaximizedChild() {
    const HWND client = GetParent(Window);
    if (WindowState == kMaximized) {
        // When the flag is already set, nothing is changed or posted.
        if (Manager().MaximizedMDIChild) return;
        Manager().SetMaximizedMDIChild(true);
    } else {
        // The flag is cleared only on a restore to normal. WM_MDIGETACTIVE stores in the BOOL
        // whether the active child is maximized; if it is, the flag stays.
        if (WindowState != kNormal || !Manager().MaximizedMDIChild) return;
        BOOL maximized = FALSE;
        SendMessage(client, WM_MDIGETACTIVE, 0, LPARAM(&maximized));
        if (maximized) return;
        Manager().SetMaximizedMDIChild(false);
    }
    // The frame's menu bar shows or drops the child's buttons.
    PostMessage(GetParent(client), WM_SKINNCPAINT, 0, 0);
}

void TWinSkinForm::WMNCActivate(TMessage& message) {
    Active = message.WParam != 0;
    // The hot-button timer runs only while the window is active.
    Timer->SetEnabled(Active);
    // An MDI frame forwards activation to its MDI client; an MDI child also lets its default
    // procedure handle it.
    if (Kind == kMDIFrame && MDIClientWindow)
        SendMessage(MDIClientWindow, WM_NCACTIVATE, message.WParam, message.LParam);
    else if (Kind == kMDIChild)
        CallDefault(message);
    // -1: the frame is painted anyway, in the state it has by then.
    if (message.LParam != -1 && !(Kind == kMDIChild && WindowState == kMaximized)) PaintFrame();
    // Result 1 lets the activation change go ahead in every case.
    message.Result = 1;
}

void TWinSkinForm::WMSysCommand(TMessage& message) {
    // The low four bits of a system command are masked off, as Win32 requires.
    const UINT command = UINT(message.WParam) & 0xFFF0;
    if (!Tracking && command == SC_KEYMENU) {
        // Skipped while a drop-down is tracking. lParam is the key's character: 0 for Alt alone or
        // F10, otherwise the letter pressed with Alt.
        if (message.LParam != ' ' && message.LParam != '-' && !GetCapture()) {
            // Alt alone or F10 opens the menu bar's first drop-down, Alt+letter
            // the matching one; a window without a skinned menu bar opens nothing.
            TMenuBtn* button = nullptr;
            if (message.LParam != 0)
                button = MenuButtonForKey(Word(message.LParam));
            else if (MenuBar && !MenuBar->Buttons.empty())
                button = MenuBar->Buttons.front().get();
            // Alt alone is reported as handled even when no button opens; Alt with a letter that
            // matches no button falls through to the default procedure.
            if (message.LParam == 0 || button) {
                if (button) DropDown(button);
                message.Result = 1;
                return;
            }
        } else if (message.LParam == ' ') {
            // The system menu opens at the client area's top-left corner in screen coordinates.
            RECT client;
            GetClientRect(Window, &client);
            POINT corner{client.left, client.top};
            ClientToScreen(Window, &corner);
            // Alt+Space or Alt+- (Alt held as the key came), or a
            // right-click on the title, which asks by the same road.
            ShowSystemMenu(corner, GetKeyState(VK_MENU) < 0);
            message.Result = 0;
            return;
        }
    }
    // WindowState is set before the default runs; a restore of an MDI child also clears the
    // manager's maximized flag.
    switch (command) {
    case SC_MINIMIZE: WindowState = kMinimized; break;
    case SC_MAXIMIZE: WindowState = kMaximized; break;
    case SC_RESTORE:
        WindowState = kNormal;
        if (Kind == kMDIChild && Manager().MaximizedMDIChild) Manager().SetMaximizedMDIChild(false);
        break;
    default: break;
    }
    CallDefault(message);
}

POINT TWinSkinForm::ScreenToFrame(POINT point) const {
    // Example: FrameLeft 4, FrameTop 22 and MenuHeight 19 turn client point (10,5) into frame
    // point (14,46); a minimized MDI child gets no shift.
    ScreenToClient(Window, &point);
    if (!(Kind == kMDIChild && WindowState == kMinimized)) {
        point.x += FrameLeft;
        point.y += FrameTop + MenuHeight;
    }
    return point;
}

TWinSysButton* TWinSkinForm::CaptionButtonAt(POINT framePoint) const {
    // The first visible button with a non-negative action whose rectangle holds the point wins, in
    // list order.
    for (const auto& button : CaptionButtons)
        if (button->Visible && button->Element->Action >= 0 && PtInRect(&button->Rect, framePoint))
            return button.get();
    return nullptr;
}

// Returns true when the skin handled the message; false sends it on to the default procedure.
bool TWinSkinForm::NonClientMouse(TMessage& message) {
    const POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    const POINT point = ScreenToFrame(screen);
    TWinSysButton* captionButton = CaptionButtonAt(point);
    // A caption button takes precedence, so the menu bar is searched only when no caption button
    // is hit.
    TMenuBtn* menuButton = !captionButton && MenuBar ? MenuBar->ButtonAt(point) : nullptr;
    TNCObject* element = captionButton ? static_cast<TNCObject*>(captionButton) : menuButton;
    switch (message.Msg) {
    case WM_NCMOUSEMOVE:
        // An inactive window swallows the move without touching any element.
        if (!Active) return true;
        if (element) {
            element->MouseMove();
            message.Result = 0;
            return true;
        }
        // Leaving every element also clears the hot button, so FormTimer has nothing left to
        // track.
        if (HotButton) HotButton->MouseLeave();
        HotButton = nullptr;
        return false;
    case WM_NCLBUTTONDOWN:
        if (element) {
            // DropDown blocks until its pop-up closes; the menu button only becomes hot
            // afterwards.
            if (!Active) SetForegroundWindow(Window);
            element->MouseDown();
            if (menuButton) {
                DropDown(menuButton);
                HotButton = menuButton;
            }
            message.Result = 0;
            return true;
        }
        // On a maximized, active window, a caption press reaches the default procedure as HTMENU
        // instead of HTCAPTION.
        if (WindowState == kMaximized && Active && message.WParam == HTCAPTION) message.WParam = HTMENU;
        return false;
    case WM_NCLBUTTONUP:
        if (element) {
            // A release counts as a click only on the caption button that is currently hot;
            // CaptionButtonClick gets the screen point.
            if (captionButton && captionButton == HotButton) {
                captionButton->MouseUp();
                CaptionButtonClick(screen);
            }
            message.Result = 0;
            return true;
        }
        return false;
    case WM_NCLBUTTONDBLCLK:
        if (captionButton) {
            if (IsIconAction(captionButton->Element->Action)) {
                Timer->SetEnabled(false);
                PostMessage(Window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return true;
        }
        // A double click on the title restores a window that is not normal, maximizes a normal one
        // that has a maximize box, and otherwise goes to the default procedure.
        if (WindowState != kNormal) {
            DoRestore();
            return true;
        }
        if (Buttons & kMaximizeBox) {
            ToggleMaximize();
            return true;
        }
        return false;
    case WM_NCRBUTTONDOWN:
        // A right click on the caption opens the skinned system menu at the cursor, never for an
        // MDI child; as a click, it takes part in ShowSystemMenu's double-click pairing.
        if (message.WParam != HTCAPTION || Kind == kMDIChild) return false;
        ShowSystemMenu(screen);
        message.Result = 0;
        return true;
    default:
        return false;
    }
}

// ---- window states --------------------------------------------------------------

void TWinSkinForm::ToggleMaximize() {
    if (WindowState == kMaximized) {
        DoRestore();
        return;
    }
    // WindowState and the manager's flag change before the posted command runs, and WMSysCommand
    // sets the same state again.
    if (Kind == kMDIChild) Manager().SetMaximizedMDIChild(true);
    WindowState = kMaximized;
    PostMessage(Window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    HotButton = nullptr;
}

void TWinSkinForm::DoRestore() {
    WindowState = kNormal;
    // The restore goes through WMSysCommand, which also clears the manager's maximized flag for an
    // MDI child.
    PostMessage(Window, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void TWinSkinForm::ToggleMinimize() {
    if (WindowState == kMinimized) {
        DoRestore();
        return;
    }
    WindowState = kMinimized;
    // WS_SYSMENU is put back, when a system menu is held, before the window minimizes.
    SetSysMenuStyle(false);
    PostMessage(Window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void TWinSkinForm::SendToActiveChild(UINT command) {
    // Only an MDI frame with a client passes commands on; the command goes to the active child, if
    // there is one.
    if (Kind != kMDIFrame || !MDIClientWindow) return;
    if (const HWND child = HWND(SendMessage(MDIClientWindow, WM_MDIGETACTIVE, 0, 0)))
        SendMessage(child, WM_SYSCOMMAND, command, 0);
}

bool TWinSkinForm::HasMaximizedChild() const {
    if (Kind != kMDIFrame || !MDIClientWindow) return false;
    BOOL maximized = FALSE;
    // The active child and whether it is maximized come from a single WM_MDIGETACTIVE call.
    const HWND child = HWND(SendMessage(MDIClientWindow, WM_MDIGETACTIVE, 0, LPARAM(&maximized)));
    return child && maximized;
}

void TWinSkinForm::ReadMetrics() {
    RECT client, window;
    GetClientRect(Window, &client);
    GetWindowRect(Window, &window);
    ClientRect = TRect(client.left, client.top, client.right, client.bottom);
    // Example: a window of 816x639 with a client of 800x600 gives NativeFrame (0,0,16,39), the
    // native non-client width and height.
    NativeFrame = TRect(0, 0, (window.right - window.left) - (client.right - client.left),
                        (window.bottom - window.top) - (client.bottom - client.top));
}

void TWinSkinForm::ReadWindowState() {
    WINDOWPLACEMENT placement;
    GetWindowPlacement(Window, &placement);
    // Every show command other than the minimized ones and SW_SHOWMAXIMIZED counts as normal.
    switch (placement.showCmd) {
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: WindowState = kMinimized; break;
    case SW_SHOWMAXIMIZED: WindowState = kMaximized; break;
    default: WindowState = kNormal; break;
    }
}

void TWinSkinForm::FindMDIClient() {
    Kind = kOrdinary;
    // Scans the direct children for the first one of class "MDIClient" and records it, with the
    // form, in the manager.
    for (HWND child = GetTopWindow(Window); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassNameOf(child) != "MDIClient") continue;
        Kind = kMDIFrame;
        MDIClientWindow = child;
        Manager().MDIClient = child;
        Manager().MDIFrame = Form;
        return;
    }
}

void TWinSkinForm::NotifySkinned() {
    // The notice is sent synchronously, before the after-skin callback runs.
    SendMessage(Window, WM_SKINNOTICE, 0, kSkinMagic);
    if (SkinData->OnAfterSkinForm()) SkinData->OnAfterSkinForm()(Form, Window, ClassNameText);
}

void TWinSkinForm::SetSysMenuStyle(bool remove) {
    // With kKeepSysMenuStyle set, the style is never touched; WS_SYSMENU is added back only when a
    // system menu handle is held.
    if (Buttons & kKeepSysMenuStyle) return;
    Style = GetWindowLong(Window, GWL_STYLE);
    if (remove)
        Style &= ~LONG(WS_SYSMENU);
    else if (SystemMenuHandle)
        Style |= WS_SYSMENU;
    SetWindowLong(Window, GWL_STYLE, Style);
}

void TWinSkinForm::RefreshFrame() {
    // SWP_FRAMECHANGED sends WM_NCCALCSIZE again without moving, sizing or reordering the window.
    SetWindowPos(Window, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TWinSkinForm::Repaint() {
    InvalidateRect(Window, nullptr, TRUE);
    UpdateWindow(Window);
}

// ---- the form's and the client's hooks ---------------------------------------

void TWinSkinForm::FormWndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_SETTEXT:
        // The saved procedure sets the text first. A maximized window also asks the MDI client to
        // redraw; a minimized one paints its frame directly, and any other window refreshes its
        // frame.
        savedWindowProc_(message);
        if (IsWindowVisible(Window)) {
            if (WindowState == kMaximized && Manager().MDIClient)
                PostMessage(Manager().MDIClient, WM_SKINMDIREDRAW, WPARAM(Window), 0);
            if (WindowState == kMinimized)
                PaintFrame();
            else
                RefreshFrame();
        }
        return;
    case WM_SKINREFRESH:
        Refresh();
        return;
    case WM_SKINREATTACH:
        ResetScrollPainter(HWND(message.WParam));
        return;
    case CM_DIALOGKEY:
        DialogKey(message);
        return;
    case WM_SKINPAINTBORDER:
        // Only a request carrying kSkinMagic is answered; wParam may hold a DC to paint on, or 0
        // to only answer.
        if (message.LParam != kSkinMagic) return;
        if (message.WParam) PaintFrame(HDC(message.WParam));
        message.Result = kSkinMagic;
        return;
    case WM_SKINPROBE:
        // A probe with the magic value gets it back; any other probe gets 1.
        message.Result = message.LParam == kSkinMagic ? kSkinMagic : 1;
        return;
    default:
        savedWindowProc_(message);
        return;
    }
}

void TWinSkinForm::DialogKey(TMessage& message) {
    // A non-zero result from the saved procedure means the key was already handled.
    savedWindowProc_(message);
    if (message.Result != 0) return;
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit of each key state means pressed, so this is Alt held without Shift or Ctrl.
    const bool altOnly = (keys[VK_MENU] & 0x80) && !(keys[VK_SHIFT] & 0x80) && !(keys[VK_CONTROL] & 0x80);
    if (altOnly) {
        if (TMenuBtn* button = MenuButtonForKey(Word(message.WParam))) {
            // The press is posted at one pixel inside the button's corner, in screen coordinates;
            // NonClientMouse then opens its drop-down.
            POINT corner{button->Rect.left + 1, button->Rect.top + 1};
            RECT window;
            GetWindowRect(Window, &window);
            PostMessage(Window, WM_NCLBUTTONDOWN, 1, MAKELPARAM(window.left + corner.x, window.top + corner.y));
            message.Result = 1;
            return;
        }
    }
    // An MDI child offers the key to the MDI frame; a form that is neither the main form nor modal
    // passes it to the main form. The answer is not copied into Result.
    if (Kind == kMDIChild) {
        if (Manager().MDIFrame && Manager().MDIFrame->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0)
            return;
    } else if (auto* form = dynamic_cast<TCustomForm*>(Form)) {
        TForm* mainForm = Application ? Application->MainForm() : nullptr;
        if (mainForm && form != mainForm && !form->FormState().Contains(fsModal))
            mainForm->Perform(CM_DIALOGKEY, message.WParam, message.LParam);
    }
    message.Result = 0;
}

void TWinSkinForm::ClientWndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_NCDESTROY:
        // The default runs first; UnhookClient then clears MDIClientWindow, so later unhook calls
        // do nothing.
        CallClientDefault(message);
        UnhookClient();
        return;
    case WM_NCCALCSIZE:
        // Unless xoMDIScrollbar is set, the client's scroll-bar styles are stripped before every
        // size calculation.
        if (FrameSkinned && !SkinData->Options().Contains(xoMDIScrollbar)) {
            const LONG style = GetWindowLong(MDIClientWindow, GWL_STYLE);
            SetWindowLong(MDIClientWindow, GWL_STYLE, style & ~LONG(WS_HSCROLL | WS_VSCROLL));
        }
        CallClientDefault(message);
        return;
    case WM_MDICREATE:
        // Menu updating in the shared skin data stays off until WM_MDIDESTROY finds no active
        // child left.
        SkinData->SetMenuUpdate(false);
        CallClientDefault(message);
        return;
    case WM_MDIDESTROY:
        CallClientDefault(message);
        if (FrameSkinned) {
            // After a child goes, the flag follows whichever child is now active and whether it is
            // maximized.
            Manager().SetMaximizedMDIChild(HasMaximizedChild());
            if (!SendMessage(MDIClientWindow, WM_MDIGETACTIVE, 0, 0) && MenuBar) {
                SkinData->SetMenuUpdate(SavedMenuUpdate);
                MenuBar->LoadItems();
            }
        }
        return;
    case WM_MDISETMENU:
        CallClientDefault(message);
        if (FrameSkinned) {
            // The bar reloads its items only when the message carries a new frame menu; the native
            // menu is removed again either way.
            if (message.WParam && MenuBar) MenuBar->LoadMDIItems();
            SetMenu(Window, 0);
        }
        return;
    case WM_MDITILE:
    case WM_MDICASCADE:
        if (FrameSkinned && Manager().MaximizedMDIChild) Manager().SetMaximizedMDIChild(false);
        CallClientDefault(message);
        return;
    case WM_SKINMDIREDRAW:
        // Posted by Activate and FormWndProc; redraws the frame, its non-client area and every
        // child at once.
        RedrawWindow(Window, nullptr, 0,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    default:
        CallClientDefault(message);
        return;
    }
}

// ---- refresh, restore, release --------------------------------------------------

void TWinSkinForm::Refresh() {
    if (Form) {
        // The form and each form it owns get the skin's face colour.
        const TColor face = SkinData->Colour(TSkinData::kButtonFaceIndex);
        Form->SetColor(face);
        for (int i = 0; i < Form->ComponentCount(); ++i)
            if (auto* owned = dynamic_cast<TCustomForm*>(Form->Components(i))) owned->SetColor(face);
    }
    for (TSkinControl* painter : Painters) painter->SkinChanged();
    // kRefreshing makes ResizeForFrame take the current client rectangle and lets WMSize update
    // the region.
    State = kRefreshing;
    if (FrameSkinned && Form) {
        SetPopupMenusOwnerDraw(Form, true);
        ResizeForFrame(true);
        // Growing and shrinking by one pixel forces two resizes that end at the original height.
        Form->SetHeight(Form->Height() + 1);
        Form->SetHeight(Form->Height() - 1);
    }
    NotifySkinned();
    State = kSkinned;
}

void TWinSkinForm::ResizeForFrame(bool useCurrentClient) {
    // A maximized window is not resized, only its frame is recalculated.
    if (WindowState == kMaximized) {
        RefreshFrame();
        return;
    }
    RECT window, client;
    GetWindowRect(Window, &window);
    GetClientRect(Window, &client);
    if (IsDialog || State == kRefreshing) ClientRect = client;
    // Example: ClientRect right 400 with FrameLeft and FrameRight of 4 gives width 408; bottom 300
    // with FrameTop 22, FrameBottom 4 and MenuHeight 19 gives height 345.
    int width = ClientRect.right + FrameLeft + FrameRight;
    if (useCurrentClient) {
        ClientRect = client;
    } else if (Form) {
        width = Form->ClientWidth() + FrameLeft + FrameRight;
        // For forms other than MDI children, the menu height comes off the form's client height
        // here and is added back in the height sum.
        ClientRect.bottom = Kind == kMDIChild ? Form->ClientHeight() : Form->ClientHeight() - MenuHeight;
    }
    const int height = ClientRect.bottom + FrameTop + FrameBottom + MenuHeight;
    if (IsDialog && !useCurrentClient) {
        TDataSkinTitle* title = SkinData->Title();
        char text[1000] = {};
        SendMessage(Window, WM_GETTEXT, sizeof text, LPARAM(text));
        TBitmap measure;
        measure.SetSize(1, 1);
        if (CaptionFont()) measure.Canvas()->Font()->Assign(CaptionFont());
        const int titleWidth = measure.Canvas()->TextWidth(text);
        // Example: width 200 and a needed 260 give a shift of 30 for each child, which keeps the
        // controls centred, and the width becomes 260.
        const int needed = title->LeftWidth + titleWidth + title->RightWidth;
        if (width < needed) {
            const int shift = (needed - width) / 2;
            for (HWND child = GetTopWindow(Window); child; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(child, &r);
                POINT corner{r.left, r.top};
                ScreenToClient(Window, &corner);
                SetWindowPos(child, 0, corner.x + shift, corner.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOSENDCHANGING | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
            }
            width = needed;
        }
    }
    // Only the size changes; SWP_FRAMECHANGED makes the skin's frame metrics apply.
    SetWindowPos(Window, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The form's procedure is put back before anything of the skin is freed.
void TWinSkinForm::UnhookWindow() {
    UnhookForm();
    FreePainters();
    // The window procedure is put back only if the thunk is still on top; in either case the
    // window no longer counts as subclassed.
    if (!subclassed_) return;
    if (IsWindow(Window) && WNDPROC(GetWindowLongPtr(Window, GWL_WNDPROC)) == objectInstance_)
        SetWindowLongPtr(Window, GWL_WNDPROC, LONG_PTR(oldWndProc_));
    subclassed_ = false;
}

// A hook set on the form after ours stays in place; our copy in its chain
// then passes messages straight on.
void TWinSkinForm::UnhookForm() {
    if (!formLink_) return;
    *formLink_ = nullptr;
    // The form's procedure is reset only when the hook is still the first one in its chain.
    if (Form && Form->WindowProc() == formHook_) Form->SetWindowProc(savedWindowProc_);
    formLink_.reset();
    formHook_ = TWndMethod();
    savedWindowProc_ = TWndMethod();
}

void TWinSkinForm::UnhookClient() {
    if (!clientInstance_ || !MDIClientWindow) return;
    // The client's old procedure goes back only if the thunk is still installed; MDIClientWindow
    // is cleared in either case.
    if (IsWindow(MDIClientWindow) && WNDPROC(GetWindowLongPtr(MDIClientWindow, GWL_WNDPROC)) == clientInstance_)
        SetWindowLongPtr(MDIClientWindow, GWL_WNDPROC, LONG_PTR(oldClientProc_));
    MDIClientWindow = 0;
}

void TWinSkinForm::Restore() {
    // A window whose frame the skin never drew is given back through Unhook.
    if (!FrameSkinned) {
        Unhook();
        return;
    }
    DropSystemMenu(SystemMenu);
    if (Timer) Timer->SetEnabled(false);
    UnhookWindow();
    if (Form) {
        SetPopupMenusOwnerDraw(Form, false);
        if (SkinData->SkinControls().Contains(xcMenuItem)) SetMainMenuOwnerDraw(Form, false);
        if (State != kBeingDestroyed) Form->SetColor(SavedColor);
    }
    SetSysMenuStyle(false);
    if (MenuBar) {
        // The native menu handle kept by the bar goes back onto the window before the bar is
        // freed.
        SetMenu(Window, MenuBar->MenuHandle);
        MenuBar.reset();
    }
    UnhookClient();
    if (State != kBeingDestroyed && (!IsChild || Kind == kMDIChild)) {
        RECT window;
        GetWindowRect(Window, &window);
        POINT corner{window.left, window.top};
        if (Kind == kMDIChild && Manager().MDIClient) ScreenToClient(Manager().MDIClient, &corner);
        // Example: a window 408 wide with NativeFrame right 16 and skin frames of 4 and 4 becomes
        // 416. An MDI child's corner is converted to client coordinates because SetWindowPos
        // positions a child relative to its parent.
        const int width = window.right - window.left + NativeFrame.right - FrameLeft - FrameRight;
        const int height = window.bottom - window.top + NativeFrame.bottom - FrameTop - FrameBottom;
        SetWindowPos(Window, 0, corner.x, corner.y, width, height, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // Removing the region restores the plain rectangular shape.
    SetWindowRgn(Window, 0, TRUE);
    Region = 0;
    HasRegion = false;
}

void TWinSkinForm::Release() {
    // Called from WM_NCDESTROY: no colour, size or menu is put back, only the hooks and the bar
    // are dropped.
    if (!FrameSkinned) {
        Unhook();
        return;
    }
    DropSystemMenu(SystemMenu);
    if (Timer) Timer->SetEnabled(false);
    UnhookWindow();
    MenuBar.reset();
}

void TWinSkinForm::Unhook() {
    if (Timer) Timer->SetEnabled(false);
    // SavedColor goes back only while the window is not being destroyed.
    if (Form) {
        SetPopupMenusOwnerDraw(Form, false);
        if (SkinData->SkinControls().Contains(xcMenuItem)) SetMainMenuOwnerDraw(Form, false);
        if (State != kBeingDestroyed) Form->SetColor(SavedColor);
    }
    UnhookWindow();
    UnhookClient();
    if (Form && State != kBeingDestroyed) {
        // Every control owned by the form is invalidated so that it repaints without the skin.
        for (int i = 0; i < Form->ComponentCount(); ++i)
            if (auto* control = dynamic_cast<TControl*>(Form->Components(i))) control->Invalidate();
    }
}

// ---- the menu bar's drop-downs --------------------------------------------------------

bool TWinSkinForm::DropDown(TMenuBtn* button) {
    if (!button) return false;
    // The button's command is posted even when it has no sub-menu; false means no drop-down was
    // opened.
    PostMessage(Window, WM_COMMAND, button->Command, 0);
    if (!button->SubMenu) return false;
    RECT window;
    GetWindowRect(Window, &window);
    WindowRect = window;
    const DWORD version = SkinVersionWord ? SkinVersionWord : GetVersion();
    // Owner drawing is added to the sub-menu except on NT below version 5.
    if (!(SkinIsNT && (version & 0xFF) < 5)) AddOwnerDraw(button->SubMenu);
    // While Tracking is true, FormTimer and SC_KEYMENU handling stand aside; TrackPopupMenu blocks
    // until the pop-up closes.
    Tracking = true;
    // Button rectangles are in window coordinates, so adding the window's origin gives the screen
    // point under the button.
    POINT corner{window.left + (RightToLeft ? button->Rect.right : button->Rect.left),
                 window.top + button->Rect.bottom};
    Manager().MenuKind = 1;
    DroppedMenu = button->SubMenu;
    StartMenuTracking(this, button->Index);
    // For a disabled button, tracking starts and ends but no pop-up appears.
    if (button->ItemEnabled)
        TrackPopupMenu(button->SubMenu, TPM_RIGHTBUTTON | TPM_NONOTIFY | (RightToLeft ? TPM_RIGHTALIGN : 0), corner.x,
                       corner.y, 0, Window, nullptr);
    EndMenuTracking();
    Tracking = false;
    if (HotButton == button) button->MouseLeave();
    return true;
}

void TWinSkinForm::ClickMenuButton(TMenuBtn* button) {
    RECT window;
    GetWindowRect(Window, &window);
    // Simulates a press at one pixel inside the button's corner; NonClientMouse later opens its
    // drop-down.
    PostMessage(Window, WM_NCLBUTTONDOWN, 1,
                MAKELPARAM(window.left + button->Rect.left + 1, window.top + button->Rect.top + 1));
}

TMenuBtn* TWinSkinForm::MenuButtonForKey(Word key) const {
    if (!MenuBar) return nullptr;
    // The first enabled, visible button whose ANSI caption has the key as its accelerator wins.
    for (const auto& button : MenuBar->Buttons)
        if (button->ItemEnabled && button->Visible && IsAccel(key, WideToAnsi(button->Caption))) return button.get();
    return nullptr;
}

void TWinSkinForm::FormTimer(TObject*) {
    // Every timer tick clears the hot button once the cursor leaves its rectangle.
    if (Tracking || !HotButton) return;
    POINT cursor;
    GetCursorPos(&cursor);
    const POINT point = ScreenToFrame(cursor);
    if (!PtInRect(&HotButton->Rect, point)) {
        HotButton->MouseLeave();
        HotButton = nullptr;
    }
}

// ---- the system menu ------------------------------------------------------------

void TWinSkinForm::ShowSystemMenu(TPoint point, bool byKey) {
    // A click within the double-click time of the click before it is the
    // second click of a double click: on the title icon it closes the
    // window, on the title it does nothing. A key is no click: it opens the
    // menu however soon it comes, and the click after it is a first one.
    // The time the click was given, not read: a busy program reads two
    // clicks given a second apart together.
    const DWORD now = DWORD(GetMessageTime());
    // Example: DoubleClickTime 500, a last click at 10000 and this one at 10300 give 300, a second
    // click; the unsigned subtraction also holds across the counter's wrap.
    if (!byKey && LastMenuClick && now - *LastMenuClick <= DoubleClickTime) {
        if (HotButton) {
            Timer->SetEnabled(false);
            PostMessage(Window, WM_CLOSE, 0, 0);
        }
        return;
    }
    // Pairing starts over; a key leaves no click to pair with.
    LastMenuClick.reset();
    if (!byKey) LastMenuClick = now;
    Manager().MenuKind = 2;
    BuildSystemMenu();
    if (SystemMenu) SystemMenu->Popup(point.x, point.y);
}

void TWinSkinForm::BuildSystemMenu() {
    DropSystemMenu(SystemMenu);
    const DWORD version = SkinVersionWord ? SkinVersionWord : GetVersion();
    // On NT below version 5 a fixed menu is built instead of copying the native one.
    if (SkinIsNT && (version & 0xFF) < 5) {
        BuildFixedSystemMenu();
        return;
    }
    // Without a system menu handle there is nothing to copy, and SystemMenu stays empty.
    if (!SystemMenuHandle) return;
    SystemMenu.reset(TPopupMenu::Create(nullptr));
    SystemMenu->SetTag(kSystemMenuTag);
    SystemMenu->SetOwnerDraw(true);
    SystemMenu->SetImages(SkinData->MenuGlyphs());
    const int count = GetMenuItemCount(SystemMenuHandle);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        MENUITEMINFO info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfo(SystemMenuHandle, UINT(i), TRUE, &info)) continue;
        int image = -1;
        bool enabled = true;
        switch (info.wID) {
        // Image indices pick glyphs from the skin's menu glyphs; moving and sizing are disabled
        // while maximized, minimize and maximize follow the state and the caption buttons.
        case SC_SIZE: case SC_MOVE: enabled = WindowState != kMaximized; break;
        case SC_MINIMIZE: image = 2; enabled = WindowState != kMinimized && (Buttons & kMinimizeBox); break;
        case SC_MAXIMIZE: image = 1; enabled = WindowState != kMaximized && (Buttons & kMaximizeBox); break;
        case SC_CLOSE: image = 3; break;
        case SC_RESTORE: image = 0; enabled = WindowState != kNormal; break;
        default: break;
        }
        // An item with no text is copied as a separator; its command id becomes the tag that
        // SystemMenuClick posts.
        TMenuItem* item = AddSystemMenuItem(text[0] ? AnsiString(text) : AnsiString("-"), Integer(info.wID), image,
                                            TNotifyEvent(this, &TWinSkinForm::SystemMenuClick));
        // Only the exact disabled-and-grayed state disables the copy.
        if (info.fState == (MFS_DISABLED | MFS_GRAYED)) enabled = false;
        item->SetEnabled(enabled);
        if (info.fState & MFS_CHECKED) item->SetChecked(true);
    }
}

void TWinSkinForm::BuildFixedSystemMenu() {
    SystemMenu.reset(TPopupMenu::Create(nullptr));
    SystemMenu->SetTag(kSystemMenuTag);
    SystemMenu->SetOwnerDraw(true);
    SystemMenu->SetImages(SkinData->MenuGlyphs());
    const TNotifyEvent click(this, &TWinSkinForm::FixedSystemMenuClick);
    // Tags 0 to 3 drive FixedSystemMenuClick; the separator's tag 100 matches no case.
    AddSystemMenuItem(" Restore ", 0, 0, click);
    if (Buttons & kMaximizeBox) AddSystemMenuItem(" Maximize ", 1, 1, click);
    if (Buttons & kMinimizeBox) AddSystemMenuItem(" Minimize ", 2, 2, click);
    AddSystemMenuItem("-", 100, 100, click);
    AddSystemMenuItem(" Close ", 3, 3, click)->SetShortCut(TextToShortCut("ALT+F4"));
}

void TWinSkinForm::SystemMenuClick(TObject* sender) {
    // The item's tag is posted back as the system command.
    if (auto* item = dynamic_cast<TMenuItem*>(sender)) PostMessage(Window, WM_SYSCOMMAND, WPARAM(item->Tag()), 0);
}

void TWinSkinForm::FixedSystemMenuClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item) return;
    switch (item->Tag()) {
    case 0: DoRestore(); break;
    case 1: ToggleMaximize(); break;
    case 2: ToggleMinimize(); break;
    case 3:
        Timer->SetEnabled(false);
        PostMessage(Window, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}

bool TWinSkinForm::HasSystemClose() const {
    const DWORD version = SkinVersionWord ? SkinVersionWord : GetVersion();
    // On NT below version 5, or on non-NT systems, close always counts as available; otherwise the
    // system menu must hold SC_CLOSE by command.
    if ((SkinIsNT && (version & 0xFF) < 5) || (version & 0x80000000u)) return true;
    MENUITEMINFO info;
    info.fMask = MIIM_ID;
    return SystemMenuHandle && GetMenuItemInfo(SystemMenuHandle, SC_CLOSE, FALSE, &info);
}
