// The pictures kept decoded for drawing again (see TShownPicture), found by
// their bytes and the size drawn across the objects that show them.
#pragma once

// Lets go of every kept picture no drawing holds now: the pages that
// showed them are gone (a report's prepared pages freed).
void ForgetKeptPictures();
