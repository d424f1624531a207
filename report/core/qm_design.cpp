// Design-time menu items and the design font.
#include "report/core/qm_design.h"

#include "platform/rtl/sysutils.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"

// It is added through AddMenuItem, so the separator has no click handler.
void AddMenuSeparator(TPopupMenu* menu) { AddMenuItem(menu, "-"); }

TMenuItem* AddMenuItem(TPopupMenu* menu, const AnsiString& caption, TNotifyEvent onClick) {
    // The menu owns the item, and the item is appended after the existing ones.
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->SetOnClick(std::move(onClick));
    menu->Items()->Add(item);
    return item;
}

TMenuItem* AddCheckMenuItem(TPopupMenu* menu, const AnsiString& caption, bool checked,
                            std::function<void(bool)> set) {
    TMenuItem* item = AddMenuItem(menu, caption);
    item->SetChecked(checked);
    // The handler replaces the empty one AddMenuItem set. It flips the check before calling `set`,
    // so `set` receives the new state.
    item->SetOnClick(TNotifyEvent([item, set = std::move(set)](TObject*) {
        item->SetChecked(!item->Checked());
        set(item->Checked());
    }));
    return item;
}

void SelectDesignFont(TCanvas* canvas, TFontCharset charset) {
    TFont* font = canvas->Font();
    font->SetName(LoadReportString(qmsFontName));
    // A size string that is not a number falls back to 9.
    font->SetSize(StrToIntDef(LoadReportString(qmsFontSize), 9));
    font->SetCharset(charset);
    // An empty style set means no bold, italic or underline.
    font->SetStyle(TFontStyles{});
    font->SetColor(clBlack);
}
