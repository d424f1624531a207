// PDF text maps written anew: naming, per font, the characters the page
// drew where the writer named others sharing their glyphs or none at all,
// whole past a hundred entries, in a file whose objects are still found.
// pdftotext reads the text of the glyph codes the page shows through them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/print/pdftextmaps.h"
#include "platform/rtl/codepage.h"
#include "support/temp_dir.h"
#include "tests/platform/print/pdf_tools.h"

namespace {

// A one-page file showing `codes` (hex glyph codes) in the Type0 font "F",
// whose text map holds `entries`; a classic cross-reference table.
std::string Pdf(const std::string& codes, const std::string& entries) {
    const std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                            entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const std::string content = "BT /F1 12 Tf 72 700 Td <" + codes + "> Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 4000 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font\n/Subtype /Type0\n/BaseFont /QTAAAA+F\n/Encoding /Identity-H\n/DescendantFonts [6 0 R]\n"
        "/ToUnicode 7 0 R>>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /F /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
        "/Supplement 0 >> /CIDToGIDMap /Identity /DW 1000 >>",
        "<< /Length " + std::to_string(map.size()) + " >>\nstream\n" + map + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    char entry[21];
    for (std::size_t offset : offsets) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(table) + " \n%%EOF\n";
}

std::string Codes(int first, int count) {
    std::string codes;
    char code[5];
    for (int c = first; c < first + count; ++c) {
        std::snprintf(code, sizeof code, "%04X", c);
        codes += code;
    }
    return codes;
}

// What the page drew in the font "F": 页 where the writer named the radical
// ⻚, 户 where it named 戶; 𠮷 and 😭, for which it named nothing, in that
// order.
DrawnText Drawn() {
    return {[](std::string_view font, char16_t mapped) -> char32_t {
                if (font != "F") return 0;
                if (mapped == 0x2EDA) return U'页';
                if (mapped == 0x6236) return U'户';
                return 0;
            },
            [](std::string_view font) {
                return font == "F" ? std::vector<char32_t>{U'𠮷', U'😭'} : std::vector<char32_t>{};
            }};
}

// A map the way a broken writer puts more than a hundred ranges: a block
// counting 101, then one beginning with stray bytes (a '>', and a '<' that
// no '>' closes before the first entry) that names the first codes again
// and goes on to the last. Code c names U+4E00 + 2c.
std::string BrokenMap(int glyphs) {
    std::string first = "101 beginbfrange\n<0000> <0000> <0000>\n",
                second = "66 beginbfrange\n\x01\x8F\xFF" "000>\x1F<\xC3\x02\n";
    char line[32];
    for (int c = 1; c < glyphs; ++c) {
        std::snprintf(line, sizeof line, "<%04X> <%04X> <%04X>\n", c, c, 0x4E00 + 2 * c);
        if (c <= 100) first += line;
        second += line;
    }
    return first + "endbfrange\n" + second + "endbfrange\n";
}

std::string Utf8Of(int first, int count) {
    std::u16string text;
    for (int c = first; c < first + count; ++c) text += char16_t(0x4E00 + 2 * c);
    return WideToUtf8(text);
}

TEST(PdfTextMaps, AReaderFindsWhatWasDrawnThroughTheMapsWrittenAnew) {
    ASSERT_TRUE(PopplerInstalled());
    struct Case {
        const char* what;
        std::string codes, entries, text;
    };
    const Case cases[] = {
        {"corrected in an array, a one-glyph range and a single code",
         "0001000200030005", "2 beginbfrange\n<0001> <0003> [<552E> <2EDA> <6236>]\n<0005> <0005> <2EDA>\nendbfrange\n",
         Utf8(u8"售页户页")},
        {"glyphs the map left out, numbered as first drawn",
         "000100020003000400050006",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0001> <9A6C>\nendbfrange\n"
         "2 beginbfchar\n<0003> <660E>\n<0005> <0041>\nendbfchar\n1 beginbfrange\n<0006> <0006> <0042>\nendbfrange\n",
         Utf8(u8"马𠮷明😭AB")},
        {"entries past a broken block", Codes(1, 299), BrokenMap(300), Utf8Of(1, 299)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string pdf = Pdf(c.codes, c.entries);
        ASSERT_TRUE(MapGlyphsToDrawnCharacters(pdf, Drawn()));
        std::ofstream(dir.file("t.pdf"), std::ios::binary) << pdf;
        // Errors too: a table that no longer leads to the objects is one.
        EXPECT_EQ(CommandOutput("pdftotext -enc UTF-8 '" + dir.file("t.pdf") + "' - 2>&1"), c.text + "\n\n\f");
    }
}

// A map the writer split into blocks of a hundred or fewer is written so,
// with the counts the blocks hold.
TEST(PdfTextMaps, EveryBlockHoldsAtMostAHundredEntriesAndSaysHowMany) {
    std::string pdf = Pdf(Codes(1, 299), BrokenMap(300));
    ASSERT_TRUE(MapGlyphsToDrawnCharacters(pdf, Drawn()));
    int entries = 0;
    for (std::size_t at = pdf.find("beginbf"); at != std::string::npos; at = pdf.find("beginbf", at + 1)) {
        const std::size_t line = pdf.rfind('\n', at) + 1;
        const int count = std::stoi(pdf.substr(line, at - line));
        const std::size_t end = pdf.find("endbf", at);
        int lines = -1;
        for (std::size_t k = at; k < end; k = pdf.find('\n', k) + 1) ++lines;
        EXPECT_LE(count, 100);
        EXPECT_EQ(lines, count);
        entries += count;
    }
    EXPECT_GE(entries, 3);
}

}  // namespace
