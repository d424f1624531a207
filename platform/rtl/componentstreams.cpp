// Components written to and read from streams as form descriptions, bare
// or behind a resource header. The header is this platform's own layout:
// the signature "SRES", the data size (32 bits), the name's length (16 bits)
// and the name in upper case; every number little-endian.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfileencoding.h"
#include "platform/rtl/writer.h"

namespace {

constexpr std::array<char, 4> resSignature{'S', 'R', 'E', 'S'};

[[noreturn]] void InvalidStream() { throw EReadError("Invalid stream format"); }

// Appends sizeof(T) bytes, low byte first: a std::uint16_t of 0x0102 becomes 02 01.
template <class T>
void PutLittleEndian(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out += char((std::uint64_t(value) >> (8 * i)) & 0xFF);
}

// The data limit matches what ReadResHeader accepts. The name must fit its 16-bit length field.
// Form1 with 300 data bytes gives "SRES" 2C 01 00 00 05 00 "FORM1" followed by the data.
void WriteResource(TStream* stream, const AnsiString& resName, const std::string& data) {
    if (data.size() > 0x7FFFFFFF || resName.size() > 0xFFFF) throw EWriteError("Stream write error");
    std::string header(resSignature.begin(), resSignature.end());
    PutLittleEndian(header, std::uint32_t(data.size()));
    PutLittleEndian(header, std::uint16_t(resName.size()));
    header += UpperCase(resName);
    stream->WriteBuffer(header.data(), Integer(header.size()));
    stream->WriteBuffer(data.data(), Integer(data.size()));
}

std::string ReadBytes(TStream* stream, Int64 count) {
    // The count is checked against what remains before anything is allocated, so a bad size read
    // from a header throws instead of over-reading.
    if (count < 0 || count > stream->Size() - stream->Position()) InvalidStream();
    std::string bytes(std::size_t(count), '\0');
    if (count > 0) stream->ReadBuffer(bytes.data(), Integer(count));
    return bytes;
}

void WriteBytes(TStream* stream, const std::string& bytes) {
    stream->WriteBuffer(bytes.data(), Integer(bytes.size()));
}

// A null ancestor writes the whole component, not just its differences.
std::string DescendentBinary(TComponent* instance, TComponent* ancestor) {
    TWriter writer;
    writer.WriteDescendent(instance, ancestor);
    return writer.Binary();
}

}  // namespace

// Takes everything from the current position to the end.
TComponent* TStream::ReadComponent(TComponent* instance) {
    return ReadComponentFromString(ReadBytes(this, Size() - Position()), instance);
}

void TStream::WriteComponent(TComponent* instance) { WriteDescendent(instance, nullptr); }

void TStream::WriteDescendent(TComponent* instance, TComponent* ancestor) {
    WriteBytes(this, DescendentBinary(instance, ancestor));
}

TComponent* TStream::ReadComponentRes(TComponent* instance) {
    const Integer size = ReadResHeader();
    return ReadComponentFromString(ReadBytes(this, size), instance);
}

void TStream::WriteComponentRes(const AnsiString& resName, TComponent* instance) {
    WriteDescendentRes(resName, instance, nullptr);
}

void TStream::WriteDescendentRes(const AnsiString& resName, TComponent* instance, TComponent* ancestor) {
    WriteResource(this, resName, DescendentBinary(instance, ancestor));
}

// Leaves the stream at the start of the data and returns its size. Only a short read or a wrong
// signature restores the starting position.
Integer TStream::ReadResHeader() {
    const Int64 start = Position();
    std::array<unsigned char, 10> fixed{};
    if (Read(fixed.data(), Integer(fixed.size())) != Integer(fixed.size()) ||
        !std::equal(resSignature.begin(), resSignature.end(), fixed.begin())) {
        SetPosition(start);
        InvalidStream();
    }
    const std::uint32_t size = le::Load<std::uint32_t>(&fixed[4]);
    const std::uint16_t nameLength = le::Load<std::uint16_t>(&fixed[8]);
    // The name is read and discarded; ReadBytes still throws if it runs past the end.
    ReadBytes(this, nameLength);
    if (size > 0x7FFFFFFF) InvalidStream();
    return Integer(size);
}

// Peeks and restores the position, so the caller reads from where it was.
TStreamOriginalFormat TestStreamFormat(TStream* stream) {
    const Int64 start = stream->Position();
    // Room for a byte-order mark and a UTF-16 keyword after a few blanks.
    std::array<char, 64> head{};
    const Integer read = stream->Read(head.data(), Integer(head.size()));
    stream->SetPosition(start);
    const std::string_view bytes(head.data(), std::size_t(std::max(read, 0)));
    if (bytes.starts_with("TPF0") || bytes.starts_with(std::string_view(resSignature.data(), resSignature.size())))
        return sofBinary;
    // Text is decoded before the keywords are looked for, so UTF-16 and ANSI forms are recognised
    // too. Input that is empty or blank is sofUnknown.
    const std::string text = TextFileToUtf8(bytes);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return sofUnknown;
    // Nine characters are enough for "inherited", the longest keyword.
    const std::string word = LowerCase(text.substr(first, 9));
    for (const char* keyword : {"object", "inherited", "inline"})
        if (word.starts_with(keyword)) return sofText;
    return sofUnknown;
}

void ObjectTextToResource(TStream* input, TStream* output) {
    const std::string text = ReadBytes(input, input->Size() - input->Position());
    // A form file saved on a Chinese system holds its quoted texts in the
    // ANSI code page; other programs write UTF-8 or UTF-16.
    const TFormObject description = ParseFormText(TextFileToUtf8(text));
    // The resource is named after the form's class.
    WriteResource(output, description.className, FormatFormBinary(description));
}
