// The characters a print job's pages drew, by font, and the character each
// drawn glyph stands for where a PDF writer would name another one sharing
// that glyph (drawncharacters.cpp).
#pragma once

#include <QFont>
#include <QString>

#include <map>
#include <set>

#include "platform/print/pdftextmaps.h"

namespace gdi {
class VectorPage;
}

class DrawnCharacters {
public:
    // Keeps the characters of the text the page draws.
    void Record(const gdi::VectorPage& page);
    // For each font the text was drawn in (by its PostScript name): the
    // character drawn with a glyph, given the character that has the
    // lowest code of those the font draws with that glyph, which is what a
    // PDF writer's map names for it. Characters past U+FFFF are not
    // answered: the writer's maps hold none.
    DrawnCharacterOf Characters() const;

    // What one text item drew.
    void Add(const QFont& font, const QString& text);

private:
    std::map<QString, std::pair<QFont, std::set<char32_t>>> byFont_;  // by QFont::key()
};
