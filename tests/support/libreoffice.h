// Converting files with LibreOffice, where it is installed. Each conversion
// runs in a profile kept in the caller's folder, so one another test runs
// meanwhile does not take it over.
#pragma once

#include <string>

#include "support/command_output.h"

inline bool LibreOfficeInstalled() { return !CommandOutput("command -v soffice").empty(); }

// Converts `file` in `folder` (a path ending in "/") with the converter's
// `options` (--convert-to and the like); the result lands in `folder`.
inline void LibreOfficeConvert(const std::string& folder, const std::string& file, const std::string& options) {
    CommandOutput("cd '" + folder + "' && HOME='" + folder + "' soffice -env:UserInstallation=file://" + folder +
                  "profile --headless " + options + " --outdir '" + folder + "' '" + file + "' >/dev/null 2>&1");
}
