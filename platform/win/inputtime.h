// When the windowing system says the input it hands over happened. Input
// waits in the queue while the program is busy; its message keeps the time
// the user gave it, so two clicks given a second apart stay two clicks
// however late the program reads them, and two given together stay a
// double click.
#pragma once

namespace ws {

// The input entered next (the next mouse or key input of userinput.h)
// happened at `hostMilliseconds` of the windowing system's own clock; 0 is
// no time (an event the program made itself). Input entered without a time
// happened as it is entered.
void InputGivenAt(unsigned long hostMilliseconds);

}  // namespace ws
