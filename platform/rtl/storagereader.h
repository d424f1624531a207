// Structured storage, the reading side: the streams of a compound file
// held in memory (versions 3 and 4; FAT, DIFAT, MiniFAT, directory and mini
// stream). Every count, sector number and chain is checked against the
// bytes, so a damaged or hostile file raises EOleSysError and is never read
// past its end: STG_E_INVALIDHEADER for bytes that are no compound file,
// STG_E_DOCFILECORRUPT saying what is wrong for a damaged one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/automation.h"

class TCompoundFileReader {
public:
    // Reads the header, the FAT, the directory and the mini stream.
    explicit TCompoundFileReader(std::string bytes);

    // The bytes of the root storage's stream of that name (ASCII case
    // ignored, as the directory orders names); STG_E_PATHNOTFOUND when it
    // has none.
    std::string ReadStream(std::u16string_view name) const;

private:
    struct Entry {
        std::u16string name;
        int type = 0;
        std::uint32_t left = 0, right = 0, child = 0, start = 0;
        std::uint64_t size = 0;
    };
    // Where a chain's units come from: file sectors or mini sectors.
    struct Units {
        const std::vector<std::uint32_t>& table;
        std::string_view data;
        std::size_t base;  // offset of unit 0 in `data`
        std::uint32_t size;
        const char* what;
    };

    Units FileSectors() const;
    // The chain's bytes from `start`: `size` of them, or the whole chain
    // when `whole` is set.
    std::string ReadChain(const Units& units, std::uint32_t start, std::uint64_t size, bool whole) const;
    void ReadHeaderAndFat();
    void ReadDirectory(std::uint32_t start);
    const Entry* Find(std::u16string_view name) const;

    std::string bytes_;
    std::uint32_t sectorSize_ = 512, sectorCount_ = 0, miniCutoff_ = 4096;
    std::uint32_t firstMiniFat_ = 0, miniFatCount_ = 0;
    std::vector<std::uint32_t> fat_, miniFat_;
    std::vector<Entry> entries_;
    std::string miniStream_;
};
