// Large-text masks kept across runs: every mask the file yields agrees with
// its own sizes, and one added comes back from the next read beside what
// the file held.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/gdi/textmaskstore.h"

namespace {

// The keys the corpus' files use.
const char* const kKeys[] = {"k", "j", "恒通"};

bool Sound(const StoredTextMask& mask) {
    return mask.width >= 0 && mask.height >= 0 && mask.left >= 0 && mask.top >= 0 &&
           mask.left + mask.width <= mask.fullWidth && mask.top + mask.height <= mask.fullHeight &&
           mask.coverage.size() == std::size_t(mask.width) * std::size_t(mask.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = FuzzInputFile(FuzzBytes(data, size), "");
    const StoredTextMask added{1, 1, 2, 1, 4, 3, "\xff\x80"};
    std::size_t found = 0;
    {
        TextMaskStore store(file, "v");
        for (const char* key : kKeys)
            if (const auto mask = store.Find(key)) {
                FuzzCheck(Sound(*mask), "a mask read agrees with its sizes");
                ++found;
            }
        store.Add("added", added);
    }
    TextMaskStore next(file, "v");
    FuzzCheck(next.Find("added") == added, "an added mask reads back");
    std::size_t kept = 0;
    for (const char* key : kKeys) kept += next.Find(key).has_value();
    FuzzCheck(kept >= found, "the masks read are kept by a rewrite");
    return 0;
}
