// The X server's unmappings of our surfaces, each noted as it is read with
// whether the window manager set the window's state (ICCCM's WM_STATE)
// while it was unmapped: only an icon's is set so, a window unmapped for
// another desktop keeps it. Qt reads everything the server sent before it
// hands any of it on, so each loss of exposure finds its note complete.
#include "platform/win/qt/icon_notes.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <map>

namespace ws {
namespace {

struct Unmappings {
    std::deque<bool> asIcon;  // oldest first, not yet handed on as exposure
    bool unmapped = false;
};

class IconNotes : public QAbstractNativeEventFilter {
public:
    explicit IconNotes(xcb_atom_t wmState) : wmState_(wmState) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & ~0x80) {
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(e);
            // Only a surface the program shows: one it hid is no icon, and
            // Qt hands on no exposure for it.
            if (unmap->event != unmap->window || !Shown(unmap->window)) break;
            Unmappings& u = notes_[unmap->window];
            u.asIcon.push_back(false);
            u.unmapped = true;
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
            if (auto it = notes_.find(map->window); it != notes_.end()) it->second.unmapped = false;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            if (property->atom != wmState_) break;
            // Handed on already when Qt got to the unmapping first: the
            // window's state read then tells it.
            if (auto it = notes_.find(property->window);
                it != notes_.end() && it->second.unmapped && !it->second.asIcon.empty())
                it->second.asIcon.back() = true;
            break;
        }
        default:
            break;
        }
        return false;
    }

    bool Take(WId window) {
        auto it = notes_.find(window);
        if (it == notes_.end() || it->second.asIcon.empty()) return false;
        const bool asIcon = it->second.asIcon.front();
        it->second.asIcon.pop_front();
        if (it->second.asIcon.empty() && !it->second.unmapped) notes_.erase(it);
        return asIcon;
    }

private:
    static bool Shown(xcb_window_t window) {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && w->winId() == window) return w->isVisible();
        return false;
    }

    xcb_atom_t wmState_;
    std::map<WId, Unmappings> notes_;
};

IconNotes* notes = nullptr;

}  // namespace

void NoteIconsOnX() {
    if (notes) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return;
    xcb_connection_t* connection = x11->connection();
    static const char name[] = "WM_STATE";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply) return;
    notes = new IconNotes(reply->atom);
    std::free(reply);
    qGuiApp->installNativeEventFilter(notes);
}

bool UnmappedAsIcon(const QWindow& surface) { return notes && notes->Take(surface.winId()); }

}  // namespace ws
