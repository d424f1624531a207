// The option objects of the grid.
#include "stringgrid/BavOptions.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/typinfo.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/dragdrop/bqgdd.h"

namespace {

// A change that shows repaints the grid, unless an update lock holds.
void Repaint(TBavStringGrid* grid) {
    // Invalidates only when there is a grid and no update lock is held (UpdateCount zero). With a
    // null grid nothing happens. Every setter below that repaints comes through here, so a batch
    // of changes made inside an update lock invalidates nothing on its own.
    if (grid && grid->UpdateCount() == 0) grid->Invalidate();
}

// A null grid counts as not designing, so the exclusive-selection rule of the TMouseActions
// Disjunct setters applies only to a grid in the designer.
bool Designing(TBavStringGrid* grid) { return grid && grid->ComponentState().Contains(csDesigning); }

// Copies the named published properties; owned objects through their
// setters, which copy.
void CopyProperties(TPersistent* source, TPersistent* dest, std::initializer_list<const char*> names) {
    // Names are copied in the order given, each through the destination's own setter, so side
    // effects such as repaints, OnChange calls or a raising check happen once per name and in that
    // order. If a setter raises, the names before it stay copied and the ones after it are not.
    // Each name is looked up on source, so it must be a published property of source's class.
    for (const char* name : names) {
        // A class-typed property passes source's object to the destination's setter, and the
        // setters in this file copy it with Assign, so the destination keeps its own object. Every
        // other kind goes across as a variant value.
        if (GetPropInfo(source, name)->Kind() == tkClass)
            SetObjectProp(dest, name, GetObjectProp(source, name));
        else
            SetPropValue(dest, name, GetPropValue(source, name));
    }
}

}  // namespace

// ---- TCellNode -------------------------------------------------------------------------------

TCellNode::TCellNode(TBavStringGrid* grid)
    : grid_(grid),
      expandGlyph_(std::make_unique<TBitmap>()),
      contractGlyph_(std::make_unique<TBitmap>()) {}
// The unique_ptrs free both glyph bitmaps.
TCellNode::~TCellNode() = default;

// Registers each published property with its getter, setter and declared default; TypeName marks
// the colour properties as TColor. Assign below finds properties by these names, so a name changed
// here must also change in its Assign list.
void TCellNode::Published(TPublished<TCellNode>& p) {
    p.Property("Color", &TCellNode::Color, &TCellNode::SetColor).TypeName("TColor").Default(clSilver);
    p.Property("NodeType", &TCellNode::NodeType, &TCellNode::SetNodeType).Default(cnXP);
    p.Property("NodeColor", &TCellNode::NodeColor, &TCellNode::SetNodeColor).TypeName("TColor").Default(clBlack);
    p.Property("ExpandGlyph", &TCellNode::ExpandGlyph, &TCellNode::SetExpandGlyph);
    p.Property("ExpandOne", &TCellNode::ExpandOne, &TCellNode::SetExpandOne).Default(false);
    p.Property("ContractGlyph", &TCellNode::ContractGlyph, &TCellNode::SetContractGlyph);
    p.Property("ShowTree", &TCellNode::ShowTree, &TCellNode::SetShowTree).Default(true);
    p.Property("ShowTreeFull", &TCellNode::ShowTreeFull, &TCellNode::SetShowTreeFull).Default(true);
    p.Property("NodeIndent", &TCellNode::NodeIndent, &TCellNode::SetNodeIndent).Default(12);
    p.Property("TreeColor", &TCellNode::TreeColor, &TCellNode::SetTreeColor).TypeName("TColor").Default(clGray);
}

// An equal value returns before the repaint, so setting a property to what it already holds never
// invalidates the grid. The other guarded setters of this class follow the same rule.
void TCellNode::SetNodeType(TNodeType value) {
    if (nodeType_ == value) return;
    nodeType_ = value;
    Repaint(grid_);
}

// Copies the image into the node's own bitmap; the caller keeps the object it passed. No repaint
// follows.
void TCellNode::SetExpandGlyph(TBitmap* value) {
    expandGlyph_->Assign(value);
}

// Like ExpandGlyph: the bitmap is copied into the owned one, with no repaint.
void TCellNode::SetContractGlyph(TBitmap* value) {
    contractGlyph_->Assign(value);
}

// Equal values skip the repaint; a real change invalidates the grid unless an update lock holds.
void TCellNode::SetShowTree(bool value) {
    if (showTree_ == value) return;
    showTree_ = value;
    Repaint(grid_);
}

void TCellNode::SetShowTreeFull(bool value) {
    if (showTreeFull_ == value) return;
    showTreeFull_ = value;
    Repaint(grid_);
}

// Any integer is stored as given; only a change repaints.
void TCellNode::SetNodeIndent(int value) {
    if (nodeIndent_ == value) return;
    nodeIndent_ = value;
    Repaint(grid_);
}

void TCellNode::SetTreeColor(TColor value) {
    if (treeColor_ == value) return;
    treeColor_ = value;
    Repaint(grid_);
}

// A source of any other class, null included, is ignored and leaves this node unchanged.
// ExpandGlyph and ContractGlyph arrive as objects and are copied into this node's own bitmaps
// through their setters.
void TCellNode::Assign(TPersistent* source) {
    if (!dynamic_cast<TCellNode*>(source)) return;
    CopyProperties(source, this, {"Color", "ExpandOne", "NodeType", "NodeColor", "NodeIndent", "ExpandGlyph", "ContractGlyph", "ShowTree", "ShowTreeFull", "TreeColor"});
}

// ---- TSizeWhileTyping ------------------------------------------------------------------------

TSizeWhileTyping::TSizeWhileTyping() = default;

// Both flags default to false.
void TSizeWhileTyping::Published(TPublished<TSizeWhileTyping>& p) {
    p.Property("Height", &TSizeWhileTyping::Height, &TSizeWhileTyping::SetHeight).Default(false);
    p.Property("Width", &TSizeWhileTyping::Width, &TSizeWhileTyping::SetWidth).Default(false);
}

// Copies Height and then Width; a source of another class changes nothing.
void TSizeWhileTyping::Assign(TPersistent* source) {
    if (!dynamic_cast<TSizeWhileTyping*>(source)) return;
    CopyProperties(source, this, {"Height", "Width"});
}

// ---- TMouseActions ---------------------------------------------------------------------------

TMouseActions::TMouseActions(TBavStringGrid* grid)
    : grid_(grid) {}

// Every flag defaults to false except AutoSizeColOnDblClick. The three Disjunct properties have
// setters that clear each other in design mode, as shown below.
void TMouseActions::Published(TPublished<TMouseActions>& p) {
    p.Property("ColSelect", &TMouseActions::ColSelect, &TMouseActions::SetColSelect).Default(false);
    p.Property("RowSelect", &TMouseActions::RowSelect, &TMouseActions::SetRowSelect).Default(false);
    p.Property("AllSelect", &TMouseActions::AllSelect, &TMouseActions::SetAllSelect).Default(false);
    p.Property("DirectEdit", &TMouseActions::DirectEdit, &TMouseActions::SetDirectEdit).Default(false);
    p.Property("DirectComboDrop", &TMouseActions::DirectComboDrop, &TMouseActions::SetDirectComboDrop).Default(false);
    p.Property("DirectDateDrop", &TMouseActions::DirectDateDrop, &TMouseActions::SetDirectDateDrop).Default(false);
    p.Property("DisjunctRowSelect", &TMouseActions::DisjunctRowSelect, &TMouseActions::SetDisjunctRowSelect).Default(false);
    p.Property("DisjunctColSelect", &TMouseActions::DisjunctColSelect, &TMouseActions::SetDisjunctColSelect).Default(false);
    p.Property("AllColumnSize", &TMouseActions::AllColumnSize, &TMouseActions::SetAllColumnSize).Default(false);
    p.Property("AllRowSize", &TMouseActions::AllRowSize, &TMouseActions::SetAllRowSize).Default(false);
    p.Property("CaretPositioning", &TMouseActions::CaretPositioning, &TMouseActions::SetCaretPositioning).Default(false);
    p.Property("SizeFixedCol", &TMouseActions::SizeFixedCol, &TMouseActions::SetSizeFixedCol).Default(false);
    p.Property("SizeFixedRow", &TMouseActions::SizeFixedRow, &TMouseActions::SetSizeFixedRow).Default(false);
    p.Property("DisjunctCellSelect", &TMouseActions::DisjunctCellSelect, &TMouseActions::SetDisjunctCellSelect).Default(false);
    p.Property("FixedRowsEdit", &TMouseActions::FixedRowsEdit, &TMouseActions::SetFixedRowsEdit).Default(fceNone);
    p.Property("FixedColsEdit", &TMouseActions::FixedColsEdit, &TMouseActions::SetFixedColsEdit).Default(fceNone);
    p.Property("HotmailRowSelect", &TMouseActions::HotmailRowSelect, &TMouseActions::SetHotmailRowSelect).Default(false);
    p.Property("RangeSelectAndEdit", &TMouseActions::RangeSelectAndEdit, &TMouseActions::SetRangeSelectAndEdit).Default(false);
    p.Property("NoAutoRangeScroll", &TMouseActions::NoAutoRangeScroll, &TMouseActions::SetNoAutoRangeScroll).Default(false);
    p.Property("PreciseCheckBoxCheck", &TMouseActions::PreciseCheckBoxCheck, &TMouseActions::SetPreciseCheckBoxCheck).Default(false);
    p.Property("CheckAllCheck", &TMouseActions::CheckAllCheck, &TMouseActions::SetCheckAllCheck).Default(false);
    p.Property("NodeAllExpandContract", &TMouseActions::NodeAllExpandContract, &TMouseActions::SetNodeAllExpandContract).Default(false);
    p.Property("MoveRowOnNodeClick", &TMouseActions::MoveRowOnNodeClick, &TMouseActions::SetMoveRowOnNodeClick).Default(false);
    p.Property("RowSelectPersistent", &TMouseActions::RowSelectPersistent, &TMouseActions::SetRowSelectPersistent).Default(false);
    p.Property("SelectOnRightClick", &TMouseActions::SelectOnRightClick, &TMouseActions::SetSelectOnRightClick).Default(false);
    p.Property("NoScrollOnPartialRow", &TMouseActions::NoScrollOnPartialRow, &TMouseActions::SetNoScrollOnPartialRow).Default(false);
    p.Property("WheelIncrement", &TMouseActions::WheelIncrement, &TMouseActions::SetWheelIncrement).Default(0);
    p.Property("WheelAction", &TMouseActions::WheelAction, &TMouseActions::SetWheelAction).Default(waMoveSelection);
    p.Property("AutoSizeColOnDblClick", &TMouseActions::AutoSizeColOnDblClick, &TMouseActions::SetAutoSizeColOnDblClick).Default(true);
}

// In design mode the row, column and cell disjunct modes exclude each other: turning one on clears
// the other two fields directly, without calling their setters. Turning one off, or any change at
// run time, leaves the others alone, so at run time more than one can be true.
void TMouseActions::SetDisjunctRowSelect(bool value) {
    disjunctRowSelect_ = value;
    if (value && Designing(grid_)) disjunctColSelect_ = disjunctCellSelect_ = false;
}

// Turning column selection on in design mode clears the row and cell modes.
void TMouseActions::SetDisjunctColSelect(bool value) {
    disjunctColSelect_ = value;
    if (value && Designing(grid_)) disjunctRowSelect_ = disjunctCellSelect_ = false;
}

// Turning cell selection on in design mode clears the row and column modes.
void TMouseActions::SetDisjunctCellSelect(bool value) {
    disjunctCellSelect_ = value;
    if (value && Designing(grid_)) disjunctRowSelect_ = disjunctColSelect_ = false;
}

// There is no equality check, so every call repaints unless an update lock holds.
void TMouseActions::SetHotmailRowSelect(bool value) {
    hotmailRowSelect_ = value;
    Repaint(grid_);
}

// The Disjunct names are copied row, then column, then cell, so in design mode the last one that
// is true in source wins. For example, a source with row and column both true leaves the
// destination with column only, because setting column true clears row again. Only the listed
// names are copied.
void TMouseActions::Assign(TPersistent* source) {
    if (!dynamic_cast<TMouseActions*>(source)) return;
    CopyProperties(source, this, {"AllColumnSize", "AllRowSize", "AllSelect", "AutoSizeColOnDblClick", "CaretPositioning", "CheckAllCheck", "ColSelect", "DirectComboDrop", "DirectDateDrop", "DirectEdit", "DisjunctRowSelect", "DisjunctColSelect", "DisjunctCellSelect", "FixedRowsEdit", "FixedColsEdit", "MoveRowOnNodeClick", "NoAutoRangeScroll", "NodeAllExpandContract", "NoScrollOnPartialRow", "PreciseCheckBoxCheck", "RangeSelectAndEdit", "RowSelect", "RowSelectPersistent", "SelectOnRightClick", "SizeFixedCol", "SizeFixedRow", "WheelIncrement", "WheelAction"});
}

// ---- TColumnSize -----------------------------------------------------------------------------

TColumnSize::TColumnSize(TBavStringGrid* grid)
    : grid_(grid) {}

// StretchColumn defaults to -1 and Location to clRegistry; Key and Section declare no default.
void TColumnSize::Published(TPublished<TColumnSize>& p) {
    p.Property("Save", &TColumnSize::Save, &TColumnSize::SetSave).Default(false);
    p.Property("Key", &TColumnSize::Key, &TColumnSize::SetKey);
    p.Property("Section", &TColumnSize::Section, &TColumnSize::SetSection);
    p.Property("Stretch", &TColumnSize::Stretch, &TColumnSize::SetStretch).Default(false);
    p.Property("StretchColumn", &TColumnSize::StretchColumn, &TColumnSize::SetStretchColumn).Default(-1);
    p.Property("SynchWithGrid", &TColumnSize::SynchWithGrid, &TColumnSize::SetSynchWithGrid).Default(false);
    p.Property("Location", &TColumnSize::Location, &TColumnSize::SetLocation).Default(clRegistry);
}

// The grid's StretchColumn runs whether the flag is switched on or off, but only once the grid has
// a parent; with no grid or no parent only the flag changes.
void TColumnSize::SetStretch(bool value) {
    stretch_ = value;
    // Assign copies Stretch before StretchColumn, so during a copy this call gets the column index
    // the destination held before the copy.
    if (grid_ && grid_->Parent()) grid_->StretchColumn(stretchColumn_);
}

// Copying runs SetStretch, so it can call the grid's StretchColumn as a side effect.
void TColumnSize::Assign(TPersistent* source) {
    if (!dynamic_cast<TColumnSize*>(source)) return;
    CopyProperties(source, this, {"Save", "Key", "Section", "Stretch", "StretchColumn", "SynchWithGrid", "Location"});
}

// ---- TNavigation -----------------------------------------------------------------------------

TNavigation::TNavigation() = default;

// Six properties default to true: AllowClipboardColGrow, AllowClipboardRowGrow,
// CopyHTMLTagsToClipboard, EditSelectAll, SkipFixedCells and AllowCtrlEnter. The rest default to
// false or to the listed enumeration values.
void TNavigation::Published(TPublished<TNavigation>& p) {
    p.Property("AllowInsertRow", &TNavigation::AllowInsertRow, &TNavigation::SetAllowInsertRow).Default(false);
    p.Property("AllowDeleteRow", &TNavigation::AllowDeleteRow, &TNavigation::SetAllowDeleteRow).Default(false);
    p.Property("AdvanceOnEnter", &TNavigation::AdvanceOnEnter, &TNavigation::SetAdvanceOnEnter).Default(false);
    p.Property("AdvanceInsert", &TNavigation::AdvanceInsert, &TNavigation::SetAdvanceInsert).Default(false);
    p.Property("AutoGotoWhenSorted", &TNavigation::AutoGotoWhenSorted, &TNavigation::SetAutoGotoWhenSorted).Default(false);
    p.Property("AutoGotoIncremental", &TNavigation::AutoGotoIncremental, &TNavigation::SetAutoGotoIncremental).Default(false);
    p.Property("AutoComboDropSize", &TNavigation::AutoComboDropSize, &TNavigation::SetAutoComboDropSize).Default(false);
    p.Property("AllowClipboardShortCuts", &TNavigation::AllowClipboardShortCuts, &TNavigation::SetAllowClipboardShortCuts).Default(false);
    p.Property("AllowRTFClipboard", &TNavigation::AllowRTFClipboard, &TNavigation::SetAllowRTFClipboard).Default(false);
    p.Property("AllowSmartClipboard", &TNavigation::AllowSmartClipboard, &TNavigation::SetAllowSmartClipboard).Default(false);
    p.Property("AllowClipboardAlways", &TNavigation::AllowClipboardAlways, &TNavigation::SetAllowClipboardAlways).Default(false);
    p.Property("AllowClipboardColGrow", &TNavigation::AllowClipboardColGrow, &TNavigation::SetAllowClipboardColGrow).Default(true);
    p.Property("AllowClipboardRowGrow", &TNavigation::AllowClipboardRowGrow, &TNavigation::SetAllowClipboardRowGrow).Default(true);
    p.Property("CopyHTMLTagsToClipboard", &TNavigation::CopyHTMLTagsToClipboard, &TNavigation::SetCopyHTMLTagsToClipboard).Default(true);
    p.Property("AdvanceDirection", &TNavigation::AdvanceDirection, &TNavigation::SetAdvanceDirection).Default(adLeftRight);
    p.Property("AdvanceAuto", &TNavigation::AdvanceAuto, &TNavigation::SetAdvanceAuto).Default(false);
    p.Property("CursorWalkEditor", &TNavigation::CursorWalkEditor, &TNavigation::SetCursorWalkEditor).Default(false);
    p.Property("MoveRowOnSort", &TNavigation::MoveRowOnSort, &TNavigation::SetMoveRowOnSort).Default(false);
    p.Property("ImproveMaskSel", &TNavigation::ImproveMaskSel, &TNavigation::SetImproveMaskSel).Default(false);
    p.Property("AlwaysEdit", &TNavigation::AlwaysEdit, &TNavigation::SetAlwaysEdit).Default(false);
    p.Property("InsertPosition", &TNavigation::InsertPosition, &TNavigation::SetInsertPosition).Default(pInsertBefore);
    p.Property("LineFeedOnEnter", &TNavigation::LineFeedOnEnter, &TNavigation::SetLineFeedOnEnter).Default(false);
    p.Property("HomeEndKey", &TNavigation::HomeEndKey, &TNavigation::SetHomeEndKey).Default(heFirstLastColumn);
    p.Property("KeepHorizScroll", &TNavigation::KeepHorizScroll, &TNavigation::SetKeepHorizScroll).Default(false);
    p.Property("AllowFmtClipboard", &TNavigation::AllowFmtClipboard, &TNavigation::SetAllowFmtClipboard).Default(false);
    p.Property("TabToNextAtEnd", &TNavigation::TabToNextAtEnd, &TNavigation::SetTabToNextAtEnd).Default(false);
    p.Property("EditSelectAll", &TNavigation::EditSelectAll, &TNavigation::SetEditSelectAll).Default(true);
    p.Property("TabAdvanceDirection", &TNavigation::TabAdvanceDirection, &TNavigation::SetTabAdvanceDirection).Default(adLeftRight);
    p.Property("SkipFixedCells", &TNavigation::SkipFixedCells, &TNavigation::SetSkipFixedCells).Default(true);
    p.Property("AllowCtrlEnter", &TNavigation::AllowCtrlEnter, &TNavigation::SetAllowCtrlEnter).Default(true);
    p.Property("AppendOnArrowDown", &TNavigation::AppendOnArrowDown, &TNavigation::SetAppendOnArrowDown).Default(false);
}

// A source of another class is ignored. The listed names go through their setters in the order
// given, which is not the order registered above.
void TNavigation::Assign(TPersistent* source) {
    if (!dynamic_cast<TNavigation*>(source)) return;
    CopyProperties(source, this, {"AllowInsertRow", "AllowDeleteRow", "AdvanceOnEnter", "AdvanceInsert", "AutoGotoWhenSorted", "AutoGotoIncremental", "AutoComboDropSize", "AllowClipboardShortCuts", "AllowRTFClipboard", "AllowSmartClipboard", "AllowClipboardAlways", "AllowClipboardColGrow", "AllowClipboardRowGrow", "CopyHTMLTagsToClipboard", "AdvanceDirection", "AdvanceAuto", "CursorWalkEditor", "MoveRowOnSort", "ImproveMaskSel", "AlwaysEdit", "InsertPosition", "LineFeedOnEnter", "HomeEndKey", "KeepHorizScroll", "AllowFmtClipboard", "TabToNextAtEnd", "EditSelectAll", "TabAdvanceDirection", "SkipFixedCells", "AllowCtrlEnter", "AppendOnArrowDown"});
}

// ---- THTMLSettings ---------------------------------------------------------------------------

THTMLSettings::THTMLSettings()
    : colWidths_(std::make_unique<TIntList>(0, 0)) {}

// Width defaults to 100 and BorderSize to 1. The column-width list built in the constructor is not
// published, so Assign does not copy it.
void THTMLSettings::Published(TPublished<THTMLSettings>& p) {
    p.Property("AutoPreview", &THTMLSettings::AutoPreview, &THTMLSettings::SetAutoPreview).Default(false);
    p.Property("ConvertSpecialChars", &THTMLSettings::ConvertSpecialChars, &THTMLSettings::SetConvertSpecialChars).Default(false);
    p.Property("NonBreakingText", &THTMLSettings::NonBreakingText, &THTMLSettings::SetNonBreakingText).Default(false);
    p.Property("SaveColor", &THTMLSettings::SaveColor, &THTMLSettings::SetSaveColor).Default(true);
    p.Property("SaveFonts", &THTMLSettings::SaveFonts, &THTMLSettings::SetSaveFonts).Default(true);
    p.Property("FooterFile", &THTMLSettings::FooterFile, &THTMLSettings::SetFooterFile);
    p.Property("HeaderFile", &THTMLSettings::HeaderFile, &THTMLSettings::SetHeaderFile);
    p.Property("BorderSize", &THTMLSettings::BorderSize, &THTMLSettings::SetBorderSize).Default(1);
    p.Property("CellSpacing", &THTMLSettings::CellSpacing, &THTMLSettings::SetCellSpacing).Default(0);
    p.Property("CellPadding", &THTMLSettings::CellPadding, &THTMLSettings::SetCellPadding).Default(0);
    p.Property("TableStyle", &THTMLSettings::TableStyle, &THTMLSettings::SetTableStyle);
    p.Property("PrefixTag", &THTMLSettings::PrefixTag, &THTMLSettings::SetPrefixTag);
    p.Property("SuffixTag", &THTMLSettings::SuffixTag, &THTMLSettings::SetSuffixTag);
    p.Property("Width", &THTMLSettings::Width, &THTMLSettings::SetWidth).Default(100);
    p.Property("XHTML", &THTMLSettings::XHTML, &THTMLSettings::SetXHTML).Default(false);
}

// Copies only the names listed; a source of another class is ignored.
void THTMLSettings::Assign(TPersistent* source) {
    if (!dynamic_cast<THTMLSettings*>(source)) return;
    CopyProperties(source, this, {"BorderSize", "CellSpacing", "CellPadding", "SaveColor", "SaveFonts", "FooterFile", "HeaderFile", "TableStyle", "PrefixTag", "SuffixTag", "Width", "XHTML", "ConvertSpecialChars", "AutoPreview", "NonBreakingText"});
}

// ---- TPrintSettings --------------------------------------------------------------------------

TPrintSettings::TPrintSettings()
    : font_(std::make_unique<TFont>()),
      headerFont_(std::make_unique<TFont>()),
      footerFont_(std::make_unique<TFont>()),
      fixedFont_(std::make_unique<TFont>()),
      titleLines_(std::make_unique<TStringList>()) {}
// The defaulted destructor frees the four fonts and the title list through their unique_ptrs.
TPrintSettings::~TPrintSettings() = default;

// Time, Date, PageNr and Title default to ppNone. The four fonts and TitleLines are class-typed,
// so reading gives this object's own instances and setting copies into them.
void TPrintSettings::Published(TPublished<TPrintSettings>& p) {
    p.Property("Time", &TPrintSettings::Time, &TPrintSettings::SetTime).Default(ppNone);
    p.Property("Date", &TPrintSettings::Date, &TPrintSettings::SetDate).Default(ppNone);
    p.Property("PageNr", &TPrintSettings::PageNr, &TPrintSettings::SetPageNr).Default(ppNone);
    p.Property("Title", &TPrintSettings::Title, &TPrintSettings::SetTitle).Default(ppNone);
    p.Property("PageNumSep", &TPrintSettings::PageNumSep, &TPrintSettings::SetPageNumSep);
    p.Property("DateFormat", &TPrintSettings::DateFormat, &TPrintSettings::SetDateFormat);
    p.Property("Font", &TPrintSettings::Font, &TPrintSettings::SetFont);
    p.Property("HeaderFont", &TPrintSettings::HeaderFont, &TPrintSettings::SetHeaderFont);
    p.Property("FooterFont", &TPrintSettings::FooterFont, &TPrintSettings::SetFooterFont);
    p.Property("FixedFont", &TPrintSettings::FixedFont, &TPrintSettings::SetFixedFont);
    p.Property("Borders", &TPrintSettings::Borders, &TPrintSettings::SetBorders).Default(pbSingle);
    p.Property("BorderStyle", &TPrintSettings::BorderStyle, &TPrintSettings::SetBorderStyle).Default(psSolid);
    p.Property("TitleText", &TPrintSettings::TitleText, &TPrintSettings::SetTitleText);
    p.Property("TitleLines", &TPrintSettings::TitleLines, &TPrintSettings::SetTitleLines);
    p.Property("Centered", &TPrintSettings::Centered, &TPrintSettings::SetCentered).Default(true);
    p.Property("RepeatFixedRows", &TPrintSettings::RepeatFixedRows, &TPrintSettings::SetRepeatFixedRows).Default(false);
    p.Property("RepeatFixedCols", &TPrintSettings::RepeatFixedCols, &TPrintSettings::SetRepeatFixedCols).Default(false);
    p.Property("FooterSize", &TPrintSettings::FooterSize, &TPrintSettings::SetFooterSize).Default(0);
    p.Property("HeaderSize", &TPrintSettings::HeaderSize, &TPrintSettings::SetHeaderSize).Default(0);
    p.Property("LeftSize", &TPrintSettings::LeftSize, &TPrintSettings::SetLeftSize).Default(0);
    p.Property("RightSize", &TPrintSettings::RightSize, &TPrintSettings::SetRightSize).Default(0);
    p.Property("ColumnSpacing", &TPrintSettings::ColumnSpacing, &TPrintSettings::SetColumnSpacing).Default(0);
    p.Property("RowSpacing", &TPrintSettings::RowSpacing, &TPrintSettings::SetRowSpacing).Default(0);
    p.Property("TitleSpacing", &TPrintSettings::TitleSpacing, &TPrintSettings::SetTitleSpacing).Default(0);
    p.Property("Orientation", &TPrintSettings::Orientation, &TPrintSettings::SetOrientation).Default(poPortrait);
    p.Property("PagePrefix", &TPrintSettings::PagePrefix, &TPrintSettings::SetPagePrefix);
    p.Property("PageSuffix", &TPrintSettings::PageSuffix, &TPrintSettings::SetPageSuffix);
    p.Property("FixedHeight", &TPrintSettings::FixedHeight, &TPrintSettings::SetFixedHeight).Default(0);
    p.Property("UseFixedHeight", &TPrintSettings::UseFixedHeight, &TPrintSettings::SetUseFixedHeight).Default(false);
    p.Property("FixedWidth", &TPrintSettings::FixedWidth, &TPrintSettings::SetFixedWidth).Default(0);
    p.Property("UseFixedWidth", &TPrintSettings::UseFixedWidth, &TPrintSettings::SetUseFixedWidth).Default(false);
    p.Property("FitToPage", &TPrintSettings::FitToPage, &TPrintSettings::SetFitToPage).Default(fpNever);
    p.Property("NoAutoSize", &TPrintSettings::NoAutoSize, &TPrintSettings::SetNoAutoSize).Default(false);
    p.Property("PrintGraphics", &TPrintSettings::PrintGraphics, &TPrintSettings::SetPrintGraphics).Default(false);
    p.Property("JobName", &TPrintSettings::JobName, &TPrintSettings::SetJobName);
    p.Property("NoAutoSizeRow", &TPrintSettings::NoAutoSizeRow, &TPrintSettings::SetNoAutoSizeRow).Default(false);
    p.Property("PageNumberOffset", &TPrintSettings::PageNumberOffset, &TPrintSettings::SetPageNumberOffset).Default(0);
    p.Property("MaxPagesOffset", &TPrintSettings::MaxPagesOffset, &TPrintSettings::SetMaxPagesOffset).Default(0);
    p.Property("UseDisplayFont", &TPrintSettings::UseDisplayFont, &TPrintSettings::SetUseDisplayFont).Default(true);
    p.Property("UseDefaultOrientation", &TPrintSettings::UseDefaultOrientation, &TPrintSettings::SetUseDefaultOrientation).Default(false);
}

// Copies the font's attributes into the owned font, so references taken earlier from Font stay
// valid.
void TPrintSettings::SetFont(TFont* value) {
    font_->Assign(value);
}

// Copies into the owned header font, which stays in place.
void TPrintSettings::SetHeaderFont(TFont* value) {
    headerFont_->Assign(value);
}

// Copies into the owned footer font, which stays in place.
void TPrintSettings::SetFooterFont(TFont* value) {
    footerFont_->Assign(value);
}

// Copies into the owned font for fixed cells, which stays in place.
void TPrintSettings::SetFixedFont(TFont* value) {
    fixedFont_->Assign(value);
}

// Copies the lines into the owned list; the caller keeps its own list.
void TPrintSettings::SetTitleLines(TStrings* value) {
    titleLines_->Assign(value);
}

// Raises EInvalidCast for a source of any other class, null included, where the other option
// classes here return silently.
void TPrintSettings::Assign(TPersistent* source) {
    // Printing settings take nothing but printing settings.
    if (!dynamic_cast<TPrintSettings*>(source)) throw EInvalidCast("Invalid class typecast");
    // The fonts and TitleLines are copied into the owned objects through their setters, and the
    // other names as values, in the listed order. A setter that raises stops the copy partway
    // through.
    CopyProperties(source, this, {"Time", "Date", "PageNr", "Title", "PageNumSep", "DateFormat", "Font", "HeaderFont", "FooterFont", "FixedFont", "Borders", "BorderStyle", "TitleText", "TitleLines", "Centered", "RepeatFixedRows", "RepeatFixedCols", "FooterSize", "HeaderSize", "LeftSize", "RightSize", "ColumnSpacing", "RowSpacing", "TitleSpacing", "Orientation", "PagePrefix", "PageSuffix", "FixedHeight", "UseFixedHeight", "FixedWidth", "UseFixedWidth", "FitToPage", "NoAutoSize", "PrintGraphics", "JobName", "NoAutoSizeRow", "PageNumberOffset", "MaxPagesOffset", "UseDisplayFont", "UseDefaultOrientation"});
}

// ---- TBackGround -----------------------------------------------------------------------------

TBackGround::TBackGround(TBavStringGrid* grid)
    : grid_(grid),
      bitmap_(std::make_unique<TBitmap>()) {}
// The unique_ptr frees the background bitmap.
TBackGround::~TBackGround() = default;

// Display defaults to bdTile, Cells to bcNormal, Color to clWindow and ColorTo to clBtnFace.
void TBackGround::Published(TPublished<TBackGround>& p) {
    p.Property("Top", &TBackGround::Top, &TBackGround::SetTop).Default(0);
    p.Property("Left", &TBackGround::Left, &TBackGround::SetLeft).Default(0);
    p.Property("Display", &TBackGround::Display, &TBackGround::SetDisplay).Default(bdTile);
    p.Property("Cells", &TBackGround::Cells, &TBackGround::SetCells).Default(bcNormal);
    p.Property("ColorTo", &TBackGround::ColorTo, &TBackGround::SetColorTo).TypeName("TColor").Default(clBtnFace);
    p.Property("Color", &TBackGround::Color, &TBackGround::SetColor).TypeName("TColor").Default(clWindow);
    p.Property("Bitmap", &TBackGround::Bitmap, &TBackGround::SetBitmap);
}

// There is no equality check: every call repaints unless an update lock holds. The same is true of
// each setter of this class.
void TBackGround::SetTop(int value) {
    top_ = value;
    Repaint(grid_);
}

void TBackGround::SetLeft(int value) {
    left_ = value;
    Repaint(grid_);
}

// Repaints on every call, even when the display mode is unchanged.
void TBackGround::SetDisplay(TBackGroundDisplay value) {
    display_ = value;
    Repaint(grid_);
}

void TBackGround::SetCells(TBackGroundCells value) {
    cells_ = value;
    Repaint(grid_);
}

void TBackGround::SetColorTo(TColor value) {
    colorTo_ = value;
    Repaint(grid_);
}

// Repaints on every call, even when the colour is unchanged.
void TBackGround::SetColor(TColor value) {
    color_ = value;
    Repaint(grid_);
}

// Copies the image into the owned bitmap and then repaints; with a null grid only the copy
// happens.
void TBackGround::SetBitmap(TBitmap* value) {
    bitmap_->Assign(value);
    Repaint(grid_);
}

// Bitmap goes through SetBitmap, so it is copied, not shared. Each of the seven setters repaints
// in turn, so an unlocked copy invalidates the grid seven times.
void TBackGround::Assign(TPersistent* source) {
    if (!dynamic_cast<TBackGround*>(source)) return;
    CopyProperties(source, this, {"Top", "Left", "Display", "Cells", "ColorTo", "Color", "Bitmap"});
}

// ---- TBands ----------------------------------------------------------------------------------

TBands::TBands(TBavStringGrid* grid)
    : grid_(grid) {}

// Both lengths default to 1, PrimaryColor to clInfoBk and SecondaryColor to clWindow.
void TBands::Published(TPublished<TBands>& p) {
    p.Property("Print", &TBands::Print, &TBands::SetPrint).Default(false);
    p.Property("Active", &TBands::Active, &TBands::SetActive).Default(false);
    p.Property("SecondaryLength", &TBands::SecondaryLength, &TBands::SetSecondaryLength).Default(1);
    p.Property("PrimaryLength", &TBands::PrimaryLength, &TBands::SetPrimaryLength).Default(1);
    p.Property("SecondaryColor", &TBands::SecondaryColor, &TBands::SetSecondaryColor).TypeName("TColor").Default(clWindow);
    p.Property("PrimaryColor", &TBands::PrimaryColor, &TBands::SetPrimaryColor).TypeName("TColor").Default(clInfoBk);
}

// Repaints both when bands are switched on and when they are switched off.
void TBands::SetActive(bool value) {
    active_ = value;
    Repaint(grid_);
}

// Repaints only while bands are active; with bands off the new length is stored without
// invalidating.
void TBands::SetSecondaryLength(int value) {
    secondaryLength_ = value;
    if (active_) Repaint(grid_);
}

void TBands::SetPrimaryLength(int value) {
    primaryLength_ = value;
    if (active_) Repaint(grid_);
}

// Like the lengths, a colour change repaints only while bands are active.
void TBands::SetSecondaryColor(TColor value) {
    secondaryColor_ = value;
    if (active_) Repaint(grid_);
}

void TBands::SetPrimaryColor(TColor value) {
    primaryColor_ = value;
    if (active_) Repaint(grid_);
}

// Active is copied first, so the setters that follow see the new flag. From an active source the
// copy repaints once for SetActive and once more for each colour and length setter; from an
// inactive source only SetActive repaints.
void TBands::Assign(TPersistent* source) {
    if (!dynamic_cast<TBands*>(source)) return;
    CopyProperties(source, this, {"Active", "PrimaryColor", "PrimaryLength", "SecondaryColor", "SecondaryLength", "Print"});
}

// ---- TSortSettings ---------------------------------------------------------------------------

TSortSettings::TSortSettings(TBavStringGrid* grid)
    : grid_(grid),
      upGlyph_(std::make_unique<TBitmap>()),
      downGlyph_(std::make_unique<TBitmap>()),
      indexUpGlyph_(std::make_unique<TBitmap>()),
      indexDownGlyph_(std::make_unique<TBitmap>()) {}
// The unique_ptrs free the four glyph bitmaps.
TSortSettings::~TSortSettings() = default;

// Column and Row default to 0, Direction and InitSortDirection to sdAscending, and BlankPos to
// blFirst; Full and AutoFormat default to true.
void TSortSettings::Published(TPublished<TSortSettings>& p) {
    p.Property("Show", &TSortSettings::Show, &TSortSettings::SetShow).Default(false);
    p.Property("IndexShow", &TSortSettings::IndexShow, &TSortSettings::SetIndexShow).Default(false);
    p.Property("Full", &TSortSettings::Full, &TSortSettings::SetFull).Default(true);
    p.Property("SingleColumn", &TSortSettings::SingleColumn, &TSortSettings::SetSingleColumn).Default(false);
    p.Property("IgnoreBlanks", &TSortSettings::IgnoreBlanks, &TSortSettings::SetIgnoreBlanks).Default(false);
    p.Property("BlankPos", &TSortSettings::BlankPos, &TSortSettings::SetBlankPos).Default(blFirst);
    p.Property("AutoFormat", &TSortSettings::AutoFormat, &TSortSettings::SetAutoFormat).Default(true);
    p.Property("Direction", &TSortSettings::Direction, &TSortSettings::SetDirection).Default(sdAscending);
    p.Property("UpGlyph", &TSortSettings::UpGlyph, &TSortSettings::SetUpGlyph);
    p.Property("DownGlyph", &TSortSettings::DownGlyph, &TSortSettings::SetDownGlyph);
    p.Property("IndexUpGlyph", &TSortSettings::IndexUpGlyph, &TSortSettings::SetIndexUpGlyph);
    p.Property("IndexDownGlyph", &TSortSettings::IndexDownGlyph, &TSortSettings::SetIndexDownGlyph);
    p.Property("NormalCellsOnly", &TSortSettings::NormalCellsOnly, &TSortSettings::SetNormalCellsOnly).Default(false);
    p.Property("FixedCols", &TSortSettings::FixedCols, &TSortSettings::SetFixedCols).Default(false);
    p.Property("Column", &TSortSettings::Column, &TSortSettings::SetColumn).Default(0);
    p.Property("Row", &TSortSettings::Row, &TSortSettings::SetRow).Default(0);
    p.Property("AutoColumnMerge", &TSortSettings::AutoColumnMerge, &TSortSettings::SetAutoColumnMerge).Default(false);
    p.Property("IndexColor", &TSortSettings::IndexColor, &TSortSettings::SetIndexColor).TypeName("TColor").Default(clYellow);
    p.Property("InitSortDirection", &TSortSettings::InitSortDirection, &TSortSettings::SetInitSortDirection).Default(sdAscending);
    p.Property("UndoSort", &TSortSettings::UndoSort, &TSortSettings::SetUndoSort).Default(false);
    p.Property("AutoSortForGrouping", &TSortSettings::AutoSortForGrouping, &TSortSettings::SetAutoSortForGrouping).Default(true);
}

// An unchanged value returns early; only a real change repaints.
void TSortSettings::SetShow(bool value) {
    if (show_ == value) return;
    show_ = value;
    Repaint(grid_);
}

// Copied into the owned bitmap, with no repaint; the three other glyph setters work the same way.
void TSortSettings::SetUpGlyph(TBitmap* value) {
    upGlyph_->Assign(value);
}

void TSortSettings::SetDownGlyph(TBitmap* value) {
    downGlyph_->Assign(value);
}

void TSortSettings::SetIndexUpGlyph(TBitmap* value) {
    indexUpGlyph_->Assign(value);
}

void TSortSettings::SetIndexDownGlyph(TBitmap* value) {
    indexDownGlyph_->Assign(value);
}

// Raises unless the value lies below the grid's fixed-row count. With FixedRows 1, only 0 and
// negative values pass and 1 raises; with no grid, any value is stored. When it raises, the old
// value stays.
void TSortSettings::SetRow(int value) {
    if (grid_ && value >= grid_->FixedRows()) throw Exception("Sort row should be smaller than number of fixed rows");
    row_ = value;
}

// Row is copied last, so when the source's row is not below this grid's FixedRows the exception
// arrives after every other listed property has been copied.
void TSortSettings::Assign(TPersistent* source) {
    if (!dynamic_cast<TSortSettings*>(source)) return;
    CopyProperties(source, this, {"AutoSortForGrouping", "AutoColumnMerge", "Column", "Show", "IndexShow", "IndexColor", "Full", "SingleColumn", "IgnoreBlanks", "BlankPos", "AutoFormat", "Direction", "UpGlyph", "DownGlyph", "IndexUpGlyph", "IndexDownGlyph", "InitSortDirection", "FixedCols", "NormalCellsOnly", "Row", "UndoSort"});
}

// ---- TControlLook ----------------------------------------------------------------------------

TControlLook::TControlLook(TBavStringGrid* grid)
    : grid_(grid),
      unCheckedGlyph_(std::make_unique<TBitmap>()),
      checkedGlyph_(std::make_unique<TBitmap>()),
      radioOffGlyph_(std::make_unique<TBitmap>()),
      radioOnGlyph_(std::make_unique<TBitmap>()) {}
// The unique_ptrs free the four check and radio bitmaps.
TControlLook::~TControlLook() = default;

// CheckSize defaults to 15, RadioSize to 10 and both progress margins to 2. FixedGradientFrom and
// FixedGradientTo default to clNone, which their setters do not pass on to the grid.
void TControlLook::Published(TPublished<TControlLook>& p) {
    p.Property("CheckSize", &TControlLook::CheckSize, &TControlLook::SetCheckSize).Default(15);
    p.Property("UnCheckedGlyph", &TControlLook::UnCheckedGlyph, &TControlLook::SetUnCheckedGlyph);
    p.Property("CheckedGlyph", &TControlLook::CheckedGlyph, &TControlLook::SetCheckedGlyph);
    p.Property("ControlStyle", &TControlLook::ControlStyle, &TControlLook::SetControlStyle).Default(csWinXP);
    p.Property("Color", &TControlLook::Color, &TControlLook::SetColor).TypeName("TColor").Default(clBlack);
    p.Property("RadioSize", &TControlLook::RadioSize, &TControlLook::SetRadioSize).Default(10);
    p.Property("RadioOffGlyph", &TControlLook::RadioOffGlyph, &TControlLook::SetRadioOffGlyph);
    p.Property("RadioOnGlyph", &TControlLook::RadioOnGlyph, &TControlLook::SetRadioOnGlyph);
    p.Property("FlatButton", &TControlLook::FlatButton, &TControlLook::SetFlatButton).Default(false);
    p.Property("ProgressMarginY", &TControlLook::ProgressMarginY, &TControlLook::SetProgressMarginY).Default(2);
    p.Property("ProgressMarginX", &TControlLook::ProgressMarginX, &TControlLook::SetProgressMarginX).Default(2);
    p.Property("ProgressXP", &TControlLook::ProgressXP, &TControlLook::SetProgressXP).Default(false);
    p.Property("DropDownAlwaysVisible", &TControlLook::DropDownAlwaysVisible, &TControlLook::SetDropDownAlwaysVisible).Default(false);
    p.Property("NoDisabledCheckRadioLook", &TControlLook::NoDisabledCheckRadioLook, &TControlLook::SetNoDisabledCheckRadioLook).Default(false);
    p.Property("NoDisabledButtonLook", &TControlLook::NoDisabledButtonLook, &TControlLook::SetNoDisabledButtonLook).Default(false);
    p.Property("CommentColor", &TControlLook::CommentColor, &TControlLook::SetCommentColor).TypeName("TColor").Default(clRed);
    p.Property("ProgressBorderColor", &TControlLook::ProgressBorderColor, &TControlLook::SetProgressBorderColor).TypeName("TColor").Default(clGray);
    p.Property("FixedGradientTo", &TControlLook::FixedGradientTo, &TControlLook::SetFixedGradientTo).TypeName("TColor").Default(clNone);
    p.Property("FixedGradientFrom", &TControlLook::FixedGradientFrom, &TControlLook::SetFixedGradientFrom).TypeName("TColor").Default(clNone);
    p.Property("CheckAlwaysActive", &TControlLook::CheckAlwaysActive, &TControlLook::SetCheckAlwaysActive).Default(false);
    p.Property("RadioAlwaysActive", &TControlLook::RadioAlwaysActive, &TControlLook::SetRadioAlwaysActive).Default(false);
}

// There is no equality check; every call repaints unless an update lock holds.
void TControlLook::SetCheckSize(int value) {
    checkSize_ = value;
    Repaint(grid_);
}

// Copies the image into the owned bitmap and repaints, so the checkbox glyph shows at once.
void TControlLook::SetUnCheckedGlyph(TBitmap* value) {
    unCheckedGlyph_->Assign(value);
    Repaint(grid_);
}

void TControlLook::SetCheckedGlyph(TBitmap* value) {
    checkedGlyph_->Assign(value);
    Repaint(grid_);
}

// Stores the style and repaints on every call.
void TControlLook::SetControlStyle(TGridControlStyle value) {
    controlStyle_ = value;
    Repaint(grid_);
}

void TControlLook::SetColor(TColor value) {
    color_ = value;
    Repaint(grid_);
}

void TControlLook::SetRadioSize(int value) {
    radioSize_ = value;
    Repaint(grid_);
}

void TControlLook::SetRadioOffGlyph(TBitmap* value) {
    radioOffGlyph_->Assign(value);
    Repaint(grid_);
}

void TControlLook::SetRadioOnGlyph(TBitmap* value) {
    radioOnGlyph_->Assign(value);
    Repaint(grid_);
}

void TControlLook::SetFlatButton(bool value) {
    flatButton_ = value;
    Repaint(grid_);
}

// Stores any integer as given, then repaints.
void TControlLook::SetProgressMarginY(int value) {
    progressMarginY_ = value;
    Repaint(grid_);
}

void TControlLook::SetProgressMarginX(int value) {
    progressMarginX_ = value;
    Repaint(grid_);
}

// No repaint here. A colour other than clNone is also passed to the grid's
// SetFixedGradientFromRGB; clNone is only stored, and the grid keeps what it was last given.
void TControlLook::SetFixedGradientFrom(TColor value) {
    fixedGradientFrom_ = value;
    if (value != clNone && grid_) grid_->SetFixedGradientFromRGB(value);
}

// Same rule as the From colour: clNone is only stored, and any other colour also goes to the
// grid's SetFixedGradientToRGB.
void TControlLook::SetFixedGradientTo(TColor value) {
    fixedGradientTo_ = value;
    if (value != clNone && grid_) grid_->SetFixedGradientToRGB(value);
}

void TControlLook::SetProgressXP(bool value) {
    progressXP_ = value;
    Repaint(grid_);
}

void TControlLook::SetDropDownAlwaysVisible(bool value) {
    dropDownAlwaysVisible_ = value;
    Repaint(grid_);
}

void TControlLook::SetNoDisabledCheckRadioLook(bool value) {
    noDisabledCheckRadioLook_ = value;
    Repaint(grid_);
}

void TControlLook::SetNoDisabledButtonLook(bool value) {
    noDisabledButtonLook_ = value;
    Repaint(grid_);
}

void TControlLook::SetCommentColor(TColor value) {
    commentColor_ = value;
    Repaint(grid_);
}

// Each glyph is copied into the owned bitmap through its setter. Each listed setter that repaints
// invalidates the grid once per copy unless an update lock holds. Names not in the list keep the
// destination's values.
void TControlLook::Assign(TPersistent* source) {
    if (!dynamic_cast<TControlLook*>(source)) return;
    CopyProperties(source, this, {"CheckSize", "RadioSize", "ControlStyle", "UnCheckedGlyph", "CheckedGlyph", "RadioOffGlyph", "RadioOnGlyph", "ProgressMarginX", "ProgressMarginY", "CommentColor", "Color", "ProgressBorderColor", "CheckAlwaysActive", "RadioAlwaysActive"});
}

// ---- TGrouping -------------------------------------------------------------------------------

TGrouping::TGrouping() = default;

// Every colour defaults to clNone except the two line colours, which default to clBlue; both line
// widths default to 2.
void TGrouping::Published(TPublished<TGrouping>& p) {
    p.Property("MergeHeader", &TGrouping::MergeHeader, &TGrouping::SetMergeHeader).Default(false);
    p.Property("MergeSummary", &TGrouping::MergeSummary, &TGrouping::SetMergeSummary).Default(false);
    p.Property("HeaderColor", &TGrouping::HeaderColor, &TGrouping::SetHeaderColor).TypeName("TColor").Default(clNone);
    p.Property("SummaryColor", &TGrouping::SummaryColor, &TGrouping::SetSummaryColor).TypeName("TColor").Default(clNone);
    p.Property("HeaderColorTo", &TGrouping::HeaderColorTo, &TGrouping::SetHeaderColorTo).TypeName("TColor").Default(clNone);
    p.Property("HeaderTextColor", &TGrouping::HeaderTextColor, &TGrouping::SetHeaderTextColor).TypeName("TColor").Default(clNone);
    p.Property("Summary", &TGrouping::Summary, &TGrouping::SetSummary).Default(false);
    p.Property("SummaryTextColor", &TGrouping::SummaryTextColor, &TGrouping::SetSummaryTextColor).TypeName("TColor").Default(clNone);
    p.Property("SummaryColorTo", &TGrouping::SummaryColorTo, &TGrouping::SetSummaryColorTo).TypeName("TColor").Default(clNone);
    p.Property("HeaderUnderline", &TGrouping::HeaderUnderline, &TGrouping::SetHeaderUnderline).Default(false);
    p.Property("SummaryLine", &TGrouping::SummaryLine, &TGrouping::SetSummaryLine).Default(false);
    p.Property("SummaryLineWidth", &TGrouping::SummaryLineWidth, &TGrouping::SetSummaryLineWidth).Default(2);
    p.Property("HeaderLineWidth", &TGrouping::HeaderLineWidth, &TGrouping::SetHeaderLineWidth).Default(2);
    p.Property("SummaryLineColor", &TGrouping::SummaryLineColor, &TGrouping::SetSummaryLineColor).TypeName("TColor").Default(clBlue);
    p.Property("HeaderLineColor", &TGrouping::HeaderLineColor, &TGrouping::SetHeaderLineColor).TypeName("TColor").Default(clBlue);
}

// A source of another class is ignored; the listed names go through their setters in order.
void TGrouping::Assign(TPersistent* source) {
    if (!dynamic_cast<TGrouping*>(source)) return;
    CopyProperties(source, this, {"HeaderColor", "HeaderColorTo", "HeaderTextColor", "HeaderUnderline", "MergeHeader", "MergeSummary", "SummaryColor", "SummaryColorTo", "SummaryTextColor", "SummaryLine"});
}

// ---- TDragDropSettings -----------------------------------------------------------------------

TDragDropSettings::TDragDropSettings(TBavStringGrid* grid)
    : grid_(grid) {}

// Stores the flag and then passes it to SetDragDropRichText from the drag-and-drop unit; this
// happens on every call, copies through Assign included.
void TDragDropSettings::SetOleDropRTF(bool value) {
    oleDropRTF_ = value;
    SetDragDropRichText(value);
}

// With a grid, the flag is stored and then the grid's UpdateOleDropTarget runs; with no grid only
// the flag changes.
void TDragDropSettings::SetOleDropTarget(bool value) {
    oleDropTarget_ = value;
    if (grid_) grid_->UpdateOleDropTarget();
}

// OleAcceptText and OleAcceptFiles default to true; every other flag defaults to false.
void TDragDropSettings::Published(TPublished<TDragDropSettings>& p) {
    p.Property("OleDropRTF", &TDragDropSettings::OleDropRTF, &TDragDropSettings::SetOleDropRTF).Default(false);
    p.Property("OleAcceptText", &TDragDropSettings::OleAcceptText, &TDragDropSettings::SetOleAcceptText).Default(true);
    p.Property("OleEntireRows", &TDragDropSettings::OleEntireRows, &TDragDropSettings::SetOleEntireRows).Default(false);
    p.Property("OleDropSource", &TDragDropSettings::OleDropSource, &TDragDropSettings::SetOleDropSource).Default(false);
    p.Property("OleRemoveRows", &TDragDropSettings::OleRemoveRows, &TDragDropSettings::SetOleRemoveRows).Default(false);
    p.Property("OleAcceptFiles", &TDragDropSettings::OleAcceptFiles, &TDragDropSettings::SetOleAcceptFiles).Default(true);
    p.Property("OleDropTarget", &TDragDropSettings::OleDropTarget, &TDragDropSettings::SetOleDropTarget).Default(false);
    p.Property("OleInsertRows", &TDragDropSettings::OleInsertRows, &TDragDropSettings::SetOleInsertRows).Default(false);
    p.Property("OleCopyAlways", &TDragDropSettings::OleCopyAlways, &TDragDropSettings::SetOleCopyAlways).Default(false);
    p.Property("OleColumnDragDrop", &TDragDropSettings::OleColumnDragDrop, &TDragDropSettings::SetOleColumnDragDrop).Default(false);
}

// Copying goes through SetOleDropRTF and SetOleDropTarget, so it also reaches SetDragDropRichText
// and, with a grid, UpdateOleDropTarget.
void TDragDropSettings::Assign(TPersistent* source) {
    if (!dynamic_cast<TDragDropSettings*>(source)) return;
    CopyProperties(source, this, {"OleDropRTF", "OleAcceptText", "OleEntireRows", "OleDropSource", "OleRemoveRows", "OleAcceptFiles", "OleDropTarget", "OleInsertRows", "OleCopyAlways", "OleColumnDragDrop"});
}

// ---- TBalloonSettings ------------------------------------------------------------------------

TBalloonSettings::TBalloonSettings() = default;

// The three delays default to -1, Transparency to 0 and both colours to clNone. OnEnableChange is
// registered alongside the values.
void TBalloonSettings::Published(TPublished<TBalloonSettings>& p) {
    p.Property("BackgroundColor", &TBalloonSettings::BackgroundColor, &TBalloonSettings::SetBackgroundColor).TypeName("TColor").Default(clNone);
    p.Property("TextColor", &TBalloonSettings::TextColor, &TBalloonSettings::SetTextColor).TypeName("TColor").Default(clNone);
    p.Property("ReshowDelay", &TBalloonSettings::ReshowDelay, &TBalloonSettings::SetReshowDelay).Default(-1);
    p.Property("InitialDelay", &TBalloonSettings::InitialDelay, &TBalloonSettings::SetInitialDelay).Default(-1);
    p.Property("AutoHideDelay", &TBalloonSettings::AutoHideDelay, &TBalloonSettings::SetAutoHideDelay).Default(-1);
    p.Property("Transparency", &TBalloonSettings::Transparency, &TBalloonSettings::SetTransparency).Default(0);
    p.Property("Enable", &TBalloonSettings::Enable, &TBalloonSettings::SetEnable).Default(false);
    p.Property("OnEnableChange", &TBalloonSettings::OnEnableChange, &TBalloonSettings::SetOnEnableChange);
}

// There is no equality check: OnEnableChange runs on every call with this object, even when the
// value is unchanged.
void TBalloonSettings::SetEnable(bool value) {
    enable_ = value;
    if (onEnableChange_) onEnableChange_(this);
}

// The flag is copied past its setter: a copy is no change to announce.
void TBalloonSettings::Assign(TPersistent* source) {
    // A null result means source is of another class, which leaves this object unchanged.
    auto* other = dynamic_cast<TBalloonSettings*>(source);
    if (!other) return;
    CopyProperties(source, this, {"TextColor", "BackgroundColor", "InitialDelay", "AutoHideDelay", "ReshowDelay"});
    enable_ = other->enable_;
}

// ---- TShowModified ---------------------------------------------------------------------------

TShowModified::TShowModified() = default;

// Enabled defaults to false and Color to clYellow; OnChange is registered with them.
void TShowModified::Published(TPublished<TShowModified>& p) {
    p.Property("Enabled", &TShowModified::Enabled, &TShowModified::SetEnabled).Default(false);
    p.Property("Color", &TShowModified::Color, &TShowModified::SetColor).TypeName("TColor").Default(clYellow);
    p.Property("OnChange", &TShowModified::OnChange, &TShowModified::SetOnChange);
}

// OnChange runs on every call with this object, whether or not the colour changed.
void TShowModified::SetColor(TColor value) {
    color_ = value;
    if (onChange_) onChange_(this);
}

// Color is set before Enabled, so during a copy an OnChange fired by SetColor still sees the
// destination's old Enabled value.
void TShowModified::Assign(TPersistent* source) {
    if (!dynamic_cast<TShowModified*>(source)) return;
    CopyProperties(source, this, {"Color", "Enabled"});
}

// ---- TDragScrollDelays -----------------------------------------------------------------------

TDragScrollDelays::TDragScrollDelays() = default;

// InitialDelay defaults to 1000 and RepeatDelay to 250.
void TDragScrollDelays::Published(TPublished<TDragScrollDelays>& p) {
    p.Property("InitialDelay", &TDragScrollDelays::InitialDelay, &TDragScrollDelays::SetInitialDelay).Default(1000);
    p.Property("RepeatDelay", &TDragScrollDelays::RepeatDelay, &TDragScrollDelays::SetRepeatDelay).Default(250);
}

// Copies both delays through their setters; a source of another class is ignored.
void TDragScrollDelays::Assign(TPersistent* source) {
    if (!dynamic_cast<TDragScrollDelays*>(source)) return;
    CopyProperties(source, this, {"InitialDelay", "RepeatDelay"});
}

// ---- TDragScrollMargins ----------------------------------------------------------------------

TDragScrollMargins::TDragScrollMargins() = default;

// All four margins default to 50.
void TDragScrollMargins::Published(TPublished<TDragScrollMargins>& p) {
    p.Property("TopMargin", &TDragScrollMargins::TopMargin, &TDragScrollMargins::SetTopMargin).Default(50);
    p.Property("BottomMargin", &TDragScrollMargins::BottomMargin, &TDragScrollMargins::SetBottomMargin).Default(50);
    p.Property("LeftMargin", &TDragScrollMargins::LeftMargin, &TDragScrollMargins::SetLeftMargin).Default(50);
    p.Property("RightMargin", &TDragScrollMargins::RightMargin, &TDragScrollMargins::SetRightMargin).Default(50);
}

// Copies the four margins in the listed order; a source of another class is ignored.
void TDragScrollMargins::Assign(TPersistent* source) {
    if (!dynamic_cast<TDragScrollMargins*>(source)) return;
    CopyProperties(source, this, {"TopMargin", "BottomMargin", "LeftMargin", "RightMargin"});
}

// ---- TDragScrollOptions ----------------------------------------------------------------------

TDragScrollOptions::TDragScrollOptions()
    : delays_(std::make_unique<TDragScrollDelays>()),
      margins_(std::make_unique<TDragScrollMargins>()) {}
// The unique_ptrs free the owned delays and margins objects.
TDragScrollOptions::~TDragScrollOptions() = default;

// Delays and Margins are class-typed: reading gives this object's own instances, and setting
// copies into them.
void TDragScrollOptions::Published(TPublished<TDragScrollOptions>& p) {
    p.Property("Active", &TDragScrollOptions::Active, &TDragScrollOptions::SetActive).Default(false);
    p.Property("Delays", &TDragScrollOptions::Delays, &TDragScrollOptions::SetDelays);
    p.Property("Margins", &TDragScrollOptions::Margins, &TDragScrollOptions::SetMargins);
}

// Copies into the owned delays object, which stays in place, so a reference taken earlier from
// Delays sees the new values.
void TDragScrollOptions::SetDelays(TDragScrollDelays* value) {
    delays_->Assign(value);
}

// Copies into the owned margins object in the same way.
void TDragScrollOptions::SetMargins(TDragScrollMargins* value) {
    margins_->Assign(value);
}

// Margins and Delays are copied into the owned objects through SetMargins and SetDelays, and
// Active is set last.
void TDragScrollOptions::Assign(TPersistent* source) {
    if (!dynamic_cast<TDragScrollOptions*>(source)) return;
    CopyProperties(source, this, {"Margins", "Delays", "Active"});
}

// ---- TGridProgressAppearance -----------------------------------------------------------------

TGridProgressAppearance::TGridProgressAppearance() = default;

// OnChange is registered with the values. Level1Perc defaults to 70, Level2Perc to 90 and Steps to
// 11; the ColorTo defaults are given as raw colour values.
void TGridProgressAppearance::Published(TPublished<TGridProgressAppearance>& p) {
    p.Property("UnCompleteFontColor", &TGridProgressAppearance::UnCompleteFontColor, &TGridProgressAppearance::SetUnCompleteFontColor).TypeName("TColor").Default(clWindowText);
    p.Property("CompleteColor", &TGridProgressAppearance::CompleteColor, &TGridProgressAppearance::SetCompleteColor).TypeName("TColor").Default(clRed);
    p.Property("UnCompleteColor", &TGridProgressAppearance::UnCompleteColor, &TGridProgressAppearance::SetUnCompleteColor).TypeName("TColor").Default(clNone);
    p.Property("CompleteFontColor", &TGridProgressAppearance::CompleteFontColor, &TGridProgressAppearance::SetCompleteFontColor).TypeName("TColor").Default(clBlue);
    p.Property("Stacked", &TGridProgressAppearance::Stacked, &TGridProgressAppearance::SetStacked).Default(false);
    p.Property("ShowPercentage", &TGridProgressAppearance::ShowPercentage, &TGridProgressAppearance::SetShowPercentage).Default(true);
    p.Property("ShowBorder", &TGridProgressAppearance::ShowBorder, &TGridProgressAppearance::SetShowBorder).Default(false);
    p.Property("CompletionSmooth", &TGridProgressAppearance::CompletionSmooth, &TGridProgressAppearance::SetCompletionSmooth).Default(true);
    p.Property("ShowGradient", &TGridProgressAppearance::ShowGradient, &TGridProgressAppearance::SetShowGradient).Default(true);
    p.Property("Level2Perc", &TGridProgressAppearance::Level2Perc, &TGridProgressAppearance::SetLevel2Perc).Default(90);
    p.Property("Level1Perc", &TGridProgressAppearance::Level1Perc, &TGridProgressAppearance::SetLevel1Perc).Default(70);
    p.Property("Steps", &TGridProgressAppearance::Steps, &TGridProgressAppearance::SetSteps).Default(11);
    p.Property("Level3Color", &TGridProgressAppearance::Level3Color, &TGridProgressAppearance::SetLevel3Color).TypeName("TColor").Default(clRed);
    p.Property("Level1Color", &TGridProgressAppearance::Level1Color, &TGridProgressAppearance::SetLevel1Color).TypeName("TColor").Default(clYellow);
    p.Property("Level0Color", &TGridProgressAppearance::Level0Color, &TGridProgressAppearance::SetLevel0Color).TypeName("TColor").Default(clLime);
    p.Property("Level3ColorTo", &TGridProgressAppearance::Level3ColorTo, &TGridProgressAppearance::SetLevel3ColorTo).TypeName("TColor").Default(TColor(0xCACAFF));
    p.Property("Level2ColorTo", &TGridProgressAppearance::Level2ColorTo, &TGridProgressAppearance::SetLevel2ColorTo).TypeName("TColor").Default(TColor(0xA8D3FF));
    p.Property("Level0ColorTo", &TGridProgressAppearance::Level0ColorTo, &TGridProgressAppearance::SetLevel0ColorTo).TypeName("TColor").Default(TColor(0xE1FFE1));
    p.Property("Level1ColorTo", &TGridProgressAppearance::Level1ColorTo, &TGridProgressAppearance::SetLevel1ColorTo).TypeName("TColor").Default(TColor(0xCAFFFF));
    p.Property("BorderColor", &TGridProgressAppearance::BorderColor, &TGridProgressAppearance::SetBorderColor).TypeName("TColor").Default(clBlack);
    p.Property("Level2Color", &TGridProgressAppearance::Level2Color, &TGridProgressAppearance::SetLevel2Color).TypeName("TColor").Default(TColor(0x53A9FF));
    p.Property("OnChange", &TGridProgressAppearance::OnChange, &TGridProgressAppearance::SetOnChange);
}

// Each setter of this class returns on an equal value and otherwise calls OnChange with this
// object, so OnChange fires once for each real change.
void TGridProgressAppearance::SetUnCompleteFontColor(TColor value) {
    if (unCompleteFontColor_ == value) return;
    unCompleteFontColor_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetCompleteColor(TColor value) {
    if (completeColor_ == value) return;
    completeColor_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetUnCompleteColor(TColor value) {
    if (unCompleteColor_ == value) return;
    unCompleteColor_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetCompleteFontColor(TColor value) {
    if (completeFontColor_ == value) return;
    completeFontColor_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetStacked(bool value) {
    if (stacked_ == value) return;
    stacked_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetShowPercentage(bool value) {
    if (showPercentage_ == value) return;
    showPercentage_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetShowBorder(bool value) {
    if (showBorder_ == value) return;
    showBorder_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetCompletionSmooth(bool value) {
    if (completionSmooth_ == value) return;
    completionSmooth_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetShowGradient(bool value) {
    if (showGradient_ == value) return;
    showGradient_ = value;
    if (onChange_) onChange_(this);
}

// Any integer is stored; OnChange fires only when the value differs.
void TGridProgressAppearance::SetLevel2Perc(int value) {
    if (level2Perc_ == value) return;
    level2Perc_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel1Perc(int value) {
    if (level1Perc_ == value) return;
    level1Perc_ = value;
    if (onChange_) onChange_(this);
}

// A new step count is stored as given and announced through OnChange.
void TGridProgressAppearance::SetSteps(int value) {
    if (steps_ == value) return;
    steps_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel3Color(TColor value) {
    if (level3Color_ == value) return;
    level3Color_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel1Color(TColor value) {
    if (level1Color_ == value) return;
    level1Color_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel0Color(TColor value) {
    if (level0Color_ == value) return;
    level0Color_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel3ColorTo(TColor value) {
    if (level3ColorTo_ == value) return;
    level3ColorTo_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel2ColorTo(TColor value) {
    if (level2ColorTo_ == value) return;
    level2ColorTo_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel0ColorTo(TColor value) {
    if (level0ColorTo_ == value) return;
    level0ColorTo_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel1ColorTo(TColor value) {
    if (level1ColorTo_ == value) return;
    level1ColorTo_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetBorderColor(TColor value) {
    if (borderColor_ == value) return;
    borderColor_ = value;
    if (onChange_) onChange_(this);
}

void TGridProgressAppearance::SetLevel2Color(TColor value) {
    if (level2Color_ == value) return;
    level2Color_ = value;
    if (onChange_) onChange_(this);
}

// A source of another class is ignored, with no OnChange call.
void TGridProgressAppearance::Assign(TPersistent* source) {
    if (!dynamic_cast<TGridProgressAppearance*>(source)) return;
    // Each listed property that differs fires OnChange once through its setter, in the listed
    // order.
    CopyProperties(source, this, {"UnCompleteFontColor", "CompleteColor", "UnCompleteColor", "CompleteFontColor", "Stacked", "ShowPercentage", "ShowBorder", "CompletionSmooth", "ShowGradient", "Level2Perc", "Level1Perc", "Steps", "Level3Color", "Level1Color", "Level0Color", "Level3ColorTo", "Level2ColorTo", "Level0ColorTo", "Level1ColorTo", "BorderColor", "Level2Color"});
    // style_ is not published, so it is copied directly. The static_cast relies on the
    // dynamic_cast check above having passed.
    style_ = static_cast<TGridProgressAppearance*>(source)->style_;
    // One more OnChange follows, even when nothing differed. Copying a source that differs in two
    // properties calls OnChange three times; copying an identical source calls it once.
    if (onChange_) onChange_(this);
}
