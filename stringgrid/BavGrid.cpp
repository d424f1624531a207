// The string grid component: construction with its defaults, the unit's
// start (OLE, registration, clipboard format), the integral height, the
// scroll bars kept in view and the hooks of cell questions.
#include "stringgrid/BavGrid.h"

#include <algorithm>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/win/clipboard.h"
#include "platform/win/msgqueue.h"
#include "platform/rtl/ole2.h"
#include "platform/win/userdraw.h"
#include "platform/win/winscroll.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGridDragDrop.h"
#include "stringgrid/BavHeldText.h"
#include "stringgrid/BavRichEdit.h"
#include "stringgrid/BavSearchFooter.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/GridEditors.h"
#include "stringgrid/editors/bqgcheck.h"
#include "stringgrid/themes/BavXPVS.h"

// Defined beside the embedded glyphs and cursors; calling it keeps them.
void KeepStringGridResources();

namespace {

// Holds the two clipboard format ids, registered once per program. Building it also loads the
// theme library, starts OLE and registers the grid's class; the destructor frees the theme library
// and ends OLE when the program exits.
struct UnitStart {
    UINT cellsFormat = 0, richTextFormat = 0;
    UnitStart() {
        KeepStringGridResources();
        xpvs::LoadThemeLibrary();
        // OLE is started before any grid can set up a drop target in CreateWnd; OleUninitialize in
        // the destructor pairs with it.
        OleInitialize(nullptr);
        // A failed class registration is swallowed, so the clipboard formats below are still
        // registered.
        try {
            RegisterClass(TBavStringGrid::StaticClass());
        } catch (const Exception&) {
        }
        // Windows gives the same id for the same format name in every process, so grids in
        // different programs can exchange cells; "Rich Text Format" is the name other RTF-aware
        // programs register too.
        cellsFormat = RegisterClipboardFormat("TBavStringGrid Cells");
        richTextFormat = RegisterClipboardFormat("Rich Text Format");
    }
    ~UnitStart() {
        xpvs::FreeThemeLibrary();
        OleUninitialize();
    }
};

// A function-local static is built on the first call only, whichever comes first: the
// namespace-scope initialiser or a call made from another unit's static initialisation.
const UnitStart& TheUnit() {
    static const UnitStart start;
    return start;
}

// The unit starts with the program, as the platform starts its units.
const bool started = (TheUnit(), true);

}  // namespace

// Both go through TheUnit, so a caller that runs before this unit's statics are set up still gets
// registered ids.
UINT CellsClipboardFormat() { return TheUnit().cellsFormat; }
UINT RichTextClipboardFormat() { return TheUnit().richTextFormat; }

// The settings objects are owned through unique_ptr; those made with this keep a pointer back to
// the grid.
TBavStringGrid::TBavStringGrid(TComponent* owner)
    : TBaseGrid(owner),
      printSettings_(std::make_unique<TPrintSettings>()),
      htmlSettings_(std::make_unique<THTMLSettings>()),
      sortSettings_(std::make_unique<TSortSettings>(this)),
      dragDropSettings_(std::make_unique<TDragDropSettings>(this)),
      dragScrollOptions_(std::make_unique<TDragScrollOptions>()),
      controlLook_(std::make_unique<TControlLook>(this)),
      navigation_(std::make_unique<TNavigation>()),
      columnSize_(std::make_unique<TColumnSize>(this)),
      cellNode_(std::make_unique<TCellNode>(this)),
      bands_(std::make_unique<TBands>(this)),
      sizeWhileTyping_(std::make_unique<TSizeWhileTyping>()),
      mouseActions_(std::make_unique<TMouseActions>(this)),
      grouping_(std::make_unique<TGrouping>()),
      activeCellFont_(std::make_unique<TFont>()),
      fixedFont_(std::make_unique<TFont>()),
      pictureCache_(std::make_unique<THTMLPictureCache>()),
      sharedGraphic_(std::make_unique<TCellGraphic>()) {
    (void)started;
    // csAcceptsControls lets the grid be the parent of child controls, such as the footer panel
    // and the move button made below.
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
    // The panel's constructor refuses any owner that is not a TBavStringGrid.
    footerPanel_ = new TFooterPanel(this);
    // Parented at once, so the panel's window comes and goes with the grid's.
    footerPanel_->SetParent(this);
    // Hidden until the floating footer is made visible.
    footerPanel_->SetVisible(false);
    // floatingFooter_ is still null until the next line; the grid's Invalidate and the panel's
    // CreateWnd both allow for that.
    CreateSearchFooter();
    floatingFooter_ = std::make_unique<TFloatingFooter>(this);
    // clBtnFace is a system colour; ColorToRGB turns it into its current RGB value, so the
    // gradient gets a fixed end colour.
    fixedGradientTo_ = TColor(ColorToRGB(clBtnFace));
    // Read once here; Loaded uses it to drop a themed control style when themes are off.
    themes_ = xpvs::ThemesActive();
    columnHeaders_ = std::make_unique<TStringList>();
    // A change to the header list resizes columns as set up and rewrites row 0.
    columnHeaders_->SetOnChange([this](TObject*) {
        ColumnSizeHook();
        ApplyColumnHeaders();
    });
    // The fixed font is bold Tahoma; the active cell font is bold, and Tahoma only at design time.
    // Later changes to either font repaint unless updates are locked.
    fixedFont_->SetName("Tahoma");
    TFontStyles bold;
    bold.Include(fsBold);
    fixedFont_->SetStyle(bold);
    activeCellFont_->SetStyle(bold);
    if (ComponentState().Contains(csDesigning)) activeCellFont_->SetName("Tahoma");
    fixedFont_->SetOnChange([this](TObject*) { RepaintUnlocked(); });
    activeCellFont_->SetOnChange([this](TObject*) { RepaintUnlocked(); });
    rowHeaders_ = std::make_unique<TStringList>();
    // Every change to the list rewrites column 0.
    rowHeaders_->SetOnChange([this](TObject*) { ApplyRowHeaders(); });
    lookupItems_ = std::make_unique<TStringList>();
    sortIndexes_ = std::make_unique<TSortIndexList>();
    backGround_ = std::make_unique<TBackGround>(this);
    cellControls_ = std::make_unique<TControlList>();
    progressAppearance_ = std::make_unique<TGridProgressAppearance>();
    progressAppearance_->SetOnChange([this](TObject*) { RepaintUnlocked(); });
    // Ten rows, matching the published RowCount default.
    SetRowCount(10);
    SetWidth(400);
    SetHeight(250);
    filter_ = std::make_unique<TFilter>(this);
    balloon_ = std::make_unique<TBalloonSettings>();
    balloon_->SetOnEnableChange([this](TObject*) { BalloonEnableChanged(); });
    showModified_ = std::make_unique<TShowModified>();
    showModified_->SetOnChange([this](TObject*) { ShowModifiedChanged(); });
    // fixedRowHeight_ starts equal to the 21-pixel default row height, matching FixedRowHeight's
    // published default.
    SetDefaultRowHeight(21);
    fixedRowHeight_ = DefaultRowHeight();
    // Two hidden rich edits owned by the grid; CreateWnd parents the measuring one and sizes it to
    // zero.
    measuringRichEdit_ = new TBavRichEdit(this);
    editingRichEdit_ = new TBavRichEdit(this);
    editingRichEdit_->SetVisible(false);
    measuringRichEdit_->SetVisible(false);
    editors_ = std::make_unique<TGridEditors>(this);
    // The cast gives null when the owner is not a form.
    ownerForm_ = dynamic_cast<TCustomForm*>(owner);
    if (ownerForm_ && !ComponentState().Contains(csDesigning)) {
        // The form's existing OnResize is kept in formOnResize_ and the grid's handler takes its
        // place; the destructor gives the form its old handler back. At design time, or without a
        // form owner, ownerForm_ is null and nothing is chained.
        formOnResize_ = ownerForm_->OnResize();
        ownerForm_->SetOnResize([this](TObject* sender) { FormResize(sender); });
        // The form's size at construction, kept for FormResize.
        formWidth_ = ownerForm_->Width();
        formHeight_ = ownerForm_->Height();
    } else {
        ownerForm_ = nullptr;
    }
    officeHint_ = std::make_unique<TBavHintInfo>();
    if (!ComponentState().Contains(csDesigning)) {
        // Four arrow windows, one for each direction 0 to 3, and a hidden, disabled move button
        // exist only at run time; Loaded checks moveButton_ before using it.
        for (int direction = 0; direction < 4; ++direction) arrows_[direction] = new TArrowWindow(this, direction);
        moveButton_ = new TPopupButton(this);
        moveButton_->SetParent(this);
        moveButton_->SetVisible(false);
        moveButton_->SetEnabled(false);
    }
}

TBavStringGrid::~TBavStringGrid() {
    ForgetHeldText(*this);
    // Pairs with the drop-target set-up in CreateWnd; only a window that was registered is
    // revoked.
    if (oleDropWindow_) RevokeDragDrop(oleDropWindow_);
    // The form gets its own OnResize back unless the form itself is being destroyed.
    if (ownerForm_ && !ownerForm_->ComponentState().Contains(csDestroying)) ownerForm_->SetOnResize(formOnResize_);
    DoneBalloonTooltip();
    // Column sizes are saved here when ColumnSize.Save is on, as Loaded and CreateWnd load them.
    if (columnSize_->Save()) SaveColumnSizes();
    // The cells' graphics are the cells'; the properties go with the base
    // grid, up to its counts. Rows the grid had before it shrank keep their
    // cells (they come back when it grows again) and go here.
    const int storedRows = std::max(RowCount(), allocatedRows_);
    for (int row = 0; row < storedRows; ++row)
        for (int col = 0; col < AllColCount(); ++col) {
            TCellGraphic* graphic = GetGraphicObject(col, row);
            // A graphic that is not owned by its cell is left to its owner.
            if (graphic && graphic->OwnedByCell()) delete graphic;
        }
    // Only the rows past RowCount; the rows inside it go with the base grid.
    if (storedRows > RowCount()) FreeCellObjects(0, RowCount(), AllColCount() - 1, storedRows - 1);
    // Hidden columns lie past the base grid's columns.
    if (NumHiddenColumns() > 0) FreeCellObjects(ColCount(), 0, AllColCount() - 1, RowCount() - 1);
    // Hidden rows' cell objects are out of the base grid's reach.
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        // Each hidden row keeps its cells' objects in its own list, one per column.
        TStrings* items = HiddenRowAt(i)->Items();
        for (int col = 0; col < items->Count(); ++col) FreeStoredCellObject(items, col);
    }
}

// A properties object may own its graphic, which is reached only through it, so the graphic is
// freed first, then the object. The slot is cleared so nothing frees it twice.
void TBavStringGrid::FreeStoredCellObject(TStrings* items, int col) {
    // The cast gives null for an object that is not TCellProperties, or for an empty slot, and
    // then only the object is deleted.
    auto* properties = dynamic_cast<TCellProperties*>(items->Objects(col));
    if (properties && properties->GraphicObject() && properties->GraphicObject()->OwnedByCell())
        delete properties->GraphicObject();
    delete items->Objects(col);
    items->SetObjects(col, nullptr);
}

void TBavStringGrid::Published(TPublished<TBavStringGrid>& p) {
    // The platform grid's counts, published again (they keep their place)
    // so that a form sets them through the grid's own setters; the grid
    // starts with 10 rows and 21-pixel rows, so neither takes the
    // platform's default.
    p.Property("ColCount", &TBavStringGrid::ColCount, &TBavStringGrid::SetColCount).Default(5);
    p.Property("RowCount", &TBavStringGrid::RowCount, &TBavStringGrid::SetRowCount).Default(10);
    p.Property("FixedCols", &TBavStringGrid::FixedCols, &TBavStringGrid::SetFixedCols).Default(1);
    p.Property("FixedRows", &TBavStringGrid::FixedRows, &TBavStringGrid::SetFixedRows).Default(1);
    p.Property("DefaultRowHeight", &TBavStringGrid::DefaultRowHeight, &TBavStringGrid::SetDefaultRowHeight);
    p.Property("DragDropSettings", &TBavStringGrid::DragDropSettings, &TBavStringGrid::SetDragDropSettings);
    p.Property("OfficeHint", &TBavStringGrid::OfficeHint, &TBavStringGrid::SetOfficeHint);
    p.Property("HintColor", &TBavStringGrid::HintColor, &TBavStringGrid::SetHintColor)
        .TypeName("TColor")
        .Default(clInfoBk);
    p.Property("HintShowCells", &TBavStringGrid::HintShowCells, &TBavStringGrid::SetHintShowCells).Default(false);
    p.Property("HintShowLargeText", &TBavStringGrid::HintShowLargeText, &TBavStringGrid::SetHintShowLargeText)
        .Default(false);
    p.Property("HintShowSizing", &TBavStringGrid::HintShowSizing, &TBavStringGrid::SetHintShowSizing).Default(false);
    p.Property("HTMLHint", &TBavStringGrid::HTMLHint, &TBavStringGrid::SetHTMLHint).Default(false);
    p.Property("OemConvert", &TBavStringGrid::OemConvert, &TBavStringGrid::SetOemConvert).Default(false);
    p.Property("AnchorHint", &TBavStringGrid::AnchorHint, &TBavStringGrid::SetAnchorHint).Default(false);
    p.Property("ActiveCellShow", &TBavStringGrid::ActiveCellShow, &TBavStringGrid::SetActiveCellShow).Default(false);
    p.Property("ActiveCellFont", &TBavStringGrid::ActiveCellFont, &TBavStringGrid::SetActiveCellFont);
    p.Property("ActiveCellColor", &TBavStringGrid::ActiveCellColor, &TBavStringGrid::SetActiveCellColor)
        .TypeName("TColor")
        .Default(clGray);
    p.Property("ActiveCellColorTo", &TBavStringGrid::ActiveCellColorTo, &TBavStringGrid::SetActiveCellColorTo)
        .TypeName("TColor")
        .Default(clNone);
    p.Property("AutoNumAlign", &TBavStringGrid::AutoNumAlign, &TBavStringGrid::SetAutoNumAlign).Default(false);
    p.Property("AutoSize", &TBavStringGrid::AutoSize, &TBavStringGrid::SetAutoSize).Default(false);
    p.Property("AutoThemeAdapt", &TBavStringGrid::AutoThemeAdapt, &TBavStringGrid::SetAutoThemeAdapt)
        .Default(false);
    p.Property("Balloon", &TBavStringGrid::Balloon, &TBavStringGrid::SetBalloon);
    p.Property("Bands", &TBavStringGrid::Bands, &TBavStringGrid::SetBands);
    p.Property("BackGround", &TBavStringGrid::BackGround, &TBavStringGrid::SetBackGround);
    p.Property("CellNode", &TBavStringGrid::CellNode, &TBavStringGrid::SetCellNode);
    p.Property("CellChecker", &TBavStringGrid::CellChecker, &TBavStringGrid::SetCellChecker);
    p.Property("ColumnHeaders", &TBavStringGrid::ColumnHeaders, &TBavStringGrid::SetColumnHeaders);
    p.Property("ColumnSize", &TBavStringGrid::ColumnSize, &TBavStringGrid::SetColumnSize);
    p.Property("ControlLook", &TBavStringGrid::ControlLook, &TBavStringGrid::SetControlLook);
    p.Property("DefaultEditor", &TBavStringGrid::DefaultEditor, &TBavStringGrid::SetDefaultEditor).Default(edNormal);
    p.Property("DragScrollOptions", &TBavStringGrid::DragScrollOptions, &TBavStringGrid::SetDragScrollOptions);
    p.Property("EditWithTags", &TBavStringGrid::EditWithTags, &TBavStringGrid::SetEditWithTags).Default(false);
    p.Property("EnableBlink", &TBavStringGrid::EnableBlink, &TBavStringGrid::SetEnableBlink).Default(false);
    p.Property("EnableHTML", &TBavStringGrid::EnableHTML, &TBavStringGrid::SetEnableHTML).Default(true);
    p.Property("EnableWheel", &TBavStringGrid::EnableWheel, &TBavStringGrid::SetEnableWheel).Default(true);
    p.Property("EnhTextSize", &TBavStringGrid::EnhTextSize, &TBavStringGrid::SetEnhTextSize).Default(false);
    p.Property("EnhRowColMove", &TBavStringGrid::EnhRowColMove, &TBavStringGrid::SetEnhRowColMove).Default(true);
    p.Property("ExcelStyleDecimalSeparator", &TBavStringGrid::ExcelStyleDecimalSeparator,
               &TBavStringGrid::SetExcelStyleDecimalSeparator)
        .Default(false);
    p.Property("Filter", &TBavStringGrid::Filter, &TBavStringGrid::SetFilter);
    p.Property("FilterActive", &TBavStringGrid::FilterActive, &TBavStringGrid::SetFilterActive).Default(false);
    p.Property("FixedAsButtons", &TBavStringGrid::FixedAsButtons, &TBavStringGrid::SetFixedAsButtons).Default(false);
    p.Property("FixedFooters", &TBavStringGrid::FixedFooters, &TBavStringGrid::SetFixedFooters).Default(0);
    p.Property("FixedRightCols", &TBavStringGrid::FixedRightCols, &TBavStringGrid::SetFixedRightCols).Default(0);
    // FixedRowHeight's 21 matches fixedRowHeight_, which the constructor copies from the 21-pixel
    // default row height.
    p.Property("FixedColWidth", &TBavStringGrid::FixedColWidth, &TBavStringGrid::SetFixedColWidth).Default(64);
    p.Property("FixedRowHeight", &TBavStringGrid::FixedRowHeight, &TBavStringGrid::SetFixedRowHeight).Default(21);
    p.Property("FixedRowAlways", &TBavStringGrid::FixedRowAlways, &TBavStringGrid::SetFixedRowAlways).Default(false);
    p.Property("FixedColAlways", &TBavStringGrid::FixedColAlways, &TBavStringGrid::SetFixedColAlways).Default(false);
    p.Property("FixedFont", &TBavStringGrid::FixedFont, &TBavStringGrid::SetFixedFont);
    p.Property("Flat", &TBavStringGrid::Flat, &TBavStringGrid::SetFlat).Default(false);
    p.Property("FloatFormat", &TBavStringGrid::FloatFormat, &TBavStringGrid::SetFloatFormat);
    p.Property("FloatingFooter", &TBavStringGrid::FloatingFooter, &TBavStringGrid::SetFloatingFooter);
    p.Property("GridImages", &TBavStringGrid::GridImages, &TBavStringGrid::SetGridImages);
    p.Property("Grouping", &TBavStringGrid::Grouping, &TBavStringGrid::SetGrouping);
    p.Property("HideFocusRect", &TBavStringGrid::HideFocusRect, &TBavStringGrid::SetHideFocusRect).Default(false);
    p.Property("Hovering", &TBavStringGrid::Hovering, &TBavStringGrid::SetHovering).Default(false);
    p.Property("HTMLSettings", &TBavStringGrid::HTMLSettings, &TBavStringGrid::SetHTMLSettings);
    p.Property("IntegralHeight", &TBavStringGrid::IntegralHeight, &TBavStringGrid::SetIntegralHeight).Default(false);
    p.Property("IntelliPan", &TBavStringGrid::IntelliPan, &TBavStringGrid::SetIntelliPan).Default(ipVertical);
    p.Property("IntelliZoom", &TBavStringGrid::IntelliZoom, &TBavStringGrid::SetIntelliZoom).Default(true);
    // The glQuarn look also changes the fixed gradient colours in Loaded.
    p.Property("Look", &TBavStringGrid::Look, &TBavStringGrid::SetLook).Default(glXP);
    p.Property("LookupItems", &TBavStringGrid::LookupItems, &TBavStringGrid::SetLookupItems);
    p.Property("Lookup", &TBavStringGrid::Lookup, &TBavStringGrid::SetLookup).Default(false);
    p.Property("LookupCaseSensitive", &TBavStringGrid::LookupCaseSensitive, &TBavStringGrid::SetLookupCaseSensitive)
        .Default(false);
    p.Property("LookupHistory", &TBavStringGrid::LookupHistory, &TBavStringGrid::SetLookupHistory).Default(false);
    p.Property("MaxEditLength", &TBavStringGrid::MaxEditLength, &TBavStringGrid::SetMaxEditLength).Default(0);
    p.Property("MouseActions", &TBavStringGrid::MouseActions, &TBavStringGrid::SetMouseActions);
    p.Property("Multilinecells", &TBavStringGrid::Multilinecells, &TBavStringGrid::SetMultilinecells).Default(false);
    p.Property("Navigation", &TBavStringGrid::Navigation, &TBavStringGrid::SetNavigation);
    p.Property("PictureContainer", &TBavStringGrid::PictureContainer, &TBavStringGrid::SetPictureContainer);
    p.Property("PrintSettings", &TBavStringGrid::PrintSettings, &TBavStringGrid::SetPrintSettings);
    p.Property("ProgressAppearance", &TBavStringGrid::ProgressAppearance, &TBavStringGrid::SetProgressAppearance);
    p.Property("RowHeaders", &TBavStringGrid::RowHeaders, &TBavStringGrid::SetRowHeaders);
    p.Property("RowIndicator", &TBavStringGrid::RowIndicator, &TBavStringGrid::SetRowIndicator);
    p.Property("ScrollBarAlways", &TBavStringGrid::ScrollBarAlways, &TBavStringGrid::SetScrollBarAlways)
        .Default(saNone);
    p.Property("ScrollColor", &TBavStringGrid::ScrollColor, &TBavStringGrid::SetScrollColor)
        .TypeName("TColor")
        .Default(clNone);
    p.Property("ScrollProportional", &TBavStringGrid::ScrollProportional, &TBavStringGrid::SetScrollProportional)
        .Default(false);
    p.Property("ScrollSynch", &TBavStringGrid::ScrollSynch, &TBavStringGrid::SetScrollSynch).Default(false);
    p.Property("ScrollType", &TBavStringGrid::ScrollType, &TBavStringGrid::SetScrollType).Default(ssNormal);
    p.Property("ScrollWidth", &TBavStringGrid::ScrollWidth, &TBavStringGrid::SetScrollWidth).Default(17);
    p.Property("ScrollHints", &TBavStringGrid::ScrollHints, &TBavStringGrid::SetScrollHints).Default(shNone);
    p.Property("SearchFooter", &TBavStringGrid::SearchFooter, &TBavStringGrid::SetSearchFooter);
    p.Property("SelectionColor", &TBavStringGrid::SelectionColor, &TBavStringGrid::SetSelectionColor)
        .TypeName("TColor")
        .Default(TColor(0xEACAB6));
    p.Property("SelectionColorTo", &TBavStringGrid::SelectionColorTo, &TBavStringGrid::SetSelectionColorTo)
        .TypeName("TColor")
        .Default(clNone);
    p.Property("SelectionRectangle", &TBavStringGrid::SelectionRectangle, &TBavStringGrid::SetSelectionRectangle)
        .Default(false);
    p.Property("SelectionResizer", &TBavStringGrid::SelectionResizer, &TBavStringGrid::SetSelectionResizer)
        .Default(false);
    p.Property("SelectionRTFKeep", &TBavStringGrid::SelectionRTFKeep, &TBavStringGrid::SetSelectionRTFKeep)
        .Default(false);
    p.Property("SelectionTextColor", &TBavStringGrid::SelectionTextColor, &TBavStringGrid::SetSelectionTextColor)
        .TypeName("TColor")
        .Default(clBlack);
    p.Property("ShowSelection", &TBavStringGrid::ShowSelection, &TBavStringGrid::SetShowSelection).Default(true);
    p.Property("ShowModified", &TBavStringGrid::ShowModified, &TBavStringGrid::SetShowModified);
    p.Property("SizeWhileTyping", &TBavStringGrid::SizeWhileTyping, &TBavStringGrid::SetSizeWhileTyping);
    p.Property("SizeWithForm", &TBavStringGrid::SizeWithForm, &TBavStringGrid::SetSizeWithForm).Default(false);
    p.Property("SortSettings", &TBavStringGrid::SortSettings, &TBavStringGrid::SetSortSettings);
    p.Property("URLColor", &TBavStringGrid::URLColor, &TBavStringGrid::SetURLColor).TypeName("TColor").Default(clBlue);
    p.Property("URLShow", &TBavStringGrid::URLShow, &TBavStringGrid::SetURLShow).Default(false);
    p.Property("URLFull", &TBavStringGrid::URLFull, &TBavStringGrid::SetURLFull).Default(false);
    p.Property("URLEdit", &TBavStringGrid::URLEdit, &TBavStringGrid::SetURLEdit).Default(false);
    p.Property("VAlignment", &TBavStringGrid::VAlignment, &TBavStringGrid::SetVAlignment).Default(vtaTop);
    p.Property("Version", &TBavStringGrid::Version, &TBavStringGrid::SetVersion);
    p.Property("WordWrap", &TBavStringGrid::WordWrap, &TBavStringGrid::SetWordWrap).Default(true);
    // Events whose signature a type declared earlier already names carry
    // their own type's name.
    p.Property("OnAutoAdvance", &TBavStringGrid::OnAutoAdvance, &TBavStringGrid::SetOnAutoAdvance);
    p.Property("OnCustomCellDraw", &TBavStringGrid::OnCustomCellDraw, &TBavStringGrid::SetOnCustomCellDraw);
    p.Property("OnCustomCellSize", &TBavStringGrid::OnCustomCellSize, &TBavStringGrid::SetOnCustomCellSize);
    p.Property("OnGetCellColor", &TBavStringGrid::OnGetCellColor, &TBavStringGrid::SetOnGetCellColor);
    p.Property("OnGetCellPrintColor", &TBavStringGrid::OnGetCellPrintColor, &TBavStringGrid::SetOnGetCellPrintColor);
    p.Property("OnGetCellPrintBorder", &TBavStringGrid::OnGetCellPrintBorder, &TBavStringGrid::SetOnGetCellPrintBorder);
    p.Property("OnGetCellBorder", &TBavStringGrid::OnGetCellBorder, &TBavStringGrid::SetOnGetCellBorder);
    p.Property("OnGetCellBorderProp", &TBavStringGrid::OnGetCellBorderProp, &TBavStringGrid::SetOnGetCellBorderProp);
    p.Property("OnGetAlignment", &TBavStringGrid::OnGetAlignment, &TBavStringGrid::SetOnGetAlignment);
    p.Property("OnGetWordWrap", &TBavStringGrid::OnGetWordWrap, &TBavStringGrid::SetOnGetWordWrap)
        .TypeName("TWordWrapEvent");
    p.Property("OnGetFormat", &TBavStringGrid::OnGetFormat, &TBavStringGrid::SetOnGetFormat);
    p.Property("OnGetCheckTrue", &TBavStringGrid::OnGetCheckTrue, &TBavStringGrid::SetOnGetCheckTrue)
        .TypeName("TGetCheckEvent");
    p.Property("OnGetCheckFalse", &TBavStringGrid::OnGetCheckFalse, &TBavStringGrid::SetOnGetCheckFalse)
        .TypeName("TGetCheckEvent");
    p.Property("OnGridHint", &TBavStringGrid::OnGridHint, &TBavStringGrid::SetOnGridHint).TypeName("TGridHintEvent");
    p.Property("OnOfficeHint", &TBavStringGrid::OnOfficeHint, &TBavStringGrid::SetOnOfficeHint);
    p.Property("OnRowUpdate", &TBavStringGrid::OnRowUpdate, &TBavStringGrid::SetOnRowUpdate)
        .TypeName("TRowChangedEvent");
    p.Property("OnRowChanging", &TBavStringGrid::OnRowChanging, &TBavStringGrid::SetOnRowChanging)
        .TypeName("TRowChangingEvent");
    p.Property("OnColChanging", &TBavStringGrid::OnColChanging, &TBavStringGrid::SetOnColChanging)
        .TypeName("TColChangingEvent");
    p.Property("OnCellChanging", &TBavStringGrid::OnCellChanging, &TBavStringGrid::SetOnCellChanging);
    p.Property("OnCellBalloon", &TBavStringGrid::OnCellBalloon, &TBavStringGrid::SetOnCellBalloon);
    p.Property("OnPrintPage", &TBavStringGrid::OnPrintPage, &TBavStringGrid::SetOnPrintPage);
    p.Property("OnPrintPageDone", &TBavStringGrid::OnPrintPageDone, &TBavStringGrid::SetOnPrintPageDone);
    p.Property("OnPrintStart", &TBavStringGrid::OnPrintStart, &TBavStringGrid::SetOnPrintStart);
    p.Property("OnPrintCancel", &TBavStringGrid::OnPrintCancel, &TBavStringGrid::SetOnPrintCancel)
        .TypeName("TGridPrintCancelEvent");
    p.Property("OnFitToPage", &TBavStringGrid::OnFitToPage, &TBavStringGrid::SetOnFitToPage);
    p.Property("OnPrintNewPage", &TBavStringGrid::OnPrintNewPage, &TBavStringGrid::SetOnPrintNewPage)
        .TypeName("TGridPrintNewPageEvent");
    p.Property("OnPrintSetColumnWidth", &TBavStringGrid::OnPrintSetColumnWidth,
               &TBavStringGrid::SetOnPrintSetColumnWidth).TypeName("TGridPrintColumnWidthEvent");
    p.Property("OnPrintSetRowHeight", &TBavStringGrid::OnPrintSetRowHeight, &TBavStringGrid::SetOnPrintSetRowHeight)
        .TypeName("TGridPrintRowHeightEvent");
    p.Property("OnCanAddRow", &TBavStringGrid::OnCanAddRow, &TBavStringGrid::SetOnCanAddRow)
        .TypeName("TCanAddRowEvent");
    p.Property("OnAutoAddRow", &TBavStringGrid::OnAutoAddRow, &TBavStringGrid::SetOnAutoAddRow)
        .TypeName("TAutoAddRowEvent");
    p.Property("OnCanInsertRow", &TBavStringGrid::OnCanInsertRow, &TBavStringGrid::SetOnCanInsertRow)
        .TypeName("TCanInsertRowEvent");
    p.Property("OnAutoInsertRow", &TBavStringGrid::OnAutoInsertRow, &TBavStringGrid::SetOnAutoInsertRow);
    p.Property("OnRowDisjunctSelected", &TBavStringGrid::OnRowDisjunctSelected,
               &TBavStringGrid::SetOnRowDisjunctSelected);
    p.Property("OnAutoInsertCol", &TBavStringGrid::OnAutoInsertCol, &TBavStringGrid::SetOnAutoInsertCol)
        .TypeName("TAutoInsertColEvent");
    p.Property("OnCanDeleteRow", &TBavStringGrid::OnCanDeleteRow, &TBavStringGrid::SetOnCanDeleteRow)
        .TypeName("TCanDeleteRowEvent");
    p.Property("OnAutoDeleteRow", &TBavStringGrid::OnAutoDeleteRow, &TBavStringGrid::SetOnAutoDeleteRow)
        .TypeName("TAutoDeleteRowEvent");
    p.Property("OnClickSort", &TBavStringGrid::OnClickSort, &TBavStringGrid::SetOnClickSort)
        .TypeName("TClickSortEvent");
    p.Property("OnCanSort", &TBavStringGrid::OnCanSort, &TBavStringGrid::SetOnCanSort).TypeName("TCanSortEvent");
    p.Property("OnExpandNode", &TBavStringGrid::OnExpandNode, &TBavStringGrid::SetOnExpandNode)
        .TypeName("TNodeClickEvent");
    p.Property("OnContractNode", &TBavStringGrid::OnContractNode, &TBavStringGrid::SetOnContractNode)
        .TypeName("TNodeClickEvent");
    p.Property("OnBeforeExpandNode", &TBavStringGrid::OnBeforeExpandNode, &TBavStringGrid::SetOnBeforeExpandNode)
        .TypeName("TNodeAllowEvent");
    p.Property("OnBeforeContractNode", &TBavStringGrid::OnBeforeContractNode,
               &TBavStringGrid::SetOnBeforeContractNode).TypeName("TNodeAllowEvent");
    p.Property("OnCustomCompare", &TBavStringGrid::OnCustomCompare, &TBavStringGrid::SetOnCustomCompare);
    p.Property("OnRawCompare", &TBavStringGrid::OnRawCompare, &TBavStringGrid::SetOnRawCompare);
    p.Property("OnClickCell", &TBavStringGrid::OnClickCell, &TBavStringGrid::SetOnClickCell)
        .TypeName("TClickCellEvent");
    p.Property("OnRightClickCell", &TBavStringGrid::OnRightClickCell, &TBavStringGrid::SetOnRightClickCell)
        .TypeName("TClickCellEvent");
    p.Property("OnComboCloseUp", &TBavStringGrid::OnComboCloseUp, &TBavStringGrid::SetOnComboCloseUp)
        .TypeName("TClickCellEvent");
    p.Property("OnDblClickCell", &TBavStringGrid::OnDblClickCell, &TBavStringGrid::SetOnDblClickCell)
        .TypeName("TDblClickCellEvent");
    p.Property("OnCanClickCell", &TBavStringGrid::OnCanClickCell, &TBavStringGrid::SetOnCanClickCell)
        .TypeName("TCanClickCellEvent");
    p.Property("OnCanEditCell", &TBavStringGrid::OnCanEditCell, &TBavStringGrid::SetOnCanEditCell)
        .TypeName("TCanEditCellEvent");
    p.Property("OnIsFixedCell", &TBavStringGrid::OnIsFixedCell, &TBavStringGrid::SetOnIsFixedCell)
        .TypeName("TIsFixedCellEvent");
    p.Property("OnIsPasswordCell", &TBavStringGrid::OnIsPasswordCell, &TBavStringGrid::SetOnIsPasswordCell)
        .TypeName("TIsPasswordCellEvent");
    p.Property("OnAnchorClick", &TBavStringGrid::OnAnchorClick, &TBavStringGrid::SetOnAnchorClick);
    p.Property("OnAnchorEnter", &TBavStringGrid::OnAnchorEnter, &TBavStringGrid::SetOnAnchorEnter);
    p.Property("OnAnchorExit", &TBavStringGrid::OnAnchorExit, &TBavStringGrid::SetOnAnchorExit);
    p.Property("OnAnchorHint", &TBavStringGrid::OnAnchorHint, &TBavStringGrid::SetOnAnchorHint)
        .TypeName("TAnchorHintEvent");
    p.Property("OnControlClick", &TBavStringGrid::OnControlClick, &TBavStringGrid::SetOnControlClick);
    p.Property("OnControlEditDone", &TBavStringGrid::OnControlEditDone, &TBavStringGrid::SetOnControlEditDone);
    p.Property("OnControlComboList", &TBavStringGrid::OnControlComboList, &TBavStringGrid::SetOnControlComboList);
    p.Property("OnClipboardPaste", &TBavStringGrid::OnClipboardPaste, &TBavStringGrid::SetOnClipboardPaste)
        .TypeName("TClipboardEvent");
    p.Property("OnClipboardCopy", &TBavStringGrid::OnClipboardCopy, &TBavStringGrid::SetOnClipboardCopy)
        .TypeName("TClipboardEvent");
    p.Property("OnClipboardCut", &TBavStringGrid::OnClipboardCut, &TBavStringGrid::SetOnClipboardCut)
        .TypeName("TClipboardEvent");
    p.Property("OnClipboardBeforePasteCell", &TBavStringGrid::OnClipboardBeforePasteCell,
               &TBavStringGrid::SetOnClipboardBeforePasteCell)
        .TypeName("TBeforeCellPasteEvent");
    p.Property("OnClipboardBeforePasteWideCell", &TBavStringGrid::OnClipboardBeforePasteWideCell,
               &TBavStringGrid::SetOnClipboardBeforePasteWideCell);
    p.Property("OnCellValidate", &TBavStringGrid::OnCellValidate, &TBavStringGrid::SetOnCellValidate);
    p.Property("OnCellValidateWide", &TBavStringGrid::OnCellValidateWide, &TBavStringGrid::SetOnCellValidateWide)
        .TypeName("TCellValidateWideEvent");
    p.Property("OnCellsChanged", &TBavStringGrid::OnCellsChanged, &TBavStringGrid::SetOnCellsChanged)
        .TypeName("TCellsChangedEvent");
    p.Property("OnFileProgress", &TBavStringGrid::OnFileProgress, &TBavStringGrid::SetOnFileProgress);
    p.Property("OnFilterProgress", &TBavStringGrid::OnFilterProgress, &TBavStringGrid::SetOnFilterProgress);
    p.Property("OnHasComboBox", &TBavStringGrid::OnHasComboBox, &TBavStringGrid::SetOnHasComboBox)
        .TypeName("THasComboEvent");
    p.Property("OnGetEditorType", &TBavStringGrid::OnGetEditorType, &TBavStringGrid::SetOnGetEditorType);
    p.Property("OnGetEditorProp", &TBavStringGrid::OnGetEditorProp, &TBavStringGrid::SetOnGetEditorProp);
    p.Property("OnGetFloatFormat", &TBavStringGrid::OnGetFloatFormat, &TBavStringGrid::SetOnGetFloatFormat);
    p.Property("OnEllipsClick", &TBavStringGrid::OnEllipsClick, &TBavStringGrid::SetOnEllipsClick)
        .TypeName("TEllipsClickEvent");
    p.Property("OnButtonClick", &TBavStringGrid::OnButtonClick, &TBavStringGrid::SetOnButtonClick)
        .TypeName("TButtonClickEvent");
    p.Property("OnCheckBoxClick", &TBavStringGrid::OnCheckBoxClick, &TBavStringGrid::SetOnCheckBoxClick);
    p.Property("OnCheckBoxMouseUp", &TBavStringGrid::OnCheckBoxMouseUp, &TBavStringGrid::SetOnCheckBoxMouseUp);
    p.Property("OnRadioClick", &TBavStringGrid::OnRadioClick, &TBavStringGrid::SetOnRadioClick);
    p.Property("OnRadioMouseUp", &TBavStringGrid::OnRadioMouseUp, &TBavStringGrid::SetOnRadioMouseUp);
    p.Property("OnComboChange", &TBavStringGrid::OnComboChange, &TBavStringGrid::SetOnComboChange);
    p.Property("OnComboObjectChange", &TBavStringGrid::OnComboObjectChange, &TBavStringGrid::SetOnComboObjectChange);
    p.Property("OnSpinClick", &TBavStringGrid::OnSpinClick, &TBavStringGrid::SetOnSpinClick);
    p.Property("OnFloatSpinClick", &TBavStringGrid::OnFloatSpinClick, &TBavStringGrid::SetOnFloatSpinClick);
    p.Property("OnTimeSpinClick", &TBavStringGrid::OnTimeSpinClick, &TBavStringGrid::SetOnTimeSpinClick)
        .TypeName("TDateTimeSpinClickEvent");
    p.Property("OnDateSpinClick", &TBavStringGrid::OnDateSpinClick, &TBavStringGrid::SetOnDateSpinClick)
        .TypeName("TDateTimeSpinClickEvent");
    p.Property("OnRichEditSelectionChange", &TBavStringGrid::OnRichEditSelectionChange,
               &TBavStringGrid::SetOnRichEditSelectionChange);
    p.Property("OnEditingDone", &TBavStringGrid::OnEditingDone, &TBavStringGrid::SetOnEditingDone);
    p.Property("OnDragScroll", &TBavStringGrid::OnDragScroll, &TBavStringGrid::SetOnDragScroll);
    p.Property("OnEditChange", &TBavStringGrid::OnEditChange, &TBavStringGrid::SetOnEditChange)
        .TypeName("TEditChangeEvent");
    p.Property("OnDateTimeChange", &TBavStringGrid::OnDateTimeChange, &TBavStringGrid::SetOnDateTimeChange);
    // Read and written through the footer panel, which stores the event.
    p.Property("OnFooterPaint", &TBavStringGrid::OnFooterPaint, &TBavStringGrid::SetOnFooterPaint);
    p.Property("OnRowDisjunctSelect", &TBavStringGrid::OnRowDisjunctSelect, &TBavStringGrid::SetOnRowDisjunctSelect);
    p.Property("OnSelectionChanged", &TBavStringGrid::OnSelectionChanged, &TBavStringGrid::SetOnSelectionChanged);
    p.Property("OnOleDrop", &TBavStringGrid::OnOleDrop, &TBavStringGrid::SetOnOleDrop).TypeName("TOleDragDropEvent");
    p.Property("OnOleDrag", &TBavStringGrid::OnOleDrag, &TBavStringGrid::SetOnOleDrag).TypeName("TOleDragDropEvent");
    p.Property("OnOleDropped", &TBavStringGrid::OnOleDropped, &TBavStringGrid::SetOnOleDropped);
    p.Property("OnOleDragOver", &TBavStringGrid::OnOleDragOver, &TBavStringGrid::SetOnOleDragOver)
        .TypeName("TOleDragOverEvent");
    p.Property("OnOleDragStart", &TBavStringGrid::OnOleDragStart, &TBavStringGrid::SetOnOleDragStart)
        .TypeName("TOleDragStartEvent");
    p.Property("OnOleDragStop", &TBavStringGrid::OnOleDragStop, &TBavStringGrid::SetOnOleDragStop)
        .TypeName("TOleDragStopEvent");
    p.Property("OnOleDropCol", &TBavStringGrid::OnOleDropCol, &TBavStringGrid::SetOnOleDropCol)
        .TypeName("TOleDropColEvent");
    p.Property("OnOleDropFile", &TBavStringGrid::OnOleDropFile, &TBavStringGrid::SetOnOleDropFile)
        .TypeName("TOleDropFileEvent");
    p.Property("OnScrollHint", &TBavStringGrid::OnScrollHint, &TBavStringGrid::SetOnScrollHint);
    p.Property("OnColumnSize", &TBavStringGrid::OnColumnSize, &TBavStringGrid::SetOnColumnSize);
    p.Property("OnColumnMove", &TBavStringGrid::OnColumnMove, &TBavStringGrid::SetOnColumnMove);
    p.Property("OnRowSize", &TBavStringGrid::OnRowSize, &TBavStringGrid::SetOnRowSize).TypeName("TRowSizeEvent");
    p.Property("OnRowMove", &TBavStringGrid::OnRowMove, &TBavStringGrid::SetOnRowMove).TypeName("TRowSizeEvent");
    p.Property("OnEndColumnSize", &TBavStringGrid::OnEndColumnSize, &TBavStringGrid::SetOnEndColumnSize)
        .TypeName("TEndColumnSizeEvent");
    p.Property("OnUpdateColumnSize", &TBavStringGrid::OnUpdateColumnSize, &TBavStringGrid::SetOnUpdateColumnSize);
    p.Property("OnEndRowSize", &TBavStringGrid::OnEndRowSize, &TBavStringGrid::SetOnEndRowSize)
        .TypeName("TEndRowSizeEvent");
    p.Property("OnSelectionResize", &TBavStringGrid::OnSelectionResize, &TBavStringGrid::SetOnSelectionResize);
    p.Property("OnSelectionResized", &TBavStringGrid::OnSelectionResized, &TBavStringGrid::SetOnSelectionResized);
    p.Property("OnSetEditWideText", &TBavStringGrid::OnSetEditWideText, &TBavStringGrid::SetOnSetEditWideText);
    p.Property("OnGetEditWideText", &TBavStringGrid::OnGetEditWideText, &TBavStringGrid::SetOnGetEditWideText)
        .TypeName("TGetEditWideTextEvent");
    // Saving and loading a cell share one event type.
    p.Property("OnSaveCell", &TBavStringGrid::OnSaveCell, &TBavStringGrid::SetOnSaveCell)
        .TypeName("TCellSaveLoadEvent");
    p.Property("OnLoadCell", &TBavStringGrid::OnLoadCell, &TBavStringGrid::SetOnLoadCell)
        .TypeName("TCellSaveLoadEvent");
}

// ---- Setters that repaint ----------------------------------------------------------------

void TBavStringGrid::RepaintUnlocked() {
    // While updateCount_ is above 0 the repaint is skipped. Invalidate is overridden, so a repaint
    // here also reaches the footer panel.
    if (updateCount_ == 0) Invalidate();
}

// Each setter stores the value and repaints, even when the value is unchanged; SelectionTextColor
// is the one BlackSelectionText swaps with the repaint suppressed.
#define SERVIORA_REPAINTING_SETTER(Name, Type, field) \
    void TBavStringGrid::Set##Name(Type v) {          \
        field = v;                                    \
        RepaintUnlocked();                            \
    }
SERVIORA_REPAINTING_SETTER(AutoNumAlign, bool, autoNumAlign_)
SERVIORA_REPAINTING_SETTER(VAlignment, TVAlignment, vAlignment_)
SERVIORA_REPAINTING_SETTER(EnableHTML, bool, enableHTML_)
SERVIORA_REPAINTING_SETTER(URLColor, TColor, urlColor_)
SERVIORA_REPAINTING_SETTER(SelectionColor, TColor, selectionColor_)
SERVIORA_REPAINTING_SETTER(SelectionColorTo, TColor, selectionColorTo_)
SERVIORA_REPAINTING_SETTER(SelectionTextColor, TColor, selectionTextColor_)
SERVIORA_REPAINTING_SETTER(ShowSelection, bool, showSelection_)
SERVIORA_REPAINTING_SETTER(ActiveCellShow, bool, activeCellShow_)
SERVIORA_REPAINTING_SETTER(ActiveCellColor, TColor, activeCellColor_)
SERVIORA_REPAINTING_SETTER(ActiveCellColorTo, TColor, activeCellColorTo_)
SERVIORA_REPAINTING_SETTER(Look, TGridLook, look_)
SERVIORA_REPAINTING_SETTER(Flat, bool, flat_)
SERVIORA_REPAINTING_SETTER(HideFocusRect, bool, hideFocusRect_)
SERVIORA_REPAINTING_SETTER(URLShow, bool, urlShow_)
SERVIORA_REPAINTING_SETTER(URLFull, bool, urlFull_)
SERVIORA_REPAINTING_SETTER(EnhTextSize, bool, enhTextSize_)
SERVIORA_REPAINTING_SETTER(SelectionRectangle, bool, selectionRectangle_)
SERVIORA_REPAINTING_SETTER(SelectionResizer, bool, selectionResizer_)
SERVIORA_REPAINTING_SETTER(FixedFooters, int, fixedFooters_)
SERVIORA_REPAINTING_SETTER(FixedRightCols, int, fixedRightCols_)
#undef SERVIORA_REPAINTING_SETTER

void TBavStringGrid::SetIntegralHeight(bool v) {
    integralHeight_ = v;
    // Applying the current bounds again lets SetBounds snap the height to whole rows; switching
    // the option off leaves the height as it is.
    if (v) SetBounds(Left(), Top(), Width(), Height());
}

void TBavStringGrid::SetScrollBarAlways(TScrollBarAlways v) {
    scrollBarAlways_ = v;
    // With false, nothing is hidden when the mode is saNone; only the always-shown bars are
    // updated.
    UpdateScrollBarsAlways(false);
}

// ---- Life cycle ---------------------------------------------------------------------------

void TBavStringGrid::Loaded() {
    TBaseGrid::Loaded();
    // Headers are written after streaming only when a list has entries, so a grid without one
    // keeps the texts it loaded for row 0 and column 0.
    if (columnHeaders_->Count() > 0) ApplyColumnHeaders();
    if (rowHeaders_->Count() > 0) ApplyRowHeaders();
    // The glQuarn look takes a silver-to-white gradient for fixed cells and passes it to the move
    // button, which exists only at run time.
    if (look_ == glQuarn) {
        fixedGradientFrom_ = clSilver;
        fixedGradientTo_ = clWhite;
        if (moveButton_) {
            moveButton_->SetGradientFrom(fixedGradientFrom_);
            moveButton_->SetGradientTo(fixedGradientTo_);
        }
    }
    if (columnSize_->Save()) LoadColumnSizes();
    // The fixed counts as loaded, read straight from the base grid; IsFixedCellHook uses them to
    // keep those rows or columns fixed when the grid shrinks down to them.
    rememberedFixedRows_ = TBaseGrid::FixedRows();
    rememberedFixedCols_ = TBaseGrid::FixedCols();
    // The smallest row height is the loaded default row height; columns go no narrower than 10
    // pixels.
    minRowHeight_ = DefaultRowHeight();
    minColWidth_ = 10;
    // allocatedRows_ never falls below RowCount, so the destructor's sweep covers every row the
    // grid stored.
    allocatedRows_ = std::max(allocatedRows_, RowCount());
    // At run time without active themes, a themed control look falls back to classic.
    if (!themes_ && controlLook_->ControlStyle() == csTheme && !ComponentState().Contains(csDesigning))
        controlLook_->SetControlStyle(csClassic);
    // goAlwaysShowEditor becomes Navigation.AlwaysEdit and is removed from the base grid's
    // options, so the grid's own handling replaces the base grid's.
    if (Options().Contains(goAlwaysShowEditor)) {
        navigation_->SetAlwaysEdit(true);
        TGridOptions options = Options();
        options.Exclude(goAlwaysShowEditor);
        SetOptions(options);
    }
    // The balloon window is made only when enabled; CreateWnd makes it again for a new window.
    if (balloon_->Enable()) InitBalloonTooltip();
    searchFooter_->SetAutoThemeAdapt(autoThemeAdapt_);
    UpdateSearchFooter();
    UpdateScrollBarsAlways(false);
}

void TBavStringGrid::CreateWnd() {
    // No window is made for a grid that is being destroyed.
    if (ComponentState().Contains(csDestroying)) return;
    TBaseGrid::CreateWnd();
    // Each new window needs its drop target set up again.
    UpdateOleDropTarget();
    // Only with a parent: the measuring edit, the column sizes, the timer and the balloon wait for
    // a window that has one.
    if (Parent()) {
        measuringRichEdit_->SetParent(this);
        measuringRichEdit_->SetBorderStyle(bsNone);
        // Zero size keeps the measuring edit out of sight while it still has a window to measure
        // with.
        measuringRichEdit_->SetBounds(0, 0, 0, 0);
        if (columnSize_->Save()) LoadColumnSizes();
        // A 500 ms timer on the grid's window under the id kGridTimer; every new window gets its
        // own.
        SetTimer(Handle(), kGridTimer, 500);
        // The balloon window went with the grid's earlier window.
        if (balloon_->Enable() && !IsWindow(tooltip_)) InitBalloonTooltip();
    }
    UpdateScrollBarsAlways(false);
    // Flat bars belong to a window: a new window takes them up again.
    flatScrollActive_ = false;
    if (scrollType_ != ssNormal) {
        InitFlatScrollBars();
        UpdateFlatScrollBars();
    }
}

void TBavStringGrid::Assign(TPersistent* source) {
    // Only another TBavStringGrid is copied; anything else is ignored.
    auto* other = dynamic_cast<TBavStringGrid*>(source);
    if (!other) return;
    // Plain values are copied straight, without repaint; the settings objects copy themselves
    // through their own Assign.
    Font()->Assign(other->Font());
    activeCellColor_ = other->activeCellColor_;
    activeCellColorTo_ = other->activeCellColorTo_;
    activeCellFont_->Assign(other->activeCellFont_.get());
    activeCellShow_ = other->activeCellShow_;
    SetActiveRowShow(other->ActiveRowShow());
    SetAlign(other->Align());
    anchorHint_ = other->anchorHint_;
    autoNumAlign_ = other->autoNumAlign_;
    autoSize_ = other->autoSize_;
    autoThemeAdapt_ = other->autoThemeAdapt_;
    mouseActions_->Assign(other->mouseActions_.get());
    navigation_->Assign(other->navigation_.get());
    grouping_->Assign(other->grouping_.get());
    searchFooter_->Assign(other->searchFooter_.get());
    printSettings_->Assign(other->printSettings_.get());
    filter_->Assign(other->filter_.get());
    htmlSettings_->Assign(other->htmlSettings_.get());
    bands_->Assign(other->bands_.get());
    cellNode_->Assign(other->cellNode_.get());
    sortSettings_->Assign(other->sortSettings_.get());
    dragScrollOptions_->Assign(other->dragScrollOptions_.get());
    progressAppearance_->Assign(other->progressAppearance_.get());
    officeHint_->Assign(other->officeHint_.get());
    // The other grid's list replaces this one's, as a load does: a text
    // typed into the old list goes into its own cell before any is emptied.
    PostPendingEdit(true);
    // Grouping is undone first, so the counts below are applied to an ungrouped grid.
    if (groupColumn_ >= 0) UnGroup();
    // Column and row counts come before the fixed counts, so each fixed count is set on a grid
    // already at its new size; the options come last.
    SetColCount(other->ColCount());
    SetRowCount(other->RowCount());
    SetFixedRows(other->FixedRows());
    SetFixedCols(other->FixedCols());
    SetDefaultColWidth(other->DefaultColWidth());
    SetDefaultRowHeight(other->DefaultRowHeight());
    SetOptions(other->Options());
    // The stream leaves out empty cells and this grid's fixed ones may lie
    // outside what it saves: none of this grid's own texts may show.
    EmptyTextsFrom(0, 0);
    // The other grid's cells travel through a memory stream in its save format; the position goes
    // back to 0 before this grid reads it.
    TMemoryStream cells;
    other->SaveCellsToStream(&cells);
    cells.SetPosition(0);
    // A copy keeps every line of a cell, whatever this grid shows of it.
    const ValueRestorer lines(multilinecells_, true);
    LoadCellsFromStream(&cells);
}

void TBavStringGrid::Invalidate() {
    // The flag swallows exactly one call: it is cleared, and neither the grid nor the footer panel
    // is invalidated. BlackSelectionText raises it around its colour swap.
    if (optionsChangedByGrid_) {
        optionsChangedByGrid_ = false;
        return;
    }
    TBaseGrid::Invalidate();
    // The footer panel paints the grid's columns, so it repaints with the grid, except while
    // loading or when the footer is hidden.
    if (!ComponentState().Contains(csLoading) && floatingFooter_ && floatingFooter_->Visible()) footerPanel_->Invalidate();
}

void TBavStringGrid::Resize() {
    TBaseGrid::Resize();
    const TBackGroundDisplay display = backGround_->Display();
    // A gradient background stretches over the client area, so a resize repaints it all; a plain
    // one does not need that.
    if ((display == bdGradientHorz || display == bdGradientVert) && backGround_->ColorTo() != clNone) Invalidate();
    // A new size can change which rows and columns fit, so the bars are updated.
    UpdateScrollBarsAlways(false);
}

// The given filter's settings are copied into the grid's own; the caller keeps its object.
void TBavStringGrid::SetFilter(TFilter* v) { filter_->Assign(v); }

void TBavStringGrid::ApplyColumnHeaders() {
    // Without a fixed row, row 0 holds data and is left alone.
    if (TBaseGrid::FixedRows() == 0) return;
    // Example: three headers and five columns. All five cells of row 0 are emptied, then columns 0
    // to 2 get the headers through HeaderText; headers past ColCount are dropped.
    for (int col = 0; col < ColCount(); ++col) SetCells(col, 0, "");
    for (int i = 0; i < std::min(columnHeaders_->Count(), ColCount()); ++i) SetCells(i, 0, HeaderText(columnHeaders_->Strings(i)));
}

void TBavStringGrid::ApplyRowHeaders() {
    // Without a fixed column, column 0 holds data and is left alone.
    if (TBaseGrid::FixedCols() == 0) return;
    // Column 0 is emptied first only at design time; at run time, rows past the list keep their
    // text.
    if (ComponentState().Contains(csDesigning))
        for (int row = 0; row < RowCount(); ++row) SetCells(0, row, "");
    for (int i = 0; i < std::min(rowHeaders_->Count(), RowCount()); ++i) SetCells(0, i, HeaderText(rowHeaders_->Strings(i)));
}

// ---- Height and scroll bars ---------------------------------------------------------------

bool TBavStringGrid::AllRowsInView() const { return VisibleRowCount() + FixedRows() >= RowCount(); }
// Fixed columns count with the visible ones, as in AllRowsInView: five columns, one fixed and four
// visible, give 5 >= 5, so there is nothing to scroll sideways.
bool TBavStringGrid::AllColsInView() const { return VisibleColCount() + FixedCols() >= ColCount(); }

void TBavStringGrid::SetBounds(int left, int top, int width, int height) {
    // Only with IntegralHeight, no update lock and a positive row height, which the modulo below
    // needs.
    if (integralHeight_ && updateCount_ == 0 && DefaultRowHeight() > 0) {
        const int scrollBar = AllColsInView() ? 0 : GetSystemMetrics(SM_CYHSCROLL);
        const int border = BorderStyle() == bsSingle ? 2 : 0;
        const int inner = height - scrollBar - border;
        // The height is cut down to whole rows. Example: no border, every column in view, height
        // 250 and rows of 21: inner is 250, 250 % 21 = 19, so the height becomes 231.
        height = inner - inner % DefaultRowHeight() + scrollBar + 2 * border;
    }
    TBaseGrid::SetBounds(left, top, width, height);
}

bool TBavStringGrid::ScrollBarAlwaysShown(int bar) const {
    // saBoth counts for both bars; saVert and saHorz count only for their own bar.
    return scrollBarAlways_ == saBoth || (bar == SB_VERT ? scrollBarAlways_ == saVert : scrollBarAlways_ == saHorz);
}

void TBavStringGrid::UpdateScrollBarsAlways(bool hide) {
    // Bars exist only with a window; CreateWnd, Loaded and Resize call this again later.
    if (!HandleAllocated()) return;
    const HWND window = Handle();
    // In view means nothing to scroll in that direction.
    const bool rowsInView = AllRowsInView(), colsInView = AllColsInView();
    if (scrollBarAlways_ != saNone) {
        // The platform grid keeps the wanted bars shown; here they are
        // disabled while there is nothing to scroll.
        if (rowsInView) ShowScrollBar(window, SB_VERT, ScrollBarAlwaysShown(SB_VERT));
        if (colsInView) ShowScrollBar(window, SB_HORZ, ScrollBarAlwaysShown(SB_HORZ));
        EnableScrollBar(window, SB_VERT, rowsInView ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
        EnableScrollBar(window, SB_HORZ, colsInView ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    } else if (hide) {
        if (rowsInView) ShowScrollBar(window, SB_VERT, FALSE);
        if (colsInView) ShowScrollBar(window, SB_HORZ, FALSE);
    }
}

// ---- Hooks -------------------------------------------------------------------------------

void TBavStringGrid::GetCellFormat(int col, int row, TFont* font, TBrush* brush, TColor& colorTo,
                                   TAlignment& alignment, TVAlignment& vAlignment, bool& wordWrap,
                                   TCellGradientDirection& direction) {
    // The base format comes first, then the cell's colours with an empty draw state, so selection
    // and focus play no part in the result.
    TBaseGrid::GetCellFormat(col, row, font, brush, colorTo, alignment, vAlignment, wordWrap, direction);
    GetCellColor(col, row, TGridDrawState(), brush, font, colorTo, direction, false, false, false);
    // With bands the cell takes the band's colour when painted, not one of its own.
    if (bands_->Active()) brush->SetColor(clNone);
}

// The overrides apply in order, each over the last: the active-cell highlight, the cell's
// properties, then OnGetCellColor.
void TBavStringGrid::GetCellColorHook(int col, int row, TFont* font, TBrush* brush, TGridDrawState state) {
    // With ActiveCellShow, the header cells of the current row (column 0) and of the current
    // column (row 0) take the active font and colour, but only when such a fixed column or row
    // exists.
    if (activeCellShow_ && ((FixedCols() > 0 && col == 0 && row == Row()) ||
                            (FixedRows() > 0 && row == 0 && col == Col()))) {
        font->Assign(activeCellFont_.get());
        brush->SetColor(activeCellColor_);
    }
    if (HasCellProperties(col, row)) {
        TCellProperties* properties = GetCellProperties(col, row);
        TCellGraphic* graphic = properties->GraphicObject();
        // A cell's own brush colour applies only when it has no graphic or one of type ctNone or
        // ctEmpty; cells with any other graphic keep the brush as it is.
        const bool plain = !graphic || graphic->CellType() == ctNone || graphic->CellType() == ctEmpty;
        if (properties->BrushColor() != clNone && plain) brush->SetColor(properties->BrushColor());
        // Each font property overrides only when set: clNone, an empty style set, size 0 and an
        // empty name all mean unset.
        if (properties->FontColor() != clNone) font->SetColor(properties->FontColor());
        if (!(properties->FontStyle() == TFontStyles())) font->SetStyle(properties->FontStyle());
        if (properties->FontSize() != 0) font->SetSize(properties->FontSize());
        if (!properties->FontName().empty()) font->SetName(properties->FontName());
    }
    // The handler gets the row before the column.
    if (onGetCellColor_) onGetCellColor_(this, row, col, state, brush, font);
}

void TBavStringGrid::GetCellBorder(int col, int row, TCellBorders& borders, TPen* pen) {
    // Column 0 never gets these lines. A node row gets a bottom line, or else a summary row a top
    // line, in the grouping's colour and width; OnGetCellBorder may then change both.
    if (col > 0 && grouping_->HeaderUnderline() && IsNodeRow(row)) {
        borders = TCellBorders{cbBottom};
        pen->SetColor(grouping_->HeaderLineColor());
        pen->SetWidth(grouping_->HeaderLineWidth());
    } else if (col > 0 && grouping_->SummaryLine() && IsSummaryRow(row)) {
        borders = TCellBorders{cbTop};
        pen->SetColor(grouping_->SummaryLineColor());
        pen->SetWidth(grouping_->SummaryLineWidth());
    }
    if (onGetCellBorder_) onGetCellBorder_(this, row, col, pen, borders);
}

void TBavStringGrid::DoGetAlignment(int col, int row, TAlignment& horizontal, TVAlignment& vertical) {
    // HotmailRowSelect centres column 0; OnGetAlignment then has the last word.
    if (col == 0 && mouseActions_->HotmailRowSelect()) horizontal = taCenter;
    if (onGetAlignment_) onGetAlignment_(this, row, col, horizontal, vertical);
}

void TBavStringGrid::GetCellAlignment(int col, int row, TAlignment& horizontal, TVAlignment& vertical) {
    // The start values are the grid's VAlignment and left-justified.
    vertical = vAlignment_;
    horizontal = taLeftJustify;
    AnsiString text = GetDisplayText(col, row);
    const bool formula = GetCellTextKind(text, false) == ctkFormula;
    if (autoNumAlign_) {
        // For a formula the computed value is classified instead of its text; CalcCellValue here
        // returns the display text.
        if (formula) text = CalcCellValue(col, row);
        const int kind = ClassifyNumericText(Trim(text));
        // Example: "  12.5 " trims to "12.5", a float, so the cell is right-justified; "abc" stays
        // left.
        if (kind == ntInteger || kind == ntFloat || kind == ntScientific) horizontal = taRightJustify;
    }
    // A cell's own alignment wins over auto-alignment, except for a formula cell while
    // AutoNumAlign is on.
    if (HasCellProperties(col, row) && !(autoNumAlign_ && formula))
        horizontal = GetCellProperties(col, row)->Alignment();
    DoGetAlignment(col, row, horizontal, vertical);
}

void TBavStringGrid::IsFixedCellHook(int col, int row, bool& fixed) {
    // A cell already fixed stays fixed. FixedRowAlways keeps the remembered fixed rows fixed only
    // when the grid has exactly that many rows: with 1 remembered and RowCount 1, row 0 stays
    // fixed. Columns work the same way.
    if (!fixed)
        fixed = (fixedRowAlways_ && RowCount() == rememberedFixedRows_ && row < rememberedFixedRows_) ||
                (fixedColAlways_ && ColCount() == rememberedFixedCols_ && col < rememberedFixedCols_) ||
                col < FixedCols() || row < FixedRows();
    // The handler is asked only about cells still not fixed, so it can add fixed cells but never
    // remove one.
    if (!fixed && onIsFixedCell_) onIsFixedCell_(this, row, col, fixed);
}

void TBavStringGrid::CanEditCellHook(int col, int row, bool& allow) {
    // A covered cell of a merge is judged by its base cell, and the handler gets the base cell's
    // coordinates.
    const TGridCoord base = GetBaseCell(col, row);
    // Cell properties can only take allow away: a read-only cell is refused, and a writable one
    // still needs goEditing, editingSwitchedOff_ or RangeSelectAndEdit. Cells without properties
    // keep allow as given.
    if (HasCellProperties(base.X, base.Y) && allow)
        allow = !GetCellProperties(base.X, base.Y)->ReadOnly() &&
                (Options().Contains(goEditing) || editingSwitchedOff_ || mouseActions_->RangeSelectAndEdit());
    DoCanEditCell(base.X, base.Y, allow);
}

void TBavStringGrid::DoCanEditCell(int col, int row, bool& allow) {
    // The handler gets the row before the column.
    if (onCanEditCell_) onCanEditCell_(this, row, col, allow);
}

void TBavStringGrid::DoGridHint(int col, int row, AnsiString& hint) {
    // The OnGridHint text also fills the office hint's notes, and only when that handler exists;
    // OnOfficeHint runs after it, takes the column before the row, and may change the whole office
    // hint.
    if (onGridHint_) {
        onGridHint_(this, row, col, hint);
        officeHint_->Notes()->SetText(hint);
    }
    if (onOfficeHint_) onOfficeHint_(this, col, row, officeHint_.get());
}

void TBavStringGrid::GetCheckTrueText(int col, int row, AnsiString& text) {
    // The grid's check text is the default; the handler may replace it for this cell.
    text = checkTrue_;
    if (onGetCheckTrue_) onGetCheckTrue_(this, col, row, text);
}

void TBavStringGrid::GetCheckFalseText(int col, int row, AnsiString& text) {
    text = checkFalse_;
    if (onGetCheckFalse_) onGetCheckFalse_(this, col, row, text);
}

bool TBavStringGrid::HasComboBox(int col, int row) {
    // Without a handler, no cell has a combo box.
    bool has = false;
    if (onHasComboBox_) onHasComboBox_(this, col, row, has);
    return has;
}

// No cell shows a filter button here.
bool TBavStringGrid::HasFilterButton(int) { return false; }

void TBavStringGrid::DoGetCellPrintColor(int col, int row, TFont* font, TBrush* brush, TGridDrawState state) {
    // Row before column for the handler, as in OnGetCellColor and the print border event.
    if (onGetCellPrintColor_) onGetCellPrintColor_(this, row, col, state, brush, font);
}

void TBavStringGrid::DoGetCellPrintBorder(int col, int row, TCellBorders& borders, TPen* pen) {
    if (onGetCellPrintBorder_) onGetCellPrintBorder_(this, row, col, pen, borders);
}

void TBavStringGrid::DoGetEditorType(int col, int row, TEditorType& editor) {
    // Column before row for this handler, as for OnGetWordWrap; OnIsPasswordCell takes the row
    // first.
    if (onGetEditorType_) onGetEditorType_(this, col, row, editor);
}

void TBavStringGrid::DoIsPasswordCell(int col, int row, bool& password) {
    if (onIsPasswordCell_) onIsPasswordCell_(this, row, col, password);
}

void TBavStringGrid::DoGetWordWrap(int col, int row, bool& wordWrap) {
    if (onGetWordWrap_) onGetWordWrap_(this, col, row, wordWrap);
}

void TBavStringGrid::DoSelectionChanged(int left, int top, int right, int bottom) {
    if (onSelectionChanged_) onSelectionChanged_(this, left, top, right, bottom);
}

void TBavStringGrid::SelectionChangedSince(const TGridRect& before) {
    const TGridRect after = Selection();
    // The caller takes Selection() before its change; the event fires only when some edge moved,
    // so a change that ends on the same rect reports nothing.
    if (after.Left != before.Left || after.Top != before.Top || after.Right != before.Right ||
        after.Bottom != before.Bottom)
        DoSelectionChanged(after.Left, after.Top, after.Right, after.Bottom);
}

// ---- Change notifications ---------------------------------------------------------------

// While a value is validated its cell stays the edited one: a handler
// that moves the current cell (a row set, a cell focused, a group folded)
// does not make the cell it reached the one the value goes into. On an
// area the edit starts from the area's text, which a refusal puts back:
// a covered cell's own text would overwrite it.
void TBavStringGrid::SaveEditStart(int col, int row) {
    // A start that comes during validation keeps the cell and text of the edit already in
    // progress.
    if (validating_) return;
    // The cell is stored as CellAt gives it; EditCol and EditRow map it back to display positions
    // later.
    editCell_ = CellAt(col, row);
    editOriginalText_ = GetShownRawText(editCell_.col, row);
    // A wide copy of the same text, for the wide-text side of validation and refusal.
    editOriginalWideText_ = CellTextToWide(editOriginalText_);
}

// -1 when no edit cell is stored; otherwise the stored column mapped to its current display index.
int TBavStringGrid::EditCol() const { return editCell_.col < 0 ? -1 : DisplayColIndex(editCell_.col); }

int TBavStringGrid::EditRow() const { return editCell_.row.value < 0 ? -1 : DisplayRowOf(editCell_.row).value; }

// A change in one column recalculates that column's footer; -1 recalculates all of them.
void TBavStringGrid::CellChanged(int col) { RecalcFooter(col); }

void TBavStringGrid::CellsChanged(const TRect& cells) {
    // The event runs first, then each listener, then the footer; all get the same rect.
    if (onCellsChanged_) onCellsChanged_(this, cells);
    for (ICellsChangedListener* listener : changeListeners_) listener->CellsChanged(cells);
    RecalcFooter(-1);
}

void TBavStringGrid::AllCellsChanged() { RecalcFooter(-1); }

AnsiString TBavStringGrid::DoEllipsClick(const AnsiString& text) {
    AnsiString result = text;
    // The handler gets the real index of the current column and may replace the text; without a
    // handler the text comes back unchanged.
    if (onEllipsClick_) onEllipsClick_(this, RealColIndex(Col()), Row(), result);
    return result;
}

// No formula is evaluated here: the value is the display text.
AnsiString TBavStringGrid::CalcCellValue(int col, int row) { return GetDisplayText(col, row); }

bool TBavStringGrid::IsRadioCell(int col, int row, int& index) {
    TCellGraphic* graphic = GetGraphicObject(col, row);
    // index is written only for a radio cell; otherwise it keeps the caller's value.
    if (!graphic || graphic->CellType() != ctRadio) return false;
    index = graphic->CellIndex();
    return true;
}

Cardinal TBavStringGrid::GetVersionNr() const { return 0x01000000; }
AnsiString TBavStringGrid::GetVersionString() const { return "1.0.0.0"; }
