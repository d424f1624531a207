// TMenuItem, TMenu, TMainMenu, TPopupMenu and the short-cut routines.
#include "platform/ui/menus.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/codepage.h"
#include "platform/rtl/programlong.h"
#include "platform/rtl/runninghandlers.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/ui/imagelist.h"
#include "platform/win/winpaint.h"

namespace {

// Each TMenu adds itself here in its constructor and takes itself out in its destructor, so the
// list holds the menus alive now. ItemOfMenuHandle and DispatchMenuOwnerDraw search it to find the
// item behind a window-system message.
std::vector<TMenu*>& LiveMenus() {
    static ProgramLong<std::vector<TMenu*>> menus;
    return *menus;
}

// Hands out one command number per TMenuItem, starting at 0x100 and rising by one each time
// without reuse. Because the counter is shared by all menus, a command number found in any live
// menu names one item.
UINT NextCommand() {
    static UINT next = 0x100;
    return next++;
}

struct KeyName {
    Word key;
    const char* name;
};
// Names of the keys that are neither letters, digits nor F keys. ShortCutToText writes these
// names, and TextToShortCut reads them back through KeyText.
constexpr KeyName keyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},    {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},   {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},      {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

// Digits and capital letters are named by their own character, and F1 to F12 by their number; for
// example, VK_F1 + 4 gives "F5". Any other key is looked up in keyNames. An empty result means the
// key has no name, and both callers treat that as "no short cut".
AnsiString KeyText(Word key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(1, char(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    for (const KeyName& k : keyNames)
        if (k.key == key) return k.name;
    return {};
}

// The form showing `menu` in its bar shows what changed in it; those who
// draw the form's menu themselves learn of it (and of new handles).
void ShowBarChange(TMainMenu& menu) {
    // Nothing is shown when the menu has no form, the form's window is not made yet, or the form
    // shows another menu.
    TCustomForm* form = menu.Form();
    if (!form || !form->HandleAllocated() || form->Menu() != &menu) return;
    ::SetMenu(form->Handle(), menu.Handle());
    DrawMenuBar(form->Handle());
    // Sent after the bar is redrawn, so a form that draws its own menu sees the new handle.
    SendMessage(form->Handle(), CM_MENUCHANGED, 0, 0);
}

}  // namespace

// A key above 0xFF cannot share the word with the modifier flags, so it gives 0, meaning no short
// cut. For example, 'S' with ssCtrl gives 'S' | scCtrl.
TShortCut ShortCut(Word key, TShiftState shift) {
    if (key & 0xFF00) return 0;
    TShortCut result = key;
    if (shift.Contains(ssShift)) result |= scShift;
    if (shift.Contains(ssCtrl)) result |= scCtrl;
    if (shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
    // The key sits in the low byte; the bits above it are the modifier flags.
    key = shortCut & 0xFF;
    shift = {};
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

// Modifiers are always written in the order Shift, Ctrl, Alt; for example, 'S' | scCtrl | scShift
// gives "Shift+Ctrl+S". A key with no name gives an empty string, and its modifiers are dropped
// with it.
AnsiString ShortCutToText(TShortCut shortCut) {
    const AnsiString name = KeyText(shortCut & 0xFF);
    if (name.empty()) return {};
    AnsiString text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + name;
}

TShortCut TextToShortCut(const AnsiString& text) {
    TShortCut modifiers = 0;
    AnsiString rest = text;
    // Repeats until a full pass strips nothing, so prefixes are accepted in any order, as in
    // "Alt+Ctrl+X". A prefix is taken only when text follows it, so "Ctrl+" alone stays as the key
    // name and finds no match.
    for (bool found = true; found;) {
        found = false;
        for (auto [prefix, flag] : {std::pair{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}) {
            const std::size_t n = std::char_traits<char>::length(prefix);
            if (rest.size() > n && SameText(rest.substr(0, n), prefix)) {
                modifiers |= flag;
                rest.erase(0, n);
                found = true;
            }
        }
    }
    // Tries the name of every key from 8 to 255, compared with SameText, and the first match wins;
    // for example, "ctrl+f5" gives VK_F5 | scCtrl. Text whose key is unknown gives 0.
    for (int key = 8; key < 256; ++key) {
        const AnsiString name = KeyText(Word(key));
        if (!name.empty() && SameText(name, rest)) return TShortCut(key | modifiers);
    }
    return 0;
}

bool IsAccel(Word key, const AnsiString& caption) {
    // Stopping one short of the end ensures caption[i + 1] exists, so a trailing '&' marks no key.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        // The byte after a DBCS lead byte belongs to the same character, so it is skipped rather
        // than read as '&'.
        if (IsDBCSLeadByte(static_cast<BYTE>(caption[i]))) {
            ++i;
            continue;
        }
        if (caption[i] != '&') continue;
        // "&&" stands for a literal ampersand and marks no key.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // Only the first single '&' decides. For example, "Save &As" with key 'a' compares 'A'
        // with 'A' and gives true.
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) == std::toupper(key & 0xFF);
    }
    return false;
}

// Drops each single '&', turns "&&" into "&", and copies DBCS pairs whole; for example, "Fish &&
// &Chips" becomes "Fish & Chips".
AnsiString StripHotkey(const AnsiString& caption) {
    AnsiString result;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(caption[i])) && i + 1 < caption.size()) {
            result += caption.substr(i, 2);
            ++i;
        } else if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') result += caption[++i];
        } else {
            result += caption[i];
        }
    }
    return result;
}

// ---- TMenuItem --------------------------------------------------------------------

void TMenuItem::SetSubMenuImages(TCustomImageList* v) {
    // The notification moves with the pointer, so freeing the list that is set now clears
    // subMenuImages_ through Notification.
    if (subMenuImages_) subMenuImages_->RemoveFreeNotification(this);
    subMenuImages_ = v;
    if (v) v->FreeNotification(this);
}

TCustomImageList* TMenuItem::GetImageList() const {
    // The direct parent's SubMenuImages take precedence over the menu's Images. Only the direct
    // parent is checked, not the items above it.
    if (parent_ && parent_->subMenuImages_) return parent_->subMenuImages_;
    const TMenu* menu = GetParentMenu();
    return menu ? menu->Images() : nullptr;
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == subMenuImages_) subMenuImages_ = nullptr;
}

// Enabled, ImageIndex and Visible carry the defaults true, -1 and true; the other properties carry
// no stated default.
void TMenuItem::Published(TPublished<TMenuItem>& p) {
    p.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    p.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
    p.Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault);
    p.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    p.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
    p.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    p.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
    p.Property("SubMenuImages", &TMenuItem::SubMenuImages, &TMenuItem::SetSubMenuImages);
    p.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
    p.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).TypeName("TShortCut");
    p.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    p.Property("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick);
    p.Property("OnDrawItem", &TMenuItem::OnDrawItem, &TMenuItem::SetOnDrawItem);
    p.Property("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem, &TMenuItem::SetOnAdvancedDrawItem);
    p.Property("OnMeasureItem", &TMenuItem::OnMeasureItem, &TMenuItem::SetOnMeasureItem);
}

// The command number is fixed for the item's whole life, and FillMenu passes it to the
// window-system menu.
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(NextCommand()) {}

TMenuItem::~TMenuItem() = default;

// Children are freed first, then the item leaves its parent. Clear and Delete depend on this
// removal to take an item out of items_.
void TMenuItem::BeforeDestruction() {
    TComponent::BeforeDestruction();
    Clear();
    if (parent_) parent_->Remove(this);
}

// An item that does not hang under a menu's root changes nothing. Otherwise the whole menu is
// built anew.
void TMenuItem::Changed() {
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::SetCaption(const AnsiString& v) {
    // An unchanged caption does not rebuild the menu; SetShortCut and SetImageIndex rebuild it
    // even when the value is the same.
    if (v == caption_) return;
    caption_ = v;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut v) {
    shortCut_ = v;
    Changed();
}

void TMenuItem::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    // A command shown in the menu built already changes its state there,
    // the menu kept (an item of sub-items is built anew with them).
    TMenu* menu = GetParentMenu();
    // The top-level items sit in the menu's own handle, and deeper items sit in their parent's
    // pop-up handle, which FillMenu sets. The handle is 0 when the menu is not built or the item
    // hangs under no menu.
    const HMENU holder = !menu || !parent_ ? HMENU(0) : parent_ == menu->items_ ? menu->handle_ : parent_->handle_;
    // An item that is not built, is hidden (so absent from the window-system menu), or has
    // children falls back to a full rebuild.
    if (!holder || !visible_ || Count() > 0) {
        Changed();
        return;
    }
    // Its place among the items the menu shows.
    const std::vector<TMenuItem*>& siblings = parent_->items_;
    // FillMenu leaves hidden items out, so the position counts only the visible items before this
    // one. For example, with siblings A (visible), B (hidden) and this item, the position is 1.
    const auto position = std::count_if(siblings.begin(), std::find(siblings.begin(), siblings.end(), this),
                                        [](const TMenuItem* item) { return item->Visible(); });
    EnableMenuItem(holder, UINT(position), MF_BYPOSITION | (v ? MF_ENABLED : MF_GRAYED));
    // An item of a drop-down shows its state when the drop-down opens; the
    // bar shows nothing of it.
    if (parent_ != menu->items_) return;
    // A change in the bar's own items needs the bar redrawn.
    if (auto* bar = dynamic_cast<TMainMenu*>(menu)) ShowBarChange(*bar);
}

void TMenuItem::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Changed();
}

// Siblings are unchecked directly, without their own Changed calls, and the single Changed call
// below rebuilds once. Unchecking a radio item leaves the rest of its group alone.
void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    // A checked radio item unchecks the others of its group.
    if (v && radioItem_ && parent_)
        for (TMenuItem* sibling : parent_->items_)
            if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
    Changed();
}

void TMenuItem::SetDefault(bool v) {
    if (v == default_) return;
    // Clearing every sibling, this one included, before setting keeps at most one default item
    // under a parent. Turning the flag off clears only this item.
    if (v && parent_)
        for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
    default_ = v;
    Changed();
}

void TMenuItem::SetImageIndex(Integer v) {
    imageIndex_ = v;
    Changed();
}

// Gives -1 for an item with no parent.
int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// Throws if the item already has a parent or the index lies outside 0..Count(). An index equal to
// Count() appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_) throw EMenuError("Menu inserted twice");
    if (index < 0 || index > Count()) throw EMenuError("Menu index out of range");
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    Changed();
}

// Throws when the item is not a direct child; otherwise it detaches the item without freeing it.
void TMenuItem::Remove(TMenuItem* item) {
    const int index = IndexOf(item);
    if (index < 0) throw EMenuError("Sub-menu is not in menu");
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
    Changed();
}

// The freed item leaves items_ through its own BeforeDestruction.
void TMenuItem::Delete(int index) {
    if (index < 0 || index >= Count()) throw EMenuError("Menu index out of range");
    delete items_[std::size_t(index)];
}

// The loop ends only because each deleted item takes itself out of items_.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

// Searches direct children only, compares captions with their hotkeys stripped, and returns the
// first match.
TMenuItem* TMenuItem::Find(const AnsiString& caption) const {
    const AnsiString wanted = StripHotkey(caption);
    for (TMenuItem* item : items_)
        if (SameText(StripHotkey(item->caption_), wanted)) return item;
    return nullptr;
}

// Returns menu_ of the topmost item. TMenu's constructor sets menu_ on its own root item.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->menu_;
}

void TMenuItem::Click() {
    // A disabled item ignores clicks, whether they come from a command, a short cut or a direct
    // call.
    if (!enabled_) return;
    onClick_(this);
}

void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
    // A menu bar's item is as wide as its caption; a drop-down item leaves
    // room for its glyph before the caption and its short cut after it.
    if (IsLine()) {
        // A separator takes a fixed height of 5 and keeps the width it was given.
        height = 5;
    } else if (dynamic_cast<TMainMenu*>(GetParentComponent())) {
        width = canvas->TextWidth(StripHotkey(caption_));
    } else {
        const TCustomImageList* images = GetImageList();
        // Without an image list a 16-pixel glyph is assumed. For example, text 40 wide and 13 high
        // gives width 16 + 8 + 40 = 64 and height max(17, 19) = 19. A short cut adds the width of
        // its text plus 15.
        const int glyph = images ? images->Width() : 16;
        const SIZE text = canvas->TextExtent(StripHotkey(caption_));
        width = glyph + 8 + text.cx;
        if (shortCut_) width += canvas->TextWidth(ShortCutToText(shortCut_)) + 15;
        height = std::max(int(text.cy) + 4, (images ? images->Height() : 16) + 3);
    }
    // The handler sees the computed size and may change it.
    onMeasureItem_(this, canvas, width, height);
}

void TMenuItem::DrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state) {
    // The advanced handler wins over the simple one. The simple one is told only whether the item
    // is selected.
    if (onAdvancedDrawItem_) {
        onAdvancedDrawItem_(this, canvas, rect, state);
        return;
    }
    if (onDrawItem_) {
        onDrawItem_(this, canvas, rect, state.Contains(odSelected));
        return;
    }
    canvas->Brush()->SetColor(state.Contains(odSelected) ? clHighlight : clMenu);
    canvas->FillRect(rect);
    canvas->Font()->SetColor(!enabled_ ? clGrayText : state.Contains(odSelected) ? clHighlightText : clMenuText);
    TRect text = rect;
    text.left += 18;
    const AnsiString caption = caption_;
    // The caption is passed without DT_NOPREFIX, so DrawText underlines the letter after '&'
    // instead of showing the ampersand.
    DrawText(canvas->Handle(), caption.c_str(), int(caption.size()), &text, DT_SINGLELINE | DT_VCENTER);
}

// Top-level items report the menu as their parent component; deeper items report their parent
// item.
TComponent* TMenuItem::GetParentComponent() const {
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}

// The item leaves its old parent first, so Insert does not throw for a second parent. A parent
// that is neither a menu nor an item leaves it detached.
void TMenuItem::SetParentComponent(TComponent* parent) {
    if (parent_) parent_->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent)) item->Add(this);
}

// Lists direct children only; each child lists its own.
void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*) {
    for (TMenuItem* item : items_) proc(item);
}

// ---- TMenu -----------------------------------------------------------------------

void TMenu::Published(TPublished<TMenu>& p) {
    p.Property("Images", &TMenu::Images, &TMenu::SetImages);
    p.Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw);
    p.Property("BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode);
}

// The root item is created here and marked with menu_, which is how GetParentMenu finds the menu.
// The menu is then registered in LiveMenus.
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(TMenuItem::Create(this)) {
    items_->menu_ = this;
    items_->SetComponentStyle(items_->ComponentStyle() + TComponentStyle{csSubComponent});
    LiveMenus().push_back(this);
}

TMenu::~TMenu() {
    // Leaves LiveMenus before the handle goes, so message routing no longer finds this menu.
    std::erase(LiveMenus(), this);
    DestroyHandle();
}

// The handle is built lazily on first use and then filled from the item tree.
HMENU TMenu::Handle() {
    if (!handle_) {
        handle_ = CreateMenuHandle();
        FillMenu(handle_, items_);
    }
    return handle_;
}

void TMenu::DestroyHandle() {
    // DestroyMenu also destroys the pop-up menus attached to this menu.
    if (handle_) DestroyMenu(handle_);
    handle_ = 0;
}

void TMenu::FillMenu(HMENU menu, TMenuItem* parent) const {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        // Reset on every item, hidden ones included, so no item keeps a handle from a destroyed
        // build.
        item->handle_ = 0;
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            // Owner-drawn menus draw their lines too; the command finds the item.
            if (ownerDraw_)
                AppendMenu(menu, MF_SEPARATOR | MF_OWNERDRAW, item->Command(), nullptr);
            else
                AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (!item->Enabled()) flags |= MF_GRAYED;
        if (item->Checked()) flags |= MF_CHECKED;
        if (item->Default()) flags |= MF_DEFAULT;
        if (ownerDraw_) flags |= MF_OWNERDRAW;
        AnsiString text = item->Caption();
        // The tab separates the short-cut text, which the window system shows in its own column.
        if (item->ShortCut()) text += "\t" + ShortCutToText(item->ShortCut());
        UINT_PTR id = item->Command();
        // An item with children becomes a pop-up, even when all of them are hidden. Its id is the
        // pop-up's handle, which is why FindItem can search by handle.
        if (item->Count() > 0) {
            const HMENU sub = CreatePopupMenu();
            FillMenu(sub, item);
            item->handle_ = sub;
            flags |= MF_POPUP;
            id = UINT_PTR(sub);
        }
        AppendMenu(menu, flags, id, text.c_str());
    }
}

void TMenu::MenuChanged() {
    // Rebuilds only a menu that is already built; an unbuilt one is built on the next Handle()
    // call.
    if (handle_) {
        DestroyHandle();
        Handle();
    }
}

void TMenu::SetImages(TCustomImageList* v) {
    if (images_) images_->RemoveFreeNotification(this);
    images_ = v;
    if (v) v->FreeNotification(this);
    MenuChanged();
}

void TMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
}

// Walks the tree depth first with an explicit stack and skips the root. The child pushed last is
// visited first, so among siblings B is checked before A. Handles are compared after truncation to
// UINT.
TMenuItem* TMenu::FindItem(UINT value, TFindItemKind kind) const {
    auto matches = [&](const TMenuItem* item) {
        switch (kind) {
            case fkCommand: return item->Command() == value;
            case fkHandle: return item->Handle() && UINT(item->Handle()) == value;
            case fkShortCut: return item->ShortCut() == value;
        }
        return false;
    };
    std::vector<TMenuItem*> pending{items_};
    while (!pending.empty()) {
        TMenuItem* item = pending.back();
        pending.pop_back();
        if (item != items_ && matches(item)) return item;
        for (int i = 0; i < item->Count(); ++i) pending.push_back(item->Items(i));
    }
    return nullptr;
}

// Returns true for any item it finds, even a disabled one, whose Click then does nothing.
bool TMenu::DispatchCommand(UINT command) {
    TMenuItem* item = FindItem(command);
    if (!item) return false;
    item->Click();
    return true;
}

// Only enabled, visible items answer. A hidden parent does not stop the search of its children.
// Items are visited in the same order as in FindItem, and the first match is clicked.
bool TMenu::IsShortCut(Word key, TShiftState shift) {
    const TShortCut wanted = ::ShortCut(key, shift);
    if (!wanted) return false;
    std::vector<TMenuItem*> pending{items_};
    while (!pending.empty()) {
        TMenuItem* item = pending.back();
        pending.pop_back();
        if (item != items_ && item->ShortCut() == wanted && item->Enabled() && item->Visible()) {
            item->Click();
            return true;
        }
        for (int i = 0; i < item->Count(); ++i) pending.push_back(item->Items(i));
    }
    return false;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { items_->GetChildren(proc, root); }

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

void TMainMenu::AttachTo(TCustomForm* form) {
    form_ = form;
    // A form without a window yet gets the menu only later.
    if (form && form->HandleAllocated()) ::SetMenu(form->Handle(), Handle());
}

// When the handle was never built, ShowBarChange builds it through menu.Handle(), but only if a
// form shows this menu.
void TMainMenu::MenuChanged() {
    TMenu::MenuChanged();
    ShowBarChange(*this);
}

void TMainMenu::Published(TPublished<TMainMenu>& p) {
    p.Property("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Published(TPublished<TPopupMenu>& p) {
    p.Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
    p.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    p.Property("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup);
}

void TPopupMenu::Popup(int x, int y) {
    // A free of the menu that waits for its handlers (runninghandlers.h),
    // asked for while it is up, comes once the command chosen ran.
    const TRunningHandler up(dynamic_cast<const void*>(this));
    // The point is stored before OnPopup, so the handler can read it.
    popupPoint_ = Point(x, y);
    onPopup_(this);
    // Indexed by alignment_, whose values 0, 1 and 2 pick left, right and centre.
    static constexpr UINT alignments[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed,
    // instead of posting WM_COMMAND. The command is therefore dispatched here, while the guard
    // still holds.
    const UINT command = UINT(TrackPopupMenu(Handle(), alignments[alignment_] | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                             x, y, 0, Application->Handle(), nullptr));
    if (command) DispatchCommand(command);
}

// Copies each ODS_ bit that is set into the matching owner-draw state.
TOwnerDrawState OwnerDrawStateOf(UINT itemState) {
    static constexpr std::pair<UINT, TOwnerDrawState_> states[] = {
        {ODS_SELECTED, odSelected},  {ODS_GRAYED, odGrayed},     {ODS_DISABLED, odDisabled},
        {ODS_CHECKED, odChecked},    {ODS_FOCUS, odFocused},     {ODS_DEFAULT, odDefault},
        {ODS_HOTLIGHT, odHotLight},  {ODS_INACTIVE, odInactive}, {ODS_NOACCEL, odNoAccel},
        {ODS_NOFOCUSRECT, odNoFocusRect}, {ODS_COMBOBOXEDIT, odComboBoxEdit}};
    TOwnerDrawState state;
    for (auto [bit, s] : states)
        if (itemState & bit) state.Include(s);
    return state;
}

namespace {

// The item of a live menu whose window-system menu is `menu`: a menu's root
// or an item that opens a sub-menu.
TMenuItem* ItemOfMenuHandle(HMENU menu) {
    // Only menus that are already built are searched. A menu's own handle gives its root item; a
    // pop-up handle gives the item that opens it.
    for (TMenu* owner : LiveMenus()) {
        if (!owner->HandleAllocated()) continue;
        if (owner->Handle() == menu) return owner->Items();
        if (TMenuItem* item = owner->FindItem(UINT(UINT_PTR(menu)), fkHandle)) return item;
    }
    return nullptr;
}

}  // namespace

bool DispatchMenuChar(TMessage& Message) {
    if (Message.Msg != WM_MENUCHAR) return false;
    const HMENU menu = HMENU(Message.LParam);
    const TMenuItem* parent = ItemOfMenuHandle(menu);
    // A menu not built by a live TMenu is left for others to answer.
    if (!parent) return false;
    // The window-system menu holds the visible items in order; what follows
    // them (a frame's window list) is text the loop searched itself.
    const Word key = LOWORD(Message.WParam);
    int first = -1, next = -1, matches = 0, position = 0, selected = -1;
    for (int i = 0; i < parent->Count(); ++i) {
        const TMenuItem* item = parent->Items(i);
        if (!item->Visible()) continue;
        const int at = position++;
        // Positions count visible items only, matching the window-system menu, so GetMenuState
        // reads the right entry.
        if (GetMenuState(menu, UINT(at), MF_BYPOSITION) & MF_HILITE) selected = at;
        if (item->IsLine() || !item->Enabled() || !IsAccel(key, item->Caption())) continue;
        ++matches;
        if (first < 0) first = at;
        // For example, with "&Open", "&Options" and "&Other" at positions 0, 1 and 2, key 'O' and
        // the selection on 1, next becomes 2. With the selection on 2, next stays -1 and the
        // choice wraps to first, 0.
        if (next < 0 && selected >= 0 && at > selected) next = at;
    }
    // No match tells the window system to ignore the key; exactly one match runs that item.
    if (matches == 0) Message.Result = MAKELRESULT(0, MNC_IGNORE);
    else if (matches == 1) Message.Result = MAKELRESULT(first, MNC_EXECUTE);
    // Several items share the letter: each press selects the next of them.
    else Message.Result = MAKELRESULT(next >= 0 ? next : first, MNC_SELECT);
    return true;
}

bool DispatchMenuOwnerDraw(TMessage& Message) {
    if (Message.Msg != WM_MEASUREITEM && Message.Msg != WM_DRAWITEM) return false;
    // CtlType is the first field of both MEASUREITEMSTRUCT and DRAWITEMSTRUCT, so it is read
    // before knowing which struct this is.
    const UINT* type = reinterpret_cast<const UINT*>(Message.LParam);
    if (!type || *type != ODT_MENU) return false;
    const UINT id = Message.Msg == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->itemID
                                               : reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)->itemID;
    // An item that opens a sub-menu is reported by the sub-menu's handle.
    TMenuItem* item = nullptr;
    // Searches by command first, then by handle, because a pop-up item's id is its sub-menu's
    // handle. The first live menu that matches wins.
    for (TMenu* menu : LiveMenus())
        if ((item = menu->FindItem(id)) != nullptr || (item = menu->FindItem(id, fkHandle)) != nullptr) break;
    if (!item) return false;
    TControlCanvas canvas;
    canvas.SetFont(Screen->MenuFont());
    if (Message.Msg == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
        // WM_MEASUREITEM brings no device context, so the screen's DC is borrowed for the measure
        // and released afterwards.
        const HDC dc = GetDC(0);
        canvas.SetHandle(dc);
        int width = int(mis->itemWidth), height = int(mis->itemHeight);
        item->MeasureItem(&canvas, width, height);
        mis->itemWidth = UINT(width);
        mis->itemHeight = UINT(height);
        // The canvas drops the DC before it is released, so the canvas never holds a released DC.
        canvas.SetHandle(0);
        ReleaseDC(0, dc);
    } else {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
        canvas.SetHandle(dis->hDC);
        item->DrawItem(&canvas, dis->rcItem, OwnerDrawStateOf(dis->itemState));
        canvas.SetHandle(0);
    }
    // TRUE tells the window system that the item was measured or drawn here.
    Message.Result = TRUE;
    return true;
}

