// What a failure of opening, saving, drawing or exporting report pages
// means to the clerk, in the program's words.
#pragma once

#include "platform/rtl/exceptions.h"

// A page whose objects cannot be read from its bytes (cut short, or
// damaged in a way no check of its own caught); the message is the
// reader's, for whoever reads a log.
SERVIORA_EXCEPTION(EDamagedPageError, EReadError);

// A damaged report file or page, a full disk, a missing folder, a place
// the clerk may not write, another system error, else the failure's own
// text.
AnsiString ClerkReason(const Exception& e);

// What the clerk is told of a print that failed, of a page the preview
// cannot show, and of a page a search could not read and passed over, for
// the failure's reason in the clerk's words.
AnsiString PrintFailedWords(const AnsiString& reason);
// What the clerk is told of an export into the file `fileName` that failed.
AnsiString ExportFailedWords(const AnsiString& fileName, const AnsiString& reason);
AnsiString PageNotShownWords(int page, const AnsiString& reason);
AnsiString PageNotSearchedWords(int page, const AnsiString& reason);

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
