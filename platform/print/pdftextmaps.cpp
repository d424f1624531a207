// Glyph-to-character maps of PDF files: where a font draws a radical and the
// ideograph it stands for with one glyph (手 and ⼿, 日 and ⽇), the map the
// PDF writer makes names the radical, which a search for the ideograph does
// not find. The map names the ideograph instead.
#include "platform/print/pdftextmaps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The ideograph each Kangxi radical (U+2F00 on) is the compatibility form of.
constexpr std::array<char16_t, 214> kKangxiIdeographs = {
    0x4E00, 0x4E28, 0x4E36, 0x4E3F, 0x4E59, 0x4E85, 0x4E8C, 0x4EA0, 0x4EBA, 0x513F, 0x5165, 0x516B,
    0x5182, 0x5196, 0x51AB, 0x51E0, 0x51F5, 0x5200, 0x529B, 0x52F9, 0x5315, 0x531A, 0x5338, 0x5341,
    0x535C, 0x5369, 0x5382, 0x53B6, 0x53C8, 0x53E3, 0x56D7, 0x571F, 0x58EB, 0x5902, 0x590A, 0x5915,
    0x5927, 0x5973, 0x5B50, 0x5B80, 0x5BF8, 0x5C0F, 0x5C22, 0x5C38, 0x5C6E, 0x5C71, 0x5DDB, 0x5DE5,
    0x5DF1, 0x5DFE, 0x5E72, 0x5E7A, 0x5E7F, 0x5EF4, 0x5EFE, 0x5F0B, 0x5F13, 0x5F50, 0x5F61, 0x5F73,
    0x5FC3, 0x6208, 0x6236, 0x624B, 0x652F, 0x6534, 0x6587, 0x6597, 0x65A4, 0x65B9, 0x65E0, 0x65E5,
    0x66F0, 0x6708, 0x6728, 0x6B20, 0x6B62, 0x6B79, 0x6BB3, 0x6BCB, 0x6BD4, 0x6BDB, 0x6C0F, 0x6C14,
    0x6C34, 0x706B, 0x722A, 0x7236, 0x723B, 0x723F, 0x7247, 0x7259, 0x725B, 0x72AC, 0x7384, 0x7389,
    0x74DC, 0x74E6, 0x7518, 0x751F, 0x7528, 0x7530, 0x758B, 0x7592, 0x7676, 0x767D, 0x76AE, 0x76BF,
    0x76EE, 0x77DB, 0x77E2, 0x77F3, 0x793A, 0x79B8, 0x79BE, 0x7A74, 0x7ACB, 0x7AF9, 0x7C73, 0x7CF8,
    0x7F36, 0x7F51, 0x7F8A, 0x7FBD, 0x8001, 0x800C, 0x8012, 0x8033, 0x807F, 0x8089, 0x81E3, 0x81EA,
    0x81F3, 0x81FC, 0x820C, 0x821B, 0x821F, 0x826E, 0x8272, 0x8278, 0x864D, 0x866B, 0x8840, 0x884C,
    0x8863, 0x897E, 0x898B, 0x89D2, 0x8A00, 0x8C37, 0x8C46, 0x8C55, 0x8C78, 0x8C9D, 0x8D64, 0x8D70,
    0x8DB3, 0x8EAB, 0x8ECA, 0x8F9B, 0x8FB0, 0x8FB5, 0x9091, 0x9149, 0x91C6, 0x91CC, 0x91D1, 0x9577,
    0x9580, 0x961C, 0x96B6, 0x96B9, 0x96E8, 0x9751, 0x975E, 0x9762, 0x9769, 0x97CB, 0x97ED, 0x97F3,
    0x9801, 0x98A8, 0x98DB, 0x98DF, 0x9996, 0x9999, 0x99AC, 0x9AA8, 0x9AD8, 0x9ADF, 0x9B25, 0x9B2F,
    0x9B32, 0x9B3C, 0x9B5A, 0x9CE5, 0x9E75, 0x9E7F, 0x9EA5, 0x9EBB, 0x9EC3, 0x9ECD, 0x9ED1, 0x9EF9,
    0x9EFD, 0x9F0E, 0x9F13, 0x9F20, 0x9F3B, 0x9F4A, 0x9F52, 0x9F8D, 0x9F9C, 0x9FA0,
};

// The ideograph a radical is the compatibility form of (the Kangxi ones and
// two supplementary ones), or 0.
char16_t IdeographOf(unsigned code) {
    if (code >= 0x2F00 && code < 0x2F00 + kKangxiIdeographs.size()) return kKangxiIdeographs[code - 0x2F00];
    if (code == 0x2E9F) return 0x6BCD;
    if (code == 0x2EF3) return 0x9F9F;
    return 0;
}

// Rewrites the character codes a line of a map gives: those after its
// first `sources` codes (the glyph codes mapped from). A range mapped to
// one starting code keeps it: the codes after it count on from it.
void MapLine(char* line, std::size_t length, int sources) {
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
        const char16_t ideograph = IdeographOf(unsigned(std::strtoul(std::string(code, 4).c_str(), nullptr, 16)));
        if (!ideograph) continue;
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04X", unsigned(ideograph));
        std::copy(digits, digits + 4, code);
    }
}

}  // namespace

bool MapRadicalsToIdeographs(std::string& pdf) {
    bool changed = false;
    constexpr std::string_view begin = "/CIDInit /ProcSet findresource begin", end = "endcmap";
    for (std::size_t at = pdf.find(begin); at != std::string::npos; at = pdf.find(begin, at)) {
        const std::size_t stop = pdf.find(end, at);
        if (stop == std::string::npos) break;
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
                MapLine(pdf.data() + line, next - line, sources);
                changed = changed || before != std::string_view(pdf.data() + line, next - line);
            }
            line = next + 1;
        }
        at = stop;
    }
    return changed;
}
