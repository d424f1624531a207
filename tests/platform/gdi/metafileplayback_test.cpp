// Playing Windows and enhanced metafiles onto a DC: the sample pictures
// against the renderings kept with the tests, the DC left as it was, and
// damaged files drawing what came before the damage.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <bit>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <fstream>
#include <iterator>

#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/metafileplayer.h"
#include "platform/gdi/metafiles.h"
#include "platform/gdi/qt/gdi_qt.h"
#include "platform/gdi/qt/gdi_vectorpage.h"
#include "platform/gdi/wingdi_emf.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WithoutPlaceableHeader(const std::string& wmf) { return wmf.substr(22); }

// A placeable metafile fitted into `rect`, its bounds from its header.
void PlayWmf(HDC dc, const std::string& wmf, RECT rect) {
    const auto word = [&](std::size_t at) { return int(std::int16_t(std::uint8_t(wmf[at]) | std::uint8_t(wmf[at + 1]) << 8)); };
    PlayPlacedWindowsMetafile(dc, WithoutPlaceableHeader(wmf), RECT{word(6), word(8), word(10), word(12)}, rect);
}

void PlayEmf(HDC dc, const std::string& emf, RECT rect) { PlayEnhancedMetafileRecords(dc, emf, rect); }

// Pixels differing by more than a little from the reference (text edges
// may differ between font builds); the rendering is kept for people to
// look at.
int DifferingPixels(HDC dc, const char* name) {
    const HBITMAP actual = HBITMAP(GetCurrentObject(dc, OBJ_BITMAP));
    const std::string png = EncodePng(actual);
    std::ofstream(ScreenshotDir() + name, std::ios::binary) << png;
    const std::string golden = ReadFile(std::string(GDI_GOLDEN_DIR) + name);
    if (golden.empty()) return 200 * 100;
    const HBITMAP expected = DecodeImage(golden.data(), golden.size());
    MemoryDC reference(200, 100);
    const HDC source = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(source, expected);
    BitBlt(reference, 0, 0, 200, 100, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(expected);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF a = GetPixel(dc, x, y), e = GetPixel(reference, x, y);
            const int d = std::abs(int(GetRValue(a)) - GetRValue(e)) + std::abs(int(GetGValue(a)) - GetGValue(e)) +
                          std::abs(int(GetBValue(a)) - GetBValue(e));
            if (d > 60) ++differing;
        }
    return differing;
}

// How many states the DC has saved.
int SavedStates(HDC dc) {
    const int level = SaveDC(dc);
    RestoreDC(dc, -1);
    return level - 1;
}

int DarkPixels(HDC dc, RECT area) {
    int dark = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(dc, x, y) == RGB(0, 0, 0)) ++dark;
    return dark;
}

// An XFORM's six numbers as a record holds them.
std::string Xform(float m11, float m12, float m21, float m22, float dx, float dy) {
    std::string out;
    for (float v : {m11, m12, m21, m22, dx, dy}) out += D32(std::bit_cast<std::uint32_t>(v));
    return out;
}

// An enhanced metafile played onto a square of `side` pixels, on the raster
// back end and on the vector one (its page played onto an image), as the
// screen and the printer draw it.
QImage PlayedOnPixels(const std::string& bytes, int side) {
    MemoryDC dc(side, side);
    PlayEmf(dc, bytes, RECT{0, 0, side, side});
    return gdi::BitmapImage(dc.bitmap())->copy().convertToFormat(QImage::Format_RGB32);
}

QImage PlayedOnVectors(const std::string& bytes, int side) {
    auto page = std::make_shared<gdi::VectorPage>(false);
    SurfaceDCOptions options{};
    options.size = {side, side};
    HDC dc = CreateVectorDC(options, page);
    PlayEmf(dc, bytes, RECT{0, 0, side, side});
    DeleteDC(dc);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page->Play(painter);
    painter.end();
    return image;
}

const std::pair<const char*, QImage (*)(const std::string&, int)> kBackEnds[] = {{"pixels", PlayedOnPixels},
                                                                                  {"vectors", PlayedOnVectors}};

}  // namespace

// What the records say, at the picture's own size: a red ellipse with a
// blue border, a green line and polyline, 维修 in black and the four
// colours of the bitmap.
TEST(MetafilePlayback, SamplePicturesRenderLikeTheirReferences) {
    struct Case {
        const char* name;
        void (*play)(HDC, const std::string&, RECT);
        std::string bytes;
    } cases[] = {{"metafile_wmf.png", PlayWmf, SampleWmf()}, {"metafile_emf.png", PlayEmf, SampleEmf()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDC dc(200, 100);
        c.play(dc, c.bytes, RECT{0, 0, 200, 100});
        EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 0, 0)) << "the ellipse's inside";
        EXPECT_EQ(GetPixel(dc, 50, 11), RGB(0, 0, 255)) << "its border";
        EXPECT_EQ(GetPixel(dc, 5, 5), kWhite) << "outside it";
        EXPECT_EQ(GetPixel(dc, 150, 10), RGB(0, 160, 0)) << "the line";
        EXPECT_EQ(GetPixel(dc, 165, 80), RGB(255, 0, 0)) << "the bitmap's top left";
        EXPECT_EQ(GetPixel(dc, 185, 80), RGB(0, 255, 0));
        EXPECT_EQ(GetPixel(dc, 165, 90), RGB(0, 0, 255));
        EXPECT_EQ(GetPixel(dc, 185, 90), RGB(255, 255, 0));
        EXPECT_GT(DarkPixels(dc, RECT{100, 45, 150, 72}), 40) << "the text";
        EXPECT_LE(DifferingPixels(dc, c.name), 200 * 100 / 50);
    }
}

// Fitted into another rectangle, the picture scales with it; the DC's
// mapping, objects and clip are as before, and every object is freed.
TEST(MetafilePlayback, FitsTheRectangleAndLeavesTheDcAsItWas) {
    for (const std::string& bytes : {SampleWmf(), SampleEmf()}) {
        const bool enhanced = bytes[0] == 1;
        SCOPED_TRACE(enhanced ? "enhanced" : "placeable");
        MemoryDC dc(400, 400);
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 2, 2, nullptr);
        SetViewportExtEx(dc, 1, 1, nullptr);  // logical units are half pixels
        IntersectClipRect(dc, 0, 0, 700, 700);
        const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH);
        const DWORD objects = GetGuiResources(0, GR_GDIOBJECTS);
        const RECT rect{200, 200, 600, 400};  // 200x100 pixels at (100, 100)
        (enhanced ? PlayEmf : PlayWmf)(dc, bytes, rect);
        EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), objects);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
        SIZE extent;
        GetWindowExtEx(dc, &extent);
        EXPECT_EQ(extent.cx, 2);
        RECT clip;
        GetClipBox(dc, &clip);
        EXPECT_EQ(clip.right, 700);
        SetMapMode(dc, MM_TEXT);
        EXPECT_EQ(GetPixel(dc, 150, 150), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 105, 105), kWhite);
        EXPECT_EQ(GetPixel(dc, 99, 150), kWhite) << "nothing left of the rectangle";
        EXPECT_EQ(GetPixel(dc, 285, 190), RGB(255, 255, 0));
    }
}

// A clip region of the metafile stays within the clip the DC had: a
// region covering everything draws only in the DC's clip.
TEST(MetafilePlayback, ClipRegionsStayWithinTheDcsClip) {
    EmfWriter e;
    RECT whole{-1000, -1000, 1000, 1000};
    e.AddBytes(75, D32(48) + D32(RGN_COPY) + D32(32) + D32(RDH_RECTANGLES) + D32(1) + D32(16) + D32(whole.left) +
                       D32(whole.top) + D32(whole.right) + D32(whole.bottom) + D32(whole.left) + D32(whole.top) +
                       D32(whole.right) + D32(whole.bottom));
    e.Add(39, {1, BS_SOLID, 0x0000FF, 0}).Add(37, {1}).Add(37, {0x80000000 | NULL_PEN});
    e.Add(43, {0, 0, 100, 100});
    e.Add(30, {0, 0, 50, 100});  // then only the left half
    e.Add(39, {2, BS_SOLID, 0xFF0000, 0}).Add(37, {2}).Add(43, {0, 0, 100, 100});
    MemoryDC dc(100, 100);
    IntersectClipRect(dc, 0, 0, 80, 100);
    PlayEnhancedMetafileRecords(dc, e.File(RECT{0, 0, 100 * 27000 / 1024, 100 * 20300 / 768}, 3), RECT{0, 0, 100, 100});
    EXPECT_EQ(GetPixel(dc, 20, 50), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 60, 50), RGB(255, 0, 0));
    SelectClipRgn(dc, 0);
    EXPECT_EQ(GetPixel(dc, 90, 50), kWhite) << "outside the DC's clip";
}

// PlayMetaFile plays onto the DC's own mapping; the metafile's mapping
// records change it only while it plays.
TEST(MetafilePlayback, PlayMetaFileUsesTheDcsMapping) {
    WmfWriter w;
    w.Add(0x0103, {MM_ANISOTROPIC}).Add(0x020C, {10, 10}).Add(0x020E, {20, 20});  // doubled
    w.Add(0x02FC, {BS_SOLID, 0x00FF, 0, 0}).Add(0x012D, {0}).Add(0x041B, {10, 10, 0, 0});
    const std::string bits = w.Bits(1);
    const HMETAFILE metafile = SetMetaFileBitsEx(UINT(bits.size()), reinterpret_cast<const BYTE*>(bits.data()));
    MemoryDC dc(60, 60);
    SetViewportOrgEx(dc, 10, 10, nullptr);
    EXPECT_TRUE(PlayMetaFile(dc, metafile));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 25, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 5), kWhite);
    EXPECT_EQ(GetPixel(dc, 35, 35), kWhite);
    EXPECT_FALSE(PlayMetaFile(dc, 0));
    DeleteMetaFile(metafile);
}

// Text bytes are in the font's character set: Chinese ones are the
// system's code page, Western ones the Western code page; the advances of
// a character's bytes add up.
TEST(MetafilePlayback, TextIsDecodedInTheFontsCharset) {
    struct Case {
        std::string bytes;
        BYTE charset;
        std::u16string text;
        std::vector<int> advances;
    } cases[] = {
        {"维a", GB2312_CHARSET, u"维a", {12, 5}},
        {"维a", DEFAULT_CHARSET, u"维a", {12, 5}},
        {"\x80\xE9", ANSI_CHARSET, u"\u20AC\u00E9", {7, 5}},
        {"\x81\x40", GB2312_CHARSET, u"丂", {11}},  // a trail byte below 0x80
    };
    for (const Case& c : cases) {
        std::vector<int> byteAdvances(c.bytes.size());
        for (std::size_t i = 0; i < c.bytes.size(); ++i) byteAdvances[i] = i + 1 == c.bytes.size() ? 5 : 6;
        if (c.charset == ANSI_CHARSET) byteAdvances = {7, 5};
        std::vector<int> advances;
        EXPECT_EQ(metafile::DecodeText(c.bytes, c.charset, byteAdvances, &advances), c.text);
        EXPECT_EQ(advances, c.advances);
    }
}

// Damaged files: every cut of the samples, sizes beyond the data, counts
// far beyond the record. Nothing is read past the data, the DC comes back
// as it was, and what came before the damage is drawn.
TEST(MetafilePlayback, DamagedFilesDrawWhatCameBeforeTheDamage) {
    const std::string wmf = SampleWmf(), emf = SampleEmf();
    const DWORD objects = GetGuiResources(0, GR_GDIOBJECTS);
    for (std::size_t size = 22; size < wmf.size(); ++size) {
        MemoryDC dc(200, 100);
        PlayWmf(dc, wmf.substr(0, size), RECT{0, 0, 200, 100});
    }
    for (std::size_t size = 0; size < emf.size(); ++size) {
        MemoryDC dc(200, 100);
        PlayEmf(dc, emf.substr(0, size), RECT{0, 0, 200, 100});
    }
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), objects);

    // Cut just after the ellipse: it is drawn, nothing after it is.
    const std::size_t afterEllipse = emf.find(std::string("\x2A\0\0\0\x18\0\0\0", 8)) + 24;
    {
        MemoryDC cut(200, 100);
        EXPECT_FALSE(PlayEnhancedMetafileRecords(cut, emf.substr(0, afterEllipse + 5), RECT{0, 0, 200, 100}));
        EXPECT_EQ(GetPixel(cut, 50, 50), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(cut, 150, 10), kWhite);
    }

    struct Hostile {
        const char* what;
        std::string bytes;
    } wmfs[] = {
        {"a record larger than the file", WmfWriter().Add(0x0418, {180, 180, 20, 20}).Bits(0).substr(0, 18) +
                                              D32(0x7FFFFFFF) + W16(0x0418) + W16(1)},
        {"a polygon of 32767 points in 3 words", WmfWriter().Add(0x0324, {32767, 1, 2}).Bits(0)},
        {"a polypolygon whose counts exceed the record",
         WmfWriter().Add(0x0538, {2, 30000, 30000, 1, 1, 2, 2}).Bits(0)},
        {"a text longer than its record", WmfWriter().Add(0x0521, {30000, 0x4141}).Bits(0)},
        {"an ext text with a negative count", WmfWriter().Add(0x0A32, {10, 10, -5, 0}).Bits(0)},
        {"a bitmap claiming 65535x65535", WmfWriter().AddBytes(0x0F43, D32(SRCCOPY) + W16(0) + std::string(16, '\1') +
                                                                           D32(40) + D32(65535) + D32(65535) + W16(1) +
                                                                           W16(32) + std::string(24, '\0')).Bits(0)},
        {"selecting and deleting objects never made", WmfWriter().Add(0x012D, {7}).Add(0x01F0, {65535}).Bits(0)},
        {"more objects than the table", WmfWriter().Add(0x02FC, {0, 0, 0, 0}).Add(0x02FC, {0, 0, 0, 0}).Bits(1)},
        {"restoring more than was saved", WmfWriter().Add(0x0127, {-5}).Add(0x0127, {3}).Bits(0)},
    };
    for (const Hostile& h : wmfs) {
        SCOPED_TRACE(h.what);
        MemoryDC dc(50, 50);
        PlayWindowsMetafileRecords(dc, h.bytes);
        EXPECT_EQ(SavedStates(dc), 0);
    }
    Hostile emfs[] = {
        {"a polygon count beyond the record", EmfWriter().Add(3, {0, 0, 0, 0, 0x40000000, 1, 2}).File({0, 0, 100, 100}, 1)},
        {"a polypolygon whose counts exceed the points",
         EmfWriter().Add(8, {0, 0, 0, 0, 2, 4, 0x7FFFFFFF, 0x7FFFFFFF, 1, 1, 2, 2}).File({0, 0, 100, 100}, 1)},
        {"text whose offset lies outside the record",
         EmfWriter().Add(84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0x10000000, 0x7FFFFFF0, 0, 0, 0, 0, 0, 0}).File({0, 0, 100, 100}, 1)},
        {"a bitmap whose offsets leave the record",
         EmfWriter().Add(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0xFFFFFFF0, 40, 80, 0xFFFFFFFF, 0, SRCCOPY, 9, 9})
             .File({0, 0, 100, 100}, 1)},
        {"a region of a billion rectangles", EmfWriter().Add(75, {48, RGN_COPY, 32, 1, 1000000000, 16, 0, 0, 9, 9})
                                                 .File({0, 0, 100, 100}, 1)},
        {"a pen with more style entries than bytes",
         EmfWriter().Add(95, {1, 0, 0, 0, 0, PS_USERSTYLE | PS_GEOMETRIC, 1, 0, 0, 0, 0x7FFFFFFF}).File({0, 0, 100, 100}, 2)},
        {"an object number beyond the table", EmfWriter().Add(39, {0x7FFFFFFF, 0, 0, 0}).Add(37, {0x7FFFFFFF})
                                                  .Add(40, {0x7FFFFFFF}).File({0, 0, 100, 100}, 1)},
        {"a record of size 0", EmfWriter().File({0, 0, 100, 100}, 1).substr(0, 88) + D32(42) + D32(0)},
        {"a header claiming more than the file", D32(1) + D32(0x7FFFFFFF) + std::string(80, '\0')},
        {"a Bézier curve of a million points in a small record",
         EmfWriter().Add(85, {0, 0, 0, 0, 1000000, 0, 0, 0x7FFF7FFF}).File({0, 0, 100, 100}, 1)},
    };
    for (const Hostile& h : emfs) {
        SCOPED_TRACE(h.what);
        MemoryDC dc(50, 50);
        PlayEnhancedMetafileRecords(dc, h.bytes, RECT{0, 0, 50, 50});
        EXPECT_EQ(SavedStates(dc), 0);
    }
    EXPECT_EQ(GetGuiResources(0, GR_GDIOBJECTS), objects);
}

// Text under a world transform is drawn as the transform shows it: a
// 20-pixel "HHH" three times as tall when scaled by 3, and running upwards
// when turned by 90 degrees; the ink's box is measured on the pixels.
TEST(MetafilePlayback, TextFollowsTheWorldTransform) {
    const auto text = [](const std::string& world, int x, int y) {
        std::string font = D32(1) + D32(-20) + D32(0) + D32(0) + D32(0) + D32(FW_NORMAL) + std::string(8, '\0');
        font.resize(4 + 28 + 64, '\0');
        const std::u16string chars = u"HHH";
        std::string utf16;
        for (char16_t c : chars) utf16 += W16(c);
        EmfWriter e;
        e.AddBytes(82, font).Add(37, {1}).Add(18, {TRANSPARENT}).Add(24, {0});
        if (!world.empty()) e.AddBytes(35, world);
        e.AddBytes(84, D32(0) + D32(0) + D32(0) + D32(0) + D32(1) + D32(0) + D32(0) + D32(x) + D32(y) +
                           D32(std::int64_t(chars.size())) + D32(76) + D32(0) + D32(0) + D32(0) + D32(0) + D32(0) +
                           D32(0) + utf16);
        return e.File(RECT{0, 0, 200 * 27000 / 1024, 200 * 20300 / 768}, 2);
    };
    const auto ink = [&](const std::string& bytes) {
        MemoryDC dc(200, 200);
        PlayEmf(dc, bytes, RECT{0, 0, 200, 200});
        RECT box{200, 200, -1, -1};
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetPixel(dc, x, y) != kWhite) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return SIZE{box.right - box.left, box.bottom - box.top};
    };
    const SIZE plain = ink(text("", 10, 10));
    ASSERT_GT(plain.cx, plain.cy + 10) << "three letters side by side";
    ASSERT_GT(plain.cy, 10);

    const SIZE scaled = ink(text(Xform(3, 0, 0, 3, 0, 0), 3, 3));
    EXPECT_NEAR(scaled.cy, 3 * plain.cy, 4) << "the letters three times as tall";
    EXPECT_NEAR(scaled.cx, 3 * plain.cx, 12) << "and as wide";

    // x' = y, y' = 190 - x: the baseline runs upwards from (10, 180).
    const SIZE turned = ink(text(Xform(0, -1, 1, 0, 0, 190), 10, 10));
    EXPECT_NEAR(turned.cx, plain.cy, 2) << "the letters' height lies across";
    EXPECT_NEAR(turned.cy, plain.cx, 2) << "the line runs up the page";
}

// A path widened by a pen is the area a line of that pen paints: filled,
// stroked and filled, or made the clip, it covers what the line drawn
// directly covers, on pixels and on a vector page alike (a 100x100
// picture where a unit is a pixel). As drawing programs write thick lines,
// with round, flat or square ends, joins and dashes. Where strokes cross,
// the widened figures overlap: they cover that area by the winding rule
// whatever rule the picture fills with.
TEST(MetafilePlayback, AWidenedPathCoversWhatItsPenDraws) {
    const auto emf = [](EmfWriter e) { return e.File(RECT{0, 0, 100 * 27000 / 1024, 100 * 20300 / 768}, 8); };
    const auto pen = [](int index, DWORD style, int width, COLORREF color) {
        return EmfWriter().Add(95, {index, 0, 0, 0, 0, PS_GEOMETRIC | style, width, BS_SOLID, color, 0, 0});
    };
    constexpr COLORREF red = 0x0000FF, green = 0x00FF00;
    // A line with a corner, drawn directly as one polyline, or as a path.
    const auto line = [](EmfWriter e) {
        return e.Add(4, {0, 0, 100, 100, 3, 15, 20, 80, 30, 40, 85});
    };
    const auto widened = [&](EmfWriter e) {
        return e.Add(59, {}).Add(27, {15, 20}).Add(54, {80, 30}).Add(54, {40, 85}).Add(60, {}).Add(66, {});
    };
    const DWORD round = PS_ENDCAP_ROUND | PS_JOIN_ROUND, dashed = PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_BEVEL;
    struct Case {
        const char* what;
        std::string widened, direct;
    } cases[] = {
        {"filled",
         emf(widened(pen(1, round, 16, red).Add(37, {1}).Add(39, {2, BS_SOLID, red, 0}).Add(37, {2})).Add(62, {0, 0, 100, 100})),
         emf(line(pen(1, round, 16, red).Add(37, {1})))},
        {"filled, dashed with flat ends and bevelled joins",
         emf(widened(pen(1, dashed, 8, red).Add(37, {1}).Add(39, {2, BS_SOLID, red, 0}).Add(37, {2})).Add(62, {0, 0, 100, 100})),
         emf(line(pen(1, dashed, 8, red).Add(37, {1})))},
        {"filled, square ends and mitred joins",
         emf(widened(pen(1, PS_ENDCAP_SQUARE | PS_JOIN_MITER, 12, red).Add(37, {1}).Add(39, {2, BS_SOLID, red, 0}).Add(37, {2}))
                 .Add(62, {0, 0, 100, 100})),
         emf(line(pen(1, PS_ENDCAP_SQUARE | PS_JOIN_MITER, 12, red).Add(37, {1})))},
        {"stroked with a pen of 8 and filled: a line of 24",
         emf(widened(pen(1, round, 16, red).Add(37, {1}))
                 .Add(95, {2, 0, 0, 0, 0, PS_GEOMETRIC | round, 8, BS_SOLID, red, 0, 0})
                 .Add(37, {2})
                 .Add(39, {3, BS_SOLID, red, 0})
                 .Add(37, {3})
                 .Add(63, {0, 0, 100, 100})),
         emf(line(pen(1, round, 24, red).Add(37, {1})))},
        {"two lines crossing, filled under the alternate rule: the crossing too",
         emf(pen(1, round, 24, red)
                 .Add(37, {1})
                 .Add(39, {2, BS_SOLID, red, 0})
                 .Add(37, {2})
                 .Add(19, {ALTERNATE})
                 .Add(59, {})
                 .Add(27, {15, 15})
                 .Add(54, {85, 85})
                 .Add(27, {85, 15})
                 .Add(54, {15, 85})
                 .Add(60, {})
                 .Add(66, {})
                 .Add(62, {0, 0, 100, 100})),
         emf(pen(1, round, 24, red).Add(37, {1}).Add(27, {15, 15}).Add(54, {85, 85}).Add(27, {85, 15}).Add(54, {15, 85}))},
        {"made the clip of a rectangle over the whole picture",
         emf(widened(pen(1, round, 16, red).Add(37, {1}))
                 .Add(67, {RGN_COPY})
                 .Add(37, {0x80000000 | NULL_PEN})
                 .Add(39, {2, BS_SOLID, green, 0})
                 .Add(37, {2})
                 .Add(43, {0, 0, 101, 101})),
         emf(line(pen(1, round, 16, green).Add(37, {1})))},
    };
    constexpr int kSide = 100;
    // The pixels of one picture whose colour differs from the other's by
    // more than a third of the scale, and those not white.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                count += std::abs(qRed(p) - qRed(q)) > 85 || std::abs(qGreen(p) - qGreen(q)) > 85 ||
                         std::abs(qBlue(p) - qBlue(q)) > 85;
            }
        return count;
    };
    const QImage blank = [] {
        QImage image(kSide, kSide, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    for (const Case& c : cases)
        for (const auto& [backEnd, render] : kBackEnds) {
            SCOPED_TRACE(std::string(c.what) + " on " + backEnd);
            const QImage direct = render(c.direct, kSide), played = render(c.widened, kSide);
            const int ink = differing(direct, blank);
            ASSERT_GT(ink, kSide * kSide / 20) << "the line drawn directly shows";
            EXPECT_LT(differing(played, direct), ink / 12) << "the widened path covers the line, edges aside";
        }
}

// A pen's width is in the units the world transform scales, as a chart or
// a logo placed by a transform is drawn: under a scale of 3 a 6-unit pen
// paints 18 rows, whether made by either pen record, drawn as a line or
// widened as a path and filled, and a rectangle's 4-unit border 12; a
// cosmetic pen stays a pixel. Counted down the picture's middle column,
// on the screen's back end and the printer's.
TEST(MetafilePlayback, APenIsAsWideAsTheWorldTransformMakesIt) {
    const auto emf = [](EmfWriter e) { return e.File(RECT{0, 0, 100 * 27000 / 1024, 100 * 20300 / 768}, 8); };
    constexpr COLORREF red = 0x0000FF;
    const auto scaled = [](EmfWriter e) { return e.AddBytes(35, Xform(3, 0, 0, 3, 0, 0)); };
    const auto extPen = [](EmfWriter e, DWORD style, int width) {
        return e.Add(95, {1, 0, 0, 0, 0, style, width, BS_SOLID, red, 0, 0}).Add(37, {1});
    };
    const auto line = [](EmfWriter e) { return e.Add(27, {5, 10}).Add(54, {28, 10}); };
    const DWORD flat = PS_GEOMETRIC | PS_ENDCAP_FLAT;
    struct Case {
        const char* what;
        std::string bytes;
        int rows;
    } cases[] = {
        {"a plain pen's line", emf(line(scaled(EmfWriter().Add(38, {1, PS_SOLID, 6, 0, red}).Add(37, {1})))), 18},
        {"an extended pen's line", emf(line(scaled(extPen(EmfWriter(), flat, 6)))), 18},
        {"the pen made after the transform", emf(line(extPen(scaled(EmfWriter()), flat, 6))), 18},
        {"a widened path filled",
         emf(line(scaled(extPen(EmfWriter(), flat, 6)).Add(39, {2, BS_SOLID, red, 0}).Add(37, {2}).Add(59, {}))
                 .Add(60, {})
                 .Add(66, {})
                 .Add(62, {0, 0, 100, 100})),
         18},
        {"a rectangle's border",
         emf(scaled(EmfWriter().Add(38, {1, PS_INSIDEFRAME, 4, 0, red}).Add(37, {1}).Add(37, {0x80000000 | NULL_BRUSH}))
                 .Add(43, {5, 5, 29, 29})),
         2 * 12},
        {"a cosmetic pen", emf(line(scaled(extPen(EmfWriter(), PS_COSMETIC, 1)))), 1},
        {"an unscaled pen", emf(line(extPen(EmfWriter(), flat, 18).AddBytes(35, Xform(1, 0, 0, 1, 30, 0)))), 18},
    };
    constexpr int kSide = 100;
    for (const Case& c : cases)
        for (const auto& [backEnd, render] : kBackEnds) {
            SCOPED_TRACE(std::string(c.what) + " on " + backEnd);
            const QImage image = render(c.bytes, kSide);
            int rows = 0;
            for (int y = 0; y < kSide; ++y) rows += qGreen(image.pixel(50, y)) < 128;
            EXPECT_NEAR(rows, c.rows, 1);
        }
}

// Under a transform that stretches one way more than the other, turns or
// shears, a geometric pen is its own shape transformed: its thickness
// across a line is what the transform makes of the pen's width across that
// line. A 6-unit pen with flat ends draws a 20-unit line, or the border of
// a 20 x 12 rectangle (its corners square or rounded), about the point the transform takes to the
// picture's centre; the ink is counted down the centre column and along
// the centre row, for the line drawn directly and widened as a path and
// filled, on the screen's back end and the printer's. A cosmetic pen
// stays a pixel wide whatever the transform.
TEST(MetafilePlayback, UnderAnUnevenTransformAPenIsItsShapeTransformed) {
    const auto emf = [](EmfWriter e) { return e.File(RECT{0, 0, 100 * 27000 / 1024, 100 * 20300 / 768}, 8); };
    constexpr COLORREF red = 0x0000FF;
    constexpr DWORD flat = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER;
    struct Transform {
        float m11, m12, m21, m22;
        // The transform, moved so that the unit (20, 10) lands on the centre.
        std::string Set() const {
            return Xform(m11, m12, m21, m22, 50 - (20 * m11 + 10 * m21), 50 - (20 * m12 + 10 * m22));
        }
    };
    const auto pen = [](EmfWriter e, DWORD style, int width) {
        return e.Add(95, {1, 0, 0, 0, 0, style, width, BS_SOLID, red, 0, 0}).Add(37, {1});
    };
    const auto line = [&](const Transform& t, DWORD style) {
        return emf(pen(EmfWriter().AddBytes(35, t.Set()), style, 6).Add(27, {10, 10}).Add(54, {30, 10}));
    };
    const auto widened = [&](const Transform& t) {
        return emf(pen(EmfWriter().AddBytes(35, t.Set()), flat, 6)
                       .Add(39, {2, BS_SOLID, red, 0})
                       .Add(37, {2})
                       .Add(59, {})
                       .Add(27, {10, 10})
                       .Add(54, {30, 10})
                       .Add(60, {})
                       .Add(66, {})
                       .Add(62, {0, 0, 100, 100}));
    };
    const auto border = [&](const Transform& t, bool rounded) {
        EmfWriter e = pen(EmfWriter().AddBytes(35, t.Set()), flat, 6).Add(37, {0x80000000 | NULL_BRUSH});
        return emf(rounded ? e.Add(44, {10, 4, 30, 16, 6, 6}) : e.Add(43, {10, 4, 30, 16}));
    };
    constexpr Transform tall{1, 0, 0, 3}, wide{3, 0, 0, 1}, even{2, 0, 0, 2}, tallTurned{0, 1, -3, 0},
        sheared{1, 1, 0, 1};
    struct Case {
        const char* what;
        std::string bytes;
        int column, row;
    } cases[] = {
        {"a line stretched 3 down", line(tall, flat), 18, 20},
        {"a line stretched 3 across", line(wide, flat), 6, 60},
        {"a line scaled 2 both ways", line(even, flat), 12, 40},
        {"a line stretched 3 down and turned a quarter", line(tallTurned, flat), 20, 18},
        {"a line sheared into a diagonal", line(sheared, flat), 6, 6},
        {"a widened line stretched 3 down", widened(tall), 18, 20},
        {"a widened line stretched 3 across", widened(wide), 6, 60},
        {"a widened line scaled 2 both ways", widened(even), 12, 40},
        {"a widened line stretched 3 down and turned a quarter", widened(tallTurned), 20, 18},
        {"a widened line sheared into a diagonal", widened(sheared), 6, 6},
        {"a rectangle's border stretched 3 down", border(tall, false), 2 * 18, 2 * 6},
        {"a rectangle's border stretched 3 down and turned a quarter", border(tallTurned, false), 2 * 6, 2 * 18},
        {"a rounded rectangle's border stretched 3 down", border(tall, true), 2 * 18, 2 * 6},
        {"a cosmetic pen's line stretched 3 down", line(tall, PS_COSMETIC), 1, 20},
        {"a cosmetic pen's line stretched 3 down and turned", line(tallTurned, PS_COSMETIC), 20, 1},
    };
    constexpr int kSide = 100;
    for (const Case& c : cases)
        for (const auto& [backEnd, render] : kBackEnds) {
            SCOPED_TRACE(std::string(c.what) + " on " + backEnd);
            const QImage image = render(c.bytes, kSide);
            int column = 0, row = 0;
            for (int i = 0; i < kSide; ++i) {
                column += qGreen(image.pixel(kSide / 2, i)) < 128;
                row += qGreen(image.pixel(i, kSide / 2)) < 128;
            }
            EXPECT_NEAR(column, c.column, 1) << "down the centre column";
            EXPECT_NEAR(row, c.row, 1) << "along the centre row";
        }
}

// The records beyond the sample, each drawn on a 100x100 picture of a
// 100x100 rectangle, where one unit is one pixel.
TEST(MetafilePlayback, RecordsDrawWhatTheySay) {
    const auto emf = [](EmfWriter e) { return e.File(RECT{0, 0, 100 * 27000 / 1024, 100 * 20300 / 768}, 8); };
    const auto wmf = [](WmfWriter w) { return w.Placeable(RECT{0, 0, 100, 100}, 96, 8); };
    const auto redBrush = [](int index) { return EmfWriter().Add(39, {index, BS_SOLID, 0x0000FF, 0}).Add(37, {index}); };
    struct Probe {
        int x, y;
        COLORREF color;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Probe> probes;
    } cases[] = {
        {"a DIB pattern brush repeats its bitmap",
         emf(EmfWriter()
                 .AddBytes(94, D32(1) + D32(DIB_RGB_COLORS) + D32(32) + D32(40) + D32(72) + D32(16) + DibHeader() + DibRows())
                 .Add(37, {1})
                 .Add(37, {0x80000000 | NULL_PEN})
                 .Add(43, {0, 0, 101, 101})),
         {{0, 0, RGB(255, 0, 0)}, {1, 0, RGB(0, 255, 0)}, {0, 1, RGB(0, 0, 255)}, {3, 3, RGB(255, 255, 0)}}},
        {"hundredths of a millimetre, y upwards",
         emf(redBrush(1).Add(17, {MM_HIMETRIC}).Add(43, {0, 0, 1000, -1000})),
         {{18, 18, RGB(255, 0, 0)}, {18, 45, RGB(255, 255, 255)}}},
        {"a restored state takes the brush back",
         emf(EmfWriter().Add(33, {}).Add(39, {1, BS_SOLID, 0x0000FF, 0}).Add(37, {1}).Add(34, {-1}).Add(43, {10, 10, 90, 90})),
         {{50, 50, RGB(255, 255, 255)}, {10, 50, RGB(0, 0, 0)}}},
        {"an excluded rectangle is left alone",
         emf(redBrush(1).Add(29, {40, 40, 60, 60}).Add(43, {0, 0, 100, 100})),
         {{20, 20, RGB(255, 0, 0)}, {50, 50, RGB(255, 255, 255)}}},
        {"a pie is filled between its radii",
         emf(redBrush(1).Add(47, {0, 0, 100, 100, 100, 50, 50, 0})),
         {{70, 30, RGB(255, 0, 0)}, {30, 70, RGB(255, 255, 255)}}},
        {"a bit-block without a bitmap paints the brush",
         emf(redBrush(1).Add(76, {0, 0, 0, 0, 10, 10, 30, 30, PATCOPY, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
         {{20, 20, RGB(255, 0, 0)}, {50, 50, RGB(255, 255, 255)}}},
        {"an ANSI text record in a Chinese font",
         emf(EmfWriter()
                 .AddBytes(82, D32(1) + D32(-40) + std::string(16, '\0') + std::string("\0\0\0", 3) + char(GB2312_CHARSET) +
                                   std::string(68, '\0'))
                 .Add(37, {1})
                 .AddBytes(83, D32(0) + D32(0) + D32(0) + D32(0) + D32(1) + D32(0) + D32(0) + D32(10) + D32(10) + D32(4) +
                                   D32(76) + D32(0) + std::string(20, '\0') + "维修")),
         {}},
        {"a polypolygon fills each polygon",
         wmf(WmfWriter().Add(0x02FC, {BS_SOLID, 0x00FF, 0, 0}).Add(0x012D, {0}).Add(0x0538, {2, 4, 4, 0, 0, 40, 0, 40, 40, 0, 40,
                                                                                            60, 60, 100, 60, 100, 100, 60, 100})),
         {{20, 20, RGB(255, 0, 0)}, {80, 80, RGB(255, 0, 0)}, {50, 50, RGB(255, 255, 255)}}},
        {"an opaque text rectangle in the background colour",
         wmf(WmfWriter().Add(0x0201, {0x00FF, 0}).Add(0x0A32, {10, 10, 0, ETO_OPAQUE, 20, 20, 80, 80})),
         {{50, 50, RGB(255, 0, 0)}, {10, 10, RGB(255, 255, 255)}}},
        {"a path of lines is filled",
         emf(redBrush(1)
                 .Add(59, {})
                 .Add(27, {10, 10})
                 .Add(54, {90, 10})
                 .Add(54, {10, 90})
                 .Add(61, {})
                 .Add(60, {})
                 .Add(62, {0, 0, 100, 100})),
         {{20, 20, RGB(255, 0, 0)}, {40, 20, RGB(255, 0, 0)}, {80, 80, kWhite}}},
        {"a path of curves is filled and stroked",
         emf(redBrush(1)
                 .Add(59, {})
                 .Add(27, {50, 10})
                 .AddBytes(88, D32(0) + D32(0) + D32(0) + D32(0) + D32(6) + W16(95) + W16(10) + W16(95) + W16(90) +
                                   W16(50) + W16(90) + W16(5) + W16(90) + W16(5) + W16(10) + W16(50) + W16(10))
                 .Add(60, {})
                 .Add(63, {0, 0, 100, 100})),
         {{50, 50, RGB(255, 0, 0)}, {2, 50, kWhite}}},
        {"a stroked path draws the outline only",
         emf(redBrush(1).Add(59, {}).Add(43, {10, 10, 90, 90}).Add(60, {}).Add(64, {0, 0, 100, 100})),
         {{50, 50, kWhite}, {10, 50, RGB(0, 0, 0)}}},
        {"a path given up draws nothing",
         emf(redBrush(1).Add(59, {}).Add(43, {10, 10, 90, 90}).Add(68, {}).Add(62, {0, 0, 100, 100})),
         {{50, 50, kWhite}}},
        {"a path made the clip keeps what follows inside it",
         emf(redBrush(1)
                 .Add(37, {0x80000000 | NULL_PEN})
                 .Add(59, {})
                 .Add(43, {0, 0, 50, 100})
                 .Add(60, {})
                 .Add(67, {RGN_COPY})
                 .Add(43, {0, 0, 101, 101})),
         {{25, 50, RGB(255, 0, 0)}, {75, 50, kWhite}}},
        {"a pie in a path fills its quarter",
         emf(redBrush(1)
                 .Add(37, {0x80000000 | NULL_PEN})
                 .Add(59, {})
                 .Add(47, {0, 0, 100, 100, 100, 50, 50, 0})
                 .Add(60, {})
                 .Add(62, {0, 0, 100, 100})),
         {{70, 30, RGB(255, 0, 0)}, {30, 70, kWhite}, {30, 30, kWhite}}},
        {"an arc drawn on from the centre in a path closes a quarter",
         emf(redBrush(1)
                 .Add(37, {0x80000000 | NULL_PEN})
                 .Add(59, {})
                 .Add(27, {50, 50})
                 .Add(55, {0, 0, 100, 100, 100, 50, 50, 0})
                 .Add(61, {})
                 .Add(60, {})
                 .Add(62, {0, 0, 100, 100})),
         {{70, 30, RGB(255, 0, 0)}, {30, 70, kWhite}, {70, 70, kWhite}}},
        {"a world transform halves a rectangle",
         emf(redBrush(1).AddBytes(35, Xform(0.5f, 0, 0, 0.5f, 0, 0)).Add(43, {0, 0, 100, 100})),
         {{25, 25, RGB(255, 0, 0)}, {75, 75, kWhite}}},
        {"a transform multiplied in on the left applies first",
         emf(redBrush(1)
                 .AddBytes(35, Xform(0.5f, 0, 0, 0.5f, 0, 0))
                 .AddBytes(36, Xform(1, 0, 0, 1, 50, 0) + D32(2))
                 .Add(43, {0, 0, 100, 100})),
         {{50, 25, RGB(255, 0, 0)}, {10, 25, kWhite}, {50, 75, kWhite}}},
        {"a state restored takes its transform back",
         emf(redBrush(1)
                 .Add(33, {})
                 .AddBytes(35, Xform(0.25f, 0, 0, 0.25f, 0, 0))
                 .Add(34, {-1})
                 .Add(43, {0, 0, 100, 100})),
         {{75, 75, RGB(255, 0, 0)}}},
        {"a turned rectangle is a diamond",
         emf(redBrush(1)
                 .Add(37, {0x80000000 | NULL_PEN})
                 .AddBytes(35, Xform(0.7071f, 0.7071f, -0.7071f, 0.7071f, 50, 0))
                 .Add(43, {0, 0, 40, 40})),
         {{50, 28, RGB(255, 0, 0)}, {26, 5, kWhite}, {74, 5, kWhite}}},
        {"a rectangle reaching to the end of the coordinates (132 bytes) draws its near edges",
         emf(EmfWriter().Add(43, {1, 3, 2000000000, 20})),
         {{1, 10, RGB(0, 0, 0)}, {50, 3, RGB(0, 0, 0)}, {50, 10, RGB(255, 255, 255)}}},
        {"a bitmap set to the device in two bands of one scan line each, bottom line first",
         emf(EmfWriter()
                 .AddBytes(80, D32(0) + D32(0) + D32(0) + D32(0) + D32(5) + D32(5) + D32(0) + D32(0) + D32(2) + D32(2) +
                                   D32(76) + D32(40) + D32(116) + D32(8) + D32(DIB_RGB_COLORS) + D32(0) + D32(1) +
                                   DibHeader() + DibRows().substr(0, 8))
                 .AddBytes(80, D32(0) + D32(0) + D32(0) + D32(0) + D32(5) + D32(5) + D32(0) + D32(0) + D32(2) + D32(2) +
                                   D32(76) + D32(40) + D32(116) + D32(8) + D32(DIB_RGB_COLORS) + D32(1) + D32(1) +
                                   DibHeader() + DibRows().substr(8))),
         {{5, 5, RGB(255, 0, 0)}, {6, 5, RGB(0, 255, 0)}, {5, 6, RGB(0, 0, 255)}, {6, 6, RGB(255, 255, 0)}}},
        {"a bitmap blitted one to one",
         wmf(WmfWriter().AddBytes(0x0940, D32(SRCCOPY) + W16(0) + W16(0) + W16(2) + W16(2) + W16(5) + W16(5) + DibHeader() +
                                              DibRows())),
         {{5, 5, RGB(255, 0, 0)}, {6, 6, RGB(255, 255, 0)}, {7, 7, RGB(255, 255, 255)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryDC dc(100, 100);
        (c.bytes[0] == 1 ? PlayEmf : PlayWmf)(dc, c.bytes, RECT{0, 0, 100, 100});
        for (const Probe& p : c.probes) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.color) << p.x << "," << p.y;
        if (c.probes.empty()) {
            EXPECT_GT(DarkPixels(dc, RECT{10, 10, 60, 50}), 30);
        }
    }
}
