// The file dialogs' window: layout, navigation and the entries' icons.
#include "platform/ui/filedialogform.h"

#include <algorithm>
#include <set>

#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/stdctrls_listbox.h"

// Gathers the entries in two passes over the folder, sub-folders first and then files. Each pass
// fills a std::set, so names come out sorted and a file matched by two masks (say "*.txt" and
// "*.t*") is listed once. Names starting with '.' are skipped, which also drops "." and "..".
std::vector<TFolderEntry> ListFolder(const AnsiString& folder, const AnsiString& masks) {
    const AnsiString base = IncludeTrailingPathDelimiter(folder);
    std::set<AnsiString> folders, files;
    TSearchRec rec;
    // The attribute is checked again on each record, so only records with the directory bit reach
    // `folders`.
    if (FindFirst(base + "*", faDirectory, rec) == 0) {
        do {
            if ((rec.Attr & faDirectory) && !rec.Name.empty() && rec.Name[0] != '.') folders.insert(rec.Name);
        } while (FindNext(rec) == 0);
        FindClose(rec);
    }
    // An empty mask list lists everything, as "*". Each mask runs its own search over the same
    // folder.
    for (const AnsiString& mask : SplitFileMasks(masks.empty() ? AnsiString("*") : masks)) {
        // An empty mask, or a search that finds nothing, skips that mask. FindClose is only called
        // after a successful FindFirst.
        if (mask.empty() || FindFirst(base + mask, 0, rec) != 0) continue;
        do {
            if (!(rec.Attr & faDirectory) && !rec.Name.empty() && rec.Name[0] != '.') files.insert(rec.Name);
        } while (FindNext(rec) == 0);
        FindClose(rec);
    }
    std::vector<TFolderEntry> entries;
    for (const AnsiString& name : folders) entries.push_back({name, true});
    for (const AnsiString& name : files) entries.push_back({name, false});
    return entries;
}

namespace {

// The form's columns. Labels run from 8 across 78 pixels, fields from 90 across 240 (ending at
// 330), and buttons from 340 across 80. The up button sits in the gap at 336.
constexpr int labelWidth = 78, fieldLeft = 90, fieldWidth = 240, buttonLeft = 340, buttonWidth = 80;
constexpr int iconSize = 16;

TLabel* AddLabel(TForm* form, const char* caption, int top, TWinControl* focus) {
    TLabel* label = TLabel::Create(form);
    label->SetParent(form);
    label->SetCaption(caption);
    // The label is placed 4 pixels below the field's top, so its 13-pixel text lines up with a
    // 21-pixel field.
    label->SetBounds(8, top + 4, labelWidth, 13);
    // The '&' accelerator in the caption moves focus to `focus`, not to the label.
    label->SetFocusControl(focus);
    return label;
}

// The up-one-level glyph: a folder with an arrow pointing up.
void DrawUpGlyph(TBitmap& glyph) {
    glyph.SetSize(iconSize, iconSize);
    TCanvas* c = glyph.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, iconSize, iconSize));
    c->Brush()->SetColor(clYellow);
    c->Pen()->SetColor(clOlive);
    // The folder body fills the lower part (rows 6 to 14). The arrow's head (tip 10,0; base 6 to
    // 14 at row 4) and its shaft (columns 9 to 11, rows 4 to 10) overlap the body.
    c->Rectangle(1, 6, 13, 15);
    c->Pen()->SetColor(clGreen);
    c->Brush()->SetColor(clGreen);
    const TPoint arrow[] = {{10, 0}, {14, 4}, {6, 4}};
    c->Polygon(arrow, 3);
    c->FillRect(Rect(9, 4, 12, 11));
}

// The entries' icons: a yellow folder, or a white page with a folded corner.
void DrawEntryIcon(TCanvas* c, int left, int top, bool folder) {
    c->Pen()->SetColor(folder ? clOlive : clGray);
    if (folder) {
        c->Brush()->SetColor(clYellow);
        // The tab (rows 2 to 4) overlaps the body's top edge at row 4, so the two outlines join.
        c->Rectangle(left + 1, top + 2, left + 7, top + 5);
        c->Rectangle(left + 1, top + 4, left + 15, top + 14);
        return;
    }
    c->Brush()->SetColor(clWhite);
    // A pentagon with its top-right corner cut off 3 pixels. The two lines below draw the fold
    // over that cut.
    const TPoint page[] = {{left + 3, top + 1},  {left + 10, top + 1}, {left + 13, top + 4},
                           {left + 13, top + 15}, {left + 3, top + 15}};
    c->Polygon(page, 5);
    c->MoveTo(left + 10, top + 1);
    c->LineTo(left + 10, top + 4);
    c->LineTo(left + 13, top + 4);
}

// The folders from the root down to `folder`.
std::vector<AnsiString> FolderChain(const AnsiString& folder) {
    std::vector<AnsiString> chain;
    // Walks upward by taking the parent until no progress is made. "/usr/share/doc" yields
    // "/usr/share/doc", "/usr/share", "/usr", then "/" once the parent comes out empty or as "/".
    // The `parent == f` test stops a root that is its own parent from looping.
    for (AnsiString f = ExcludeTrailingPathDelimiter(ExpandFileName(folder));;) {
        chain.push_back(f.empty() ? AnsiString("/") : f);
        const AnsiString parent = ExcludeTrailingPathDelimiter(ExtractFilePath(f));
        if (f.empty() || f == "/" || parent == f) break;
        f = parent;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

// Build must run first, because every later step uses its controls. The types are filled before
// ShowFolder because FillFolderList reads the selected type to pick the masks.
TFileDialogForm::TFileDialogForm(TComponent* owner, bool saving, const AnsiString& folder,
                                 const std::vector<TFileFilter>& filters, Integer filterIndex,
                                 const AnsiString& fileName)
    : TForm(owner, 0), filters_(filters) {
    Build(saving);
    for (const TFileFilter& f : filters_) types_->Items()->Add(f.description);
    // Maps the 1-based index onto the list and clamps it. With 3 filters, 0 selects item 0 and 9
    // selects item 2.
    types_->SetItemIndex(std::clamp<Integer>(filterIndex, 1, std::max<Integer>(1, Integer(filters_.size()))) - 1);
    // Only the name part of `fileName` is kept. The folder shown comes from `folder`.
    name_->SetText(ExtractFileName(fileName));
    ShowFolder(folder);
    SetActiveControl(name_);
}

void TFileDialogForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // Registers the window under the class name the system uses for dialog boxes.
    params.WinClassName = "#32770";
}

void TFileDialogForm::Build(bool saving) {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(430);
    SetClientHeight(262);

    folders_ = TComboBox::Create(this);
    folders_->SetParent(this);
    folders_->SetStyle(csDropDownList);
    folders_->SetBounds(fieldLeft, 8, fieldWidth, 21);
    folders_->SetOnSelect([this](TObject*) {
        const Integer index = folders_->ItemIndex();
        // Drop-down items match `folderChain_` one to one, since ShowFolder adds one item per
        // element. Choosing an ancestor rebuilds the chain without the deeper folders.
        if (index >= 0 && index < Integer(folderChain_.size())) ShowFolder(folderChain_[std::size_t(index)]);
    });
    AddLabel(this, saving ? "保存在(&I):" : "查找范围(&I):", 8, folders_);
    up_ = TSpeedButton::Create(this);
    up_->SetParent(this);
    up_->SetBounds(fieldLeft + fieldWidth + 6, 7, 23, 22);
    up_->SetHint("向上一级");
    up_->SetShowHint(true);
    TBitmap glyph;
    DrawUpGlyph(glyph);
    up_->SetGlyph(&glyph);
    up_->SetOnClick([this](TObject*) { GoUp(); });

    list_ = TListBox::Create(this);
    list_->SetParent(this);
    list_->SetStyle(lbOwnerDrawFixed);
    // 18-pixel rows leave a 1-pixel margin above and below the 16-pixel icon that DrawEntry
    // centres.
    list_->SetItemHeight(18);
    list_->SetBounds(8, 38, 414, 156);
    list_->SetOnDrawItem([this](TWinControl* c, int i, TRect r, TOwnerDrawState s) { DrawEntry(c, i, r, s); });
    list_->SetOnClick([this](TObject*) { NameSelectedFiles(); });
    list_->SetOnDblClick([this](TObject*) { OpenSelected(); });
    list_->SetOnKeyDown([this](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN) OpenSelected();
        else if (key == VK_BACK) GoUp();
        else return;
        // Only Enter and Backspace are consumed, so nothing after this handler acts on them again.
        key = 0;
    });

    name_ = TEdit::Create(this);
    name_->SetParent(this);
    name_->SetBounds(fieldLeft, 204, fieldWidth, 21);
    AddLabel(this, "文件名(&N):", 204, name_);
    types_ = TComboBox::Create(this);
    types_->SetParent(this);
    types_->SetStyle(csDropDownList);
    types_->SetBounds(fieldLeft, 232, fieldWidth, 21);
    // A new type re-lists the same folder with the new masks.
    types_->SetOnChange([this](TObject*) { FillFolderList(); });
    AddLabel(this, saving ? "保存类型(&T):" : "文件类型(&T):", 232, types_);

    ok_ = TButton::Create(this);
    ok_->SetParent(this);
    ok_->SetCaption(saving ? "保存(&S)" : "打开(&O)");
    ok_->SetBounds(buttonLeft, 203, buttonWidth, 23);
    // As the default button, Enter in the name edit runs Accept.
    ok_->SetDefault(true);
    ok_->SetOnClick([this](TObject*) { Accept(); });
    TButton* cancel = TButton::Create(this);
    cancel->SetParent(this);
    cancel->SetCaption("取消");
    cancel->SetBounds(buttonLeft, 231, buttonWidth, 23);
    cancel->SetCancel(true);
    // Cancel and Esc close through the modal result alone and never reach Accept.
    cancel->SetModalResult(mrCancel);
}

void TFileDialogForm::ShowFolder(const AnsiString& folder) {
    folderChain_ = FolderChain(folder);
    // `folder_` is always the chain's last element: the expanded path without a trailing
    // delimiter, or "/".
    folder_ = folderChain_.back();
    folders_->Items()->Clear();
    // Each folder indented under its parent, as a tree reads.
    for (std::size_t depth = 0; depth < folderChain_.size(); ++depth) {
        const AnsiString& f = folderChain_[depth];
        const AnsiString shown = depth == 0 ? f : ExtractFileName(f);
        // Indents two spaces per level, e.g. "/", "  usr", "    share". Only the root shows its
        // full path.
        folders_->Items()->Add(AnsiString(depth * 2, ' ') + shown);
    }
    folders_->SetItemIndex(Integer(folderChain_.size()) - 1);
    up_->SetEnabled(folderChain_.size() > 1);
    FillFolderList();
}

void TFileDialogForm::FillFolderList() {
    const Integer index = types_->ItemIndex();
    // With no valid selection the masks are empty, which ListFolder treats as all files.
    const AnsiString masks = index >= 0 && index < Integer(filters_.size()) ? filters_[std::size_t(index)].masks : "";
    entries_ = ListFolder(folder_, masks);
    list_->Items()->Clear();
    // The list rows are added in `entries_` order, so a row index is an `entries_` index.
    // SelectedEntry and DrawEntry rely on this.
    for (const TFolderEntry& entry : entries_) list_->Items()->Add(entry.name);
}

const TFolderEntry* TFileDialogForm::SelectedEntry() const {
    const Integer index = list_->ItemIndex();
    // The pointer points into `entries_` and is only good until the next FillFolderList.
    return index >= 0 && index < Integer(entries_.size()) ? &entries_[std::size_t(index)] : nullptr;
}

void TFileDialogForm::SetMultiSelect(bool on) {
    list_->SetMultiSelect(on);
    list_->SetExtendedSelect(on);
}

void TFileDialogForm::NameSelectedFiles() {
    std::vector<AnsiString> files;
    // Folders are skipped even when selected. Only files go into a multi-name box.
    if (list_->MultiSelect())
        for (Integer i = 0; i < Integer(entries_.size()); ++i)
            if (!entries_[std::size_t(i)].folder && list_->Selected(i)) files.push_back(entries_[std::size_t(i)].name);
    if (files.size() > 1) {
        AnsiString quoted;
        // Two files "a.txt" and "b.txt" give "a.txt" and "b.txt", each in double quotes, separated
        // by one space. ChosenNames splits this form apart again.
        for (const AnsiString& file : files) quoted += (quoted.empty() ? "\"" : " \"") + file + "\"";
        name_->SetText(quoted);
        return;
    }
    // With one or no file selected, the focused entry decides. A folder leaves the name box as it
    // is.
    if (const TFolderEntry* entry = SelectedEntry(); entry && !entry->folder) name_->SetText(entry->name);
}

void TFileDialogForm::OpenSelected() {
    const TFolderEntry* entry = SelectedEntry();
    if (!entry) return;
    if (entry->folder) {
        // The name is read before ShowFolder replaces `entries_`.
        ShowFolder(IncludeTrailingPathDelimiter(folder_) + entry->name);
        return;
    }
    name_->SetText(entry->name);
    Accept();
}

void TFileDialogForm::GoUp() {
    if (folderChain_.size() > 1) ShowFolder(folderChain_[folderChain_.size() - 2]);
}

// Turns the typed name into an action. An empty name enters a selected folder. A name that
// resolves to an existing folder is opened there and cleared. Anything else closes the dialog with
// mrOk, without checking that the file exists. A quoted list never names a folder, so it closes
// the dialog too.
void TFileDialogForm::Accept() {
    const AnsiString typed = name_->Text();
    if (typed.empty()) {
        // 打开 on a selected folder enters it, as a double click does.
        if (const TFolderEntry* entry = SelectedEntry(); entry && entry->folder) OpenSelected();
        return;
    }
    // A name starting with '/' is taken as absolute. Any other name is joined to the shown folder.
    const AnsiString full = typed[0] == '/' ? typed : IncludeTrailingPathDelimiter(folder_) + typed;
    if (DirectoryExists(full)) {
        name_->SetText("");
        ShowFolder(full);
        return;
    }
    SetModalResult(mrOk);
}

std::vector<AnsiString> TFileDialogForm::ChosenNames() const {
    const AnsiString typed = name_->Text();
    // With no quote the text is one name, taken whole.
    if (typed.find('"') == AnsiString::npos) return {typed};
    std::vector<AnsiString> names;
    // Takes the text between each pair of quotes. For the quoted "a.txt" and "b.txt", the pair at
    // 0 and 6 gives a.txt and the pair at 8 and 14 gives b.txt. Text between pairs is ignored, an
    // unclosed quote takes the rest, and an empty pair is dropped.
    for (std::size_t at = typed.find('"'); at != AnsiString::npos;) {
        const std::size_t end = typed.find('"', at + 1);
        const AnsiString name = typed.substr(at + 1, end == AnsiString::npos ? AnsiString::npos : end - at - 1);
        if (!name.empty()) names.push_back(name);
        at = end == AnsiString::npos ? end : typed.find('"', end + 1);
    }
    return names;
}

// Back to counting from 1, so no selection (-1) gives 0.
Integer TFileDialogForm::ChosenFilterIndex() const { return types_->ItemIndex() + 1; }

void TFileDialogForm::DrawEntry(TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    TCanvas* c = list_->Canvas();
    const bool selected = state.Contains(odSelected);
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    // The background is painted before the index check, so even an out-of-range row is cleared.
    c->FillRect(rect);
    if (index < 0 || index >= int(entries_.size())) return;
    const TFolderEntry& entry = entries_[std::size_t(index)];
    // The icon is centred vertically: in an 18-pixel row its top is 1 pixel down.
    DrawEntryIcon(c, rect.left + 2, rect.top + (rect.bottom - rect.top - iconSize) / 2, entry.folder);
    // DrawEntryIcon leaves the brush yellow or white. Resetting it keeps the text background
    // matching the row.
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    c->TextOut(rect.left + iconSize + 6, rect.top + (rect.bottom - rect.top - c->TextHeight(entry.name)) / 2,
               entry.name);
    // The focus rectangle is drawn last, over the finished row.
    if (state.Contains(odFocused)) DrawFocusRect(c->Handle(), &rect);
}
