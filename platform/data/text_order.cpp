#include "platform/data/text_order.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/codepage_chars.h"
#include "platform/rtl/sysutils.h"

std::string TextOrderKey(std::string_view utf8) { return UpperCase(Utf8ToAnsi(utf8)); }

namespace {

// The bytes of a text's key, a character at a time, with nothing allocated.
class KeyBytes {
public:
    explicit KeyBytes(std::string_view utf8) : utf8_(utf8) {}
    // The next byte, or -1 at the end.
    int Next() {
        if (at_ == size_) {
            if (pos_ >= utf8_.size()) return -1;
            size_ = NextUtf8CharAsAnsi(utf8_, pos_, bytes_);
            at_ = 0;
            // Only a one-byte character is a letter to fold.
            if (size_ == 1 && bytes_[0] >= 'a' && bytes_[0] <= 'z') bytes_[0] = char(bytes_[0] - 'a' + 'A');
        }
        return static_cast<unsigned char>(bytes_[at_++]);
    }

private:
    std::string_view utf8_;
    std::size_t pos_ = 0;
    char bytes_[4] = {};
    std::size_t size_ = 0, at_ = 0;
};

}  // namespace

int CompareInTextOrder(std::string_view a, std::string_view b) {
    KeyBytes keyA(a), keyB(b);
    for (;;) {
        const int byteA = keyA.Next(), byteB = keyB.Next();
        if (byteA != byteB) return byteA < byteB ? -1 : 1;
        if (byteA < 0) return 0;
    }
}
