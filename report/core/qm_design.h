// What objects give a designer: the items they add to its context menu and
// the font design-time drawing writes with. No designer is part of this
// system; these serve one that registers.
#pragma once

#include <functional>

#include "platform/ui/graphics.h"
#include "platform/ui/menus.h"

// A separator at the end of the menu.
void AddMenuSeparator(TPopupMenu* menu);
// An item with the caption; `onClick` runs when it is chosen.
TMenuItem* AddMenuItem(TPopupMenu* menu, const AnsiString& caption, TNotifyEvent onClick = {});
// A check item showing `checked`; choosing it turns the check and hands
// the new state to `set`.
TMenuItem* AddCheckMenuItem(TPopupMenu* menu, const AnsiString& caption, bool checked,
                            std::function<void(bool)> set);
// The engine's design font ("宋体", 9 points), black, plain, in the charset.
void SelectDesignFont(TCanvas* canvas, TFontCharset charset);
