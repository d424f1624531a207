// The program's tool glyphs, drawn by code. The main window's toolbar: 32 x
// 32 pictures for the image indexes its tool buttons name (the others stay
// empty), each with a mask that leaves the toolbar showing around the
// drawing, stored by ImageList2 of its form description. The operators
// window's toolbar: 16 x 16 pictures in the order of its buttons, stored
// by its ImageList1. The fuzzy-search buttons of the lending window: a 16 x
// 16 magnifying glass as each button's Glyph. serviora-toolglyphs prints
// the blocks to paste there, and tests check that the stored bytes are what
// this code draws now.
#pragma once

#include <string>

namespace serviora {

constexpr int kToolbarGlyphSize = 32;
constexpr int kToolbarGlyphCount = 14;
constexpr int kOperatorGlyphSize = 16;
constexpr int kOperatorGlyphCount = 3;
constexpr int kSearchGlyphSize = 16;

// The bytes of the image list's "Bitmap" property: four little-endian
// 32-bit values (layout 1, count, width, height), then for each image a
// 32-bit length and a 24-bit BMP of the picture, and a 32-bit length and a
// 1-bit BMP of the mask (white where the toolbar shows through).
std::string ToolbarGlyphsData();
std::string OperatorGlyphsData();
// A 24-bit BMP whose bottom-left pixel has the transparent colour.
std::string SearchGlyphData();
// The properties as form-description text at the given indentation.
std::string ToolbarGlyphsFormText(int indent);
std::string OperatorGlyphsFormText(int indent);
std::string SearchGlyphFormText(int indent);

}  // namespace serviora
