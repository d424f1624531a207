// The typing rules of the number editor types, shared by the in-place editor
// and the button edit: which characters an integer, a positive integer or a
// number may take at the caret; and the character being typed, judged whole.
#pragma once

#include "platform/rtl/codepage.h"
#include "platform/rtl/typedbytes.h"
#include "platform/rtl/types.h"

enum class TNumberChars { Integer, PositiveInteger, Float };

// Whether `ch` may be typed into `text` with the caret at `selStart` and
// `selected` selected. Refusals of a digit rule beep; a second decimal or a
// thousand separator is dropped silently; with Ctrl held a float editor
// lets other characters through (the edit shortcuts).
bool AcceptNumberChar(TNumberChars kind, char ch, const AnsiString& text, int selStart, const AnsiString& selected,
                      bool ctrlHeld);

// The character being typed, whose bytes come one message each. A filter
// judges a character on its first byte; the other bytes of a Chinese
// character follow that judgement, so that none of them is taken for a
// character of its own: a trail byte may be a letter (號碼 typed into an
// upper-case cell would change), a four-byte character carries digits
// (𠀀 typed into a number cell would leave 26).
class TTypedCharacter {
public:
    // Whether `byte` goes on into the text; `judge` (answering whether the
    // character goes on) is asked on a character's first byte only.
    template <class Judge>
    bool Pass(char byte, Judge&& judge) {
        wide_ = !pending_.empty() || IsDBCSLeadByte(static_cast<unsigned char>(byte));
        if (!pending_.empty()) {
            if (GatherTypedByte(pending_, byte)) pending_.clear();
            return taken_;
        }
        taken_ = judge();
        if (IsDBCSLeadByte(static_cast<unsigned char>(byte))) pending_.assign(1, byte);
        return taken_;
    }
    // Whether the byte passed last belongs to a Chinese character.
    bool Wide() const { return wide_; }

private:
    AnsiString pending_;
    bool taken_ = false;
    bool wide_ = false;
};
