// What a failure of opening, saving, drawing or exporting report pages
// means to the clerk, in the program's words.
#pragma once

#include "platform/rtl/exceptions.h"

// A damaged report file, a full disk, else the failure's own text.
AnsiString ClerkReason(const Exception& e);

// Runs `work`; a failure goes on to the caller told in the clerk's words:
// `told` makes its message of the reason.
template <class Work, class Told>
void TellingTheClerk(Work work, Told told) {
    try {
        work();
    } catch (Exception& e) {
        e.SetMessage(told(ClerkReason(e)));
        throw;
    }
}
