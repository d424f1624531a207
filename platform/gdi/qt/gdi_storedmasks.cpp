// Large-text masks between the text cache's images and the store's bytes.
#include "platform/gdi/qt/gdi_storedmasks.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/gdi/qt/gdi_cachefile.h"
#include "platform/gdi/qt/gdi_glyphfit.h"
#include "platform/gdi/textmaskstore.h"
#include "platform/rtl/buildidentity.h"

namespace gdi {
namespace {

// Below this em a glyph rasterises in less than it costs to read its mask
// back; past LargestFittedEm the faces are not known.
constexpr int smallestKeptEm = 32;

// The font configuration's files, each by name, size and date: a changed
// rule (hinting, emboldening) rasterises differently, so masks written
// under other rules are not read back.
std::string FontConfigurationStamp() {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&](const void* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 0x100000001b3u;
    };
    if (FcStrList* files = FcConfigGetConfigFiles(nullptr)) {
        while (const FcChar8* file = FcStrListNext(files)) {
            const char* name = reinterpret_cast<const char*>(file);
            mix(name, std::strlen(name) + 1);
            struct stat status {};
            if (stat(name, &status) == 0) {
                const std::int64_t stamp[] = {std::int64_t(status.st_size), std::int64_t(status.st_mtim.tv_sec),
                                              std::int64_t(status.st_mtim.tv_nsec)};
                mix(stamp, sizeof stamp);
            }
        }
        FcStrListDone(files);
    }
    return std::to_string(hash);
}

// What rasterised the masks: this format, the build of the program whose
// code laid them out, the Qt and fontconfig that drew them and the rules
// they drew under.
std::string MaskVersion() {
    return "1 build " + ProgramBuildIdentity() + " Qt " + qVersion() + " fontconfig " +
           std::to_string(FcGetVersion()) + " rules " + FontConfigurationStamp();
}

std::atomic<std::size_t> masksReadBack{0};

TextMaskStore* Store() { return ProgramCacheStore<TextMaskStore>("textmasks", MaskVersion); }

}  // namespace

bool KeepsMasksOf(int em) { return em >= smallestKeptEm && em <= LargestFittedEm; }

std::optional<TextMask> StoredMask(const std::string& key) {
    TextMaskStore* store = Store();
    const std::optional<StoredTextMask> stored = store ? store->Find(key) : std::nullopt;
    if (!stored) return std::nullopt;
    ++masksReadBack;
    TextMask mask{QImage(), QPoint(stored->left, stored->top), QSize(stored->fullWidth, stored->fullHeight)};
    if (stored->width > 0 && stored->height > 0) {
        mask.coverage = QImage(stored->width, stored->height, QImage::Format_Alpha8);
        for (int y = 0; y < stored->height; ++y)
            std::memcpy(mask.coverage.scanLine(y), stored->coverage.data() + std::size_t(y) * stored->width,
                        std::size_t(stored->width));
    }
    return mask;
}

void StoreMask(const std::string& key, const TextMask& mask) {
    TextMaskStore* store = Store();
    if (!store) return;
    StoredTextMask stored{mask.offset.x(), mask.offset.y(), 0, 0, mask.fullSize.width(), mask.fullSize.height(), {}};
    if (!mask.coverage.isNull()) {
        stored.width = mask.coverage.width();
        stored.height = mask.coverage.height();
        stored.coverage.reserve(std::size_t(stored.width) * stored.height);
        for (int y = 0; y < stored.height; ++y)
            stored.coverage.append(reinterpret_cast<const char*>(mask.coverage.constScanLine(y)),
                                   std::size_t(stored.width));
    }
    store->Add(key, stored);
}

std::size_t MasksReadBack() { return masksReadBack; }

}  // namespace gdi
