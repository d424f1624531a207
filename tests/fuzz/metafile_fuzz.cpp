// Metafile records played onto a small bitmap: the first byte picks a
// placeable Windows metafile fitted into the bitmap, a Windows metafile
// played as it is, or an enhanced metafile; the rest is the file. The DC
// must come back as it was and every object the records made be freed.
// The graphics platform, which a record that draws text would start, is
// started before the first input, so that every input finds it running.
#include "fuzz/fuzz_target.h"
#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/wingdi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureGraphicsPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes = FuzzBytes(data + 1, size - 1);
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateBitmap(64, 48, 1, 32, nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const DWORD objects = GetGuiResources(0, GR_GDIOBJECTS);
    const RECT rect{0, 0, 64, 48};
    switch (data[0] % 3) {
        case 0: PlayPlacedWindowsMetafile(dc, bytes, RECT{0, 0, 1000, 750}, rect); break;
        case 1: PlayWindowsMetafileRecords(dc, bytes); break;
        default: PlayEnhancedMetafileRecords(dc, bytes, rect); break;
    }
    FuzzCheck(SaveDC(dc) == 1, "no saved state left behind");
    RestoreDC(dc, -1);
    FuzzCheck(GetGuiResources(0, GR_GDIOBJECTS) == objects, "every object freed");
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
