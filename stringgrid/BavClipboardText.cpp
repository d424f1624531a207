// Separators and quotes lie below 0x40, so no trail byte of a double-byte
// character is taken for one.
#include "stringgrid/BavClipboardText.h"

#include <algorithm>

AnsiString QuoteClipboardCell(const AnsiString& cell) {
    if (cell.find_first_of("\t\r\n\"") == AnsiString::npos) return cell;
    AnsiString quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

// The quoted field starting at `pos`, its text in `field`; the position
// after the closing quote, or npos when the quote is never closed.
std::size_t ReadQuoted(const AnsiString& text, std::size_t pos, AnsiString& field) {
    field.clear();
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            field += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
        } else {
            return i + 1;
        }
    }
    return AnsiString::npos;
}

}  // namespace

std::vector<ClipboardLine> SplitClipboardText(const AnsiString& text) {
    std::vector<ClipboardLine> lines(1);
    std::size_t pos = 0;
    while (true) {
        ClipboardLine& line = lines.back();
        AnsiString field;
        bool quoted = false;
        if (pos < text.size() && text[pos] == '"') {
            const std::size_t after = ReadQuoted(text, pos, field);
            quoted = after != AnsiString::npos;
            if (quoted) pos = after;
        }
        if (!quoted) field.clear();
        // Anything up to the separator belongs to the field, also after a
        // closing quote that is followed by more text.
        const std::size_t end = std::min(text.find_first_of("\t\r", pos), text.size());
        field += text.substr(pos, end - pos);
        line.fields.push_back(field);
        line.quoted.push_back(quoted);
        if (end == text.size()) return lines;
        pos = end + 1;
        if (text[end] == '\t') continue;
        line.ended = true;
        if (pos < text.size() && text[pos] == '\n') ++pos;
        lines.emplace_back();
    }
}
