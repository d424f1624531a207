// The masks of large text kept across runs (see platform/gdi/textmaskstore.h),
// as the text cache holds them. Private to platform/gdi.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/gdi/qt/gdi_textcache.h"

namespace gdi {

// Whether the masks of text drawn `em` pixels large are kept across runs:
// large enough that rasterising their glyphs costs more than reading them
// back, and within the sizes whose fits (and faces) are kept.
bool KeepsMasksOf(int em);
// The mask kept under `key` by an earlier run, if any.
std::optional<TextMask> StoredMask(const std::string& key);
// Keeps `mask` under `key` for the next runs.
void StoreMask(const std::string& key, const TextMask& mask);
// How many masks this process has read back from earlier runs'.
std::size_t MasksReadBack();

}  // namespace gdi
