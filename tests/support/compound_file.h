// Compound files for tests, written by the platform's own writer.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/storage.h"

// Bytes that differ from one position to the next, so misplaced sectors show.
inline std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return bytes;
}

// A compound file of the named streams, as the platform writes it.
inline void WriteTestCompoundFile(const std::string& file, const std::vector<std::pair<AnsiString, std::string>>& streams) {
    std::shared_ptr<IStorage> storage;
    OleCheck(StgCreateDocfile(file, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage));
    for (const auto& [name, bytes] : streams) {
        std::shared_ptr<IStream> stream;
        OleCheck(storage->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream));
        TOleStream(stream).WriteBuffer(bytes.data(), Integer(bytes.size()));
    }
    OleCheck(storage->Commit(STGC_DEFAULT));
}
