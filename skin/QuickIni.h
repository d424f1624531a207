// TQuickIni: the skin description, an ini-style text held in memory: a
// section found by its name, then answered by a scan of its lines.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

class TQuickIni : public TObject {
    SERVIORA_CLASS(TQuickIni, TObject)
public:
    // Replaces the content with the text from the stream's position on.
    void LoadFromStream(TStream* stream);
    // The section names, without their brackets.
    void ReadSections(TStrings* list) const;
    // The line of the header "[Name]" (any case), or -1.
    int SectionIndex(const AnsiString& name) const;
    // The first line of the section with that key decides; an empty value
    // or no such line leaves Default.
    void ReadString(const AnsiString& section, const AnsiString& key, AnsiString& value,
                    const AnsiString& defaultValue) const;
    // Decimal, "$hex" or "0xhex"; Default when empty or not a number.
    Integer ReadInteger(const AnsiString& section, const AnsiString& key, Integer defaultValue) const;

private:
    struct TSectionHeader {
        AnsiString header;  // "[Name]" as written
        int line;
    };

    // A line's key and value, trimmed once at load: a skin's description is
    // asked for hundreds of keys, each found by a scan of its section.
    struct TLine {
        bool header;
        AnsiString key;    // empty on a line without "="
        AnsiString value;  // the whole line on a line without "="
    };

    std::vector<TLine> lines_;
    std::vector<TSectionHeader> sections_;
    // The line of each header by its AnsiUpperCase, the first of equal ones.
    std::unordered_map<AnsiString, int> sectionLines_;
    // The section asked for last, as asked, and its header's line: a
    // description is read a section at a time.
    mutable AnsiString lastSection_;
    mutable int lastSectionLine_ = -1;
};
