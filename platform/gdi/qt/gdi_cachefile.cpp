/*
 * Builds the path of a named file in the program's own subfolder of the user's cache folder,
 * converted to the file-name code page.
 */
#include "platform/gdi/qt/gdi_cachefile.h"

#include <QStandardPaths>
#include <string>

#include "platform/rtl/codepage.h"

namespace gdi {

std::optional<AnsiString> ProgramCacheFile(std::string_view name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // An empty location returns nothing, so no path is rooted at the filesystem's top.
    if (folder.isEmpty()) return std::nullopt;
    return Utf8ToAnsi(folder.toStdString() + "/serviora/" + std::string(name));
}

}  // namespace gdi
