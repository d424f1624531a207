// Forms released while shown modally: their modal loop goes on with them,
// so the release closes them and frees them once the loop ended.
#pragma once

class TCustomForm;

// Whether a release of `form` waits for its modal loop; forgets it.
bool TakeReleaseAfterModal(const TCustomForm* form);
