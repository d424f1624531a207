// A top-level window made anew in place of another (a form whose border,
// style or reading order changed) is one window to the user: the input
// given over the window before, while it stood, is the new one's, as the
// same input given one piece at a time would have reached it.
#pragma once

#include <cstdint>

#include "platform/gdi/windef.h"

// The moment the present showing of `window` began; 0 while it is hidden.
std::uint64_t WindowShownSince(HWND window);
// `now` stands in the place of `before`, gone, which was shown since
// `since`: it counts as shown since then, and the input given over
// `before` waiting in the queue goes to it.
void WindowStandsInPlaceOf(HWND now, HWND before, std::uint64_t since);
