// The ini classes over one in-memory model of the file, IniDocument, which
// keeps every line as it was read so that a write changes only its own line.
#include "platform/rtl/inifiles.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfileencoding.h"

class IniDocument {
public:
    void Parse(std::string_view bytes);
    std::string Serialize() const;

    // Calls `visit` with each key and value of the sections named `section`,
    // in file order, until it answers false.
    void ForEachEntry(const AnsiString& section,
                      const std::function<bool(const AnsiString& key, const AnsiString& value)>& visit) const;
    std::optional<AnsiString> Read(const AnsiString& section, const AnsiString& key) const;
    // Each section name once, in the spelling of its first header.
    std::vector<AnsiString> SectionNames() const;

    void Write(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    void DeleteKey(const AnsiString& section, const AnsiString& key);
    void EraseSection(const AnsiString& section);

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        Kind kind = Kind::Other;
        AnsiString text;
        AnsiString name;   // section or key
        AnsiString value;  // as read: trimmed and unquoted
    };
    // A section's lines: its header and the lines up to the next header.
    struct Range {
        std::size_t header, end;
    };
    // Where each section's lines and each key's first entry are, so that a
    // read costs a lookup rather than a scan of the file. Kept up by a
    // write; built anew on the first read after a deletion.
    struct Index {
        std::unordered_map<AnsiString, std::vector<Range>> sections;  // by upper-cased name
        std::unordered_map<AnsiString, std::size_t> entries;          // by EntryName: the first entry's line
    };

    static Line ParseLine(AnsiString text);
    // A new section of one entry at the end of the file, the index kept up.
    void AppendSection(const AnsiString& section, Line entry);
    static AnsiString EntryName(const AnsiString& section, const AnsiString& key);
    static AnsiString SectionKey(const AnsiString& name);
    const Index& Indexed() const;
    const std::vector<Range>& SectionRanges(const AnsiString& section) const;

    std::vector<Line> lines_;
    std::string lineBreak_ = "\r\n";
    mutable std::optional<Index> index_;
};

namespace {

// One pair of matching quotes around a value is not part of it.
AnsiString Unquote(const AnsiString& value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// A value ends at its first line break. CR and LF never occur inside a
// GB18030 character, so a byte search is safe.
AnsiString FirstLine(const AnsiString& value) { return value.substr(0, value.find_first_of("\r\n")); }

// Where the "]" that closes a section header starts in `text` (the header
// after its "["), npos when none: the first one that only blanks or a
// comment follow, else the last. A section name may hold brackets of its
// own (维修单[新版]), and a "]" byte may be the second byte of a character.
std::size_t ClosingBracket(const AnsiString& text) {
    std::size_t last = AnsiString::npos, followedByBlanks = AnsiString::npos;
    for (std::size_t at = 0; at < text.size(); at += AnsiCharSize(text, at)) {
        const bool single = AnsiCharSize(text, at) == 1;
        if (single && text[at] == ';' && followedByBlanks != AnsiString::npos) return followedByBlanks;
        if (single && text[at] == ']')
            followedByBlanks = last = at;
        else if (!single || static_cast<unsigned char>(text[at]) > ' ')
            followedByBlanks = AnsiString::npos;
    }
    return followedByBlanks != AnsiString::npos ? followedByBlanks : last;
}

// The text stored for `value`: its first line, between a pair of double
// quotes where reading would otherwise take blanks or quotes from its ends.
AnsiString StoredValue(const AnsiString& value) {
    const AnsiString line = FirstLine(value);
    return Unquote(Trim(line)) == line ? line : "\"" + line + "\"";
}

// The text stored for a key: between double quotes where reading would
// otherwise end it early (an "=" in it), take its line for a comment or a
// section (a leading ";" or "["), or take a quote of its own for one of
// these. '"' and "=" are below the range of trail bytes and no digit of a
// four-byte character.
AnsiString StoredKey(const AnsiString& key) {
    const AnsiString name = Trim(key);
    const bool plain = name.find('=') == AnsiString::npos && (name.empty() || (name[0] != ';' && name[0] != '[' && name[0] != '"'));
    return plain ? name : "\"" + name + "\"";
}

// Where a key stored between quotes (StoredKey) ends in `trimmed`: the
// quote that only blanks and then an "=" follow, npos when none does.
std::size_t ClosingQuoteOfKey(const AnsiString& trimmed) {
    if (trimmed.empty() || trimmed[0] != '"') return AnsiString::npos;
    for (std::size_t quote = trimmed.find('"', 1); quote != AnsiString::npos; quote = trimmed.find('"', quote + 1)) {
        const std::size_t next = trimmed.find_first_not_of(" \t", quote + 1);
        if (next != AnsiString::npos && trimmed[next] == '=') return quote;
    }
    return AnsiString::npos;
}

// Keeps a list's change notifications back while it is refilled.
class UpdateScope {
public:
    explicit UpdateScope(TStrings* strings) : strings_(strings) {
        strings_->BeginUpdate();
        strings_->Clear();
    }
    ~UpdateScope() { strings_->EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings* strings_;
};

}  // namespace

IniDocument::Line IniDocument::ParseLine(AnsiString text) {
    Line line;
    const AnsiString trimmed = Trim(text);
    line.text = std::move(text);
    if (const std::size_t quote = ClosingQuoteOfKey(trimmed); quote != AnsiString::npos) {
        line.kind = Kind::Entry;
        line.name = Trim(trimmed.substr(1, quote - 1));
        line.value = Unquote(Trim(trimmed.substr(trimmed.find('=', quote) + 1)));
        return line;
    }
    if (trimmed.empty() || trimmed[0] == ';') return line;
    if (trimmed[0] == '[') {
        const AnsiString rest = trimmed.substr(1);
        line.kind = Kind::Section;
        line.name = Trim(rest.substr(0, ClosingBracket(rest)));
        return line;
    }
    // "=" is below the range of trail bytes and no digit of a four-byte
    // character, so the first "=" byte is the first "=" character.
    const std::size_t equals = trimmed.find('=');
    if (equals == AnsiString::npos || equals == 0) return line;
    line.kind = Kind::Entry;
    line.name = Trim(trimmed.substr(0, equals));
    line.value = Unquote(Trim(trimmed.substr(equals + 1)));
    return line;
}

void IniDocument::Parse(std::string_view bytes) {
    lines_.clear();
    index_.reset();
    const std::size_t firstBreak = bytes.find_first_of("\r\n");
    if (firstBreak != std::string_view::npos) {
        const bool crlf = bytes[firstBreak] == '\r' && firstBreak + 1 < bytes.size() && bytes[firstBreak + 1] == '\n';
        lineBreak_ = crlf ? "\r\n" : std::string(1, bytes[firstBreak]);
    }
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        lines_.push_back(ParseLine(AnsiString(bytes.substr(start, end - start))));
        start = end;
        if (start < bytes.size() && bytes[start] == '\r') ++start;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
}

std::string IniDocument::Serialize() const {
    std::string bytes;
    for (const Line& line : lines_) bytes += line.text + lineBreak_;
    return bytes;
}

// Section and key names hold no line break, so one joins them unambiguously.
AnsiString IniDocument::EntryName(const AnsiString& section, const AnsiString& key) {
    return SectionKey(section) + '\n' + SectionKey(key);
}

// A name is read back trimmed, as its line is: one written with blanks at
// its ends is found again by the name it was written with.
AnsiString IniDocument::SectionKey(const AnsiString& name) { return UpperCase(Trim(name)); }

const IniDocument::Index& IniDocument::Indexed() const {
    if (index_) return *index_;
    Index index;
    index.entries.reserve(lines_.size());
    std::vector<Range>* open = nullptr;
    AnsiString openName;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Section) {
            if (open) open->back().end = i;
            openName = SectionKey(line.name);
            open = &index.sections[openName];
            open->push_back({i, lines_.size()});
        } else if (line.kind == Kind::Entry && open) {
            index.entries.emplace(openName + '\n' + SectionKey(line.name), i);
        }
    }
    return index_.emplace(std::move(index));
}

const std::vector<IniDocument::Range>& IniDocument::SectionRanges(const AnsiString& section) const {
    static const std::vector<Range> none;
    const auto& sections = Indexed().sections;
    const auto found = sections.find(SectionKey(section));
    return found == sections.end() ? none : found->second;
}

void IniDocument::ForEachEntry(const AnsiString& section,
                               const std::function<bool(const AnsiString&, const AnsiString&)>& visit) const {
    for (const Range& range : SectionRanges(section))
        for (std::size_t i = range.header + 1; i < range.end; ++i)
            if (lines_[i].kind == Kind::Entry && !visit(lines_[i].name, lines_[i].value)) return;
}

std::optional<AnsiString> IniDocument::Read(const AnsiString& section, const AnsiString& key) const {
    const auto& entries = Indexed().entries;
    const auto found = entries.find(EntryName(section, key));
    if (found == entries.end()) return std::nullopt;
    return lines_[found->second].value;
}

std::vector<AnsiString> IniDocument::SectionNames() const {
    // Names that differ only in case are one section (SameText is equality
    // of the upper-cased names).
    std::vector<AnsiString> names;
    std::unordered_set<AnsiString> seen;
    // Room for every name at once: growing the set and the list step by
    // step spends fresh memory on each step, which costs more than the
    // names themselves in a file of many sections.
    seen.reserve(lines_.size());
    for (const Line& line : lines_)
        if (line.kind == Kind::Section && seen.insert(UpperCase(line.name)).second) names.push_back(line.name);
    return names;
}

void IniDocument::Write(const AnsiString& section, const AnsiString& key, const AnsiString& value) {
    const auto& entries = Indexed().entries;
    if (const auto found = entries.find(EntryName(section, key)); found != entries.end()) {
        // The line keeps its name and kind, so the index still holds.
        Line& line = lines_[found->second];
        line = ParseLine(StoredKey(line.name) + "=" + StoredValue(value));
        return;
    }
    const std::vector<Range>& ranges = SectionRanges(section);
    Line entry = ParseLine(StoredKey(key) + "=" + StoredValue(value));
    if (ranges.empty()) {
        AppendSection(section, std::move(entry));
        return;
    }
    // After the section's last key, so blank lines and comments that lead
    // into the next section stay where they are.
    const Range first = ranges.front();
    std::size_t at = first.header + 1;
    for (std::size_t i = at; i < first.end; ++i)
        if (lines_[i].kind == Kind::Entry) at = i + 1;
    const AnsiString name = EntryName(lines_[first.header].name, entry.name);
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), std::move(entry));
    // The index follows the lines that moved down, so a file filled key by
    // key is not indexed anew for every key.
    Index& index = *index_;
    if (at + 1 == lines_.size()) {
        index.sections[SectionKey(section)].front().end = lines_.size();
    } else {
        for (auto& [entryName, line] : index.entries)
            if (line >= at) ++line;
        for (auto& [sectionName, sectionRanges] : index.sections)
            for (Range& range : sectionRanges) {
                if (range.header >= at) ++range.header;
                if (range.end >= at) ++range.end;
            }
    }
    index.entries.emplace(name, at);
}

void IniDocument::AppendSection(const AnsiString& section, Line entry) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(ParseLine(""));
    const std::size_t header = lines_.size();
    lines_.push_back(ParseLine("[" + section + "]"));
    const AnsiString name = EntryName(lines_[header].name, entry.name);
    lines_.push_back(std::move(entry));
    // The section that was last now ends at the new header.
    Index& index = *index_;
    for (std::size_t i = header; i-- > 0;)
        if (lines_[i].kind == Kind::Section) {
            index.sections[SectionKey(lines_[i].name)].back().end = header;
            break;
        }
    index.sections[SectionKey(lines_[header].name)].push_back({header, lines_.size()});
    index.entries.emplace(name, header + 1);
}

void IniDocument::DeleteKey(const AnsiString& section, const AnsiString& key) {
    const std::vector<Range> ranges = SectionRanges(section);
    index_.reset();
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        for (std::size_t i = range->end; i-- > range->header + 1;)
            if (lines_[i].kind == Kind::Entry && SameText(lines_[i].name, Trim(key)))
                lines_.erase(lines_.begin() + std::ptrdiff_t(i));
}

void IniDocument::EraseSection(const AnsiString& section) {
    const std::vector<Range> ranges = SectionRanges(section);
    index_.reset();
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
        lines_.erase(lines_.begin() + std::ptrdiff_t(range->header), lines_.begin() + std::ptrdiff_t(range->end));
}

// TCustomIniFile

TCustomIniFile::TCustomIniFile(AnsiString fileName) : fileName_(std::move(fileName)) {}

TCustomIniFile::~TCustomIniFile() = default;

bool TCustomIniFile::Load(IniDocument& document) const {
    std::string bytes;
    bool read = ReadFileBytes(fileName_, bytes);
    if (!read) {
        const int error = errno;
        bytes.clear();
        // A missing file holds no settings; one that is there and cannot be
        // read holds settings a write would drop.
        read = !FileExists(fileName_);
        errno = error;
    }
    // An editor may have saved the file in UTF-8 or UTF-16; it is read as
    // it says and written back in the code page.
    document.Parse(TextFileToAnsi(bytes));
    return read;
}

void TCustomIniFile::RefuseUnread() const {
    throw EIniFileException("无法读取设置文件“" + fileName_ + "”：" + SysErrorMessage(errno));
}

void TCustomIniFile::Save(const IniDocument& document) const {
    if (!WriteFileAtomically(fileName_, document.Serialize()))
        throw EIniFileException("无法写入设置文件“" + fileName_ + "”：" + SysErrorMessage(errno));
}

AnsiString TCustomIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                      const AnsiString& fallback) const {
    return Document().Read(section, ident).value_or(fallback);
}

void TCustomIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    Change([&](IniDocument& document) { document.Write(section, ident, value); });
}

Integer TCustomIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, Integer fallback) const {
    return StrToIntDef(ReadString(section, ident, ""), fallback);
}

void TCustomIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, Integer value) {
    WriteString(section, ident, IntToStr(value));
}

bool TCustomIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool fallback) const {
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

namespace {

// The value converted by `tryConvert`, or `fallback` for missing or bad text.
template <class T>
T ReadConverted(const AnsiString& text, T fallback, bool (*tryConvert)(const AnsiString&, T&)) {
    T value = fallback;
    return !text.empty() && tryConvert(text, value) ? value : fallback;
}

}  // namespace

double TCustomIniFile::ReadFloat(const AnsiString& section, const AnsiString& ident, double fallback) const {
    return ReadConverted(ReadString(section, ident, ""), fallback, TryStrToFloat);
}

void TCustomIniFile::WriteFloat(const AnsiString& section, const AnsiString& ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const AnsiString& section, const AnsiString& ident, TDateTime fallback) const {
    return ReadConverted(ReadString(section, ident, ""), fallback, TryStrToDate);
}

void TCustomIniFile::WriteDate(const AnsiString& section, const AnsiString& ident, TDateTime value) {
    WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const AnsiString& section, const AnsiString& ident,
                                       TDateTime fallback) const {
    return ReadConverted(ReadString(section, ident, ""), fallback, TryStrToDateTime);
}

void TCustomIniFile::WriteDateTime(const AnsiString& section, const AnsiString& ident, TDateTime value) {
    WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const AnsiString& section, const AnsiString& ident, TDateTime fallback) const {
    return ReadConverted(ReadString(section, ident, ""), fallback, TryStrToTime);
}

void TCustomIniFile::WriteTime(const AnsiString& section, const AnsiString& ident, TDateTime value) {
    WriteString(section, ident, TimeToStr(value));
}

void TCustomIniFile::ReadSection(const AnsiString& section, TStrings* strings) const {
    UpdateScope scope(strings);
    Document().ForEachEntry(section, [&](const AnsiString& key, const AnsiString&) {
        strings->Add(key);
        return true;
    });
}

void TCustomIniFile::ReadSections(TStrings* strings) const {
    UpdateScope scope(strings);
    const std::vector<AnsiString> names = Document().SectionNames();
    strings->SetCapacity(strings->Count() + int(names.size()));
    for (const AnsiString& name : names) strings->Add(name);
}

void TCustomIniFile::ReadSectionValues(const AnsiString& section, TStrings* strings) const {
    UpdateScope scope(strings);
    Document().ForEachEntry(section, [&](const AnsiString& key, const AnsiString& value) {
        strings->Add(key + "=" + value);
        return true;
    });
}

void TCustomIniFile::EraseSection(const AnsiString& section) {
    Change([&](IniDocument& document) { document.EraseSection(section); });
}

void TCustomIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    Change([&](IniDocument& document) { document.DeleteKey(section, ident); });
}

bool TCustomIniFile::SectionExists(const AnsiString& section) const {
    bool any = false;
    Document().ForEachEntry(section, [&](const AnsiString&, const AnsiString&) {
        any = true;
        return false;
    });
    return any;
}

bool TCustomIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    return Document().Read(section, ident).has_value();
}

// TIniFile

TIniFile::TIniFile(AnsiString fileName) : TCustomIniFile(std::move(fileName)) {}

TIniFile::~TIniFile() = default;

const IniDocument& TIniFile::Document() const {
    lastRead_ = std::make_unique<IniDocument>();
    Load(*lastRead_);
    return *lastRead_;
}

void TIniFile::Change(const std::function<void(IniDocument&)>& change) {
    IniDocument document;
    if (!Load(document)) RefuseUnread();
    change(document);
    Save(document);
}

// TMemIniFile

TMemIniFile::TMemIniFile(AnsiString fileName)
    : TCustomIniFile(std::move(fileName)), document_(std::make_unique<IniDocument>()) {
    if (!Load(*document_)) unreadError_ = errno;
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::UpdateFile() {
    if (unreadError_ != 0) {
        errno = unreadError_;
        RefuseUnread();
    }
    Save(*document_);
}

const IniDocument& TMemIniFile::Document() const { return *document_; }

void TMemIniFile::Change(const std::function<void(IniDocument&)>& change) { change(*document_); }
