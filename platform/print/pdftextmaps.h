// Glyph-to-character maps of PDF files (pdftextmaps.cpp).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the glyphs of each font (by its PostScript name) were drawn for.
struct DrawnText {
    // The character a glyph stands for, given the character of the Basic
    // Multilingual Plane the file's map names for it; 0 keeps the map's.
    std::function<char32_t(std::string_view font, char16_t mapped)> ofMapped;
    // The characters of the glyphs the font draws for no character of that
    // plane, which a writer's map leaves out, in the order they were first
    // drawn (the order the writer numbers its glyphs in).
    std::function<std::vector<char32_t>(std::string_view font)> unmapped;
};

// Writes the glyph-to-character map of each font in the bytes of a PDF file
// anew, whole, naming what `drawn` answers: the map's entries (all of them,
// also past a writer's broken block), corrected, and the glyphs it left
// out. The objects after a map move; the cross-reference table follows
// them. Answers whether the file holds maps and was rewritten; a file
// whose layout is not the expected one is left as it is.
bool MapGlyphsToDrawnCharacters(std::string& pdf, const DrawnText& drawn);
