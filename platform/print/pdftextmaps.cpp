// Glyph-to-character maps of PDF files: a PDF writer names for each glyph a
// character the font maps to it, and where one glyph serves several
// characters (a radical and its ideograph, a simplified and a traditional
// form) the one it names need not be the one the page drew, so a search
// for the drawn text fails. A glyph drawn for a character beyond the Basic
// Multilingual Plane (马𠮷明, an emoji) it names nothing for, and past 100
// ranges its map breaks. Each map is read whole, corrected, completed and
// written anew.
#include "platform/print/pdftextmaps.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/rtl/hexdigit.h"

namespace {

// Glyph codes (CIDs) and the UTF-16 text each stands for.
using GlyphTexts = std::map<unsigned, std::u16string>;

// A PDF hex string's digits (hex digits alone) as big-endian 16-bit units;
// nothing for one that holds a part of a unit.
std::optional<std::u16string> HexUnits(std::string_view digits) {
    if (digits.empty() || digits.size() % 4 != 0) return std::nullopt;
    std::u16string units;
    for (std::size_t at = 0; at < digits.size(); at += 4) {
        unsigned unit = 0;
        for (std::size_t k = at; k < at + 4; ++k) unit = unit << 4 | unsigned(HexDigitValue(digits[k]));
        units += char16_t(unit);
    }
    return units;
}

// The entries of a map's bfrange and bfchar blocks, read token by token so
// that stray bytes and wrong block counts lose no entry after them. A code
// named twice keeps its last text.
GlyphTexts ReadMap(std::string_view cmap) {
    enum class Block { None, Range, Char } block = Block::None;
    GlyphTexts texts;
    std::vector<std::u16string> operands;  // of the entry being read
    std::vector<std::u16string> list;      // a range's array
    bool inList = false;
    const auto startsWith = [&](std::size_t at, std::string_view word) { return cmap.substr(at, word.size()) == word; };
    for (std::size_t at = 0; at < cmap.size(); ++at) {
        const char c = cmap[at];
        if (c == 'b' || c == 'e') {
            std::optional<Block> next;
            if (startsWith(at, "beginbfrange")) next = Block::Range;
            else if (startsWith(at, "beginbfchar")) next = Block::Char;
            else if (startsWith(at, "endbf") || startsWith(at, "begincodespacerange")) next = Block::None;
            if (next) {
                block = *next;
                operands.clear();
                inList = false;
                while (at + 1 < cmap.size() && cmap[at + 1] >= 'a' && cmap[at + 1] <= 'z') ++at;
            }
            continue;
        }
        if (block == Block::None) continue;
        if (c == '[' && block == Block::Range && operands.size() == 2) {
            inList = true;
            list.clear();
            continue;
        }
        if (c == ']' && inList) {
            inList = false;
            const unsigned low = operands[0][0], high = operands[1][0];
            for (unsigned code = low; code <= high && code - low < list.size(); ++code) texts[code] = list[code - low];
            operands.clear();
            continue;
        }
        if (c != '<') continue;
        // A token is hex digits up to its '>' or no token: a stray '<' is
        // passed over alone, so that it swallows no entry after it.
        std::size_t close = at + 1;
        while (close < cmap.size() && HexDigitValue(cmap[close]) >= 0) ++close;
        std::optional<std::u16string> units;
        if (close < cmap.size() && cmap[close] == '>') units = HexUnits(cmap.substr(at + 1, close - at - 1));
        if (!units) {
            operands.clear();
            inList = false;
            continue;
        }
        at = close;
        if (inList) {
            list.push_back(std::move(*units));
            continue;
        }
        // Source codes are one unit, in the code space <0000> to <FFFF>.
        const std::size_t sources = block == Block::Range ? 2 : 1;
        if (operands.size() < sources && units->size() != 1) {
            operands.clear();
            continue;
        }
        operands.push_back(std::move(*units));
        if (operands.size() <= sources) continue;
        if (block == Block::Char) {
            texts[operands[0][0]] = operands[1];
        } else if (operands[0][0] <= operands[1][0]) {
            // A range counts on from its text: its last unit grows by one a
            // code.
            std::u16string text = operands[2];
            for (unsigned code = operands[0][0]; code <= operands[1][0]; ++code, ++text.back()) texts[code] = text;
        }
        operands.clear();
    }
    return texts;
}

std::u16string Utf16(char32_t c) {
    if (c < 0x10000) return std::u16string(1, char16_t(c));
    c -= 0x10000;
    return {char16_t(0xD800 + (c >> 10)), char16_t(0xDC00 + (c & 0x3FF))};
}

std::string Hex(const std::u16string& units) {
    std::string hex = "<";
    char digits[5];
    for (char16_t unit : units) {
        std::snprintf(digits, sizeof digits, "%04X", unsigned(unit));
        hex += digits;
    }
    return hex + ">";
}

// The map's entries as blocks of at most 100 each: runs of codes whose
// texts are one unit counting on with them (and neither leaves its high
// byte) as ranges, the rest one by one.
std::string WriteEntries(const GlyphTexts& texts) {
    std::vector<std::string> ranges, chars;
    for (auto at = texts.begin(); at != texts.end();) {
        auto end = std::next(at);
        if (at->second.size() == 1) {
            const auto countsOn = [&](auto next) {
                return next->second.size() == 1 && std::prev(next)->first + 1 == next->first &&
                       std::prev(next)->second[0] + 1 == next->second[0] && next->first >> 8 == at->first >> 8 &&
                       next->second[0] >> 8 == at->second[0] >> 8;
            };
            while (end != texts.end() && countsOn(end)) ++end;
        }
        const std::u16string low(1, char16_t(at->first)), high(1, char16_t(std::prev(end)->first));
        if (std::next(at) == end)
            chars.push_back(Hex(low) + " " + Hex(at->second) + "\n");
        else
            ranges.push_back(Hex(low) + " " + Hex(high) + " " + Hex(at->second) + "\n");
        at = end;
    }
    std::string out;
    const auto blocks = [&out](const std::vector<std::string>& entries, const char* kind) {
        for (std::size_t first = 0; first < entries.size(); first += 100) {
            const std::size_t count = std::min<std::size_t>(100, entries.size() - first);
            out += std::to_string(count) + " begin" + kind + "\n";
            for (std::size_t k = first; k < first + count; ++k) out += entries[k];
            out += std::string("end") + kind + "\n";
        }
    };
    blocks(ranges, "bfrange");
    blocks(chars, "bfchar");
    return out;
}

// The map's entries named as drawn: each corrected, and the codes it left
// out given the font's unmapped characters in order. The writer numbers
// glyphs from 0 as it first draws them, so the codes it left out are the
// gaps below the count of its glyphs; they are filled only when the gaps
// are as many as those characters.
void NameDrawnCharacters(GlyphTexts& texts, std::string_view font, const DrawnText& drawn) {
    for (auto& [code, text] : texts)
        if (text.size() == 1)
            if (const char32_t character = drawn.ofMapped(font, text[0])) text = Utf16(character);
    const std::vector<char32_t> unmapped = drawn.unmapped(font);
    if (unmapped.empty()) return;
    const std::size_t glyphs = texts.size() + unmapped.size();
    if (!texts.empty() && texts.rbegin()->first >= glyphs) return;
    std::vector<unsigned> gaps;
    for (unsigned code = 0; code < glyphs; ++code)
        if (!texts.count(code)) gaps.push_back(code);
    if (gaps.size() != unmapped.size()) return;
    for (std::size_t k = 0; k < gaps.size(); ++k) texts[gaps[k]] = Utf16(unmapped[k]);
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

// The bytes [from, to) of the file replaced by `with`.
struct Edit {
    std::size_t from, to;
    std::string with;
};

// Where the stream holding the map that starts at `begin` lies: from its
// dictionary, which must hold its length alone, to its "endstream".
std::optional<Edit> MapStream(const std::string& pdf, std::size_t begin) {
    const std::size_t keyword = pdf.rfind("stream", begin);
    const std::size_t dictionary = keyword == std::string::npos ? keyword : pdf.rfind("<<", keyword);
    const std::size_t end = pdf.find("endstream", begin);
    if (dictionary == std::string::npos || end == std::string::npos) return std::nullopt;
    const std::string_view head = std::string_view(pdf).substr(dictionary, begin - dictionary);
    std::size_t at = head.find("/Length");
    if (at == std::string_view::npos || head.substr(2, at - 2).find_first_not_of(" \r\n") != std::string_view::npos)
        return std::nullopt;
    at = head.find_first_not_of(' ', at + 7);
    const std::size_t digitsEnd = head.find_first_not_of("0123456789", at);
    if (digitsEnd == at || digitsEnd == std::string_view::npos) return std::nullopt;
    const std::size_t close = head.find_first_not_of(" \r\n", digitsEnd);
    if (close == std::string_view::npos || head.substr(close, 2) != ">>" ||
        head.substr(close + 2).find_first_not_of(" \r\n") != keyword - dictionary - close - 2)
        return std::nullopt;
    return Edit{dictionary, end, {}};
}

// The file with the edits (in order, apart) made, its cross-reference
// table and its start moved with the objects; nothing when the file has
// no classic table to move.
std::optional<std::string> Edited(const std::string& pdf, const std::vector<Edit>& edits) {
    // The growth of the file before an offset of the old file.
    const auto moved = [&edits](std::size_t offset) {
        long long shift = 0;
        for (const Edit& edit : edits)
            if (edit.to <= offset) shift += (long long)edit.with.size() - (long long)(edit.to - edit.from);
        return shift;
    };
    const std::size_t start = pdf.rfind("startxref");
    if (start == std::string::npos) return std::nullopt;
    const std::size_t numberAt = pdf.find_first_not_of(" \r\n", start + 9);
    const std::size_t numberEnd = numberAt == std::string::npos ? numberAt : pdf.find_first_not_of("0123456789", numberAt);
    if (numberEnd == numberAt || numberEnd == std::string::npos || numberEnd - numberAt > 15) return std::nullopt;
    const std::size_t table = std::stoull(pdf.substr(numberAt, numberEnd - numberAt));
    if (table >= start || pdf.compare(table, 4, "xref") != 0 || (!edits.empty() && edits.back().to > table))
        return std::nullopt;

    std::string out;
    out.reserve(pdf.size());
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        out.append(pdf, copied, edit.from - copied);
        out += edit.with;
        copied = edit.to;
    }
    out.append(pdf, copied, std::string::npos);

    // Each entry: ten digits of offset, generation, type, two end bytes.
    const std::size_t newTable = std::size_t((long long)table + moved(table));
    std::size_t at = newTable + 4;
    for (;;) {
        at = out.find_first_not_of(" \r\n", at);
        if (at == std::string::npos || out.compare(at, 7, "trailer") == 0) break;
        unsigned first = 0, count = 0;
        int read = 0;
        if (std::sscanf(out.c_str() + at, "%u %u%n", &first, &count, &read) != 2) return std::nullopt;
        at = out.find('\n', at + std::size_t(read));
        if (at == std::string::npos || at + 1 + std::size_t(count) * 20 > out.size()) return std::nullopt;
        ++at;
        for (unsigned k = 0; k < count; ++k, at += 20) {
            if (out[at + 17] != 'n') continue;
            const std::size_t offset = std::stoull(out.substr(at, 10));
            char digits[11];
            std::snprintf(digits, sizeof digits, "%010llu", (unsigned long long)((long long)offset + moved(offset)));
            out.replace(at, 10, digits);
        }
    }
    out.replace(std::size_t((long long)numberAt + moved(start)), numberEnd - numberAt, std::to_string(newTable));
    return out;
}

}  // namespace

bool MapGlyphsToDrawnCharacters(std::string& pdf, const DrawnText& drawn) {
    constexpr std::string_view begin = "/CIDInit /ProcSet findresource begin", spaces = "endcodespacerange",
                               end = "endcmap";
    std::vector<Edit> edits;
    for (std::size_t at = pdf.find(begin); at != std::string::npos; at = pdf.find(begin, at + 1)) {
        std::optional<Edit> stream = MapStream(pdf, at);
        const std::size_t head = pdf.find(spaces, at), tail = pdf.find(end, at);
        if (!stream || head == std::string::npos || tail == std::string::npos || tail > stream->to || head > tail)
            return false;
        const std::size_t headEnd = pdf.find('\n', head) + 1;
        const std::string_view entries = std::string_view(pdf).substr(headEnd, tail - headEnd);
        GlyphTexts texts = ReadMap(entries);
        NameDrawnCharacters(texts, FontOfMap(pdf, ObjectAt(pdf, at)), drawn);
        std::string content = pdf.substr(at, headEnd - at) + WriteEntries(texts);
        content.append(pdf, tail, pdf.find_last_not_of("\r\n", stream->to - 1) + 1 - tail);
        stream->with = "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\n";
        edits.push_back(std::move(*stream));
    }
    if (edits.empty()) return false;
    std::optional<std::string> edited = Edited(pdf, edits);
    if (!edited) return false;
    pdf = std::move(*edited);
    return true;
}
