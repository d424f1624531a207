// Glyph-to-character maps of PDF files: a PDF writer names for each glyph a
// character the font maps to it, and where one glyph serves several
// characters (a radical and its ideograph, a simplified and a traditional
// form) the one it names need not be the one the page drew, so a search
// for the drawn text fails. The maps are made to name what was drawn.
#include "platform/print/pdftextmaps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Rewrites the character codes a line of a map gives: those after its
// first `sources` codes (the glyph codes mapped from). A range mapped to
// one starting code keeps it: the codes after it count on from it.
void MapLine(char* line, std::size_t length, int sources, std::string_view font, const DrawnCharacterOf& drawn) {
    std::vector<std::size_t> codes;  // where each <...> starts
    for (std::size_t i = 0; i < length; ++i) {
        if (line[i] != '<') continue;
        const std::size_t close = std::string_view(line + i, length - i).find('>');
        if (close == std::string_view::npos) return;
        codes.push_back(i);
        i += close;
    }
    const std::string_view text(line, length);
    const auto token = [&](std::size_t k) { return text.substr(codes[k], text.find('>', codes[k]) - codes[k]); };
    if (sources == 2 && codes.size() == 3 && text.find('[') == std::string_view::npos && token(0) != token(1)) return;
    for (std::size_t k = std::size_t(sources); k < codes.size(); ++k) {
        char* code = line + codes[k] + 1;
        if (codes[k] + 5 >= length || code[4] != '>') continue;
        const auto mapped = char16_t(std::strtoul(std::string(code, 4).c_str(), nullptr, 16));
        const char16_t character = drawn(font, mapped);
        if (!character) continue;
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", unsigned(character));
        std::copy(digits, digits + 4, code);
    }
}

// The object number of the object holding `at`, or "".
std::string ObjectAt(const std::string& pdf, std::size_t at) {
    const std::size_t obj = pdf.rfind(" 0 obj", at);
    if (obj == std::string::npos) return {};
    std::size_t start = obj;
    while (start > 0 && pdf[start - 1] >= '0' && pdf[start - 1] <= '9') --start;
    return pdf.substr(start, obj - start);
}

// The PostScript name of the font whose text map is object `object`, its
// subset tag ("ABCDEF+") aside; "" when no font names that map.
std::string FontOfMap(const std::string& pdf, const std::string& object) {
    if (object.empty()) return {};
    const std::size_t use = pdf.find("/ToUnicode " + object + " 0 R");
    if (use == std::string::npos) return {};
    const std::size_t dictionary = pdf.rfind(" 0 obj", use);
    const std::size_t base = pdf.rfind("/BaseFont /", use);
    if (base == std::string::npos || (dictionary != std::string::npos && base < dictionary)) return {};
    const std::size_t start = base + 11;
    const std::size_t end = pdf.find_first_of(" /\r\n>[", start);
    std::string name = pdf.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t tag = name.find('+');
    return tag == 6 ? name.substr(7) : name;
}

}  // namespace

bool MapGlyphsToDrawnCharacters(std::string& pdf, const DrawnCharacterOf& drawn) {
    bool changed = false;
    constexpr std::string_view begin = "/CIDInit /ProcSet findresource begin", end = "endcmap";
    for (std::size_t at = pdf.find(begin); at != std::string::npos; at = pdf.find(begin, at)) {
        const std::size_t stop = pdf.find(end, at);
        if (stop == std::string::npos) break;
        const std::string font = FontOfMap(pdf, ObjectAt(pdf, at));
        int sources = 0;
        for (std::size_t line = at; line < stop;) {
            std::size_t next = pdf.find('\n', line);
            if (next == std::string::npos || next > stop) next = stop;
            const std::string_view text(pdf.data() + line, next - line);
            if (text.find("beginbfrange") != std::string_view::npos) {
                sources = 2;
            } else if (text.find("beginbfchar") != std::string_view::npos) {
                sources = 1;
            } else if (text.find("endbf") != std::string_view::npos) {
                sources = 0;
            } else if (sources) {
                const std::string before(text);
                MapLine(pdf.data() + line, next - line, sources, font, drawn);
                changed = changed || before != std::string_view(pdf.data() + line, next - line);
            }
            line = next + 1;
        }
        at = stop;
    }
    return changed;
}
