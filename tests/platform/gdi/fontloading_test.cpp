// The font database loaded on a thread of its own while a program starts:
// text then measures as it does when the fonts load on the painting thread.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/gdi/graphicsplatform.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

// The width of a line of Chinese and Latin text in the given face.
int LineWidth(const char* face) {
    MemoryDC dc(10, 10);
    HFONT font = MakeFont(face, -14);
    HGDIOBJ old = SelectObject(dc, font);
    const char text[] = "售后服务 Service";
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(sizeof text - 1), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    return size.cx;
}

// Each case starts a process of its own, whose first font is resolved while
// the loader runs; the width it measures comes back as its exit status and
// is compared with this process's own, loaded the ordinary way.
TEST(BackgroundFontLoad, TextMeasuresAsWithFontsLoadedInTheForeground) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* face : {"宋体", "Arial"}) {
        SCOPED_TRACE(face);
        EXPECT_EXIT(
            {
                LoadFontsInBackground();
                LoadFontsInBackground();  // a second call leaves the first load alone
                std::exit(LineWidth(face) % 256);
            },
            [face](int status) { return WIFEXITED(status) && WEXITSTATUS(status) == LineWidth(face) % 256; }, "");
    }
}

}  // namespace
