// Windows-metafile handles over a handle table of byte strings.
#include "platform/gdi/metafiles.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/handles.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/rtl/programlong.h"

namespace {

// Like the other handle tables, kept through the whole of exit.
HandleTable<std::string>& Metafiles() {
    // The table is built on first use and reached only through Metafiles(); like the other handle
    // tables it is kept through the whole of exit.
    static ProgramLong<HandleTable<std::string>> metafiles{HandleKind::MetaFile};
    return *metafiles;
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    // A null pointer or zero size gives handle 0; otherwise the bytes are copied into a string the
    // table owns.
    if (!data || size == 0) return 0;
    return Metafiles().Add(std::make_unique<std::string>(reinterpret_cast<const char*>(data), size));
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* data) {
    // A handle of another kind is refused with 0 before any lookup.
    if (KindOfHandle(metafile) != HandleKind::MetaFile) return 0;
    const std::string* bytes = Metafiles().Find(metafile);
    if (!bytes) return 0;
    if (!data) return UINT(bytes->size());
    // Copies the smaller of `size` and the stored size: 100 bytes stored and `size` 40 copies and
    // answers 40.
    const UINT count = std::min(size, UINT(bytes->size()));
    std::memcpy(data, bytes->data(), count);
    return count;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    // FALSE for a handle of another kind or one not in the table.
    return KindOfHandle(metafile) == HandleKind::MetaFile && Metafiles().Remove(metafile) ? TRUE : FALSE;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
    if (KindOfHandle(metafile) != HandleKind::MetaFile) return FALSE;
    const std::string* bytes = Metafiles().Find(metafile);
    return bytes && PlayWindowsMetafileRecords(dc, *bytes) ? TRUE : FALSE;
}
