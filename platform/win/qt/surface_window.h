// The Qt window behind a shown top-level window: frameless, painted from
// the window's backing bitmap, turning Qt's input into queued messages.
// Private to platform/win/qt.
#pragma once

#include <QBackingStore>
#include <QWindow>

#include "platform/gdi/windef.h"

namespace ws {

// At exit the surfaces are let go without being destroyed (the process
// takes them with it): Qt may already have dropped globals that destroying
// a window needs. Windows destroyed later find no surface.
void AbandonSurfaces();

class SurfaceWindow : public QWindow {
public:
    explicit SurfaceWindow(HWND window);
    HWND Handle() const { return window_; }
    // Schedules a part of the backing bitmap (window coordinates) for the
    // screen; FlushNow copies what is scheduled, or keeps it for when the
    // window is exposed.
    void Flush(const QRect& area);
    void FlushNow();
    // Maps the surface with the window painted as its first frame.
    void ShowPainted();
    // Paints what is due and copies it to the screen, exposed or not yet.
    void PaintShownNow();
    bool Due() const { return !dirty_.isEmpty(); }
    // Hidden or an icon, or shown by the windowing system with all it was given.
    bool Settled() const {
        return !isVisible() || (windowStates() & Qt::WindowMinimized) || (isExposed() && dirty_.isEmpty());
    }
    QObject* focusObject() const override;
    // Whether the surface is an icon as the window last asked it or the
    // window manager last made it: a change of state from elsewhere is the
    // window manager's, an echo of the window's own asking is not.
    bool iconicKnown = false;

protected:
    bool event(QEvent* e) override;

private:
    bool HandleEvent(QEvent* e);
    // Copies the due part of the backing bitmap to the screen.
    void CopyDue();

    HWND window_;
    QBackingStore store_;
    QRegion dirty_;
    bool painted_ = false;
};

// The surface of a top-level window, nullptr while it has none.
SurfaceWindow* SurfaceOf(HWND window);
// Whether every surface is settled.
bool SurfacesSettled();

// A drag entering, moving over, leaving or dropping on a surface.
bool HostDragEvent(SurfaceWindow* surface, QEvent* e);

}  // namespace ws
