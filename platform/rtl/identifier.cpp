// Identifier comparison and validation.
#include "platform/rtl/identifier.h"

namespace {

// Only ASCII a-z change, so other bytes, including those of multibyte characters, compare as they
// are.
char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

bool SameIdentifier(std::string_view a, std::string_view b) {
    // Folding keeps one byte per byte, so different lengths never match, and equal lengths let the
    // loop index both views.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

std::string IdentifierKey(std::string_view identifier) {
    std::string key(identifier);
    for (char& c : key)
        c = FoldAscii(c);
    return key;
}

bool IsIdentifier(std::string_view text) {
    // Empty text is no identifier; digits pass only after the first character.
    if (text.empty() || !IsIdentStart(text[0]))
        return false;
    for (char c : text)
        if (!IsIdentStart(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}
