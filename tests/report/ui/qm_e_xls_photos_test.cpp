// Photos in an HTML export, read back as a browser and an image tool would
// find them: Python's html.parser follows each picture the sheet's page
// names, and Python, reading each BMP's rows itself, tells what it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export_fixture.h"
#include "platform/rtl/streams.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_pictureview.h"
#include "report/ui/qm_e_xls.h"
#include "support/command_output.h"
#include "support/jpeg_scans.h"
#include "support/photo_files.h"
#include "support/temp_dir.h"
#include "tests/report/core/damaged_bmp.h"

namespace {

class HTMLPhotos : public testing::Test, public ExportPages {
protected:
    static std::unique_ptr<TQmView> Picture(TGraphic* graphic, int left, int top, int width, int height) {
        std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
        view->SetspBounds(left, top, width, height);
        view->Picture()->SetGraphic(graphic);
        return view;
    }
    // The pictures the exported sheet's page names, in its order, a line
    // each: "blue green" for a photo's two halves, else the colours found
    // within it, its edges aside ("white" for a blank one).
    std::string ExportedPictures() {
        const std::unique_ptr<TQmXLSExport> filter(TQmXLSExport::Create(nullptr));
        filter->SetShowDialog(false);
        filter->SetShowAfterExport(false);
        report->ExportPreparedPages(filter.get(), dir.file("photos.htm"));
        return PythonOutput(dir.file("read-pictures.py"), R"(
import html.parser, os, struct, sys, urllib.parse
class Pictures(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.sources = []
    def handle_starttag(self, tag, attrs):
        if tag == 'img': self.sources.append(dict(attrs)['src'])
page = sys.argv[1]
reader = Pictures()
reader.feed(open(page, 'rb').read().decode('latin-1'))
def colour(b, g, r):
    if b > 200 and g < 60 and r < 60: return 'blue'
    if g > 200 and b < 60 and r < 60: return 'green'
    if r > 200 and g < 60 and b < 60: return 'red'
    return 'white' if min(b, g, r) > 230 else 'other'
for source in reader.sources:
    data = open(os.path.join(os.path.dirname(page), urllib.parse.unquote(source)), 'rb').read()
    assert data[:2] == b'BM', source
    offset, = struct.unpack_from('<I', data, 10)
    width, height, planes, bits, compression = struct.unpack_from('<iiHHI', data, 18)
    assert bits in (24, 32) and compression in (0, 3), (source, bits, compression)
    row = (width * bits // 8 + 3) // 4 * 4
    def at(x, y):
        where = offset + (y if height < 0 else abs(height) - 1 - y) * row + x * bits // 8
        return colour(data[where], data[where + 1], data[where + 2])
    left = {at(x, y) for y in range(10, abs(height) - 10, 4) for x in range(10, width // 2 - 4, 4)}
    right = {at(x, y) for y in range(10, abs(height) - 10, 4) for x in range(width // 2 + 4, width - 10, 4)}
    print('blue green' if left == {'blue'} and right == {'green'} else ' '.join(sorted(left | right)))
)",
                            "'" + dir.file("photos_files/Sheet0.htm") + "'");
    }
    TempDir dir;
};

// Four and sixteen phone photos (12 MP progressive JPEGs, gathered whole
// before a pixel shows) cost more than a page's picture budget; exported
// to HTML, every one is a picture file showing its two halves, none a
// blank one.
TEST_F(HTMLPhotos, PhotosPastThePagesBudgetAreEachExported) {
    TStringStream file(ProgressivePhonePhoto());
    std::unique_ptr<TJPEGImage> jpeg(TJPEGImage::Create());
    jpeg->LoadFromStream(&file);
    constexpr int kWidth = 151, kHeight = 113;  // 40 x 30 mm on the screen
    for (const int count : {4, 16}) {
        report->EndPages()->Clear();
        std::vector<std::unique_ptr<TQmView>> views;
        for (int i = 0; i < count; ++i)
            views.push_back(Picture(jpeg.get(), 40 + i % 4 * (kWidth + 10), 40 + i / 4 * (kHeight + 10), kWidth, kHeight));
        TQmEndPage* page = AddPage(std::move(views));
        ASSERT_GT(std::uint64_t(count) * 4000 * 3000,
                  PictureBudgetFor(std::uint64_t(page->PageInfo.ScreenWidth) * std::uint64_t(page->PageInfo.ScreenHeight)));
        std::string expected;
        for (int i = 0; i < count; ++i) expected += "blue green\n";
        EXPECT_EQ(ExportedPictures(), expected) << count << " photos";
    }
}

// A page of a sound picture (red) and a run-length BMP (blue) whose move
// runs past its last row, as a damaged file's does: the export writes the
// sound picture, and the damaged one as its frame and name on the paper,
// none of its pixels.
TEST_F(HTMLPhotos, ADamagedPictureIsExportedAsItsFrameBesideASoundOne) {
    const std::unique_ptr<TBitmap> red = TwoHalvesPhoto(4, 2, clRed, clRed);
    const std::unique_ptr<TBitmap> blue = BlueRunLengthBmp();
    std::vector<std::unique_ptr<TQmView>> views;
    views.push_back(Picture(red.get(), 40, 40, 100, 50));
    views.push_back(Picture(blue.get(), 40, 140, 100, 50));
    TQmEndPage* page = AddPage(std::move(views));
    ASSERT_TRUE(DamageBlueRuns(page->Stream()));

    const std::string exported = ExportedPictures();
    ASSERT_EQ(exported.substr(0, 4), "red\n");
    EXPECT_EQ(exported.find("blue"), std::string::npos) << exported;
    EXPECT_NE(exported.find("white", 4), std::string::npos) << exported;
}

}  // namespace
