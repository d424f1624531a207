// Typed text comes one byte a message, lead byte first: the bytes gathered
// into whole characters of the code page.
#pragma once

#include "platform/rtl/codepage.h"
#include "platform/rtl/types.h"

// Adds a typed byte to `pending`; true when `pending` then holds a whole
// character (a single byte, or two or four bytes of a Chinese character).
inline bool GatherTypedByte(AnsiString& pending, char byte) {
    pending += byte;
    if (!IsDBCSLeadByte(static_cast<unsigned char>(pending[0]))) return true;
    if (pending.size() < 2) return false;
    const bool four = pending[1] >= '0' && pending[1] <= '9';
    return pending.size() >= (four ? 4u : 2u);
}
