// Glyph-to-character maps of PDF files (pdftextmaps.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The character a glyph drawn in the font of that PostScript name stands
// for, given the character the file's map names for it; 0 keeps the map's.
using DrawnCharacterOf = std::function<char16_t(std::string_view font, char16_t mapped)>;

// Makes the glyph-to-character maps of each font in the bytes of a PDF
// file name the characters `drawn` answers. The maps keep their length, so
// the file's offsets hold. Answers whether any changed.
bool MapGlyphsToDrawnCharacters(std::string& pdf, const DrawnCharacterOf& drawn);
