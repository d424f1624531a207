// The text syntax of form descriptions: parser and printer.
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/rtl/formtree.h"
#include "platform/rtl/hexdigit.h"
#include "platform/rtl/identifier.h"

// Each factory sets only the kind and the one field that kind reads; the other fields keep their
// defaults.
TFormValue TFormValue::OfInteger(Int64 v) {
    TFormValue value;
    value.kind = TFormValueKind::Integer;
    value.integer = v;
    return value;
}

TFormValue TFormValue::OfFloat(double v) {
    TFormValue value;
    value.kind = TFormValueKind::Float;
    value.real = v;
    return value;
}

// String and identifier values share the text field; only kind tells them apart.
TFormValue TFormValue::OfString(std::string utf8) {
    TFormValue value;
    value.kind = TFormValueKind::String;
    value.text = std::move(utf8);
    return value;
}

TFormValue TFormValue::OfIdent(std::string ident) {
    TFormValue value;
    value.kind = TFormValueKind::Ident;
    value.text = std::move(ident);
    return value;
}

// Binary bytes are raw, not UTF-8; the printer writes them back as hex digits.
TFormValue TFormValue::OfBinary(std::string bytes) {
    TFormValue value;
    value.kind = TFormValueKind::Binary;
    value.bytes = std::move(bytes);
    return value;
}

namespace {

// Encodes one code point as UTF-8 in one to four bytes chosen by its range; e.g. 0x4E00 is below
// 0x10000 and gives E4 B8 80. Its caller refuses codes above 0x10FFFF before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The cast to unsigned char keeps bytes of UTF-8 text from reaching isalnum as negative values.
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Recursive-descent parser holding the read position, the current line for messages and the
// nesting depth; each reader skips blanks itself, so between calls the position may rest before
// blanks.
class TextParser {
public:
    explicit TextParser(const std::string& text) : text_(text) {}

    // A description is exactly one object; anything but blanks after its closing "end" is refused.
    TFormObject ParseRoot() {
        SkipBlanks();
        TFormObject root = ParseObject();
        SkipBlanks();
        if (pos_ < text_.size())
            Fail("Text after the end of the object");
        return root;
    }

private:
    // Every syntax error throws EParserError with the line reached so far, counted from the
    // newlines SkipBlanks has passed.
    [[noreturn]] void Fail(const std::string& message) const {
        throw EParserError(message + " on line " + std::to_string(line_));
    }

    // One level of objects, lists or collections; input nested deeper than
    // MaxFormNesting is refused before it can exhaust the stack.
    class Level {
    public:
        // The check comes before the increment, so a refused level leaves depth_ as it was; a
        // throwing constructor's destructor never runs, so nothing is decremented for it either.
        explicit Level(TextParser& parser) : parser_(parser) {
            if (parser_.depth_ == MaxFormNesting)
                parser_.Fail("Nesting too deep");
            ++parser_.depth_;
        }
        ~Level() { --parser_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        TextParser& parser_;
    };

    // Skips spaces, tabs, carriage returns and newlines, counting the newlines; any other
    // character stops it.
    void SkipBlanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                break;
            ++pos_;
        }
    }

    // Answers '\0' at the end of the text, which matches no token, so each caller fails there with
    // its own message.
    char Peek() {
        SkipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }

    void Expect(char c) {
        if (Peek() != c)
            Fail(std::string("'") + c + "' expected");
        ++pos_;
    }

    // An identifier, dots allowed between its parts ("Font.Name").
    std::string Ident() {
        SkipBlanks();
        const std::size_t start = pos_;
        // A dot is taken only after the first character, so a name cannot begin with one;
        // "Font.Name" is read as one identifier.
        while (pos_ < text_.size() && (IsIdentChar(text_[pos_]) || (text_[pos_] == '.' && pos_ > start)))
            ++pos_;
        // A leading digit is refused, e.g. "2Label", as is an empty name.
        if (pos_ == start || std::isdigit(static_cast<unsigned char>(text_[start])))
            Fail("Identifier expected");
        return text_.substr(start, pos_ - start);
    }

    // Reads a header such as "object Button1: TButton [2]", then properties and child objects in
    // any order up to "end"; without a colon the single identifier is the class name and the
    // object stays unnamed.
    TFormObject ParseObject() {
        const Level level(*this);
        TFormObject object;
        const std::string word = Ident();
        if (SameIdentifier(word, "object"))
            object.kind = TFormObjectKind::Object;
        else if (SameIdentifier(word, "inherited"))
            object.kind = TFormObjectKind::Inherited;
        else if (SameIdentifier(word, "inline"))
            object.kind = TFormObjectKind::Inline;
        else
            Fail("'object' expected");
        std::string first = Ident();
        if (Peek() == ':') {
            ++pos_;
            object.name = std::move(first);
            object.className = Ident();
        } else {
            object.className = std::move(first);
        }
        // The optional bracketed index after the class sets childPos.
        if (Peek() == '[') {
            ++pos_;
            object.childPos = static_cast<int>(Number().integer);
            Expect(']');
        }
        for (;;) {
            // Position and line are saved so that a keyword opening a child can be given back and
            // read again by the nested ParseObject, which reads the keyword itself.
            const std::size_t mark = pos_;
            const int markLine = line_;
            const std::string word2 = Ident();
            if (SameIdentifier(word2, "end"))
                return object;
            if (SameIdentifier(word2, "object") || SameIdentifier(word2, "inherited") || SameIdentifier(word2, "inline")) {
                pos_ = mark;
                line_ = markLine;
                object.children.push_back(ParseObject());
            } else {
                // Any other identifier is a property name and must be followed by '='.
                object.properties.push_back(Property(word2));
            }
        }
    }

    TFormProperty Property(std::string name) {
        Expect('=');
        return {std::move(name), Value()};
    }

    // The first non-blank character picks the kind: quote or # for a string, minus, $ or digit for
    // a number, then [ ( < { for set, list, collection and binary, and any identifier character
    // for an identifier such as True.
    TFormValue Value() {
        const char c = Peek();
        if (c == '\'' || c == '#')
            return TFormValue::OfString(String());
        if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c)))
            return Number();
        if (c == '[')
            return Set();
        if (c == '(')
            return List();
        if (c == '<')
            return Collection();
        if (c == '{')
            return Binary();
        if (IsIdentChar(c))
            return TFormValue::OfIdent(Ident());
        // Fail never returns, so no value is needed past it.
        Fail("Invalid property value");
    }

    // Quoted runs and #nnn codes written together, joined by "+" across lines.
    std::string String() {
        std::string out;
        // Peek places the position on the first quote or #; from there raw characters are read, so
        // blanks inside a quoted run are kept.
        Peek();
        for (;;) {
            char c = pos_ < text_.size() ? text_[pos_] : '\0';
            // Only between pieces are blanks and line breaks skipped, to look for a '+' continuing
            // the string; without one the string ends there. E.g. 'ab'#13, then + and 'cd' on the
            // next line, reads as ab, a carriage return, cd.
            if (c != '\'' && c != '#' && Peek() == '+')
                c = '+';
            if (c == '\'') {
                ++pos_;
                for (;;) {
                    // A quoted run must close on the line it opened on.
                    if (pos_ >= text_.size() || text_[pos_] == '\n')
                        Fail("Unterminated string");
                    if (text_[pos_] == '\'') {
                        // Two quotes in a row stand for one quote character: 'it''s' reads as
                        // it's.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            out += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    out += text_[pos_++];
                }
            } else if (c == '#') {
                ++pos_;
                const std::size_t start = pos_;
                while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                    ++pos_;
                unsigned long code = 0;
                auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, code);
                // #nnn is a decimal code point, e.g. #13#10 gives a carriage return and a line
                // feed; no digits, a value overflowing unsigned long or one past 0x10FFFF is
                // refused.
                if (pos_ == start || error != std::errc() || code > 0x10FFFF)
                    Fail("Invalid character code");
                AppendUtf8(out, static_cast<char32_t>(code));
            } else if (c == '+') {
                ++pos_;
                const char next = Peek();
                // A '+' must be followed by another quoted run or code, so a string cannot end on
                // it.
                if (next != '\'' && next != '#')
                    Fail("String expected");
            } else {
                return out;
            }
        }
    }

    // Reads decimal or $hex integers and decimal floats; a decimal integer too large for Int64 is
    // refused rather than wrapped.
    TFormValue Number() {
        SkipBlanks();
        const std::size_t start = pos_;
        bool negative = false;
        if (text_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        // Hex takes only hex digits after $, with no fraction or exponent: $FF is 255, -$FF is
        // -255.
        if (pos_ < text_.size() && text_[pos_] == '$') {
            const std::size_t digits = ++pos_;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                ++pos_;
            std::uint64_t value = 0;
            auto [end, error] = std::from_chars(text_.data() + digits, text_.data() + pos_, value, 16);
            if (pos_ == digits || error != std::errc())
                Fail("Invalid number");
            // Negated as unsigned: -$8000000000000000 is the smallest Int64.
            return TFormValue::OfInteger(static_cast<Int64>(negative ? 0 - value : value));
        }
        // A '.', 'e' or 'E' anywhere makes the token a float; a sign right after the exponent
        // letter belongs to it, as in 1.5e-3.
        bool isFloat = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '.' || c == 'e' || c == 'E') {
                isFloat = true;
                ++pos_;
                if (pos_ < text_.size() && (c == 'e' || c == 'E') && (text_[pos_] == '-' || text_[pos_] == '+'))
                    ++pos_;
            } else {
                break;
            }
        }
        // The range ends before any suffix letter, so from_chars never sees it.
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // Delphi-style suffixes for single, currency and date values.
        if (pos_ < text_.size() && (text_[pos_] == 's' || text_[pos_] == 'c' || text_[pos_] == 'd')) {
            // A suffix forces a float even without a fraction: 12d gives 12.0.
            isFloat = true;
            ++pos_;
        }
        if (isFloat) {
            double value = 0;
            auto [end, error] = std::from_chars(first, last, value);
            // end != last refuses tokens the loop took but from_chars cannot read whole, such as
            // 1.2.3 or 1e.
            if (error != std::errc() || end != last)
                Fail("Invalid number");
            return TFormValue::OfFloat(value);
        }
        Int64 value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
            Fail("Invalid number");
        return TFormValue::OfInteger(value);
    }

    // Set elements are bare identifiers separated by commas, e.g. [fsBold, fsItalic], and [] is an
    // empty set; the separator is consumed before it is checked, so a wrong one fails at once.
    TFormValue Set() {
        Expect('[');
        TFormValue value;
        value.kind = TFormValueKind::Set;
        if (Peek() == ']') {
            ++pos_;
            return value;
        }
        for (;;) {
            value.names.push_back(Ident());
            const char c = Peek();
            ++pos_;
            if (c == ']')
                return value;
            if (c != ',')
                Fail("',' or ']' expected");
        }
    }

    // Items follow one another with no separators until ')'; at the end of the text Peek yields
    // '\0' and the loop fails here.
    TFormValue List() {
        const Level level(*this);
        Expect('(');
        TFormValue value;
        value.kind = TFormValueKind::List;
        while (Peek() != ')') {
            if (pos_ >= text_.size())
                Fail("')' expected");
            value.items.push_back(Value());
        }
        ++pos_;
        return value;
    }

    // Each item holds only name = value properties closed by "end"; the whole collection closes
    // with '>'.
    TFormValue Collection() {
        const Level level(*this);
        Expect('<');
        TFormValue value;
        value.kind = TFormValueKind::Collection;
        while (Peek() != '>') {
            if (!SameIdentifier(Ident(), "item"))
                Fail("'item' expected");
            TFormCollectionItem item;
            for (;;) {
                std::string name = Ident();
                if (SameIdentifier(name, "end"))
                    break;
                item.properties.push_back(Property(std::move(name)));
            }
            value.collectionItems.push_back(std::move(item));
        }
        ++pos_;
        return value;
    }

    // Hex digits, two to a byte, may wrap across lines, and a byte's two digits may be split by a
    // line break: high holds a pending high nibble from one run to the next, and Peek skips the
    // blanks between runs.
    TFormValue Binary() {
        Expect('{');
        std::string bytes;
        // Two digits to a byte, up to the closing brace.
        const std::size_t close = text_.find('}', pos_);
        // The distance to the first brace bounds the bytes the digits can give; reserving it only
        // saves reallocations.
        if (close != std::string::npos)
            bytes.reserve((close - pos_) / 2);
        int high = -1;
        for (;;) {
            const char c = Peek();
            if (c == '}') {
                ++pos_;
                break;
            }
            // The digits run on to the end of the line: taken a run at a time,
            // two digits to a step while they pair up.
            const std::size_t start = pos_;
            // The pairwise loop runs only with no nibble pending and stops at the first pair
            // holding a non-digit; the single-digit loop then takes an odd trailing digit or one
            // completing a pending nibble.
            if (high < 0)
                for (; pos_ + 1 < text_.size(); pos_ += 2) {
                    const int first = HexDigitValue(text_[pos_]), second = HexDigitValue(text_[pos_ + 1]);
                    if ((first | second) < 0)
                        break;
                    bytes += static_cast<char>((first << 4) | second);
                }
            for (; pos_ < text_.size(); ++pos_) {
                const int nibble = HexDigitValue(text_[pos_]);
                if (nibble < 0)
                    break;
                if (high < 0) {
                    high = nibble;
                } else {
                    bytes += static_cast<char>((high << 4) | nibble);
                    high = -1;
                }
            }
            // A run that took nothing means a character other than a hex digit, blank or '}' was
            // found; the end of the text lands here too, since neither loop can run there.
            if (pos_ == start)
                Fail("Invalid binary value");
        }
        // An odd count of digits overall leaves a nibble pending, e.g. {ABC}, and is refused.
        if (high >= 0)
            Fail("Invalid binary value");
        return TFormValue::OfBinary(std::move(bytes));
    }

    // Held by reference: the text must outlive the parser; ParseFormText passes a temporary that
    // lives to the end of the full expression, which includes ParseRoot.
    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;
};

// Bytes of the character at `i`: a lead byte takes only the continuation
// bytes that follow it, so a quote after a stray lead byte stays a
// character of its own (and is doubled).
std::size_t Utf8CharSize(const std::string& text, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte sets the expected length: below 0xC0 (ASCII or a stray continuation byte) 1,
    // below 0xE0 2, below 0xF0 3, otherwise 4; e.g. E4 B8 80 gives 3.
    const std::size_t expected = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::size_t size = 1;
    // Counting stops at the first byte that is no continuation byte or at the end of the text, so
    // a cut-off sequence yields fewer bytes than expected.
    while (size < expected && i + size < text.size() && (static_cast<unsigned char>(text[i + size]) & 0xC0) == 0x80)
        ++size;
    return size;
}

// Writes a TFormObject in the syntax TextParser reads, two spaces to an indent level and one
// property to a line; the output buffer is moved out, so one printer prints one tree.
class TextPrinter {
public:
    std::string Print(const TFormObject& root) {
        Object(root, 0);
        return std::move(out_);
    }

private:
    // Characters per string line; binary lines hold half as many bytes, so both carry about 64
    // columns of content.
    static constexpr std::size_t kLineChars = 64;

    void Indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }

    void Object(const TFormObject& object, int level) {
        Indent(level);
        out_ += object.kind == TFormObjectKind::Inherited ? "inherited "
                : object.kind == TFormObjectKind::Inline  ? "inline "
                                                          : "object ";
        // The name is written only when non-empty, matching the parser's form without a colon.
        if (!object.name.empty())
            out_ += object.name + ": ";
        out_ += object.className;
        // A negative childPos prints no index.
        if (object.childPos >= 0)
            out_ += " [" + std::to_string(object.childPos) + "]";
        out_ += '\n';
        // Properties are written before children; the parser accepts them interleaved, so a round
        // trip may reorder them.
        Properties(object.properties, level + 1);
        for (const TFormObject& child : object.children)
            Object(child, level + 1);
        Indent(level);
        out_ += "end\n";
    }

    void Properties(const std::vector<TFormProperty>& properties, int level) {
        for (const TFormProperty& prop : properties) {
            Indent(level);
            out_ += prop.name + " = ";
            Value(prop.value, level);
            out_ += '\n';
        }
    }

    // Values that span lines continue at level + 1.
    void Value(const TFormValue& value, int level) {
        switch (value.kind) {
        case TFormValueKind::Integer:
            out_ += std::to_string(value.integer);
            break;
        case TFormValueKind::Float:
            Float(value.real);
            break;
        // Strings and binary data continue their broken lines one level deeper than the property.
        case TFormValueKind::String:
            String(value.text, level + 1);
            break;
        case TFormValueKind::Ident:
            out_ += value.text;
            break;
        case TFormValueKind::Set:
            out_ += '[';
            for (std::size_t i = 0; i < value.names.size(); ++i)
                out_ += (i ? ", " : "") + value.names[i];
            out_ += ']';
            break;
        case TFormValueKind::List:
            // Each list item goes on its own line at level + 1 and ')' follows the last item
            // directly; an empty list prints ().
            out_ += '(';
            for (const TFormValue& item : value.items) {
                out_ += '\n';
                Indent(level + 1);
                Value(item, level + 1);
            }
            out_ += ')';
            break;
        case TFormValueKind::Collection:
            // Each item is written as item, its properties two levels in, then end; an empty
            // collection prints <>.
            out_ += '<';
            for (const TFormCollectionItem& item : value.collectionItems) {
                out_ += '\n';
                Indent(level + 1);
                out_ += "item\n";
                Properties(item.properties, level + 2);
                Indent(level + 1);
                out_ += "end";
            }
            out_ += '>';
            break;
        case TFormValueKind::Binary:
            Binary(value.bytes, level + 1);
            break;
        }
    }

    void Float(double v) {
        char buffer[64];
        // to_chars gives the shortest text that reads back to the same double; a whole number such
        // as 3 gets ".0" so it parses back as a float, while 1e+20 already holds an 'e'.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
        std::string text(buffer, end);
        if (std::isfinite(v) && text.find_first_of(".e") == std::string::npos)
            text += ".0";
        out_ += text;
    }

    // Printable characters in quotes, control characters as #nnn; lines of
    // about kLineChars characters joined by " +".
    void String(const std::string& text, int level) {
        // An empty string needs the explicit pair of quotes, since the loop writes nothing for it.
        if (text.empty()) {
            out_ += "''";
            return;
        }
        bool quoted = false;
        std::size_t onLine = 0;
        for (std::size_t i = 0; i < text.size();) {
            // onLine counts characters, not bytes, so a line of Chinese text holds 64 characters
            // though about three times as many bytes; at the break an open quote is closed and the
            // string goes on after " +" on a new indented line.
            if (onLine >= kLineChars) {
                if (quoted)
                    out_ += '\'';
                quoted = false;
                out_ += " +\n";
                Indent(level);
                onLine = 0;
            }
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Control characters below 0x20 close any open quote and go out as #nnn, e.g. a line
            // feed as #10, which the parser's # branch reads back.
            if (c < 0x20) {
                if (quoted)
                    out_ += '\'';
                quoted = false;
                out_ += '#' + std::to_string(c);
                ++i;
            } else {
                if (!quoted)
                    out_ += '\'';
                quoted = true;
                // A quote is doubled inside the quoted run, as the parser expects.
                if (c == '\'')
                    out_ += '\'';
                // A whole UTF-8 sequence is copied at once and counted as one character, so a line
                // break never splits one.
                const std::size_t size = Utf8CharSize(text, i);
                out_.append(text, i, size);
                i += size;
            }
            ++onLine;
        }
        if (quoted)
            out_ += '\'';
    }

    void Binary(const std::string& bytes, int level) {
        static const char hex[] = "0123456789ABCDEF";
        out_ += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Each line holds kLineChars / 2 bytes; a line break comes before the first byte too,
            // so the digits start on their own line, and empty data prints {}.
            if (i % (kLineChars / 2) == 0) {
                out_ += '\n';
                Indent(level);
            }
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            out_ += hex[b >> 4];
            out_ += hex[b & 15];
        }
        out_ += '}';
    }

    std::string out_;
};

}  // namespace

// A leading UTF-8 byte order mark is skipped; the copy made by substr is the text the parser
// refers to.
TFormObject ParseFormText(const std::string& text) {
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    return TextParser(text.substr(start)).ParseRoot();
}

std::string FormatFormText(const TFormObject& object) {
    return TextPrinter().Print(object);
}
