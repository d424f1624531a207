// A stretched copy's row, gathered eight pixels at a time where the
// processor has the instructions for it.
#include "platform/gdi/qt/sampled_row.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gdi {

namespace {

// ORed into every written pixel so its top byte is 0xFF, whatever the source pixel held there.
constexpr std::uint32_t kOpaque = 0xFF000000u;

void SampleRowOneByOne(const std::uint32_t* from, const int* columns, int count, std::uint32_t* row) {
    for (int i = 0; i < count; ++i) row[i] = kOpaque | from[columns[i]];
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void SampleRowGathered(const std::uint32_t* from, const int* columns, int count,
                                                       std::uint32_t* row) {
    const __m256i opaque = _mm256_set1_epi32(int(kOpaque));
    const auto* base = reinterpret_cast<const int*>(from);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        // Scale 4 turns each column index into a byte offset of one 32-bit pixel, so each column
        // must index within `from`.
        const __m256i pixels = _mm256_i32gather_epi32(base, at, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_or_si256(pixels, opaque));
    }
    // Finishes the count % 8 pixels left: with count 21 the loop writes 16 and this writes 5;
    // below 8 it writes all.
    SampleRowOneByOne(from, columns + i, count - i, row + i);
}
#endif

}  // namespace

void SampleRow(const std::uint32_t* from, const int* columns, int count, std::uint32_t* row) {
#if defined(__x86_64__)
    // Static, so the processor is asked only once, on the first call.
    static const bool gathers = __builtin_cpu_supports("avx2");
    if (gathers) return SampleRowGathered(from, columns, count, row);
#endif
    SampleRowOneByOne(from, columns, count, row);
}

}  // namespace gdi
