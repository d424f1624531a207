/*
 * Embedded resources are looked up by name or number and turned into bitmaps, icons and cursors,
 * checked through the platform's Windows-style calls and through TBitmap. Each test loads a
 * resource, draws or reads it, and checks pixels at known places. For icons, the drawing is made
 * over a lime fill, so pixels left lime show where the icon's mask is transparent. The tests also
 * check what comes back for a missing name or a null handle: 0 from the handle calls, EResNotFound
 * from TBitmap.
 */
#include <gtest/gtest.h>

#include "platform/rtl/formresources.h"
#include "platform/ui/graphic.h"
#include "platform/win/resources.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"

namespace {

// The same bitmap is asked for as "testglyph", "TestGlyph" and "TESTGLYPH", so the lookup is
// expected to ignore case. The raw data must begin with the "BM" file header.
TEST(Resources, EmbeddedBitmapsLoadByName) {
    const EmbeddedResource* r = FindEmbeddedResource("bitmap", "testglyph");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data), 2), "BM");
    TBitmap glyph;
    glyph.LoadFromResourceName(HInstance, "TestGlyph");
    EXPECT_EQ(glyph.Width(), 8);
    EXPECT_EQ(glyph.Height(), 6);
    EXPECT_EQ(glyph.PixelFormat(), pf24bit);
    EXPECT_EQ(glyph.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(glyph.Canvas()->Pixels(1, 3), clRed);
    EXPECT_EQ(glyph.Canvas()->Pixels(6, 3), clBlue);
    HBITMAP h = LoadBitmap(HInstance, "TESTGLYPH");
    EXPECT_NE(h, 0u);
    DeleteObject(h);
    EXPECT_THROW(glyph.LoadFromResourceName(HInstance, "NOSUCH"), EResNotFound);
    EXPECT_EQ(LoadBitmap(HInstance, "NOSUCH"), 0u);
}

TEST(Resources, EmbeddedIconsLoadByName) {
    HICON icon = LoadIcon(HInstance, "MainIcon");
    ASSERT_NE(icon, 0u);
    TBitmap dest;
    dest.SetSize(4, 4);
    dest.Canvas()->Brush()->SetColor(clLime);
    dest.Canvas()->FillRect(Rect(0, 0, 4, 4));
    DrawIconEx(dest.Canvas()->Handle(), 0, 0, icon, 0, 0, 0, 0, DI_NORMAL);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 0), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(3, 3), clRed);
    DestroyIcon(icon);
    EXPECT_EQ(LoadIcon(HInstance, "NOSUCH"), 0u);
}

// LR_COPYFROMRESOURCE with 8x8 scales the colour and mask images together. The lime at (1,1) shows
// that a masked pixel of the original now covers a larger block.
TEST(Resources, CopyImageStretchesAnIconWithItsMask) {
    HICON icon = LoadIcon(HInstance, "MainIcon");
    ASSERT_NE(icon, 0u);
    HICON large = CopyImage(icon, IMAGE_ICON, 8, 8, LR_COPYFROMRESOURCE);
    ASSERT_NE(large, 0u);
    ASSERT_NE(large, icon);
    TBitmap dest;
    dest.SetSize(8, 8);
    dest.Canvas()->Brush()->SetColor(clLime);
    dest.Canvas()->FillRect(Rect(0, 0, 8, 8));
    DrawIconEx(dest.Canvas()->Handle(), 0, 0, large, 0, 0, 0, 0, DI_NORMAL);
    EXPECT_EQ(dest.Canvas()->Pixels(1, 1), clLime);  // the hole grew with the image
    EXPECT_EQ(dest.Canvas()->Pixels(2, 0), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(7, 7), clRed);
    DestroyIcon(large);
    EXPECT_EQ(CopyImage(icon, IMAGE_ICON, 8, 8, LR_COPYDELETEORG) != 0, true);
    EXPECT_EQ(CopyIcon(icon), 0u);  // the original went with LR_COPYDELETEORG
    EXPECT_EQ(CopyImage(0, IMAGE_ICON, 8, 8, 0), 0u);
}

}  // namespace

// A numeric id and its "#4242" string form must give the same handle. A repeated load must hand
// back the first handle rather than a new one. A 0 instance falls back to the stock cursors.
TEST(Resources, NumberedCursorsOfTheProgramLoad) {
    const HCURSOR cursor = LoadCursor(HInstance, std::uintptr_t(4242));
    ASSERT_NE(cursor, HCURSOR(0));
    EXPECT_EQ(LoadCursor(HInstance, std::uintptr_t(4242)), cursor) << "loaded once";
    EXPECT_EQ(LoadCursor(HInstance, "#4242"), cursor);
    EXPECT_EQ(LoadCursor(HInstance, std::uintptr_t(4243)), HCURSOR(0));
    EXPECT_NE(LoadCursor(0, IDC_ARROW), HCURSOR(0));
}
