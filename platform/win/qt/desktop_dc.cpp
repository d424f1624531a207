// The desktop DC: a screen-sized image made from the top-level windows as
// they are shown. What is drawn on it (the inverted outlines of tracking
// loops, XOR drawing) is shown through overlay windows of our own above
// everything: a window per piece of what changed (an outline's four sides),
// or one shaped window for drawing of many pieces; when the drawing is
// undone (an outline inverted a second time), the overlays go away. Drawing shows
// when the DC is released and, while it is held, whenever the thread next
// looks for messages: a tracking loop sees its outline as it moves.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/qt/gdi_qt.h"
#include "platform/gdi/surfacedc.h"
#include "platform/win/surfacehost.h"
#include "platform/win/testseams.h"
#include "platform/win/window_internal.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// A showing top-level window as the screen image took it: its place and the
// state of its backing bitmap (a QImage's cache key changes whenever the
// image is drawn on).
struct ShownWindow {
    HWND handle;
    RECT rect;
    qint64 backing;
    friend bool operator==(const ShownWindow&, const ShownWindow&) = default;
};

// What the screen shows: its bounds, the desktop colour and the showing
// top-level windows, bottom first.
struct Scene {
    RECT bounds{};
    COLORREF background = 0;
    std::vector<ShownWindow> windows;
    friend bool operator==(const Scene&, const Scene&) = default;
};

struct DesktopImage {
    HBITMAP image = 0;
    Scene composed;   // what the image was, or is to be, composed from
    // The composition waits until the image's pixels are first used: a
    // screen DC is mostly taken only to measure text or ask the device.
    bool composing = false;
    QImage baseline;  // the screen as composed, before anything was drawn on it
    QImage shown;     // the image as the overlays show it
    std::vector<HWND> overlays;
    std::vector<HDC> dcs;
    int compositions = 0;
};

DesktopImage& TheDesktop() {
    static DesktopImage desktop;
    return desktop;
}

LRESULT OverlayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    auto& d = TheDesktop();
    RECT r;
    GetWindowRect(window, &r);
    const HDC source = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(source, d.image);
    const RECT& bounds = d.composed.bounds;
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, source, r.left - bounds.left, r.top - bounds.top, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    EndPaint(window, &ps);
    return 0;
}

Scene CurrentScene() {
    Scene scene;
    ScreenBounds(&scene.bounds);
    scene.background = GetSysColor(COLOR_DESKTOP);
    const auto& tops = ws::Desktop().children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !IsShowing(*w)) continue;
        if (const QImage* backing = gdi::BitmapImage(BackingOf(*it)))
            scene.windows.push_back({*it, w->rect, backing->cacheKey()});
    }
    return scene;
}

// Paints the screen as `d.composed` shows it: the desktop colour under the
// top-level windows (those closed meanwhile left out).
void Paint(DesktopImage& d, QImage& image) {
    const Scene& scene = d.composed;
    const COLORREF background = scene.background;
    image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    for (const ShownWindow& window : scene.windows) {
        const QImage* backing = gdi::BitmapImage(BackingOf(window.handle));
        if (!backing) continue;
        const QPoint at(window.rect.left - scene.bounds.left, window.rect.top - scene.bounds.top);
        for (int y = 0; y < backing->height(); ++y) {
            const int ty = at.y() + y;
            if (ty < 0 || ty >= image.height()) continue;
            const auto* from = reinterpret_cast<const std::uint32_t*>(backing->constScanLine(y));
            auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(ty));
            for (int x = std::max(0, -at.x()); x < backing->width() && at.x() + x < image.width(); ++x)
                to[at.x() + x] = from[x];
        }
    }
    // Shared until something draws on the image.
    d.baseline = image;
    d.composing = false;
    ++d.compositions;
}

// The screen as shown, painted once the image is used. A screen DC is
// mostly taken to measure text, often many times in a row (a menu bar
// measures its owner-drawn items on every change): while nothing was drawn
// on the image and the screen shows the same, the image is kept.
void Compose(DesktopImage& d) {
    Scene scene = CurrentScene();
    // Drawing on the image detached it from the baseline.
    const bool untouched = d.image && (d.composing || gdi::BitmapImage(d.image)->cacheKey() == d.baseline.cacheKey());
    if (untouched && scene == d.composed) return;
    const RECT& bounds = scene.bounds;
    BITMAP current{};
    if (!GetObject(d.image, sizeof current, &current) || current.bmWidth != bounds.right - bounds.left ||
        current.bmHeight != bounds.bottom - bounds.top) {
        if (d.image) DeleteObject(d.image);
        d.image = CreateBitmap(bounds.right - bounds.left, bounds.bottom - bounds.top, 1, 32, nullptr);
    }
    // Shared with nothing, the pixels are painted again in place.
    d.baseline = QImage();
    d.shown = QImage();
    d.composed = std::move(scene);
    d.composing = true;
    gdi::PaintBitmapBeforeUse(d.image, [&d](QImage& image) { Paint(d, image); });
}

// Unchanged pixels inside a run of changed ones that still belong to it: a
// halftone band (an outline being dragged) changes every other pixel.
constexpr int kGap = 2;
// More pieces than this are shown as one window shaped to them all.
constexpr std::size_t kMostOverlays = 8;

bool Differs(const std::uint32_t* a, const std::uint32_t* b, int x) { return (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF); }

// The changed pixels as rectangles in screen coordinates: runs of changed
// pixels per row (small gaps included), joined down while a run starts and
// ends within a small gap of a rectangle of the row above. The band of an
// outline gives its four sides, however it is patterned.
std::vector<QRect> Changed(const DesktopImage& d) {
    const QImage& now = *gdi::BitmapImage(d.image);
    if (now.cacheKey() == d.baseline.cacheKey()) return {};  // nothing was drawn
    std::vector<QRect> done, open;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const std::uint32_t*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const std::uint32_t*>(d.baseline.constScanLine(y));
        std::vector<QRect> next;
        for (int x = 0; x < now.width();) {
            if (!Differs(a, b, x)) {
                ++x;
                continue;
            }
            const int start = x;
            int end = x;  // the last changed pixel of the run
            for (++x; x < now.width() && x <= end + kGap + 1; ++x)
                if (Differs(a, b, x)) end = x;
            x = end + 1;
            auto above = std::find_if(open.begin(), open.end(), [&](const QRect& r) {
                return std::abs(r.left() - start) <= kGap && std::abs(r.right() - end) <= kGap;
            });
            if (above != open.end()) {
                next.push_back(above->united(QRect(start, y, end - start + 1, 1)));
                open.erase(above);
            } else {
                next.emplace_back(start, y, end - start + 1, 1);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    for (QRect& r : done) r.translate(d.composed.bounds.left, d.composed.bounds.top);
    return done;
}

// A region of `pieces` relative to `origin`.
HRGN RegionOf(const std::vector<QRect>& pieces, QPoint origin) {
    std::vector<char> buffer(sizeof(RGNDATAHEADER) + pieces.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh = RGNDATAHEADER{};
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QRect r = pieces[i].translated(-origin);
        const RECT rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        std::memcpy(data->Buffer + i * sizeof(RECT), &rect, sizeof rect);
    }
    return ExtCreateRegion(nullptr, DWORD(buffer.size()), data);
}

HWND NewOverlay() {
    static const ATOM registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &OverlayProcedure;
        wc.lpszClassName = "DesktopOverlay";
        return RegisterClass(&wc);
    }();
    (void)registered;
    return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, "DesktopOverlay", "",
                          WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
}

// A few pieces get a window each; many (drawing that is no outline) one
// window over them all, shaped to them. The windows of the last showing are
// moved rather than made again, so an outline following the mouse costs the
// windowing system a few moves.
void ShowOverlays(DesktopImage& d, const std::vector<QRect>& changed) {
    d.shown = *gdi::BitmapImage(d.image);
    std::vector<QRect> places = changed;
    bool shaped = false;
    if (places.size() > kMostOverlays) {
        QRect bounds;
        for (const QRect& r : changed) bounds |= r;
        places = {bounds};
        shaped = true;
    }
    while (d.overlays.size() > places.size()) {
        DestroyWindow(d.overlays.back());
        d.overlays.pop_back();
    }
    while (d.overlays.size() < places.size()) d.overlays.push_back(NewOverlay());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const HWND overlay = d.overlays[i];
        const QRect& r = places[i];
        SetWindowRgn(overlay, shaped ? RegionOf(changed, r.topLeft()) : HRGN(0), FALSE);
        SetWindowPos(overlay, HWND_TOPMOST, r.x(), r.y(), r.width(), r.height(),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        InvalidateRect(overlay, nullptr, FALSE);
        UpdateWindow(overlay);
    }
}

}  // namespace

HDC DesktopDC() {
    auto& d = TheDesktop();
    // While something is drawn on the desktop, the image stays as it is, so
    // a second inversion undoes the first.
    if (d.overlays.empty() && d.dcs.empty()) Compose(d);
    SurfaceDCOptions options;
    const HDC dc = CreateSurfaceDC(d.image, options);
    if (dc) d.dcs.push_back(dc);
    return dc;
}

bool ReleaseDesktopDC(HDC dc) {
    auto& d = TheDesktop();
    auto it = std::find(d.dcs.begin(), d.dcs.end(), dc);
    if (it == d.dcs.end()) return false;
    d.dcs.erase(it);
    DeleteDC(dc);
    // An image not yet composed was not drawn on.
    if (!d.composing) ShowOverlays(d, Changed(d));
    return true;
}

void ShowDesktopDrawing() {
    auto& d = TheDesktop();
    if (d.dcs.empty() || d.composing) return;
    const QImage* now = gdi::BitmapImage(d.image);
    // Shared with the image until something draws on it again.
    if (!now || now->constBits() == d.shown.constBits() || *now == d.shown) return;
    ShowOverlays(d, Changed(d));
}

}  // namespace ws

std::vector<HWND> DesktopOverlays() { return ws::TheDesktop().overlays; }
int DesktopCompositions() { return ws::TheDesktop().compositions; }
