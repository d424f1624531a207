// The engine's stream primitives against records written by the tests' own
// byte writer: fonts, strings at the 16-bit limit, string lists, and the
// same writers into a record stream.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "byte_writer.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "report/core/qm_recordstream.h"
#include "report/core/qm_utils.h"

namespace {

// Runs one writer against a fresh string stream and answers every byte it left, so each test can
// compare a writer's output with a ByteWriter record byte for byte.
std::string Written(const std::function<void(TStream*)>& write) {
    TStringStream stream;
    write(&stream);
    return stream.DataString();
}

TEST(QmStreamPrimitives, NumbersAreLittleEndian) {
    // Each value is laid out low byte first. The word 0x1234 is two bytes and -2 is four.
    // -559038737 is the signed integer with the same bits as 0xDEADBEEF, so WriteInteger and
    // WriteLongWord must give the same four bytes.
    const std::string bytes = ByteWriter().Byte(1).Byte(0xAB).Word(0x1234).Int(-2).Int(-559038737).Bytes();
    EXPECT_EQ(Written([](TStream* s) {
                  WriteBoolean(s, true);
                  WriteByte(s, 0xAB);
                  WriteWord(s, 0x1234);
                  WriteInteger(s, -2);
                  WriteLongWord(s, 0xDEADBEEF);
              }),
              bytes);
    TStringStream in(bytes);
    EXPECT_TRUE(ReadBoolean(&in));
    EXPECT_EQ(ReadByte(&in), 0xAB);
    EXPECT_EQ(ReadWord(&in), 0x1234);
    EXPECT_EQ(ReadInteger(&in), -2);
    EXPECT_EQ(ReadLongWord(&in), 0xDEADBEEFu);
    // Once every byte is consumed, another read throws EReadError rather than answering zero.
    EXPECT_THROW(ReadByte(&in), EReadError);
}

TEST(QmStreamPrimitives, AnyNonZeroByteReadsTrue) {
    // The stored byte 7 reads as true. Only a zero byte reads false.
    TStringStream in(ByteWriter().Byte(7).Byte(0).Bytes());
    EXPECT_TRUE(ReadBoolean(&in));
    EXPECT_FALSE(ReadBoolean(&in));
}

// 宋体, -13 px, bold, the window-text colour, charset 134: bold is bit 1 of
// the stored style, where the platform's set has it first.
TEST(QmStreamPrimitives, FontRecordRoundTrips) {
    // Field order is name string, height integer, style word, colour integer, charset word. The
    // colour is stored as the signed integer that reads back as clWindowText.
    const std::string record = ByteWriter().Str("宋体").Int(-13).Word(2).Int(-16777208).Word(134).Bytes();
    auto font = std::unique_ptr<TFont>(TFont::Create());
    TStringStream in(record);
    ReadFont(&in, font.get());
    EXPECT_EQ(font->Name(), "宋体");
    EXPECT_EQ(font->Height(), -13);
    EXPECT_EQ(font->Style(), TFontStyles{fsBold});
    EXPECT_EQ(font->Color(), clWindowText);
    EXPECT_EQ(font->Charset(), 134);
    // Writing the font just read gives back the identical record, so reading and writing agree
    // field by field.
    EXPECT_EQ(Written([&](TStream* s) { WriteFont(s, font.get()); }), record);
}

TEST(QmStreamPrimitives, FontSizeFieldOfZeroOrMoreIsPoints) {
    auto font = std::unique_ptr<TFont>(TFont::Create());
    // A positive height, 12 here, sets the point size. The style bits 1, 4 and 8 map to italic,
    // underline and strikeout, leaving bit 2 for bold.
    TStringStream in(ByteWriter().Str("Arial").Int(12).Word(1 | 4 | 8).Int(0xFF).Word(0).Bytes());
    ReadFont(&in, font.get());
    EXPECT_EQ(font->Size(), 12);
    EXPECT_EQ(font->Style(), (TFontStyles{fsItalic, fsUnderline, fsStrikeOut}));
}

// A record's font may be as large as 1638 points or 2184 pixels; beyond
// that the record is damaged.
TEST(QmStreamPrimitives, FontSizesPastTheLargestAreRefused) {
    struct Case {
        std::int32_t size;
        bool read;
    };
    // Each limit is checked at its value and one past it, on both the pixel and the point side.
    // Two far larger sizes must fail the same way.
    for (const Case& c : {Case{-2184, true}, Case{1638, true}, Case{-2185, false}, Case{1639, false},
                          Case{-65293, false}, Case{0x7FFFFFFF, false}}) {
        SCOPED_TRACE(c.size);
        auto font = std::unique_ptr<TFont>(TFont::Create());
        TStringStream in(ByteWriter().Font("宋体", c.size, 0, 0).Bytes());
        if (c.read) EXPECT_NO_THROW(ReadFont(&in, font.get()));
        else EXPECT_THROW(ReadFont(&in, font.get()), EReadError);
    }
}

TEST(QmStreamPrimitives, StoredStyleSwapsBoldAndItalicBothWays) {
    // All 16 four-bit stored styles survive the trip to font styles and back. The bold and italic
    // swap is therefore its own inverse.
    for (Word stored = 0; stored < 16; ++stored)
        EXPECT_EQ(FontStyleToStoredStyle(StoredStyleToFontStyle(stored)), stored);
    EXPECT_EQ(FontStyleToStoredStyle(TFontStyles{fsItalic}), 1);
    EXPECT_EQ(FontStyleToStoredStyle(TFontStyles{fsBold}), 2);
}

TEST(QmStreamPrimitives, EmptyStringAndListAreBareCounts) {
    auto list = std::unique_ptr<TStringList>(TStringList::Create());
    // An empty string is only its two-byte zero length. An empty list is only its four-byte zero
    // count, since a list's count is 32-bit where a string's length is 16-bit.
    EXPECT_EQ(Written([](TStream* s) { WriteString(s, ""); }), std::string(2, '\0'));
    EXPECT_EQ(Written([&](TStream* s) { WriteStringList(s, list.get()); }), std::string(4, '\0'));
}

TEST(QmStreamPrimitives, StringOfTheLargestLengthRoundTrips) {
    // 65535 is the largest length a 16-bit length word can hold.
    const std::string text(65535, 'x');
    const std::string bytes = Written([&](TStream* s) { WriteString(s, text); });
    EXPECT_EQ(bytes, ByteWriter().Str(text).Bytes());
    TStringStream in(bytes);
    AnsiString read;
    ReadString(&in, read);
    EXPECT_EQ(read, text);
}

TEST(QmStreamPrimitives, LongerStringIsRefusedAndNothingWritten) {
    TStringStream stream;
    try {
        // A length of 65536 would wrap to 0 in a word. The writer throws EQmTextTooLong carrying
        // the real length, and the stream stays empty.
        WriteString(&stream, std::string(65536, 'x'));
        FAIL() << "a wrapped length word was written";
    } catch (const EQmTextTooLong& e) {
        EXPECT_EQ(e.Length(), 65536u);
        EXPECT_NE(e.Message().find("65536"), std::string::npos);
    }
    EXPECT_EQ(stream.Size(), 0);
}

TEST(QmStreamPrimitives, ListLinesEachEndInCrLf) {
    auto list = std::unique_ptr<TStringList>(TStringList::Create());
    list->Add("unit Report;");
    list->Add("");
    list->Add("end.");
    const std::string bytes = Written([&](TStream* s) { WriteStringList(s, list.get()); });
    // The count is the text's byte length: 12 + 2 for the first line, 2 for the empty one and 4 +
    // 2 for the last, 22 in all. Every line, the last included, ends in CRLF.
    EXPECT_EQ(bytes, ByteWriter().Int(22).Raw("unit Report;\r\n\r\nend.\r\n").Bytes());
}

TEST(QmStreamPrimitives, ListReadingClearsAndSplitsAtAnyLineBreak) {
    auto list = std::unique_ptr<TStringList>(TStringList::Create());
    list->Add("old");
    // These 10 bytes hold CRLF, a lone CR, a lone LF and CRLF, and each ends a line. The list's
    // earlier "old" line is cleared before the four lines are added.
    TStringStream in(ByteWriter().Int(10).Raw("a\r\nb\rc\nd\r\n").Int(-5).Bytes());
    ReadStringList(&in, list.get());
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Text(), "a\r\nb\r\nc\r\nd\r\n");
    ReadStringList(&in, list.get());  // a negative count reads as empty
    EXPECT_EQ(list->Count(), 0);
}

TEST(QmStreamPrimitives, ALengthPastTheStreamsEndIsRefused) {
    auto list = std::unique_ptr<TStringList>(TStringList::Create());
    // The count claims far more than the 3 bytes that follow. The reader throws before taking any
    // text, so the position stays just past the four-byte count.
    TStringStream listIn(ByteWriter().Int(0x7FFFFFFF).Raw("a\r\n").Bytes());
    EXPECT_THROW(ReadStringList(&listIn, list.get()), EReadError);
    EXPECT_EQ(listIn.Position(), 4) << "nothing of the list was read";
    AnsiString text;
    // The string case works the same way: the length word promises 5 bytes, only 4 follow, and
    // only the 2-byte length word is consumed.
    TStringStream stringIn(ByteWriter().Word(5).Raw("abcd").Bytes());
    EXPECT_THROW(ReadString(&stringIn, text), EReadError);
    EXPECT_EQ(stringIn.Position(), 2);
}

// Every writer gives a record stream the bytes it gives any stream, and the
// record reaches its stream whole, past the room a record usually needs.
TEST(QmStreamPrimitives, RecordStreamGathersWhatTheStreamWritersWrite) {
    auto font = std::unique_ptr<TFont>(TFont::Create());
    font->SetName("宋体");
    font->SetHeight(-13);
    font->SetStyle(TFontStyles{fsBold});
    auto list = std::unique_ptr<TStringList>(TStringList::Create());
    list->Add("维修单");
    list->Add("");
    const std::string longText(700, 'x');
    struct Case {
        const char* what;
        std::function<void(TStream*)> toStream;
        std::function<void(TQmRecordStream*)> toRecord;
    };
    const Case cases[] = {
        {"boolean", [](TStream* s) { WriteBoolean(s, true); }, [](TQmRecordStream* r) { WriteBoolean(r, true); }},
        {"byte", [](TStream* s) { WriteByte(s, 0xAB); }, [](TQmRecordStream* r) { WriteByte(r, 0xAB); }},
        {"word", [](TStream* s) { WriteWord(s, 0x1234); }, [](TQmRecordStream* r) { WriteWord(r, 0x1234); }},
        {"integer", [](TStream* s) { WriteInteger(s, -2); }, [](TQmRecordStream* r) { WriteInteger(r, -2); }},
        {"long word", [](TStream* s) { WriteLongWord(s, 0xDEADBEEF); },
         [](TQmRecordStream* r) { WriteLongWord(r, 0xDEADBEEF); }},
        {"string", [](TStream* s) { WriteString(s, "顾客"); }, [](TQmRecordStream* r) { WriteString(r, "顾客"); }},
        {"string list", [&](TStream* s) { WriteStringList(s, list.get()); },
         [&](TQmRecordStream* r) { WriteStringList(r, list.get()); }},
        {"font", [&](TStream* s) { WriteFont(s, font.get()); }, [&](TQmRecordStream* r) { WriteFont(r, font.get()); }},
        {"long string", [&](TStream* s) { WriteString(s, longText); },
         [&](TQmRecordStream* r) { WriteString(r, longText); }},
    };
    std::string all;
    TQmRecordStream record;
    // Each writer first fills its own fresh record stream, whose saved bytes and position must
    // match the plain stream's. It is also appended to the shared record, which then checks that
    // successive writes gather in order.
    for (const Case& c : cases) {
        const std::string expected = Written(c.toStream);
        all += expected;
        TQmRecordStream one;
        c.toRecord(&one);
        EXPECT_EQ(Written([&](TStream* s) { one.SaveTo(s); }), expected) << c.what;
        EXPECT_EQ(one.Position(), static_cast<Int64>(expected.size())) << c.what;
        c.toRecord(&record);
    }
    // The cast sends this write through the stream's virtual Write rather than a record-stream
    // overload of the writer.
    WriteInteger(static_cast<TStream*>(&record), 7);  // through the stream's own Write
    all += ByteWriter().Int(7).Bytes();
    // SaveTo emits everything gathered so far, and Size counts exactly those bytes.
    EXPECT_EQ(Written([&](TStream* s) { record.SaveTo(s); }), all);
    EXPECT_EQ(record.Size(), static_cast<Int64>(all.size()));
}

TEST(QmStreamPrimitives, RecordStreamRefusesTooLongTextsAndReadsAndSeeksNothing) {
    TQmRecordStream record;
    WriteByte(&record, 1);
    // The too-long text is refused before any byte is added, so only the first byte remains.
    EXPECT_THROW(WriteString(&record, std::string(65536, 'x')), EQmTextTooLong);
    EXPECT_EQ(record.Size(), 1);
    char byte = 0;
    // A record stream only gathers. Read answers zero bytes.
    EXPECT_EQ(record.Read(&byte, 1), 0);
    // Seeking to the position it already holds, the end, is accepted. Moving back from the start
    // or from the end throws EStreamError.
    EXPECT_EQ(record.Seek(1, soBeginning), 1);
    EXPECT_THROW(record.Seek(0, soBeginning), EStreamError);
    EXPECT_THROW(record.Seek(-1, soEnd), EStreamError);
}

}  // namespace
