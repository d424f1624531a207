// The Qt side of the window system: one frameless QWindow per shown
// top-level window, painted from the window's backing bitmap, with Qt's
// input turned into queued messages; the screens; and the event loop that
// wakes a waiting GetMessage.
#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QIcon>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/finalization.h"
#include "platform/rtl/thread.h"
#include "platform/gdi/qt/gdi_qt.h"
#include "platform/win/qt/icon_notes.h"
#include "platform/win/qt/keymap.h"
#include "platform/win/qt/qt_entry.h"
#include "platform/win/monitorlayout.h"
#include "platform/win/qt/surface_window.h"
#include "platform/gdi/graphicsplatform.h"
#include "platform/win/inputtime.h"
#include "platform/win/surfacehost.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/win/window_internal.h"
#include "platform/win/winframe.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// The offscreen platform of the tests neither raises windows nor masks them.
bool Offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

using SurfaceMap = std::map<HWND, std::unique_ptr<SurfaceWindow>>;

// The map outlives static destruction on purpose: a window may be destroyed
// by a static destructor, after the surfaces were abandoned at exit.
SurfaceMap& Surfaces() {
    static SurfaceMap* const surfaces = new SurfaceMap;
    return *surfaces;
}

// The order of the surfaces in the windowing system's stack, bottom first,
// as we made it: a new surface goes on top, a raised one to the top, and a
// hidden one keeps its place (it comes back there when shown again).
std::vector<HWND>& SurfaceStack() {
    static std::vector<HWND>* const stack = new std::vector<HWND>;
    return *stack;
}

void RaiseSurface(HWND window, SurfaceWindow* surface) {
    if (!Offscreen()) surface->raise();
    auto& stack = SurfaceStack();
    std::erase(stack, window);
    stack.push_back(window);
}

// A minimized window's surface. A window manager takes a raise of one, or
// its activation, for the user bringing it back; it holds one unmapped.
bool Iconic(const SurfaceWindow& surface) { return surface.windowStates() & Qt::WindowMinimized; }
bool HeldAsIcon(const SurfaceWindow& surface) { return Iconic(surface) && !surface.isExposed(); }

// The windowing system raised or focused a window that takes no
// activation, one a modal window disabled (a click on it, a window
// manager's close asked of it): as such a click changes nothing on the
// platform, the active window stays in front of it and keeps the keyboard.
void ActiveWindowStaysInFront(HWND raised) {
    const HWND active = GetActiveWindow();
    Window* w = Find(active);
    if (!w || active == raised) return;
    // The stack as the windowing system has it now.
    std::erase(SurfaceStack(), raised);
    SurfaceStack().push_back(raised);
    SurfaceFollows(*w);
    ActivateSurface(active);
}

// The modifiers Qt says are down as a key or a button comes, told to the
// key state.
void ModifiersHeld(Qt::KeyboardModifiers held) {
    InputModifiersHeld(held & Qt::ShiftModifier, held & Qt::ControlModifier, held & Qt::AltModifier);
}

// Activation inside the program follows clicks and keys through our own
// queue; Qt tells only when the program as a whole gains or loses the
// foreground.
void ConnectApplication() {
    static bool connected = false;
    if (connected) return;
    connected = true;
    if (Offscreen()) return;
    NoteIconsOnX();
    // The foreground changes as a click or key given to the window manager
    // changes it: in its place among the input given before and after.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        EnteredFromQt([&] { EnqueueWindowManagerInput(0, WM_ACTIVATEAPP, state == Qt::ApplicationActive); });
    });
}

AnsiString ToAnsi(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

// A cursor's or icon's colour image with its AND mask as transparency.
QImage MaskedImage(HBITMAP color, HBITMAP mask) {
    QImage* image = gdi::BitmapImage(color);
    QImage* andMask = gdi::BitmapImage(mask);
    if (!image) return QImage();
    QImage shown = image->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; andMask && y < shown.height() && y < andMask->height(); ++y)
        for (int x = 0; x < shown.width() && x < andMask->width(); ++x)
            if (andMask->pixel(x, y) & 0xFFFFFF) shown.setPixel(x, y, 0);
    return shown;
}

QIcon QtIconOf(HICON icon) {
    ICONINFO info;
    if (!icon || !GetIconInfo(icon, &info)) return QIcon();
    const QImage shown = MaskedImage(info.hbmColor, info.hbmMask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return shown.isNull() ? QIcon() : QIcon(QPixmap::fromImage(shown));
}

// Window text is ANSI; the windowing system takes UTF-8.
QString QtText(const AnsiString& text) { return QString::fromStdString(AnsiToUtf8(text)); }

int ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
    }
}

POINT ScreenPoint(const QPointF& global) { return {LONG(global.x()), LONG(global.y())}; }

Qt::CursorShape ShapeOf(std::uintptr_t id) {
    switch (id) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZE: case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

SurfaceWindow::SurfaceWindow(HWND window) : window_(window), store_(this) {
    ws::Window* w = Find(window);
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    const bool noActivate = w && (w->exStyle & WS_EX_NOACTIVATE);
    if (w && (w->exStyle & WS_EX_TOOLWINDOW)) flags |= noActivate ? Qt::ToolTip : Qt::Tool;
    else flags |= Qt::Window;
    if (noActivate) flags |= Qt::WindowDoesNotAcceptFocus;
    if (w && (w->exStyle & WS_EX_TOPMOST)) flags |= Qt::WindowStaysOnTopHint;
    setFlags(flags);
    setSurfaceType(QSurface::RasterSurface);
}

void SurfaceWindow::Flush(const QRect& area) {
    // Many small paints in a row reach the screen together.
    if (dirty_.isEmpty()) requestUpdate();
    // Painting inside an area already due (a form's controls after the
    // form) leaves the due area as it is.
    if (dirty_.rectCount() == 1 && dirty_.boundingRect().contains(area)) return;
    dirty_ += area;
}

void SurfaceWindow::FlushNow() {
    // Not shown yet: the exposure copies it (and the store may not hold it).
    if (isExposed()) CopyDue();
}

// An X server shows a window the moment it is mapped: what the window
// still has to paint is painted first, and its first frame goes right
// behind the map, not when the program's loop comes round to the exposure
// (the screen would show black until then). Offscreen nothing is seen
// before the exposure, which paints as the loop comes round.
void SurfaceWindow::ShowPainted() {
    if (ws::Offscreen()) {
        setVisible(true);
        return;
    }
    RedrawWindow(window_, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    setVisible(true);
    dirty_ = QRect(QPoint(0, 0), size());
    CopyDue();
}

void SurfaceWindow::PaintShownNow() {
    if (ws::Offscreen() || !isVisible()) return;
    RedrawWindow(window_, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
    CopyDue();
}

void SurfaceWindow::CopyDue() {
    const QRegion dirty = dirty_;
    dirty_ = QRegion();
    QImage* bitmap = gdi::BitmapImage(BackingOf(window_));
    if (!bitmap) return;
    const QRegion part = dirty & QRect(QPoint(0, 0), bitmap->size());
    if (part.isEmpty()) return;
    if (store_.size() != bitmap->size()) store_.resize(bitmap->size());
    store_.beginPaint(part);
    {
        QPainter painter(store_.paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : part) painter.drawImage(r.topLeft(), *bitmap, r);
    }
    store_.endPaint();
    store_.flush(part);
    painted_ = true;
}

void SurfaceWindow::IconicByWindowManager(bool iconic) {
    if (iconic == iconicKnown_) return;
    iconicKnown_ = iconic;
    toFollow_.push_back(iconic);
    EnqueueWindowManagerInput(window_, WM_SYSCOMMAND, iconic ? SC_MINIMIZE : SC_RESTORE);
}

bool SurfaceWindow::WindowIconic(bool iconic) {
    if (iconic == windowIconic_) return false;
    windowIconic_ = iconic;
    if (!toFollow_.empty() && toFollow_.front() == iconic) {
        toFollow_.pop_front();
        return false;
    }
    // The window's own doing: what it had yet to follow it will not.
    toFollow_.clear();
    iconicKnown_ = iconic;
    return true;
}

bool SurfaceWindow::event(QEvent* e) {
    return EnteredFromQt(true, [&] { return HandleEvent(e); });
}

bool SurfaceWindow::HandleEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::Expose:
        // Taken off the screen as an icon and put back: told in the place
        // the X server gave it among the input, as the state read late may
        // no longer show it.
        if (!isExposed()) {
            if (UnmappedAsIcon(*this)) {
                unmappedAsIcon_ = true;
                IconicByWindowManager(true);
            }
            return true;
        }
        if (std::exchange(unmappedAsIcon_, false) && !Iconic(*this)) IconicByWindowManager(false);
        // What the window still has to paint is painted before it is seen:
        // a window just shown would otherwise show its backing's empty
        // pixels until the loop came round to its WM_PAINT, which comes
        // after every posted message and input.
        RedrawWindow(window_, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The store still holds what was drawn; only a new or resized one
        // needs the backing bitmap again.
        if (painted_ && store_.size() == size()) store_.flush(QRect(QPoint(0, 0), size()));
        else dirty_ = QRect(QPoint(0, 0), size());
        // What was painted while the window was not exposed goes too.
        FlushNow();
        return true;
    case QEvent::UpdateRequest:
        FlushNow();
        return true;
    case QEvent::WindowStateChange:
        // The input before the change may still wait, so the window's own
        // state may still be the old one: the change is judged against what
        // the surface was last known to be.
        IconicByWindowManager(windowStates() & Qt::WindowMinimized);
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const POINT at = ClipToCursorRect(ScreenPoint(m->globalPosition()));
        if (e->type() == QEvent::MouseMove) {
            InputGivenAt(m->timestamp());
            InputMouseMove(at);
        } else if (const int button = ButtonOf(m->button())) {
            ModifiersHeld(m->modifiers());
            // Our own double-click detection decides, on the times the
            // clicks were given; Qt's second press is a press.
            InputGivenAt(m->timestamp());
            InputMouseButton(at, button, e->type() == QEvent::MouseButtonPress);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Qt reports it after the second press, which made our double click
        // already; taken as one more press it would click whatever the
        // double click put under the pointer.
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(e);
        InputGivenAt(wheel->timestamp());
        InputMouseWheel(ScreenPoint(wheel->globalPosition()), wheel->angleDelta().y());
        return true;
    }
    case QEvent::Leave:
        InputMouseLeftSurfaces(ClipToCursorRect(ScreenPoint(QCursor::pos())));
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool pressed = e->type() == QEvent::KeyPress;
        const AnsiString typed = ToAnsi(k->text());
        // A key that types a character no virtual key names (one the
        // keyboard maps for a moment, one beyond the BMP) is the platform's
        // packet key: its character comes as any key's does, also into an
        // edit that keeps the input method off, as a password edit does.
        const int named = VirtualKeyOf(*k);
        const int vk = named ? named : typed.empty() ? 0 : VK_PACKET;
        // Delete gives no character on the platform, though Qt gives one.
        const AnsiString text = pressed && vk != VK_DELETE ? typed : AnsiString();
        // A modifier's own key tells nothing sure of itself.
        if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) ModifiersHeld(k->modifiers());
        if (vk) {
            InputGivenAt(k->timestamp());
            InputKey(vk, pressed, text, k->isAutoRepeat());
        }
        return true;
    }
    case QEvent::InputMethod: {
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (!im->commitString().isEmpty()) InputCommit(ToAnsi(im->commitString()));
        int cursor = 0;
        const QString preedit = im->preeditString();
        for (const auto& a : im->attributes())
            if (a.type == QInputMethodEvent::Cursor) cursor = int(ToAnsi(preedit.left(a.start)).size());
        InputComposition(ToAnsi(preedit), cursor);
        return true;
    }
    case QEvent::InputMethodQuery: {
        auto* query = static_cast<QInputMethodQueryEvent*>(e);
        const Qt::InputMethodQueries asked = query->queries();
        if (asked & Qt::ImEnabled) query->setValue(Qt::ImEnabled, InputMethodAllowed(GetFocus()));
        if (asked & Qt::ImCursorRectangle) {
            const RECT r = InputMethodCursorRect();
            RECT mine;
            GetWindowRect(window_, &mine);
            query->setValue(Qt::ImCursorRectangle,
                            QRect(r.left - mine.left, r.top - mine.top, r.right - r.left, r.bottom - r.top));
        }
        if (asked & Qt::ImHints) query->setValue(Qt::ImHints, int(Qt::ImhNone));
        query->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return HostDragEvent(this, e);
    case QEvent::FocusIn:
        if (!IsWindowEnabled(window_)) ActiveWindowStaysInFront(window_);
        return QWindow::event(e);
    case QEvent::Close:
        e->ignore();
        // The close comes of a key or click the window manager took: it
        // waits behind the input given before it, and a window disabled
        // then (by a box that input opened) takes it no more, as a disabled
        // window takes no command (the question whether to quit would be
        // asked twice).
        if (!IsWindowEnabled(window_)) ActiveWindowStaysInFront(window_);
        EnqueueWindowManagerInput(window_, WM_CLOSE, 0);
        return true;
    default:
        return QWindow::event(e);
    }
}

QObject* SurfaceWindow::focusObject() const { return const_cast<SurfaceWindow*>(this); }

SurfaceWindow* SurfaceOf(HWND window) {
    auto it = Surfaces().find(window);
    return it == Surfaces().end() ? nullptr : it->second.get();
}

void StartSurfaceHost(int& argc, char** argv) {
    StartGraphicsPlatform(argc, argv);
    EnsureSurfaceHost();
}

void EnsureSurfaceHost() {
    static bool started = false;
    if (started) return;
    started = true;
    EnsureGraphicsPlatform();
    AddFinalization([] {
        AbandonSurfaces();
        DestroyAllWindows();
    });
    SetWakeMainThread([] { WakeHost(); });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        SetScreenSize(screen->geometry().width(), screen->geometry().height());
    SetMonitorCountSource(&MonitorCount);
    SetVirtualScreenSource(&VirtualScreen);
}

void SyncSurface(HWND window, const RECT& rect, bool visible) {
    SurfaceWindow* surface = SurfaceOf(window);
    if (!surface) {
        if (!visible) return;
        EnsureSurfaceHost();
        // After the platform went down at exit nothing is shown any more.
        if (!QGuiApplication::instance()) return;
        ConnectApplication();
        surface = Surfaces().emplace(window, std::make_unique<SurfaceWindow>(window)).first->second.get();
        SurfaceStack().push_back(window);
        if (Window* w = Find(window)) {
            surface->setTitle(QtText(w->text));
            surface->setIcon(QtIconOf(w->bigIcon ? w->bigIcon : w->smallIcon));
            // A shape given before the window first showed applies from now.
            if (w->region) SetSurfaceMask(window, w->region);
            // An owned window (a dialog, a message box) stays in front of its
            // owner: a window manager is told whose it is. An owner shown on
            // no surface (the application's hidden window owns the pop-up
            // menus) is the active window's stand-in: a window manager keeps
            // a window of nobody it knows under the one the user works in,
            // out of sight, where it still takes the next click and key.
            SurfaceWindow* owner = SurfaceOf(w->owner);
            if (const HWND active = GetActiveWindow(); !owner && w->owner && active != window)
                owner = SurfaceOf(active);
            if (owner) surface->setTransientParent(owner);
        }
    }
    const QRect geometry(rect.left, rect.top, std::max<LONG>(1, rect.right - rect.left),
                         std::max<LONG>(1, rect.bottom - rect.top));
    // An icon a window manager holds gets its place when it comes back.
    if (!HeldAsIcon(*surface) && surface->geometry() != geometry) surface->setGeometry(geometry);
    if (visible && !surface->isVisible()) surface->ShowPainted();
    else if (!visible && surface->isVisible()) surface->setVisible(false);
}

void DestroySurface(HWND window) {
    Surfaces().erase(window);
    std::erase(SurfaceStack(), window);
}

void StackSurfaces(const std::vector<HWND>& topFirst) {
    std::vector<HWND> wanted;
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it)
        if (SurfaceWindow* surface = SurfaceOf(*it); surface && surface->isVisible() && !Iconic(*surface))
            wanted.push_back(*it);
    std::vector<HWND> now;
    for (HWND h : SurfaceStack())
        if (std::find(wanted.begin(), wanted.end(), h) != wanted.end()) now.push_back(h);
    // From the lowest surface out of place up, each is raised in turn.
    std::size_t inPlace = 0;
    while (inPlace < wanted.size() && inPlace < now.size() && wanted[inPlace] == now[inPlace]) ++inPlace;
    for (std::size_t i = inPlace; i < wanted.size(); ++i) RaiseSurface(wanted[i], SurfaceOf(wanted[i]));
}

void SetSurfaceTitle(HWND window, const AnsiString& title) {
    if (SurfaceWindow* surface = SurfaceOf(window)) surface->setTitle(QtText(title));
}

void SetSurfaceIconic(HWND window, bool iconic) {
    SurfaceWindow* surface = SurfaceOf(window);
    if (!surface || !surface->WindowIconic(iconic) || Offscreen()) return;
    if (!iconic) {
        if (Iconic(*surface)) surface->setWindowStates(Qt::WindowNoState);
        return;
    }
    // Asked once the window has its place, which a minimize gives it right
    // after: Qt maps a surface given a place, and a window manager takes
    // the map of an icon for the user bringing it back.
    QTimer::singleShot(0, surface, [window] {
        if (SurfaceWindow* s = SurfaceOf(window); s && IsIconic(window) && !Iconic(*s))
            s->setWindowStates(Qt::WindowMinimized);
    });
}

void SetSurfaceIcon(HWND window, HICON icon) {
    if (SurfaceWindow* surface = SurfaceOf(window)) surface->setIcon(QtIconOf(icon));
}

bool SurfacesSettled() {
    return std::all_of(Surfaces().begin(), Surfaces().end(), [](const auto& entry) { return entry.second->Settled(); });
}

void AbandonSurfaces() {
    for (auto& entry : Surfaces()) (void)entry.second.release();
    Surfaces().clear();
    SurfaceStack().clear();
}

void ActivateSurface(HWND window) {
    // Without a window manager an icon stays on the screen, as the window's
    // small caption, and takes the keyboard.
    if (SurfaceWindow* surface = SurfaceOf(window); surface && surface->isVisible() && !HeldAsIcon(*surface))
        if (!(surface->flags() & Qt::WindowDoesNotAcceptFocus)) surface->requestActivate();
}

void FlushSurfacesNow() {
    for (auto& [handle, surface] : Surfaces())
        if (surface->Due()) surface->FlushNow();
}

void ShowSurfaceNow(HWND window) {
    if (SurfaceWindow* surface = SurfaceOf(window)) surface->PaintShownNow();
}

void FlushSurface(HWND window, const RECT& dirty) {
    if (SurfaceWindow* surface = SurfaceOf(window))
        surface->Flush(QRect(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top));
}

void SetSurfaceMask(HWND window, HRGN region) {
    SurfaceWindow* surface = SurfaceOf(window);
    if (!surface) return;
    const QRegion* r = gdi::RegionArea(region);
    if (!Offscreen()) surface->setMask(r ? *r : QRegion());
}

namespace {
// The Qt cursor of an HCURSOR: a shape for system cursors, an image with
// the AND mask as transparency for our own.
QCursor QtCursorOf(HCURSOR cursor) {
    HBITMAP color = 0, mask = 0;
    POINT hot;
    if (!CursorImage(cursor, &color, &mask, &hot)) return QCursor(ShapeOf(cursor ? SystemCursorId(cursor) : IDC_ARROW));
    const QImage shown = MaskedImage(color, mask);
    if (shown.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(shown), hot.x, hot.y);
}
}  // namespace

void CursorChanged() {
    const QCursor shown = CursorShown() ? QtCursorOf(GetCursor()) : QCursor(Qt::BlankCursor);
    for (auto& [handle, surface] : Surfaces()) surface->setCursor(shown);
}

void ProcessHostEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForHostEvents(int milliseconds) {
    if (!QCoreApplication::instance()) return;
    if (milliseconds == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    std::unique_ptr<QTimer> timer;
    if (milliseconds > 0) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->start(milliseconds);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void ResetHostInputMethod() {
    if (QGuiApplication::instance()) QGuiApplication::inputMethod()->reset();
}

void WakeHost() {
    if (!QCoreApplication::instance()) return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        dispatcher->wakeUp();
}

namespace {
QList<QScreen*> ScreensPrimaryFirst() {
    if (!QGuiApplication::instance()) return {};
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    screens.removeAll(primary);
    if (primary) screens.prepend(primary);
    return screens;
}

RECT RectOf(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }
}  // namespace

std::optional<RECT>& WorkAreaOverride() {
    static std::optional<RECT> area;
    return area;
}

int MonitorCount() { return std::max<int>(1, int(ScreensPrimaryFirst().size())); }

void VirtualScreen(RECT* bounds) {
    std::vector<RECT> monitors;
    for (QScreen* screen : ScreensPrimaryFirst()) monitors.push_back(RectOf(screen->geometry()));
    if (!monitors.empty()) *bounds = VirtualScreenOf(monitors);
}

void MonitorArea(int index, RECT* bounds, RECT* work) {
    const QList<QScreen*> screens = ScreensPrimaryFirst();
    if (index < 0 || index >= screens.size()) {
        *bounds = Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        *work = *bounds;
    } else {
        *bounds = RectOf(screens[index]->geometry());
        *work = RectOf(screens[index]->availableGeometry());
    }
    if (index <= 0 && WorkAreaOverride()) *work = *WorkAreaOverride();
}

void ScreenBounds(RECT* bounds) {
    RECT work;
    MonitorArea(0, bounds, &work);
}

void WorkArea(RECT* area) {
    RECT bounds;
    MonitorArea(0, &bounds, area);
}

}  // namespace ws
