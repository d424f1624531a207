// LibreOffice as the reader of the files we write. Starting it costs many
// seconds, so a test gathers every file it wants read and has one process
// convert them all, in a profile kept in the test's own folder so that no
// other test running meanwhile takes it over.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_output.h"

// A test needing LibreOffice fails without it: `make test` installs it.
inline testing::AssertionResult LibreOfficeInstalled() {
    if (CommandOutput("command -v soffice").empty())
        return testing::AssertionFailure() << "soffice is missing: tools/install-deps installs libreoffice-calc-nogui";
    return testing::AssertionSuccess();
}

// Converts `files` of `folder` (a path ending in "/") with the converter's
// `options` (--convert-to and the like) in one process; the results land in
// `folder`.
inline void LibreOfficeConvert(const std::string& folder, const std::vector<std::string>& files,
                               const std::string& options) {
    std::string names;
    for (const std::string& file : files) names += " '" + file + "'";
    CommandOutput("cd '" + folder + "' && HOME='" + folder + "' soffice -env:UserInstallation=file://" + folder +
                  "profile --headless " + options + " --outdir '" + folder + "'" + names + " >/dev/null 2>&1");
}

// The table (in its text form, support/sheet_readers.h) LibreOffice's HTML
// import makes of `utf8`, whoever wrote the page: it drops every character
// beyond the BMP whose last 16 bits are a control code (𠀀 U+20000 among
// them), in any encoding and also when written as a character reference,
// and it computes a cell that reads as a formula (=1+1 gives 2). A
// comparison with it leaves those out.
inline std::string AsLibreOfficeReadsHtml(std::string utf8) {
    for (std::size_t at = 0; (at = utf8.find("\t=1+1\t", at)) != std::string::npos;) utf8.replace(at, 5, "\t2");
    std::string kept;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && at + k < utf8.size(); ++k) c = c << 6 | (utf8[at + k] & 0x3F);
        if (c < 0x10000 || (c & 0xFFFF) >= 0x20) kept.append(utf8, at, length);
        at += length;
    }
    return kept;
}

// A table LibreOffice's HTML import read (in its text form) without the
// line breaks it puts into a long text, one about every 16,000
// characters.
inline std::string WithoutLibreOfficeHtmlBreaks(std::string table) {
    for (std::size_t at = 0; (at = table.find("\\n", at)) != std::string::npos;) table.erase(at, 2);
    return table;
}

// Files read by LibreOffice's spreadsheet and saved as CSV in UTF-8, every
// value as stored rather than as shown (a 15-digit number whole).
class LibreOfficeSheets {
public:
    explicit LibreOfficeSheets(std::string folder) : folder_(std::move(folder)) {}

    // Adds a file of the folder (or of a folder in it); answers the path its
    // CSV will have, in the folder. An HTML table is handed over under a
    // workbook's name, as a spreadsheet opens a web table saved for it,
    // since the spreadsheet takes a ".htm" for a text document.
    std::string Add(const std::string& file) {
        std::string name = file;
        if (name.ends_with(".htm") || name.ends_with(".html")) {
            name = file + ".xls";
            CommandOutput("cp '" + folder_ + file + "' '" + folder_ + name + "'");
        }
        files_.push_back(name);
        const std::size_t slash = name.rfind('/') + 1;
        return folder_ + name.substr(slash, name.rfind('.') - slash) + ".csv";
    }

    // Converts every file added, in one process.
    void ConvertToCsv() const {
        LibreOfficeConvert(folder_, files_, "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false'");
    }

private:
    std::string folder_;
    std::vector<std::string> files_;
};
