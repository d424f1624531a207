// Glyph-to-character maps of PDF files (pdftextmaps.cpp).
#pragma once

#include <string>

// Makes the glyph-to-character maps in the bytes of a PDF file name the
// ideograph where they name a radical that is its compatibility form; the
// maps keep their length, so the file's offsets hold. Answers whether any
// changed.
bool MapRadicalsToIdeographs(std::string& pdf);
