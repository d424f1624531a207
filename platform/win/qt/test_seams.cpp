// The test seams over Qt: synthetic events sent to a surface exactly as Qt
// delivers its own, and screenshots from the backing bitmaps or the screen.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>

#include "platform/rtl/codepage.h"
#include "platform/gdi/qt/gdi_qt.h"
#include "platform/win/qt/keymap.h"
#include "platform/win/qt/surface_window.h"
#include "platform/win/surfacehost.h"
#include "platform/win/testseams.h"
#include "platform/win/window_internal.h"
#include "platform/win/winframe.h"
#include "platform/win/winpaint.h"

namespace {

using ws::SurfaceWindow;

// The ANSI text is converted to UTF-8 first and then to a QString, so Qt receives the same
// characters the program holds in its code page.
QString ToQt(const AnsiString& text) { return QString::fromStdString(AnsiToUtf8(text)); }

// The surface that holds a window and the point in surface coordinates.
SurfaceWindow* SurfaceAt(HWND window, POINT client, QPointF* local, QPointF* global) {
    // Input comes to a window counted visible on the screen, where one
    // still hearing of its activation goes first.
    ws::ShowHeldWindows();
    // Points are measured from the top-level window's outer rectangle, because the surface spans
    // the whole top-level window. For example, a client point that lands at screen (130, 80)
    // inside a top-level window starting at (100, 50) becomes local (30, 30) and global (130, 80).
    const HWND top = GetAncestor(window, GA_ROOT);
    SurfaceWindow* surface = ws::SurfaceOf(top);
    // A missing or hidden surface gives nullptr. Every caller then sends nothing and reports
    // false, or no drop effect.
    if (!surface || !surface->isVisible()) return nullptr;
    POINT screen = client;
    ClientToScreen(window, &screen);
    RECT topRect;
    GetWindowRect(top, &topRect);
    *local = QPointF(screen.x - topRect.left, screen.y - topRect.top);
    *global = QPointF(screen.x, screen.y);
    return surface;
}

// VK_RBUTTON and VK_MBUTTON map to their Qt buttons. Any other code, VK_LBUTTON included, is taken
// as the left button.
Qt::MouseButton QtButton(int button) {
    return button == VK_RBUTTON ? Qt::RightButton : button == VK_MBUTTON ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::MouseButtons HeldButtons() {
    Qt::MouseButtons held;
    // A set high bit in GetAsyncKeyState's result means the button is down at the moment of the
    // call.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) held |= Qt::LeftButton;
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) held |= Qt::RightButton;
    if (GetAsyncKeyState(VK_MBUTTON) & 0x8000) held |= Qt::MiddleButton;
    return held;
}

// The modifier keys held, as the windowing system reports them with every
// key, button and wheel event.
Qt::KeyboardModifiers HeldModifiers() {
    Qt::KeyboardModifiers held;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) held |= Qt::ShiftModifier;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) held |= Qt::ControlModifier;
    if (GetAsyncKeyState(VK_MENU) & 0x8000) held |= Qt::AltModifier;
    return held;
}

// Keys and input-method text go to the surface of the active window. When no window is active, or
// the active one has no surface, the caller sends nothing and returns false.
SurfaceWindow* KeyboardSurface() {
    ws::ShowHeldWindows();
    const HWND active = GetActiveWindow();
    return active ? ws::SurfaceOf(active) : nullptr;
}

}  // namespace

bool SimulateMouseMove(HWND window, POINT client) {
    QPointF local, global;
    SurfaceWindow* surface = SurfaceAt(window, client, &local, &global);
    if (!surface) return false;
    QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, HeldButtons(), HeldModifiers());
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

bool SimulateMouseButton(HWND window, POINT client, int button, bool down) {
    QPointF local, global;
    SurfaceWindow* surface = SurfaceAt(window, client, &local, &global);
    if (!surface) return false;
    // Qt's buttons field gives the state after the event: a press adds the changed button to the
    // held set and a release removes it. Releasing left while right is held leaves only right.
    Qt::MouseButtons held = HeldButtons();
    if (down) held |= QtButton(button);
    else held &= ~QtButton(button);
    QMouseEvent e(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, global, QtButton(button),
                  held, HeldModifiers());
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

// The move comes first so the surface sees the pointer over the point before the press. The chain
// stops at the first step that finds no surface.
bool SimulateClick(HWND window, POINT client, int button) {
    return SimulateMouseMove(window, client) && SimulateMouseButton(window, client, button, true) &&
           SimulateMouseButton(window, client, button, false);
}

bool SimulateDoubleClick(HWND window, POINT client, int button) {
    // The events sent are move, press, release, press, double-click, release, so handlers see both
    // presses as well as the double-click.
    if (!SimulateClick(window, client, button) || !SimulateMouseButton(window, client, button, true)) return false;
    QPointF local, global;
    SurfaceWindow* surface = SurfaceAt(window, client, &local, &global);
    if (!surface) return false;
    QMouseEvent e(QEvent::MouseButtonDblClick, local, global, QtButton(button), HeldButtons(), HeldModifiers());
    QCoreApplication::sendEvent(surface, &e);
    return SimulateMouseButton(window, client, button, false);
}

void SetWorkAreaForTesting(const RECT* area) {
    // A null area drops the override rather than storing an empty rectangle.
    ws::WorkAreaOverride() = area ? std::optional<RECT>(*area) : std::nullopt;
}

bool SimulateWheel(HWND window, POINT client, int delta) {
    QPointF local, global;
    SurfaceWindow* surface = SurfaceAt(window, client, &local, &global);
    if (!surface) return false;
    // Only angleDelta is set, and only vertically, in Qt's eighths of a degree. There is no pixel
    // delta, no scroll phase and no inverted direction.
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), HeldButtons(), HeldModifiers(), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

bool SimulateKey(int virtualKey, bool down, const AnsiString& text) {
    SurfaceWindow* surface = KeyboardSurface();
    if (!surface) return false;
    Qt::KeyboardModifiers modifiers;
    // QtKeyOf may add modifiers that the key itself implies. The held ones are merged on top, so a
    // held Shift is reported even for a key that implies none.
    const Qt::Key key = ws::QtKeyOf(virtualKey, &modifiers);
    modifiers |= HeldModifiers();
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, ToQt(text));
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

bool SimulateTyping(const AnsiString& text) {
    for (int i = 0; i < int(text.size());) {
        // Each step takes one whole character of the code page, which may span several bytes, so a
        // multibyte character is never split.
        const int size = int(AnsiCharSize(text, std::size_t(i)));
        const AnsiString one = text.substr(std::size_t(i), std::size_t(size));
        // A character a key types is typed with that key, as a keyboard
        // does; others arrive as an input method's commit.
        const short scan = one.size() == 1 ? VkKeyScan(one[0]) : -1;
        // VkKeyScan gives the virtual key in its low byte and a negative value when no key types
        // the character. Multibyte characters skip the lookup and always take the commit path.
        const int vk = scan < 0 ? 0 : scan & 0xFF;
        if (vk) {
            // Only the press carries the text; the release is sent without it. A failure stops
            // typing, and the characters before it have already been delivered.
            if (!SimulateKey(vk, true, one) || !SimulateKey(vk, false)) return false;
        } else if (!SimulateCommit(one)) {
            return false;
        }
        i += size;
    }
    // Empty text sends nothing and succeeds.
    return true;
}

bool SimulateComposition(const AnsiString& preedit) {
    SurfaceWindow* surface = KeyboardSurface();
    if (!surface) return false;
    const QString text = ToQt(preedit);
    // The Cursor attribute puts a visible caret (length 1) after the last character of the
    // preedit. A two-character preedit, for example, gets the caret at 2.
    QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, int(text.size()), 1}};
    QInputMethodEvent e(text, attributes);
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

bool SimulateCommit(const AnsiString& text) {
    SurfaceWindow* surface = KeyboardSurface();
    if (!surface) return false;
    // An empty preedit with a commit string reports the text as committed, with no composition
    // left pending.
    QInputMethodEvent e;
    e.setCommitString(ToQt(text));
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

bool SimulateWindowManager(HWND window, UINT command) {
    // SurfaceOf is asked with the window itself, with no ancestor lookup, so only a top-level
    // window with a surface gets the command.
    SurfaceWindow* surface = ws::SurfaceOf(window);
    if (!surface) return false;
    // A close arrives as a QCloseEvent, the same event type Qt sends when the window is asked to
    // close.
    if (command == SC_CLOSE) {
        QCloseEvent e;
        QCoreApplication::sendEvent(surface, &e);
        return true;
    }
    const Qt::WindowStates before = surface->windowStates();
    // SC_MINIMIZE makes the surface an icon, and every other command restores the no-state. The
    // new states are set before the event is sent, and the event carries the old ones.
    surface->setWindowStates(command == SC_MINIMIZE ? Qt::WindowMinimized : Qt::WindowNoState);
    QWindowStateChangeEvent e(before);
    QCoreApplication::sendEvent(surface, &e);
    return true;
}

int DispatchQueuedMessages(void (*deliver)(MSG& msg)) {
    int dispatched = 0;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again so the caller's own loop still sees it. Neither it nor anything
        // queued after it is dispatched or counted.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // A deliver hook takes over both translation and dispatch of each message.
        if (deliver) {
            deliver(msg);
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        ++dispatched;
    }
    return dispatched;
}

namespace {
QImage WindowImage(HWND window) {
    const HWND top = GetAncestor(window, GA_ROOT);
    // The window's pixels come from its top-level window's backing bitmap. A window without one,
    // or one that is not visible, gives a null image.
    QImage* bitmap = gdi::BitmapImage(ws::BackingOf(top));
    if (!bitmap || !IsWindowVisible(window)) return {};
    RECT mine, topRect;
    GetWindowRect(window, &mine);
    GetWindowRect(top, &topRect);
    // The crop is the window's rectangle taken relative to the top-level rectangle. A window at
    // (120, 90)-(220, 140) in a top-level window starting at (100, 50) copies 100 by 50 pixels
    // from (20, 40).
    return bitmap->copy(mine.left - topRect.left, mine.top - topRect.top, mine.right - mine.left,
                              mine.bottom - mine.top);
}
}  // namespace

HBITMAP CaptureWindow(HWND window) {
    const QImage image = WindowImage(window);
    if (image.isNull()) return 0;
    // The capture becomes a new 32-bit bitmap whose image is replaced by an RGB32 copy. A null
    // image returns 0 and creates no bitmap.
    const HBITMAP copy = CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    if (QImage* b = gdi::BitmapImage(copy)) *b = image.convertToFormat(QImage::Format_RGB32);
    return copy;
}

bool SaveWindowScreenshot(HWND window, const AnsiString& path) {
    // A window not yet painted would show what its backing held before.
    RedrawWindow(GetAncestor(window, GA_ROOT), nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const QImage image = WindowImage(window);
    // The image is saved as PNG whatever the path's extension. The result is false when there is
    // nothing to capture or the save fails.
    return !image.isNull() && image.save(QString::fromStdString(AnsiToUtf8(path)), "PNG");
}

namespace {
// The screen as the user sees it once the program waits: what was painted
// copied to it now, not when the windowing system's own update timer comes
// round (a read made sooner showed the pixels from before the paint), and
// a window just shown exposed by the X server, which takes a round trip.
// `paint` paints what every window has due first.
void SettleScreen(bool paint) {
    // The loop runs at most 100 rounds, each waiting up to 20 ms for events. After the last round
    // it returns even if the surfaces have not settled.
    for (int round = 0; round < 100; ++round) {
        if (paint) RedrawWindow(0, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ws::FlushSurfacesNow();
        if (ws::SurfacesSettled()) return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}
}  // namespace

bool SaveScreenScreenshot(const AnsiString& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    // grabWindow(0) grabs the whole screen, after a settle that repaints first.
    SettleScreen(true);
    return screen->grabWindow(0).save(QString::fromStdString(AnsiToUtf8(path)), "PNG");
}

HBITMAP CaptureScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Under the offscreen platform the result is 0.
    if (!screen || QGuiApplication::platformName() == QLatin1String("offscreen")) return 0;
    // Only what is already painted is flushed; no repaint is forced here.
    SettleScreen(false);
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const HBITMAP copy = CreateBitmap(image.width(), image.height(), 1, 32, nullptr);
    if (QImage* b = gdi::BitmapImage(copy)) *b = image;
    return copy;
}

DWORD SimulateHostDrop(HWND window, POINT client, const TMimeData& data, DWORD keys, DWORD allowed) {
    QPointF local, global;
    SurfaceWindow* surface = SurfaceAt(window, client, &local, &global);
    if (!surface) return DROPEFFECT_NONE;
    QMimeData mime;
    // text/plain is set as text. Every other type is set as raw bytes under its own name.
    for (const auto& [type, bytes] : data) {
        if (type == "text/plain")
            mime.setText(QString::fromStdString(bytes));
        else
            mime.setData(QString::fromStdString(type), QByteArray::fromStdString(bytes));
    }
    // DROPEFFECT_COPY, DROPEFFECT_MOVE and DROPEFFECT_LINK use the same bits as Qt's CopyAction,
    // MoveAction and LinkAction, so the low three bits convert directly.
    const Qt::DropActions actions(int(allowed & 7));
    Qt::KeyboardModifiers modifiers;
    // Only Control and Shift are taken from the key flags; other MK_ flags are ignored.
    if (keys & MK_CONTROL) modifiers |= Qt::ControlModifier;
    if (keys & MK_SHIFT) modifiers |= Qt::ShiftModifier;
    // Enter and move report the left button held. The drop comes with no button, at the same
    // point.
    QDragEnterEvent enter(local.toPoint(), actions, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(local.toPoint(), actions, &mime, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(surface, &move);
    QDropEvent drop(local, actions, &mime, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(surface, &drop);
    // An accepted action is masked with allowed, so an action outside it comes back as no effect.
    // A refused drop gives DROPEFFECT_NONE.
    return drop.isAccepted() ? DWORD(int(drop.dropAction())) & allowed : DROPEFFECT_NONE;
}
