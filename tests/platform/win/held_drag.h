// A drag with the left button along screen points, given the two ways a
// clerk's input reaches the program: one event at a time (each given once
// the one before was taken from the queue, inside whatever loop takes it),
// or all at once while the program is held (the whole drag waits in the
// queue before any of it is handled). A drag must end the same either way.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"

// The pointer moves to the first point and is pressed there, moves along
// the others and is released at the last; `handle` takes the queued input.
inline void GiveDrag(const std::vector<POINT>& path, bool held, const std::function<void()>& handle) {
    ws::InputMouseMove(path.front());
    handle();
    std::vector<std::function<void()>> events{[&] { ws::InputMouseButton(path.front(), VK_LBUTTON, true); }};
    for (std::size_t i = 1; i < path.size(); ++i) events.push_back([&, i] { ws::InputMouseMove(path[i]); });
    events.push_back([&] { ws::InputMouseButton(path.back(), VK_LBUTTON, false); });
    std::size_t next = 0;
    const auto giveNext = [&] {
        if (next < events.size()) events[next++]();
    };
    const int observer = AddRetrievedMessageObserver([&](MSG& m) {
        const bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MBUTTONDBLCLK) ||
                           (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
        if (!held && mouse) giveNext();
    });
    do giveNext();
    while (held && next < events.size());
    handle();
    RemoveObserver(observer);
}
