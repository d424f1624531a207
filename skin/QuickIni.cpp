// The skin description reader.
#include "skin/QuickIni.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace {

// A lone "[" is not a header; both brackets are needed.
bool IsSectionHeader(const AnsiString& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

}  // namespace

void TQuickIni::LoadFromStream(TStream* stream) {
    lines_.clear();
    sections_.clear();
    sectionLines_.clear();
    lastSection_.clear();
    lastSectionLine_ = -1;
    // Sized from the current position to the end; the resize after it keeps only the bytes
    // actually read.
    AnsiString text(static_cast<std::size_t>(stream->Size() - stream->Position()), '\0');
    text.resize(stream->Read(text.data(), static_cast<Integer>(text.size())));
    // Text after a NUL is dropped. With no NUL, find gives npos and the size stays.
    text.resize(std::min(text.size(), text.find('\0')));
    // Lines end at a CR or an LF, read in place; blank lines drop out.
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        // A CR LF pair ends one line at the CR, and the empty line before the LF is dropped.
        end = std::min(text.find_first_of("\r\n", start), text.size());
        const AnsiString line = Trim(text.substr(start, end - start));
        if (line.empty() || line.front() == ';') continue;
        const bool header = IsSectionHeader(line);
        if (header) {
            // The index is taken before the push, so it is the header's own line.
            sections_.push_back({line, static_cast<int>(lines_.size())});
            // emplace does not overwrite, so of two headers equal in upper case the first one
            // wins.
            sectionLines_.emplace(AnsiUpperCase(line), static_cast<int>(lines_.size()));
        }
        const std::size_t equals = line.find('=');
        if (equals == AnsiString::npos)
            lines_.push_back({header, AnsiString(), line});
        else
            lines_.push_back({header, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
    }
}

void TQuickIni::ReadSections(TStrings* list) const {
    list->Clear();
    for (const TSectionHeader& section : sections_) {
        const AnsiString header = Trim(section.header);
        // Strips the brackets and then the inner spaces: "[ Main ]" gives "Main".
        list->Add(Trim(header.substr(1, header.size() - 2)));
    }
}

// AnsiSameText compares as AnsiUpperCase does.
int TQuickIni::SectionIndex(const AnsiString& name) const {
    // The cache matches the name exactly as asked, case included. A cached miss (-1) is never
    // reused because of the >= 0 guard.
    if (lastSectionLine_ >= 0 && name == lastSection_) return lastSectionLine_;
    const auto found = sectionLines_.find(AnsiUpperCase("[" + name + "]"));
    const int line = found == sectionLines_.end() ? -1 : found->second;
    lastSection_ = name;
    lastSectionLine_ = line;
    return line;
}

void TQuickIni::ReadString(const AnsiString& section, const AnsiString& key, AnsiString& value,
                           const AnsiString& defaultValue) const {
    value = defaultValue;
    const int header = lines_.empty() ? -1 : SectionIndex(section);
    if (header < 0) return;
    // The scan ends at the next header.
    for (std::size_t i = header + 1; i < lines_.size() && !lines_[i].header; ++i) {
        const TLine& line = lines_[i];
        // The first line with the key ends the search, even when its value is empty.
        if (!SameText(line.key, key)) continue;
        if (!line.value.empty()) value = line.value;
        return;
    }
}

Integer TQuickIni::ReadInteger(const AnsiString& section, const AnsiString& key, Integer defaultValue) const {
    AnsiString text;
    ReadString(section, key, text, "");
    // "0x1F" becomes "$1F", which StrToIntDef reads as hex. "0x" alone is too short and is left as
    // it is.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    return StrToIntDef(text, defaultValue);
}
