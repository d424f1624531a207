/*
 * Fills the vector from its back, each time with the store's current last entry, detached, so the
 * entries keep ascending order.
 */
#include "stringgrid/BavHiddenEntries.h"

#include <algorithm>

std::vector<TGridItem*> TakeHiddenEntriesFrom(TCollection& store, int from) {
    std::vector<TGridItem*> entries(std::size_t(std::max(store.Count() - from, 0)));
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        *entry = static_cast<TGridItem*>(store.Items(store.Count() - 1));
        (*entry)->SetCollection(nullptr);
    }
    return entries;
}
