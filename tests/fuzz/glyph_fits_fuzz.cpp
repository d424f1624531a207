// Glyph placements kept across runs: every placement the file yields is
// within the reader's ranges, and one added comes back from the next read
// beside what the file held.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/gdi/glyphfitstore.h"

namespace {

// The keys the input names: the first field of each of its lines.
std::vector<std::string> NamedKeys(std::string_view bytes) {
    std::vector<std::string> keys;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        keys.emplace_back(line.substr(0, line.find('\t')));
        start = end + 1;
    }
    return keys;
}

bool WithinRanges(const StoredGlyphFit& fit) {
    return fit.pixelSize >= 1 && fit.pixelSize <= 1000 && fit.baseline >= -1000 && fit.baseline <= 1000 &&
           fit.indent >= 0 && fit.indent <= 1000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = FuzzInputFile(FuzzBytes(data, size), "");
    const std::vector<std::string> keys = NamedKeys(FuzzBytes(data, size));
    std::size_t found = 0;
    {
        GlyphFitStore store(file, "4 Qt fuzz");
        for (const std::string& key : keys)
            if (const auto fit = store.Find(key)) {
                FuzzCheck(WithinRanges(*fit), "a placement read is within the reader's ranges");
                ++found;
            }
        store.Add("宋体 added|full|14,14,12,14", {13, 12, 0, "Face"});
    }
    GlyphFitStore next(file, "4 Qt fuzz");
    FuzzCheck(next.Find("宋体 added|full|14,14,12,14") == StoredGlyphFit{13, 12, 0, "Face"},
              "an added placement reads back");
    std::size_t kept = 0;
    for (const std::string& key : keys) kept += next.Find(key).has_value();
    FuzzCheck(kept >= found, "the placements read are kept by a rewrite");
    return 0;
}
