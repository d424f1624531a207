// A row of a stretched copy: each pixel the source pixel its column maps to.
#pragma once

#include <cstdint>

namespace gdi {

// row[i] = from[columns[i]] made opaque, for i below `count`. Eight
// pixels are gathered at a time where the processor can.
void SampleRow(const std::uint32_t* from, const int* columns, int count, std::uint32_t* row);

}  // namespace gdi
