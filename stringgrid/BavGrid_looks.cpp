// The grid's looks: the settings that change how cells are painted, the
// numbered colour styles and the colours of the visual style's scheme.
#include <string>

#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavGridButton.h"
#include "stringgrid/BavSearchFooter.h"
#include "stringgrid/themes/BavXPVS.h"

// Turning adaptation on applies the detected scheme's colours at once, and WndProc reapplies them
// on each WM_THEMECHANGED while the flag stays set; turning it off keeps whatever colours are
// current.
void TBavStringGrid::SetAutoThemeAdapt(bool v) {
    autoThemeAdapt_ = v;
    searchFooter_->SetAutoThemeAdapt(v);
    UpdateSearchFooter();
    if (v) ApplyThemeColorScheme();
    RepaintUnlocked();
}

// Only the grid's own fixed gradient changes here; the look's gradient is set only by
// SetComponentStyle and ApplyXPSchemeColors.
void TBavStringGrid::SetFixedGradientFrom(TColor v) {
    fixedGradientFrom_ = v;
    RepaintUnlocked();
}

void TBavStringGrid::SetFixedGradientTo(TColor v) {
    fixedGradientTo_ = v;
    RepaintUnlocked();
}

void TBavStringGrid::SetFloatingFooter(TFloatingFooter* v) { floatingFooter_->Assign(v); }

namespace {

// One row per style number. When lookNone is set, the look gets clNone while the grid's own fixed
// gradient still takes fixedFrom and fixedTo.
struct ColourStyle {
    int number;
    TColor fixedFrom, fixedTo;
    bool lookNone;  // the look's gradient: none, or the fixed one
    TColor searchFrom, searchTo;  // clNone: the fixed gradient
    TColor activeFrom, activeTo;
    TColor gridLine, selection;  // clNone: unchanged
};

// Shared by several styles and by XP schemes 1 to 3 as the active cell's gradient.
const TColor kBlueFrom = TColor(0x94E6FB), kBlueTo = TColor(0x1595EE);
const TColor kGridLine = TColor(0xE5D7D0);

}  // namespace

// A number with no row, such as 8, changes no colours and only invalidates. The rows' numbers are
// distinct, so the loop applies at most one of them even though it does not break.
void TBavStringGrid::SetComponentStyle(int style) {
    const ColourStyle styles[] = {
        {0, TColor(0xFCE1CB), TColor(0xE0A57D), false, clNone, clNone, kBlueFrom, kBlueTo, clNone, clNone},
        {1, TColor(0xECE2E1), TColor(0xB39698), false, clNone, clNone, kBlueFrom, kBlueTo, clNone, clNone},
        {2, TColor(0xCFF0EA), TColor(0x8CC0B1), false, clNone, clNone, kBlueFrom, kBlueTo, clNone, clNone},
        {3, clWhite, TColor(0xCCD4D8), true, clWhite, TColor(0xD8D5D4), TColor(0xD8D5D4), TColor(0xD8D5D4), clNone,
         clNone},
        {4, TColor(0xFBF9F6), TColor(0xE8DBD2), false, TColor(0xFFEFE3), TColor(0xFFD2AF), TColor(0x9DD8F9),
         TColor(0x5EC1F1), kGridLine, TColor(0x5EC1F1)},
        {5, TColor(0xF7F7F7), TColor(0xDEDEDE), false, TColor(0xF2F1F0), TColor(0xC9C2BD), TColor(0x9DD8F9),
         TColor(0x5EC1F1), kGridLine, TColor(0x5EC1F1)},
        {6, clBtnFace, clBtnFace, true, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clNone, clHighlight},
        {7, clWhite, clBtnFace, true, TColor(0xEBEEEF), TColor(0x7E9898), kBlueFrom, kBlueTo, clNone, clHighlight},
        {9, TColor(0xF3F3F1), TColor(0xCAC9C8), false, TColor(0xEEEEEE), TColor(0xC1C1C1), TColor(0x99CCFF),
         TColor(0x699CFF), kGridLine, TColor(0x95C7F5)},
    };
    for (const ColourStyle& s : styles) {
        if (s.number != style) continue;
        controlLook_->SetFixedGradientFrom(s.lookNone ? clNone : s.fixedFrom);
        controlLook_->SetFixedGradientTo(s.lookNone ? clNone : s.fixedTo);
        fixedGradientFrom_ = s.fixedFrom;
        fixedGradientTo_ = s.fixedTo;
        // searchFrom alone decides both ends: for style 0 it is clNone, so the footer takes the
        // fixed pair, and searchTo is never read.
        searchFooter_->SetColor(s.searchFrom == clNone ? s.fixedFrom : s.searchFrom);
        searchFooter_->SetColorTo(s.searchFrom == clNone ? s.fixedTo : s.searchTo);
        activeCellColor_ = s.activeFrom;
        activeCellColorTo_ = s.activeTo;
        // Each clNone here leaves the current grid line or selection colour unchanged.
        if (s.gridLine != clNone) SetGridLineColor(s.gridLine);
        if (s.selection != clNone) selectionColor_ = s.selection;
    }
    Invalidate();
}

// ApplyXPSchemeColors gives schemes 1 to 3 their own colours and every other value the default
// branch.
int TBavStringGrid::DetectXPColorScheme() const { return GetXPColorScheme(); }

void TBavStringGrid::ApplyXPSchemeColors(int scheme) {
    switch (scheme) {
    case 1:
    case 2:
    case 3: {
        // Indexed by scheme - 1. Scheme 1 takes style 0's fixed pair, scheme 2 takes style 2's and
        // scheme 3 takes style 1's.
        const TColor from[] = {TColor(0xFCE1CB), TColor(0xCFF0EA), TColor(0xECE2E1)};
        const TColor to[] = {TColor(0xE0A57D), TColor(0x8CC0B1), TColor(0xB39698)};
        controlLook_->SetFixedGradientFrom(from[scheme - 1]);
        controlLook_->SetFixedGradientTo(to[scheme - 1]);
        fixedGradientFrom_ = from[scheme - 1];
        fixedGradientTo_ = to[scheme - 1];
        searchFooter_->SetColor(from[scheme - 1]);
        searchFooter_->SetColorTo(to[scheme - 1]);
        activeCellColor_ = kBlueFrom;
        activeCellColorTo_ = kBlueTo;
        break;
    }
    // The look's gradient is switched off. clBtnFace goes through ColorToRGB, so the grid keeps
    // the RGB value it has at this moment rather than the system colour.
    default:
        controlLook_->SetFixedGradientFrom(clNone);
        controlLook_->SetFixedGradientTo(clNone);
        fixedGradientFrom_ = clWhite;
        fixedGradientTo_ = TColor(ColorToRGB(clBtnFace));
        searchFooter_->SetColor(clWhite);
        searchFooter_->SetColorTo(TColor(0xFFD9B3));
        activeCellColor_ = clWhite;
        activeCellColorTo_ = TColor(0xFFD9B3);
        break;
    }
    RepaintUnlocked();
}

void TBavStringGrid::ApplyThemeColorScheme() { ApplyXPSchemeColors(DetectXPColorScheme()); }
