// PDF text maps naming ideographs where the writer named the radicals that
// share their glyphs.
#include <gtest/gtest.h>

#include <string>

#include "platform/print/pdftextmaps.h"

namespace {

std::string Map(const std::string& lines) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n" + lines + "endcmap\n";
}

TEST(PdfTextMaps, RadicalsBecomeTheirIdeographsWhereTheMapGivesCharacters) {
    struct Case {
        const char* lines;
        const char* mapped;  // nullptr: unchanged
    };
    for (const Case& c : {
             // 用 and 日 among others in an array of a range
             Case{"1 beginbfrange\n<0001> <0003> [<552E> <2F64> <2F47>]\nendbfrange\n",
                  "1 beginbfrange\n<0001> <0003> [<552E> <7528> <65E5>]\nendbfrange\n"},
             // a one-glyph range; 手
             Case{"1 beginbfrange\n<0005> <0005> <2F3F>\nendbfrange\n", "1 beginbfrange\n<0005> <0005> <624B>\nendbfrange\n"},
             // the glyph codes mapped from stay, whatever their value
             Case{"1 beginbfchar\n<2F00> <2F08>\nendbfchar\n", "1 beginbfchar\n<2F00> <4EBA>\nendbfchar\n"},
             // a supplementary radical with a compatibility form: 母
             Case{"1 beginbfchar\n<0007> <2E9F>\nendbfchar\n", "1 beginbfchar\n<0007> <6BCD>\nendbfchar\n"},
             // a range counting on from a radical keeps its start
             Case{"1 beginbfrange\n<0001> <0003> <2F00>\nendbfrange\n", nullptr},
             // characters that are no radicals, and the code space
             Case{"1 begincodespacerange\n<2F00> <FFFF>\nendcodespacerange\n1 beginbfchar\n<0001> <4E2D>\nendbfchar\n",
                  nullptr},
         }) {
        std::string pdf = "%PDF-1.4\n<2F64>\n" + Map(c.lines) + "<2F64>\n";
        const bool changed = MapRadicalsToIdeographs(pdf);
        EXPECT_EQ(changed, c.mapped != nullptr) << c.lines;
        EXPECT_EQ(pdf, "%PDF-1.4\n<2F64>\n" + Map(c.mapped ? c.mapped : c.lines) + "<2F64>\n") << c.lines;
    }
}

}  // namespace
