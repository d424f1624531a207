// The stream primitives of the engine's records: little-endian numbers,
// strings with a 16-bit byte count, string lists with a 32-bit byte count,
// and fonts.
#include <limits>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "report/core/qm_recordstream.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_utils.h"

namespace {

// Reads and writes the engine's record fields. Each number goes through a byte array in
// little-endian order, whatever the host's byte order. A string carries a 16-bit byte count before
// its bytes, a string list a 32-bit count, and a font a string followed by four numbers. Every
// writer is one template over its target, so a TStream and a TQmRecordStream get the same bytes.
// Readers check each count taken from the stream against the bytes left before allocating
// anything, and the string writer refuses a text its count cannot hold before it writes a byte.
// The cap of 65,535 is the largest value the Word count holds.
constexpr std::size_t kMaxStringBytes = std::numeric_limits<Word>::max();

// The largest font a record may hold: 1638 points, or as many pixels at 96
// per inch.
constexpr Integer kMaxFontSize = 1638;
// 1638 * 96 / 72 = 157248 / 72 = 2184 pixels, in integer arithmetic.
constexpr Integer kMaxFontHeight = kMaxFontSize * 96 / 72;

// ReadBuffer takes exactly sizeof(T) bytes or raises, so a short stream never yields a partly
// filled value.
template <class T>
T ReadLittleEndian(TStream* stream) {
    unsigned char bytes[sizeof(T)];
    stream->ReadBuffer(bytes, sizeof(T));
    return le::Load<T>(bytes);
}

// The writers serve both a stream and a record stream; a record stream
// takes the bytes in line.
void Put(TStream* stream, const void* bytes, std::size_t count) {
    stream->WriteBuffer(bytes, static_cast<Integer>(count));
}
// A record stream appends the bytes in line with the fields before them.
void Put(TQmRecordStream* record, const void* bytes, std::size_t count) { record->Append(bytes, count); }

// S selects the Put overload, so both kinds of target receive identical bytes.
template <class S, class T>
void WriteLittleEndian(S* stream, T value) {
    unsigned char bytes[sizeof(T)];
    le::Store(bytes, value);
    Put(stream, bytes, sizeof(T));
}

template <class S>
void PutString(S* stream, const AnsiString& value) {
    // A wrapped length word would make every later record unreadable.
    if (value.size() > kMaxStringBytes) throw EQmTextTooLong(value.size());
    // This cast cannot wrap, because the size was checked above.
    WriteLittleEndian(stream, static_cast<Word>(value.size()));
    Put(stream, value.data(), value.size());
}

template <class S>
void PutStringList(S* stream, const TStrings* value) {
    // The count is the byte size of the joined text. An empty list writes 0, which the reader
    // turns back into an empty list.
    const AnsiString text = value->Text();
    WriteLittleEndian(stream, static_cast<Integer>(text.size()));
    Put(stream, text.data(), text.size());
}

template <class S>
void PutFont(S* stream, const TFont* font) {
    // The order must match ReadFont: name, height, style word, colour integer, charset word. The
    // reader takes a negative height as pixels and any other value as points.
    PutString(stream, font->Name());
    WriteLittleEndian(stream, static_cast<Integer>(font->Height()));
    WriteLittleEndian(stream, FontStyleToStoredStyle(font->Style()));
    WriteLittleEndian(stream, static_cast<Integer>(font->Color()));
    WriteLittleEndian(stream, static_cast<Word>(font->Charset()));
}

// Gives "owner: message" when an owner is set, otherwise just the formatted message with the
// length.
AnsiString TooLongMessage(std::size_t length, const AnsiString& owner) {
    AnsiString message = Format(LoadReportString(qmsTextTooLong), {static_cast<Int64>(length)});
    return owner.empty() ? message : owner + ": " + message;
}

}  // namespace

// The exception starts without an owner, so a writer higher up can catch it and call SetOwner,
// which rebuilds the message.
EQmTextTooLong::EQmTextTooLong(std::size_t length) : Exception(TooLongMessage(length, {})), length_(length) {}

void EQmTextTooLong::SetOwner(const AnsiString& owner) {
    owner_ = owner;
    SetMessage(TooLongMessage(length_, owner));
}

// Any nonzero byte reads as true.
bool ReadBoolean(TStream* stream) { return ReadByte(stream) != 0; }
void WriteBoolean(TStream* stream, bool value) { WriteByte(stream, value ? 1 : 0); }
Byte ReadByte(TStream* stream) { return ReadLittleEndian<Byte>(stream); }
void WriteByte(TStream* stream, Byte value) { WriteLittleEndian(stream, value); }
Word ReadWord(TStream* stream) { return ReadLittleEndian<Word>(stream); }
void WriteWord(TStream* stream, Word value) { WriteLittleEndian(stream, value); }
Integer ReadInteger(TStream* stream) { return ReadLittleEndian<Integer>(stream); }
void WriteInteger(TStream* stream, Integer value) { WriteLittleEndian(stream, value); }
Cardinal ReadLongWord(TStream* stream) { return ReadLittleEndian<Cardinal>(stream); }
void WriteLongWord(TStream* stream, Cardinal value) { WriteLittleEndian(stream, value); }

// A read of 12 bytes at position 90 of a 100-byte stream raises, because 12 > 10. A zero or
// negative count never raises.
void RequireBytesLeft(TStream* stream, Int64 count) {
    if (count > stream->Size() - stream->Position()) throw EReadError("Stream read error");
}

// Target is assigned only after the whole read succeeds, so on EReadError it keeps its old value.
void ReadString(TStream* stream, AnsiString& target) {
    const Word length = ReadWord(stream);
    RequireBytesLeft(stream, length);
    AnsiString bytes(length, '\0');
    stream->ReadBuffer(bytes.data(), length);
    target = std::move(bytes);
}

void WriteString(TStream* stream, const AnsiString& value) { PutString(stream, value); }

void ReadStringList(TStream* stream, TStrings* target) {
    target->Clear();
    const Integer length = ReadInteger(stream);
    // A zero or negative count yields an empty list, and only the four count bytes are consumed.
    if (length <= 0) return;
    RequireBytesLeft(stream, length);
    AnsiString bytes(static_cast<std::size_t>(length), '\0');
    stream->ReadBuffer(bytes.data(), length);
    target->SetText(bytes);
}

void WriteStringList(TStream* stream, const TStrings* value) { PutStringList(stream, value); }

// Bits 4 and 8 add underline and strike-out, and higher bits are ignored. For example, stored 3
// gives italic plus bold.
TFontStyles StoredStyleToFontStyle(Word stored) {
    TFontStyles style;
    if (stored & 1) style.Include(fsItalic);
    if (stored & 2) style.Include(fsBold);
    if (stored & 4) style.Include(fsUnderline);
    if (stored & 8) style.Include(fsStrikeOut);
    return style;
}

// This is the inverse mapping: bold plus underline gives 2 | 4 = 6.
Word FontStyleToStoredStyle(TFontStyles style) {
    return static_cast<Word>((style.Contains(fsItalic) ? 1 : 0) | (style.Contains(fsBold) ? 2 : 0) |
                             (style.Contains(fsUnderline) ? 4 : 0) | (style.Contains(fsStrikeOut) ? 8 : 0));
}

void ReadFont(TStream* stream, TFont* font) {
    AnsiString name;
    ReadString(stream, name);
    font->SetName(name);
    const Integer size = ReadInteger(stream);
    // Glyphs of an absurd size cost memory in proportion to it wherever
    // the text is measured or drawn; no report prints them.
    if (size < -kMaxFontHeight || size > kMaxFontSize) throw EReadError("Stream read error");
    // Values from -2184 to 1638 get this far. Negative values set a pixel height; zero and
    // positive values set a point size.
    if (size < 0)
        font->SetHeight(size);
    else
        font->SetSize(size);
    // Style, colour and charset follow in the order PutFont wrote them.
    font->SetStyle(StoredStyleToFontStyle(ReadWord(stream)));
    font->SetColor(ReadInteger(stream));
    font->SetCharset(static_cast<TFontCharset>(ReadWord(stream)));
}

void WriteFont(TStream* stream, const TFont* font) { PutFont(stream, font); }

// The record stream overloads share the templates with the TStream writers.
void WriteString(TQmRecordStream* record, const AnsiString& value) { PutString(record, value); }
void WriteStringList(TQmRecordStream* record, const TStrings* value) { PutStringList(record, value); }
void WriteFont(TQmRecordStream* record, const TFont* font) { PutFont(record, font); }
