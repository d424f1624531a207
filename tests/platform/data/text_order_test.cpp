// The collation compares two texts a character at a time; it must order
// every pair as their keys do, which is the order of the in-memory sort.
#include <gtest/gtest.h>

#include <random>

#include "platform/data/text_order.h"

namespace {

// Pieces whose keys differ in length and kind: letters of either case, the
// code page's two- and four-byte characters (one whose trail byte is a
// letter), the euro sign, an unmappable character and broken UTF-8, some
// cut inside another piece's bytes so that equal starts end mid-character.
const char* const kPieces[] = {"a", "A", "b", "Z", "z", "0", "_", "~", "华", "亂", "乊", "苹果", "𠀀", "𠀁",
                               "€", "\xE2\x82", "\xE5\x8D", "\xF0\xA0\x80", "\xFF", "\x80", "\xEF\xBF\xBD",
                               "\xC3\xA9", "☃", ""};

std::string RandomText(std::mt19937& random) {
    std::string text;
    for (int n = int(random() % 5); n > 0; --n) text += kPieces[random() % std::size(kPieces)];
    return text;
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

TEST(TextOrderTest, TheCollationOrdersEveryPairAsTheirKeys) {
    std::mt19937 random(11);
    for (int i = 0; i < 200000; ++i) {
        const std::string a = RandomText(random), b = RandomText(random);
        ASSERT_EQ(CompareInTextOrder(a, b), Sign(TextOrderKey(a).compare(TextOrderKey(b)))) << a << " / " << b;
    }
}
