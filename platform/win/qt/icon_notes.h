// Which of a surface's removals from the screen made it an icon, as the X
// server told them in order. Qt reads a window's state when it gets round
// to the notice of a change, so a program held while the window manager
// makes its window an icon and brings it back finds it as it was and hears
// of neither; the unmapping and mapping it hears in their place among the
// input. Private to platform/win/qt.
#pragma once

#include <QWindow>

namespace ws {

// Starts noting on an X server; elsewhere nothing is noted.
void NoteIconsOnX();
// For the loss of exposure Qt hands `surface` now: whether the window
// manager unmapped it as an icon (its state set to iconic before it was
// mapped again).
bool UnmappedAsIcon(const QWindow& surface);

}  // namespace ws
