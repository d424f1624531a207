// PDF text maps naming, per font, the characters the page drew where the
// writer named others sharing their glyphs.
#include <gtest/gtest.h>

#include <string>

#include "platform/print/pdftextmaps.h"

namespace {

// A Type0 font of that name using map object 12, and the map.
std::string Pdf(const std::string& font, const std::string& lines) {
    return "%PDF-1.4\n7 0 obj\n<< /Type /Font\n/Subtype /Type0\n/BaseFont /" + font +
           "\n/Encoding /Identity-H\n/ToUnicode 12 0 R>>\nendobj\n12 0 obj\n<< /Length 1 >>\nstream\n"
           "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" + lines + "endcmap\nendstream\n<2F64>\n";
}

// What a page drew in the font "F": 页 where the writer named the radical
// ⻚, 户 where it named 戶.
char16_t Drawn(std::string_view font, char16_t mapped) {
    if (font != "F") return 0;
    if (mapped == 0x2EDA) return 0x9875;
    if (mapped == 0x6236) return 0x6237;
    return 0;
}

TEST(PdfTextMaps, TheMapsNameWhatWasDrawnInTheirFont) {
    struct Case {
        const char* font;
        const char* lines;
        const char* mapped;  // nullptr: unchanged
    };
    for (const Case& c : {
             // in an array of a range
             Case{"F", "1 beginbfrange\n<0001> <0003> [<552E> <2EDA> <6236>]\nendbfrange\n",
                  "1 beginbfrange\n<0001> <0003> [<552E> <9875> <6237>]\nendbfrange\n"},
             // a one-glyph range; a subset's tag is no part of the name
             Case{"QTAAAA+F", "1 beginbfrange\n<0005> <0005> <2EDA>\nendbfrange\n",
                  "1 beginbfrange\n<0005> <0005> <9875>\nendbfrange\n"},
             // the glyph codes mapped from stay, whatever their value
             Case{"F", "1 beginbfchar\n<2EDA> <6236>\nendbfchar\n", "1 beginbfchar\n<2EDA> <6237>\nendbfchar\n"},
             // a range counting on from a code keeps its start
             Case{"F", "1 beginbfrange\n<0001> <0003> <2EDA>\nendbfrange\n", nullptr},
             // another font drew 戶 itself
             Case{"G", "1 beginbfchar\n<0001> <6236>\nendbfchar\n", nullptr},
             // the code space is no map
             Case{"F", "1 begincodespacerange\n<2EDA> <FFFF>\nendcodespacerange\n", nullptr},
         }) {
        std::string pdf = Pdf(c.font, c.lines);
        const bool changed = MapGlyphsToDrawnCharacters(pdf, Drawn);
        EXPECT_EQ(changed, c.mapped != nullptr) << c.lines;
        EXPECT_EQ(pdf, Pdf(c.font, c.mapped ? c.mapped : c.lines)) << c.lines;
    }
}

}  // namespace
