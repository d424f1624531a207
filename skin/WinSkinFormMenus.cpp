// Form skinning's menu items: class-library and raw menu items measured and
// drawn over the skin (the MenuItem cells on the pop-up window's frame
// image), and switching a form's menus to and from skinned drawing.
#include <algorithm>

#include "platform/rtl/codepage.h"
#include "platform/ui/forms.h"
#include "platform/win/ownerdraw.h"
#include "platform/win/userdraw.h"
#include "skin/SkinManage.h"
#include "skin/SkinProps.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinFormDraw.h"

namespace {

// Pop-up menu windows keep their items 3 pixels inside.
constexpr int kMenuFrame = 3;
// A MenuItem skin image holds 5 cells side by side: cell 1 is drawn normally, cell 4 when
// selected, and cell 2 for separators.
constexpr int kItemFrames = 5;
// The room between an item's label and its keys.
constexpr int kKeysGap = 15;

// Without a Screen this gives null, and callers keep the canvas's own font.
TFont* MenuFont() { return Screen ? Screen->MenuFont() : nullptr; }

// True for an element whose bitmap is not empty.
bool HasImage(const TDataSkinObject* element) { return element && !element->Bitmap->Empty(); }

// An off-screen image of an item's size in the menu font.
std::unique_ptr<TBitmap> ItemImage(int width, int height) {
    // The image is left unfilled; every caller paints all of it.
    auto image = std::make_unique<TBitmap>();
    image->SetPixelFormat(pf32bit);
    image->SetSize(width, height);
    if (TFont* font = MenuFont()) image->Canvas()->Font()->Assign(font);
    return image;
}

// The menu handle that shows Parent's items: the menu's own for its root,
// else the sub-menu at Parent's place among its visible siblings.
HMENU MenuHandleOf(TMenuItem* parent) {
    TMenu* menu = parent ? parent->GetParentMenu() : nullptr;
    if (!menu) return 0;
    // The lookup climbs to the root. Each level counts only visible siblings before Parent,
    // because hidden items have no entry in the Windows menu. For example, with siblings A
    // (hidden), B and C, C's sub-menu is at position 1. The result is 0 when Parent belongs to no
    // menu or an ancestor has no handle.
    if (parent == menu->Items()) return menu->Handle();
    TMenuItem* grand = parent->Parent();
    const HMENU above = MenuHandleOf(grand);
    if (!above) return 0;
    int position = 0;
    for (int i = 0; i < grand->Count() && grand->Items(i) != parent; ++i)
        if (grand->Items(i)->Visible()) ++position;
    return GetSubMenu(above, position);
}

// The walk is depth-first, with each item visited before its children. Parent itself is not
// visited.
void ForEachItem(TMenuItem* parent, const std::function<void(TMenuItem*)>& visit) {
    for (int i = 0; i < parent->Count(); ++i) {
        visit(parent->Items(i));
        ForEachItem(parent->Items(i), visit);
    }
}

// This is compared with the form's ClassName.
constexpr const char* kRichEditorFormClass = "TQkRichEditorForm";

// A menu text's keys after its tab ("关闭(&C)\tCtrl+F4") become the item's
// short cut, measured and drawn in the keys' column at the menu's right
// rather than at a tab stop after the label.
void SetCaptionAndKeys(TMenuItem* item, const AnsiString& text) {
    // For example, "Save\tCtrl+S" gives the caption "Save" and Ctrl+S as the short cut. Text with
    // no tab, or whose keys do not parse, stays whole with no short cut.
    const std::size_t tab = text.find('\t');
    const TShortCut keys = tab == AnsiString::npos ? 0 : TextToShortCut(text.substr(tab + 1));
    item->SetCaption(keys ? text.substr(0, tab) : text);
    item->SetShortCut(keys);
}

}  // namespace

// ---- switching menus to skinned drawing --------------------------------------------------

void TWinSkinForm::SetPopupMenusOwnerDraw(TComponent* owner, bool value) {
    // Another vendor's rich-edit editor form draws its pop-up menus itself.
    if (!owner || ClassName == kRichEditorFormClass) return;
    // Owned forms are searched in turn. Pop-ups tagged with DisableTag are skipped, and all
    // pop-ups are skipped when the skin does not list xcPopupMenu.
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        if (dynamic_cast<TCustomForm*>(component)) SetPopupMenusOwnerDraw(component, value);
        auto* popup = dynamic_cast<TPopupMenu*>(component);
        if (!popup || popup->Tag() == SkinData->DisableTag() || !SkinData->SkinControls().Contains(xcPopupMenu))
            continue;
        popup->SetOwnerDraw(value);
        // Switching on installs DrawMenuItem on every item, and MeasurePopupItem only where the
        // item has no measure handler of its own. Switching off clears both handlers, including
        // any of the item's own.
        ForEachItem(popup->Items(), [this, value](TMenuItem* item) {
            if (value) {
                item->SetOnDrawItem(TMenuDrawItemEvent(this, &TWinSkinForm::DrawMenuItem));
                if (!item->OnMeasureItem())
                    item->SetOnMeasureItem(TMenuMeasureItemEvent(this, &TWinSkinForm::MeasurePopupItem));
            } else {
                item->SetOnDrawItem({});
                item->SetOnMeasureItem({});
            }
        });
    }
}

// Only the owner's direct components are searched; unlike pop-ups, owned forms are not.
void TWinSkinForm::SetMainMenuOwnerDraw(TComponent* owner, bool value) {
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* menu = dynamic_cast<TMainMenu*>(owner->Components(i));
        if (!menu) continue;
        menu->SetOwnerDraw(value);
        for (int top = 0; top < menu->Items()->Count(); ++top) {
            // ForEachItem skips the item it is given, so the top-level menu-bar items get no
            // handlers; only their sub-items do.
            ForEachItem(menu->Items()->Items(top), [this, value](TMenuItem* item) {
                if (!value) {
                    item->SetOnDrawItem({});
                    item->SetOnMeasureItem({});
                } else if (!item->OnDrawItem()) {
                    item->SetOnDrawItem(TMenuDrawItemEvent(this, &TWinSkinForm::DrawMenuItem));
                    item->SetOnMeasureItem([this, item](TObject*, TCanvas* canvas, int& width, int& height) {
                        MeasureItem(item, canvas, width, height);
                    });
                }
            });
        }
    }
}

// ---- measuring -------------------------------------------------------------------------

void TWinSkinForm::WMMeasureItem(TMessage& message) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
    // The measure is handled here only for owner-drawn menu items while the form has a menu
    // handle; everything else goes to the default handler.
    if (!measure || measure->CtlType != ODT_MENU || !MenuHandle) {
        CallDefault(message);
        return;
    }
    const UINT id = measure->itemID;
    TBitmap scratch;
    // A 1×1 bitmap gives a canvas that can measure text in the menu font.
    scratch.SetSize(1, 1);
    TCanvas* canvas = scratch.Canvas();
    if (TFont* font = MenuFont()) canvas->Font()->Assign(font);
    if (Form && MenuBar && MenuBar->Menu) {
        // Items of the skinned main menu are measured through MeasureItem. Ids from 1 to 4095 not
        // found there go to the default handler. Any other id is read from DroppedMenu.
        if (TMenuItem* item = MenuBar->Menu->FindItem(id)) {
            int width = int(measure->itemWidth), height = int(measure->itemHeight);
            MeasureItem(item, canvas, width, height);
            measure->itemWidth = UINT(width);
            measure->itemHeight = UINT(height);
            message.Result = TRUE;
            return;
        }
        if (id >= 1 && id <= 4095) {
            CallDefault(message);
            return;
        }
    }
    const std::unique_ptr<TMenuItem> item = MenuItemFromHandle(DroppedMenu, id);
    const bool separator = item->Caption() == "-";
    SIZE size = canvas->TextExtent(item->Caption());
    // Traced with text 60 wide, keys 40 wide and LeftWidth 20: the width is 60 + 15 + 40 + 26 + 20
    // = 161. A separator is 8 high; any other row is the text height plus 4, and 4 more when the
    // top bit of SkinVersionWord is set.
    if (item->ShortCut()) size.cx += kKeysGap + canvas->TextWidth(ShortCutToText(item->ShortCut()));
    TDataSkinObject* element = SkinData->MenuItem();
    measure->itemWidth = UINT(size.cx + 26 + (element ? element->LeftWidth : 0));
    int height = separator ? 8 : size.cy + 4;
    if (SkinVersionWord & 0x80000000u) height += 4;
    measure->itemHeight = UINT(height);
    message.Result = TRUE;
}

void TWinSkinForm::MeasureItem(TMenuItem* item, TCanvas* canvas, int& width, int& height) {
    // The item's own handler is detached while the class library measures, so the closure
    // installed by SetMainMenuOwnerDraw does not lead back into this method. It is restored
    // afterwards.
    const TMenuMeasureItemEvent own = item->OnMeasureItem();
    item->SetOnMeasureItem({});
    item->MeasureItem(canvas, width, height);
    item->SetOnMeasureItem(own);
    TDataSkinObject* element = SkinData->MenuItem();
    // The measured width grows by the skin's LeftWidth plus 10, and by 25 more without an image
    // list.
    width += (element ? element->LeftWidth : 0) + 10;
    if (!item->GetImageList()) width += 25;
}

void TWinSkinForm::MeasurePopupItem(TObject* sender, TCanvas*, int& width, int&) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!SkinData || !item) return;
    TDataSkinObject* element = SkinData->MenuItem();
    // Only the width grows (LeftWidth plus 12, and 23 more without an image list); the height
    // stays as the class library measured it.
    width += (element ? element->LeftWidth : 0) + 12;
    if (!item->GetImageList()) width += 23;
}

// ---- drawing ---------------------------------------------------------------------------

void TWinSkinForm::WMDrawItem(TMessage& message) {
    auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
    const DWORD version = SkinVersionWord ? SkinVersionWord : GetVersion();
    // The low byte of GetVersion's result is the major Windows version. On an MDI frame running on
    // NT below 5, drawing is left to the default handler.
    const bool nt4 = SkinIsNT && (version & 0xFF) < 5;
    if (!draw || draw->CtlType != ODT_MENU || !MenuHandle || (Kind == kMDIFrame && nt4)) {
        CallDefault(message);
        return;
    }
    // For menu items, hwndItem carries the menu handle. Passing it to the skin manager lets
    // PopupMenuBitmap find this pop-up's frame image.
    const HMENU menu = HMENU(draw->hwndItem);
    CreateSkinManager()->AssignPopupMenuHandle(menu);
    TCanvas canvas;
    // The canvas only borrows the system's DC, and the handle is detached before each return.
    canvas.SetHandle(draw->hDC);
    if (TFont* font = MenuFont()) canvas.Font()->Assign(font);
    const TRect rect = draw->rcItem;
    const bool selected = draw->itemState & ODS_SELECTED;
    if (Form && MenuBar && MenuBar->Menu) {
        // The same split as in measuring: main-menu items, then default-handled ids from 1 to
        // 4095, then items read from the menu handle.
        if (TMenuItem* item = MenuBar->Menu->FindItem(draw->itemID)) {
            if (HasImage(SkinData->MenuItem()))
                DrawMenuItem(item, &canvas, rect, selected);
            else
                DrawPlainItem(item, &canvas, rect, selected);
            canvas.SetHandle(0);
            message.Result = TRUE;
            return;
        }
        if (draw->itemID >= 1 && draw->itemID <= 4095) {
            canvas.SetHandle(0);
            CallDefault(message);
            return;
        }
    }
    const std::unique_ptr<TMenuItem> item = MenuItemFromHandle(menu, draw->itemID);
    DrawRawItem(menu, item.get(), &canvas, rect, selected);
    canvas.SetHandle(0);
    message.Result = TRUE;
}

std::unique_ptr<TMenuItem> TWinSkinForm::MenuItemFromHandle(HMENU menu, UINT id) {
    // The item has no owner, and the caller's pointer frees it.
    std::unique_ptr<TMenuItem> item(TMenuItem::Create(nullptr));
    char text[80] = {};
    GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
    // At most 79 characters are read. An item without text becomes a separator.
    SetCaptionAndKeys(item.get(), text[0] ? AnsiString(text) : AnsiString("-"));
    MENUITEMINFO info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfo(menu, id, FALSE, &info);
    // A disabled or grayed state turns the item disabled.
    item->SetEnabled(!(info.fState & (MFS_DISABLED | MFS_GRAYED)));
    item->SetChecked(info.fState & MFS_CHECKED);
    return item;
}

TMenuItem* TWinSkinForm::AddSystemMenuItem(const AnsiString& caption, Integer tag, Integer image,
                                           TNotifyEvent onClick) {
    // The item is owned by SystemMenu, and its caption's tab part becomes the short cut.
    TMenuItem* item = TMenuItem::Create(SystemMenu.get());
    SetCaptionAndKeys(item, caption);
    item->SetTag(tag);
    item->SetImageIndex(image);
    item->SetOnClick(std::move(onClick));
    item->SetOnDrawItem(TMenuDrawItemEvent(this, &TWinSkinForm::DrawMenuItem));
    item->SetOnMeasureItem(TMenuMeasureItemEvent(this, &TWinSkinForm::MeasurePopupItem));
    SystemMenu->Items()->Add(item);
    return item;
}

void TWinSkinForm::DrawMenuItem(TObject* sender, TCanvas* canvas, TRect rect, bool selected) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item) return;
    // Without a MenuItem skin image, items are drawn in flat colours.
    if (!HasImage(SkinData->MenuItem())) {
        DrawPlainItem(item, canvas, rect, selected);
        return;
    }
    // The Windows handle of the pop-up showing the item is registered, so DrawSkinnedItem copies
    // its background from that pop-up's frame image.
    const HMENU menu = MenuHandleOf(item->Parent());
    if (item->Parent()) CreateSkinManager()->AssignPopupMenuHandle(menu);
    DrawSkinnedItem(menu, item, canvas, rect, selected, true);
}

void TWinSkinForm::DrawRawItem(HMENU menu, TMenuItem* item, TCanvas* canvas, const TRect& rect, bool selected) {
    if (!HasImage(SkinData->MenuItem())) {
        DrawPlainItem(item, canvas, rect, selected);
        return;
    }
    // Raw separators are not taken from the skin. They reach LayoutItem, whose etched line is
    // drawn over the item cell.
    DrawSkinnedItem(menu, item, canvas, rect, selected, false);
}

void TWinSkinForm::DrawSkinnedItem(HMENU menu, TMenuItem* item, TCanvas* canvas, const TRect& rect, bool selected,
                                   bool separatorFromSkin) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    const std::unique_ptr<TBitmap> itemImage = ItemImage(w, h);
    TBitmap& image = *itemImage;
    // The background is the pop-up window's frame image at the item's place, offset by the 3-pixel
    // frame, so the item blends with the window. Without a frame image, the menu colour is used.
    TBitmap* frame = CreateSkinManager()->PopupMenuBitmap(menu);
    if (frame && !frame->Empty()) {
        BitBlt(image.Canvas()->Handle(), 0, 0, w, h, frame->Canvas()->Handle(), rect.left + kMenuFrame,
               rect.top + kMenuFrame, SRCCOPY);
    } else {
        image.Canvas()->Brush()->SetColor(SkinData->Colour(TSkinData::kMenuIndex));
        image.Canvas()->FillRect(TRect{0, 0, w, h});
    }
    const TRect local{0, 0, w, h};
    if (separatorFromSkin && item->Caption() == "-") {
        BitBlt(canvas->Handle(), rect.left, rect.top, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
        DrawSeparator(canvas, rect);
        return;
    }
    TDataSkinObject* element = SkinData->MenuItem();
    // Cell 4 is used when selected, otherwise cell 1. It is drawn over that background, with the
    // key colour left out when the element's Trans is set, and the finished image reaches the
    // target in one BitBlt.
    DrawSkinCell(image.Canvas()->Handle(), local, element->Bitmap.get(), element->Margins(), selected ? 4 : 1,
                 kItemFrames, element->Trans != 0, element->Tile != 0, false);
    LayoutItem(item, image.Canvas(), local, selected);
    BitBlt(canvas->Handle(), rect.left, rect.top, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TWinSkinForm::DrawPlainItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, bool selected) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    const std::unique_ptr<TBitmap> itemImage = ItemImage(w, h);
    TBitmap& image = *itemImage;
    // The whole row takes the highlight colour when selected, otherwise the menu colour.
    image.Canvas()->Brush()->SetColor(SkinData->Colour(selected ? TSkinData::kHilightIndex : TSkinData::kMenuIndex));
    image.Canvas()->FillRect(TRect{0, 0, w, h});
    LayoutItem(item, image.Canvas(), TRect{0, 0, w, h}, selected);
    BitBlt(canvas->Handle(), rect.left, rect.top, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TWinSkinForm::DrawSeparator(TCanvas* canvas, const TRect& rect) {
    TDataSkinObject* element = SkinData->MenuItem();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!HasImage(element) || w <= 0 || h <= 0) return;
    // When cell 2 is taller than the row, only its bottom rows are kept. For example, a cell 10
    // high in an 8-pixel row starts 2 rows down.
    TRect cell = SkinCellRect(element->Bitmap.get(), 2, kItemFrames, false);
    if (cell.bottom - cell.top > h) cell.top = cell.bottom - h;
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(cell.right - cell.left, cell.bottom - cell.top);
    // The cell is copied out to its own bitmap, so DrawSkinBar sees a single-frame image.
    BitBlt(strip.Canvas()->Handle(), 0, 0, strip.Width(), strip.Height(), element->Bitmap->Canvas()->Handle(), cell.left,
           cell.top, SRCCOPY);
    TBitmap line;
    line.SetPixelFormat(pf32bit);
    line.SetSize(w, h);
    // The line is stretched in three parts with the element's LeftWidth and RightWidth caps, then
    // laid on the canvas with magenta left transparent.
    DrawSkinBar(line.Canvas()->Handle(), TRect{0, 0, w, h}, &strip,
                TRect{element->LeftWidth, 0, element->RightWidth, 0}, 1, 1, false);
    DrawTransparent(canvas->Handle(), rect, &line, kSkinKeyColour);
}

void TWinSkinForm::LayoutItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, bool selected) {
    const WideString caption = GetTextPropByName(item, "Caption");
    TMenu* menu = item->GetParentMenu();
    if (!menu && MenuBar) menu = MenuBar->Menu;
    TCustomImageList* images = item->GetImageList();
    // The glyph box side is the image list's width, or 16 without a list. A checked item's box is
    // at least 16.
    int glyph = images ? images->Width() : 16;
    if (item->Checked()) glyph = std::max(glyph, 16);
    const bool mirrored = menu && menu->BiDiMode() == bdRightToLeft;
    TDataSkinObject* element = SkinData->MenuItem();
    const int margin = element ? element->LeftWidth : 0;
    const bool separator = caption == u"-";

    // The box sits 1 pixel inside the row plus the skin's LeftWidth, measured from the right edge
    // when mirrored.
    TRect box{rect.left + 1 + margin, rect.top + 1, 0, 0};
    if (mirrored) box.left = rect.right - 1 - margin - glyph;
    box.right = box.left + glyph;
    box.bottom = box.top + glyph;
    if (!separator) {
        const int rowHeight = rect.bottom - rect.top;
        // An image is drawn only for an index inside the list. It is centred on its own height, or
        // 16 when checked: in a 22-pixel row with a 16-pixel image, the box moves down (22 − 2 −
        // 16) / 2 = 2.
        if (images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
            const int imageHeight = item->Checked() ? 16 : images->Height();
            OffsetRect(&box, 0, (rowHeight - 2 - imageHeight) / 2);
            if (item->Checked()) {
                canvas->Brush()->SetColor(SkinData->Colour(TSkinData::kButtonHilightIndex));
                canvas->FillRect(box);
                RECT edge = box;
                DrawEdge(canvas->Handle(), &edge, BDR_SUNKENOUTER, BF_RECT);
            }
            images->Draw(canvas, box.left, box.top, item->ImageIndex(), item->Enabled());
        } else if (item->Checked()) {
            // A checked item without an image shows the system check bitmap, centred in the box
            // across and in the row down, with its white left transparent.
            const HBITMAP check = LoadBitmap(0, reinterpret_cast<const char*>(std::uintptr_t(OBM_CHECK)));
            TBitmap mark;
            mark.SetHandle(check);
            const int x = box.left + (glyph - mark.Width()) / 2 + 1;
            const int y = rect.top + (rowHeight - mark.Height()) / 2;
            canvas->Font()->SetColor(SkinData->Colour(TSkinData::kButtonTextIndex));
            DrawTransparent(canvas->Handle(), TRect{x, y, x + mark.Width(), y + mark.Height()}, &mark, RGB(255, 255, 255));
        }
    }
    // The text column lies on the far side of the box, 3 pixels from it.
    TRect text = mirrored ? TRect{rect.left + 1, rect.top, box.left - 3, rect.bottom}
                          : TRect{box.right + 3, rect.top, rect.right - 1, rect.bottom};
    const UINT align = mirrored ? DT_RIGHT | DT_RTLREADING : 0;
    TRect measured = text;
    // The caption is measured first, to centre it vertically; the measured width also marks where
    // the short-cut column begins.
    DrawItemText(item, canvas, caption, measured, selected, align | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE);
    const int height = measured.bottom - measured.top;
    text.top = rect.top + (rect.bottom - rect.top - height) / 2;
    text.bottom = text.top + height;
    DrawItemText(item, canvas, caption, text, selected, align | DT_EXPANDTABS | DT_SINGLELINE);
    if (item->ShortCut() && !separator) {
        const WideString shortcut = SkinAnsiToWide(ShortCutToText(item->ShortCut()));
        // The keys are right-aligned between the label's end and 10 pixels from the row's end.
        // When mirrored, they are left-aligned from 10 pixels in up to the text.
        TRect place = mirrored ? TRect{rect.left + 10, text.top, text.left, text.bottom}
                               : TRect{text.left + (measured.right - measured.left), text.top, rect.right - 10, text.bottom};
        DrawItemText(item, canvas, shortcut, place, selected,
                     (mirrored ? DT_LEFT | DT_RTLREADING : DT_RIGHT) | DT_EXPANDTABS | DT_SINGLELINE);
    }
}

void TWinSkinForm::DrawItemText(TMenuItem* item, TCanvas* canvas, WideString text, TRect& rect, bool selected,
                                UINT flags) {
    const bool measuring = flags & DT_CALCRECT;
    // An empty or lone "&" caption gets a space when measuring, so the measure has a character to
    // size.
    if (measuring && (text.empty() || text == u"&")) text += u" ";
    if (text == u"-") {
        if (!measuring) {
            RECT line = rect;
            OffsetRect(&line, 0, 4);
            DrawEdge(canvas->Handle(), &line, EDGE_ETCHED, BF_TOP);
        }
        return;
    }
    canvas->Brush()->SetStyle(bsClear);
    TFontStyles style;
    // The style is reset on every call, so only default items are bold.
    if (item->Default()) style.Include(fsBold);
    canvas->Font()->SetStyle(style);
    TColor colour = SkinData->Colour(selected ? TSkinData::kHilightTextIndex : TSkinData::kMenuTextIndex);
    // Disabled text uses the button-shadow colour, or the system gray-text colour when that shadow
    // colour matches the menu text colour.
    if (!item->Enabled()) {
        colour = SkinData->Colour(TSkinData::kButtonShadowIndex);
        if (colour == SkinData->Colour(TSkinData::kMenuTextIndex)) colour = clGrayText;
    }
    canvas->Font()->SetColor(colour);
    SetTextColor(canvas->Handle(), ColorToRGB(colour));
    SetBkMode(canvas->Handle(), TRANSPARENT);
    SkinDrawText(canvas->Handle(), text, &rect, flags);
}
