// The characters a print job's pages drew, by font, and the character each
// drawn glyph stands for where a PDF writer would name another one sharing
// that glyph (drawncharacters.cpp).
#pragma once

#include <QFont>
#include <QString>

#include <map>
#include <set>
#include <vector>

#include "platform/print/pdftextmaps.h"

namespace gdi {
class VectorPage;
}

class DrawnCharacters {
public:
    // Keeps the characters of the text the page draws.
    void Record(const gdi::VectorPage& page);
    // For each font the text was drawn in (by its PostScript name): the
    // character drawn with a glyph, given the character of the Basic
    // Multilingual Plane that has the lowest code of those the font draws
    // with that glyph, which is what a PDF writer's map names for it; and
    // the characters of the glyphs no character of that plane is drawn
    // with, in the order they were first drawn.
    DrawnText Characters() const;

    // What one text item drew.
    void Add(const QFont& font, const QString& text);

private:
    std::map<QString, std::pair<QFont, std::set<char32_t>>> byFont_;  // by QFont::key()
    // Each font's characters (by QFont::key()) in the order first drawn.
    std::vector<std::pair<QString, char32_t>> firstDrawn_;
};
