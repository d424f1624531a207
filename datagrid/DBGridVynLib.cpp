/*
 * Keeps the grid library's shared objects in one Library record, reached through TheLibrary and
 * kept alive until the program's end by ProgramLong. InitializeDataGridLibrary counts its callers,
 * and only the first call builds the style, font, cursors, key settings, dataset-feature
 * registrations and data service; FinalizeDataGridLibrary tears them down through FreeLibrary once
 * the count falls back to zero. The indicator and sort-marker image lists are not built at
 * start-up: the accessors build them on first use, and only while the count is above zero.
 * RebuildSearchIndicator keeps the last indicator glyph in step with the highlight colour in the
 * key settings.
 */
#include "datagrid/DBGridVynLib.h"

#include <memory>
#include <utility>

#include "datagrid/DBGridVynClipboard.h"
#include "datagrid/DBGridVynDataService.h"
#include "datagrid/DBGridVynFindDlgs.h"
#include "datagrid/DBGridVynStyle.h"
#include "datagrid/PrViewVyn.h"
#include "datagrid/PrnDbgvyn.h"
#include "datagrid/PrntsVyn.h"
#include "datagrid/PropFilerVyn.h"
#include "datagrid/ToolCtrlsVyn.h"
#include "datagrid/ToolCtrlsVynFaces.h"
#include "datagrid/VynLibADO.h"
#include "datagrid/VynLibBDE.h"
#include "datagrid/VynLibCDS.h"
#include "datagrid/VynLibDBX.h"
#include "datagrid/VynLibIBX.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/finalization.h"
#include "platform/rtl/programlong.h"
#include "platform/ui/graphic.h"
#include "platform/win/resources.h"
#include "platform/win/userinput.h"

// Defined beside the embedded cursors and glyphs (see CMakeLists.txt).
void KeepDataGridResources();

namespace {

// Every object here is empty or zero both before the first initialization and after FreeLibrary,
// so the accessors return null or zero handles in those states.
struct Library {
    // Nesting depth of InitializeDataGridLibrary calls. The lazy image loaders treat zero as "not
    // initialized" and build nothing.
    int initCount = 0;
    std::unique_ptr<TDBGridVynStyle> defaultStyle;
    std::unique_ptr<TFont> sortIndexFont;
    HCURSOR downCursor = 0;
    HCURSOR rightCursor = 0;
    HCURSOR leftCursor = 0;
    TDBGridVynKeySettings keys;
    // Null until a caller first asks for it, and null again after FreeLibrary.
    std::unique_ptr<TImageList> indicatorImages;
    std::unique_ptr<TImageList> sortMarkerImages;
    std::unique_ptr<TDBGridVynDataService> dataService;
};

// Kept through the whole of exit: a grid freed by a static destructor
// still asks for the library's images.
Library& TheLibrary() {
    static ProgramLong<Library> library;
    return *library;
}

HCURSOR LoadLibraryCursor(const char* name) {
    const HCURSOR cursor = LoadCursor(HInstance, name);
    // Throws rather than keeping a null handle, so a missing cursor stops initialization instead
    // of leaving a grid without that cursor.
    if (!cursor) throw EOutOfResources("Cannot load cursor resource");
    return cursor;
}

std::unique_ptr<TFont> MakeSortIndexFont() {
    auto font = std::make_unique<TFont>();
    auto glyph = std::make_unique<TBitmap>();
    glyph->LoadFromResourceName(HInstance, "DBSMDOWNVYN");
    // The height comes from the marker glyph's measured height; for a 9-pixel glyph it is set to
    // -8.
    font->SetHeight(1 - glyph->Height());
    font->SetName("Arial");
    return font;
}

std::unique_ptr<TBitmap> LoadGlyph(const char* name) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName(HInstance, name);
    return bitmap;
}

// A list sized to its first glyph, holding the glyphs with their
// transparent colours.
std::unique_ptr<TImageList> MakeImageList(std::initializer_list<std::pair<const char*, TColor>> glyphs) {
    auto list = std::make_unique<TImageList>(nullptr);
    for (const auto& [name, transparent] : glyphs) {
        std::unique_ptr<TBitmap> glyph = LoadGlyph(name);
        // Only the first glyph fixes the list's size. Any later glyph is added to that size
        // without a separate check.
        if (list->Count() == 0) {
            list->SetWidth(glyph->Width());
            list->SetHeight(glyph->Height());
        }
        list->AddMasked(glyph.get(), transparent);
    }
    return list;
}

constexpr TColor kIndicatorTransparent = 0x808000;

// The glyph lists are made when a grid first paints, not while the program
// starts: the login window shows no grid. A library finalized has none.
void LoadIndicatorImages(Library& lib) {
    // Returning early while the count is zero keeps a list from being rebuilt during or after
    // teardown.
    if (lib.indicatorImages || lib.initCount == 0) return;
    lib.indicatorImages = MakeImageList({{"DBGARROWVYN", clWhite},
                                         {"DBEDITVYN", clWhite},
                                         {"DBINSERTVYN", clWhite},
                                         {"DBMULTIDOTVYN", clWhite},
                                         {"DBMULTIARROWVYN", clWhite},
                                         {"DBGARROWVYNW", kIndicatorTransparent}});
    // The list is already assigned at this point, so RebuildSearchIndicator appends image 6
    // instead of calling back here.
    RebuildSearchIndicator();
}

void LoadSortMarkerImages(Library& lib) {
    if (lib.sortMarkerImages || lib.initCount == 0) return;
    lib.sortMarkerImages = MakeImageList({{"DBSMDOWNVYN", 0xFF00FF}, {"DBSMUPVYN", 0xFF00FF}});
}

void FreeLibrary() {
    Library& lib = TheLibrary();
    // The count is cleared before anything is freed, so an image accessor called by the teardown
    // steps below returns null instead of rebuilding a list.
    lib.initCount = 0;
    // Loaded cursors are shared by name for the whole program; nothing to free.
    lib.downCursor = lib.rightCursor = lib.leftCursor = 0;
    lib.indicatorImages.reset();
    lib.sortMarkerImages.reset();
    lib.sortIndexFont.reset();
    lib.defaultStyle.reset();
    lib.keys = {};
    ClearReadInterceptors();
    FlushButtonFaceCache();
    lib.dataService.reset();
    FreeDatasetFeaturesRegistry();
    FinalizePrntsVyn();
    FinalizePrnDbgvyn();
    // The find dialog hook lives in its own ProgramLong rather than in Library, so it is emptied
    // separately here.
    DBGridVynFindDialogHook() = nullptr;
}

// At the program's end the library goes whoever still counts on it, after
// the application's forms and their grids.
void FinalizeAtProgramEnd() {
    // Runs whatever the count, so it frees only when some initialization was never matched by
    // FinalizeDataGridLibrary.
    if (TheLibrary().initCount > 0) FreeLibrary();
}

}  // namespace

void RebuildSearchIndicator() {
    Library& lib = TheLibrary();
    // If the list does not exist yet, building it adds image 6 by calling back in here. If the
    // library is not initialized, nothing is built.
    if (!lib.indicatorImages) return LoadIndicatorImages(lib);
    std::unique_ptr<TBitmap> glyph = LoadGlyph("DBGARROWVYNW");
    // The glyph's white field in the highlight colour; a highlight equal to
    // the transparent colour would vanish, so it is shifted a little.
    TColor field = lib.keys.IncSearchColor;
    // ColorToRGB resolves system colours before the comparison. The field must differ from the
    // transparent colour passed to AddMasked below, or the field would be masked away.
    if (ColorToRGB(field) == kIndicatorTransparent) field = RGB(0, 127, 127);
    TImageList shape(nullptr);
    shape.SetWidth(glyph->Width());
    shape.SetHeight(glyph->Height());
    // The list holds the glyph masked on white. Drawing it back onto the filled glyph therefore
    // restores every non-white pixel and leaves the white areas in the field colour.
    shape.AddMasked(glyph.get(), clWhite);
    TCanvas* canvas = glyph->Canvas();
    canvas->Brush()->SetColor(field);
    canvas->FillRect({0, 0, glyph->Width(), glyph->Height()});
    shape.Draw(canvas, 0, 0, 0);
    // A first build leaves six images, and this adds the seventh. On a rebuild the count is
    // already 7, so the old image 6 is removed first and the new glyph takes index 6 again.
    if (lib.indicatorImages->Count() == 7) lib.indicatorImages->Delete(6);
    lib.indicatorImages->AddMasked(glyph.get(), kIndicatorTransparent);
}

void InitializeDataGridLibrary() {
    Library& lib = TheLibrary();
    // The post-increment lets only the call that finds zero go on. Later calls just raise the
    // count, and each must be matched by FinalizeDataGridLibrary.
    if (lib.initCount++ > 0) return;
    static bool finalizationAdded = false;
    // The static flag outlives a finalize and re-initialize cycle, so the end-of-program hook is
    // registered only once per program.
    if (!std::exchange(finalizationAdded, true)) AddFinalization(&FinalizeAtProgramEnd);
    KeepDataGridResources();
    RegisterStandardReadInterceptors();
    lib.defaultStyle = std::make_unique<TDBGridVynStyle>();
    SetDefaultGridStyle(lib.defaultStyle.get());
    lib.sortIndexFont = MakeSortIndexFont();
    lib.downCursor = LoadLibraryCursor("DOWNCURVYN");
    lib.rightCursor = LoadLibraryCursor("RIGHTCURVYN");
    lib.leftCursor = LoadLibraryCursor("LEFTCURVYN");
    TDBGridVynKeySettings& keys = lib.keys;
    keys.IncSearchShortCut = ShortCut('F', TShiftState{ssCtrl});
    keys.FindDialogShortCut = ShortCut('F', TShiftState{ssCtrl});
    keys.NextMatchShortCut = ShortCut(VK_RETURN, TShiftState{ssCtrl});
    keys.PriorMatchShortCut = ShortCut(VK_RETURN, TShiftState{ssCtrl, ssShift});
    keys.CopyFromAboveShortCut = ShortCut(0xDE, TShiftState{ssCtrl});
    // Incremental search time-out in milliseconds.
    keys.IncSearchTimeout = 1500;
    keys.IncSearchColor = 0x00FFFF;
    keys.IncSearchFontColor = 0;
    // In this order, which decides between equally near registrations.
    RegisterIBXDatasetFeatures();
    RegisterDBXDatasetFeatures();
    RegisterCDSDatasetFeatures();
    RegisterBDEDatasetFeatures();
    RegisterADODatasetFeatures();
    RegisterGridClipboardFormats();
    lib.dataService = std::make_unique<TDBGridVynDataService>();
    InitializePrntsVyn();
    InitializePrViewVyn();
    InitializePrnDbgvyn();
    InitializeFindDialog();
}

void FinalizeDataGridLibrary() {
    Library& lib = TheLibrary();
    // A finalize with no initialization outstanding does nothing. For example, after two
    // initializations the first finalize leaves the count at 1, and the second reaches 0 and frees
    // everything.
    if (lib.initCount == 0 || --lib.initCount > 0) return;
    FreeLibrary();
}

TFont* SortIndexFont() { return TheLibrary().sortIndexFont.get(); }
TCustomImageList* IndicatorImages() {
    Library& lib = TheLibrary();
    // Builds the list on first use, so this returns null while the library is not initialized.
    LoadIndicatorImages(lib);
    return lib.indicatorImages.get();
}
TCustomImageList* SortMarkerImages() {
    Library& lib = TheLibrary();
    LoadSortMarkerImages(lib);
    return lib.sortMarkerImages.get();
}
HCURSOR DownCursorVyn() { return TheLibrary().downCursor; }
HCURSOR RightCursorVyn() { return TheLibrary().rightCursor; }
HCURSOR LeftCursorVyn() { return TheLibrary().leftCursor; }
TDBGridVynKeySettings& DBGridVynKeySettings() { return TheLibrary().keys; }

TDBGridVynFindDialogProc& DBGridVynFindDialogHook() {
    static ProgramLong<TDBGridVynFindDialogProc> hook;
    return *hook;
}
TDBGridVynDataService* DBGridVynDataService() { return TheLibrary().dataService.get(); }
