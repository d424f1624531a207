// Whether bytes are UTF-8, and UTF-16 cuts that keep characters whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/unicodetext.h"

namespace {

// Empty input and the whole range up to U+10FFFF are accepted. Overlong forms, encoded surrogates,
// code points past U+10FFFF, cut sequences and stray continuation bytes are rejected.
TEST(UnicodeText, WellFormedUtf8AndWhatIsNot) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    for (const Case& c : {
             Case{"", true}, Case{"plain", true}, Case{"\xE5\xBC\xA0\xF0\xA0\x80\x80\xE6\x98\x8E", true},  // 张𠀀明
             Case{"\xC2\x80\xF4\x8F\xBF\xBF", true},                                                // U+0080, U+10FFFF
             Case{"\xD5\xC5\xC3\xF7", false},                                                       // 张明 in GBK
             Case{"\xC0\xAF", false}, Case{"\xE0\x80\xAF", false}, Case{"\xF0\x80\x80\xAF", false},  // overlong
             Case{"\xED\xA0\x80", false},                                                           // a surrogate
             Case{"\xF4\x90\x80\x80", false},                                                       // past U+10FFFF
             Case{"\xE5\xBC", false}, Case{"\x80", false},                                          // cut, stray
         })
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(UnicodeText, ACutKeepsACharacterOfTwoUnitsWholeOrDropsIt) {
    const WideString text = u"a\U00020000b";
    // text is a, a surrogate pair, then b. A cut to 2 units would split the pair, so only a is
    // kept; 3 keeps all but b, and 4 or more keeps everything.
    for (std::size_t units : {0, 1, 2, 3, 4, 9}) {
        WideString cut = text;
        CutUtf16(cut, units);
        const WideString expected = units >= 4 ? text : units >= 3 ? text.substr(0, 3) : text.substr(0, units == 2 ? 1 : units);
        EXPECT_EQ(cut, expected) << units;
    }
}

}  // namespace
