// The one road pictures are decoded by: a reader run while a drawing's
// budget is in force and no decode was granted on it is reported, so a
// kind of picture that goes round the budget and the size it is drawn at
// fails the tests that draw it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/picturework.h"
#include "platform/gdi/wingdi.h"

namespace {

// A small BMP file read, its bitmap freed.
void ReadABmp(const std::string& file) { DeleteObject(ReadBmp(file.data(), file.size())); }

TEST(PictureRoad, AReaderRunDuringADrawingOutsideTheRoadIsReported) {
    const HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, nullptr);
    const std::string file = WriteBmp(bitmap, 24);
    DeleteObject(bitmap);
    ASSERT_FALSE(file.empty());
    {
        const TPictureBudget budget(1 << 20);
        EXPECT_NONFATAL_FAILURE(ReadABmp(file), "outside its budget's road");
        const TPictureDecode road(12);
        ASSERT_TRUE(road.Granted());
        ReadABmp(file);  // on the road: nothing reported
    }
    ReadABmp(file);  // no drawing: nothing reported
}

}  // namespace
