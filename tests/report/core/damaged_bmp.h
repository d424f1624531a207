// A run-length BMP as a damaged file holds it: sound when read, its move
// running past its last row once it lies stored among a page's objects
// (its reader refuses the damaged file itself).
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "tests/report/core/byte_writer.h"

// 2 x 2 pixels of a white and a blue palette entry: two blue pixels, a
// move up a row, the end.
inline const std::string kBlueRuns("\x02\x01\x00\x02\x00\x01\x00\x01", 8);

// The blue run-length BMP, read.
inline std::unique_ptr<TBitmap> BlueRunLengthBmp() {
    const std::string rle = ByteWriter()
                                .Raw("BM").Int(14 + 40 + 8 + 8).Int(0).Int(14 + 40 + 8)
                                .Int(40).Int(2).Int(2).Word(1).Word(8).Int(1 /* BI_RLE8 */).Int(8).Int(0).Int(0).Int(2).Int(0)
                                .Int(0x00FFFFFF).Int(0x000000FF).Raw(kBlueRuns)
                                .Bytes();
    TStringStream file(rle);
    std::unique_ptr<TBitmap> blue(TBitmap::Create());
    blue->LoadFromStream(&file);
    return blue;
}

// Turns the blue BMP's move among the stored `objects` into one five rows
// up, past its last row; false where they hold no such BMP.
inline bool DamageBlueRuns(TMemoryStream* objects) {
    const std::string bytes(static_cast<const char*>(objects->Memory()), std::size_t(objects->Size()));
    const std::size_t move = bytes.find(kBlueRuns);
    if (move == std::string::npos) return false;
    objects->SetPosition(Int64(move + 5));
    const char up = 5;
    objects->WriteBuffer(&up, 1);
    return true;
}
