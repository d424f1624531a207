// Walks over a list whose members' handlers may take other members out of
// it, and free them, while the walk goes on: a data source's handler that
// frees another source of its dataset, a control's that frees another
// control bound to the same source.
#pragma once

#include <algorithm>
#include <vector>

// Each member listed when the walk began, at its turn, while it is still
// listed; one taken out meanwhile is passed over.
template <class T, class Visit>
void ForEachStillListed(const std::vector<T*>& list, Visit visit) {
    for (T* member : std::vector<T*>(list))
        if (std::find(list.begin(), list.end(), member) != list.end()) visit(member);
}
