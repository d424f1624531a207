// The hidden-row store's entries in a row: one per hidden row, in ascending
// order of real row. An entry put in or taken out in the middle moves every
// entry after it, so a change of many entries takes those from its first
// place on out of the store (from the last, each leaving at once) and puts
// back the ones that stay, in order, in one pass.
#pragma once

#include <vector>

#include "platform/rtl/collection.h"
#include "stringgrid/BavObj.h"

// The store's entries from position `from` on, in order, taken out of it.
std::vector<TGridItem*> TakeHiddenEntriesFrom(TCollection& store, int from);
