// Whether the tests run on a real X server (under Xvfb), where the screen
// checks photograph what X shows; offscreen they are skipped.
#pragma once

#include <cstdlib>
#include <string_view>

inline bool UnderRealX() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string_view(platform) == "xcb";
}
