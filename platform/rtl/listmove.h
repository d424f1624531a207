// MoveListLine: moves a line of a string list (ANSI or wide) with its object.
// The line takes its new place before it leaves its old one, so a list that
// refuses the new place (past its end, or a sorted list) keeps every line.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/updatescope.h"

template <class List>
void MoveListLine(List& list, int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    const auto s = list.Strings(curIndex);
    TObject* object = list.Objects(curIndex);
    if (newIndex < 0 || newIndex >= list.Count()) throw EStringListError("List index out of bounds (%d)", {newIndex});
    WithinUpdate(list, [&] {
        if (newIndex > curIndex) {
            list.InsertObject(newIndex + 1, s, object);
            list.Delete(curIndex);
        } else {
            list.InsertObject(newIndex, s, object);
            list.Delete(curIndex + 1);
        }
    });
}
