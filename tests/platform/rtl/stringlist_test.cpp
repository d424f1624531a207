/*
 * Checks the string list classes against fixed tables and a plain vector model: splitting and
 * joining text, comma and delimited text with quoting, name=value pairs, sorted lists with
 * duplicates, Find, case sensitivity, sorting, errors, change events, copying, moving, form
 * descriptions and files. Most tests build a list with Fill, read it back with LinesOf and compare
 * whole vectors, and the table-driven ones wrap each case in SCOPED_TRACE so a failure names its
 * input. The multibyte constants are fed through every splitter to show that a delimiter, quote or
 * separator equal to a trail byte never cuts a character.
 */
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/writer.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<AnsiString>;

// Chinese characters whose second byte is an ASCII character: 乗 is 81 5C
// ("\"), 億 is 83 7C ("|"), 丄 is 81 41 ("A"); U+3400 takes four bytes,
// 81 39 EE 39, two of them the digit "9".
const AnsiString kBackslashTrail = "乗";
const AnsiString kBarTrail = "億";
const AnsiString kLetterTrail = "丄";
const AnsiString kFourByte = "\x81\x39\xEE\x39";

// Copies each line by index so a whole list compares in one EXPECT_EQ and a failure prints every
// line.
Lines LinesOf(const TStrings& list) {
    Lines out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
}

// Clears first so the list ends with exactly these lines; on a sorted list each Add puts its line
// in order, so the order read back can differ from the input.
void Fill(TStrings& list, const Lines& lines) {
    list.Clear();
    for (const AnsiString& s : lines) list.Add(s);
}

TEST(TStrings, TextSplitsAtEveryLineBreak) {
    struct Case {
        AnsiString text;
        Lines lines;
    };
    // A final break adds no empty line ("one\r\ntwo\r\n" gives two lines), "\r\n" counts as one
    // break while "\n\r" and "\r\r" count as two, and a NUL byte stays inside its line.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\rthree", {"one", "two", "three"}},
        {"a\r\rb", {"a", "", "b"}},
        {"\n\r", {"", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("nul\0inside", 10), {std::string("nul\0inside", 10)}},
        {kBackslashTrail + "\r\n" + kBarTrail + kFourByte, {kBackslashTrail, kBarTrail + kFourByte}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
    }
    // Text ends every line with CRLF, the last and the empty ones included, so three lines give
    // three breaks.
    TStringList list;
    Fill(list, {"a", "", "维修"});
    EXPECT_EQ(list.Text(), "a\r\n\r\n维修\r\n");
}

struct DelimitedCase {
    Lines lines;
    AnsiString text;
};

TEST(TStrings, CommaTextQuotesWhatWouldSplit) {
    // Each case runs both ways: CommaText of the lines must equal the text and SetCommaText of the
    // text must give back the lines. A single empty line is written as "\"\"" so it differs from
    // no lines, yet an empty line between others stays bare ("a,,b"), and inner quotes are
    // doubled.
    const DelimitedCase cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{"a b", "c,d", "say \"hi\"", "tab\tx"}, "\"a b\",\"c,d\",\"say \"\"hi\"\"\",\"tab\tx\""},
        {{"张三", "李 四"}, "张三,\"李 四\""},
        {{kBackslashTrail + kBarTrail, kLetterTrail + kFourByte}, kBackslashTrail + kBarTrail + "," + kLetterTrail + kFourByte},
    };
    for (const DelimitedCase& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        Fill(list, c.lines);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(back), c.lines);
    }
}

TEST(TStrings, CommaTextReadsLooseInput) {
    // Reading is looser than writing: an unquoted space splits like a comma, blanks around items
    // are dropped, a leading or trailing comma adds an empty line, text right after a closing
    // quote starts a new item, and an unclosed quote runs to the end.
    const DelimitedCase cases[] = {
        {{"a", "b", "c"}, "a b,c"},
        {{"x y", "z"}, "  \"x y\" ,  z  "},
        {{"a", ""}, "a,"},
        {{"a\"b"}, "\"a\"\"b\""},
        {{"ab", "cd"}, "\"ab\"cd"},
        {{"open"}, "\"open"},
        {{"", "b"}, ",b"},
    };
    for (const DelimitedCase& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
    }
}

// A delimiter or quote character that is also the second byte of a Chinese
// character must not cut that character in half.
TEST(TStrings, DelimitedTextNeverSplitsACharacter) {
    struct Case {
        char delimiter, quote;
        Lines lines;
        AnsiString text;
    };
    // In the third case the quote is '|': the line holding 億 is quoted because of its space, the
    // '|' trail byte inside 億 is not doubled, and only the real '|' in "x|y" becomes "x||y". With
    // delimiter '9', both '9' bytes stay inside the four-byte character.
    const Case cases[] = {
        {'|', '"', {kBarTrail, "a|b", kBarTrail + kBarTrail}, kBarTrail + "|\"a|b\"|" + kBarTrail + kBarTrail},
        {'\\', '"', {kBackslashTrail, "c:\\x"}, kBackslashTrail + "\\\"c:\\x\""},
        {';', '|', {kBarTrail + " 1", "x|y"}, "|" + kBarTrail + " 1|;|x||y|"},
        {'A', '\\', {kLetterTrail, "bAc"}, kLetterTrail + "A\\bAc\\"},
        {'9', '"', {kFourByte, "1"}, kFourByte + "91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetDelimiter(c.delimiter);
        list.SetQuoteChar(c.quote);
        Fill(list, c.lines);
        EXPECT_EQ(list.DelimitedText(), c.text);
        // SetDelimitedText on the same list must replace the old lines, so equality also shows
        // nothing was kept.
        list.SetDelimitedText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
    }
}

TEST(TStrings, NamesAndValues) {
    TStringList list;
    Fill(list, {"Server=db1", "用户=张三", "noequals", "=empty name", "Path=a=b"});
    // The name ends at the first '=' ("Path=a=b" gives Path and a=b); a line without '=' has empty
    // name and value, while "=empty name" has only a value.
    const std::pair<int, std::pair<AnsiString, AnsiString>> byIndex[] = {
        {0, {"Server", "db1"}}, {1, {"用户", "张三"}}, {2, {"", ""}}, {3, {"", "empty name"}}, {4, {"Path", "a=b"}},
    };
    for (const auto& [index, nameValue] : byIndex) {
        EXPECT_EQ(list.Names(index), nameValue.first);
        EXPECT_EQ(list.ValueFromIndex(index), nameValue.second);
    }
    // Name lookup ignores case, so both spellings find "Server=db1"; a missing name gives an empty
    // value and a line with no separator never matches by name.
    EXPECT_EQ(list.IndexOfName("SERVER"), 0);
    EXPECT_EQ(list.Values("server"), "db1");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.IndexOfName("noequals"), -1);

    // SetValues rewrites an existing line in place, appends a new name at the end and deletes the
    // line when given an empty value; SetValueFromIndex changes only the value part.
    list.SetValues("用户", "李四");
    list.SetValues("Port", "8080");
    list.SetValues("Server", "");
    list.SetValueFromIndex(list.IndexOfName("Path"), "c");
    EXPECT_EQ(LinesOf(list), (Lines{"用户=李四", "noequals", "=empty name", "Path=c", "Port=8080"}));

    // A sorted list takes a new name in its order; a value it cannot put
    // in place leaves every line as it was.
    TStringList sorted;
    sorted.SetSorted(true);
    Fill(sorted, {"b=2", "d=4"});
    // New names land in order, and SetValueFromIndex(-1, ...) adds "=0", which sorts first;
    // rewriting the existing "b" throws EStringListError and leaves "b=2".
    sorted.SetValues("c", "3");
    sorted.SetValues("a", "1");
    sorted.SetValueFromIndex(-1, "0");
    EXPECT_THROW(sorted.SetValues("b", "22"), EStringListError);
    EXPECT_EQ(LinesOf(sorted), (Lines{"=0", "a=1", "b=2", "c=3", "d=4"}));

    // With a separator that is also a trail byte, the name ends at the real one.
    TStringList paths;
    paths.SetNameValueSeparator('\\');
    paths.Add(kBackslashTrail + "\\" + kBackslashTrail);
    EXPECT_EQ(paths.Names(0), kBackslashTrail);
    EXPECT_EQ(paths.Values(kBackslashTrail), kBackslashTrail);
}

TEST(TStringList, SortedListsKeepOrderAndHandleDuplicates) {
    struct Case {
        TDuplicates duplicates;
        Lines added;
        Lines expected;
    };
    // dupIgnore compares without case, so "a" and "B" are dropped as repeats and the first
    // spelling added is kept; dupAccept keeps both "a"; the dupError case adds no repeat.
    const Case cases[] = {
        {dupIgnore, {"b", "A", "c", "a", "B"}, {"A", "b", "c"}},
        {dupAccept, {"b", "a", "c", "a"}, {"a", "a", "b", "c"}},
        {dupError, {"b", "a", "c"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duplicates);
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        for (const AnsiString& s : c.added) list.Add(s);
        EXPECT_EQ(LinesOf(list), c.expected);
    }

    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupIgnore);
    // Add returns the line's index: "m" at 0, then "a" before it at 0, then "M" matches "m" and,
    // ignored, answers its existing index 1.
    EXPECT_EQ(list.Add("m"), 0);
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("M"), 1);  // already there: answers where
    list.SetDuplicates(dupError);
    try {
        list.Add("A");
        ADD_FAILURE() << "duplicate accepted";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
}

// A seeded run of every change a list takes, long enough that its lines
// fill many blocks, against a plain vector of the lines and their objects:
// lines put in and taken out anywhere, exchanged and replaced, then kept
// sorted with duplicates while more come and go.
TEST(TStringList, ASeededRunOfChangesKeepsTheLinesOfAPlainList) {
    // A fixed seed repeats the same run; keys are a lowercase letter and a number below 5000, so
    // repeats occur and the sorted phase meets duplicates.
    std::mt19937 random(146);
    const auto key = [&random] { return AnsiString(1, char('a' + random() % 26)) + std::to_string(random() % 5000); };
    const auto below = [&random](std::size_t n) { return int(random() % n); };
    std::vector<std::pair<AnsiString, TObject*>> model;
    TStringList list;
    // ASSERT inside a lambda returns only from the lambda, so a mismatch fails the test without
    // ending the loop.
    const auto same = [&] {
        ASSERT_EQ(list.Count(), int(model.size()));
        for (int i = 0; i < list.Count(); ++i) {
            ASSERT_EQ(list[i], model[std::size_t(i)].first) << i;
            ASSERT_EQ(list.Objects(i), model[std::size_t(i)].second) << i;
        }
    };
    // Distinct fake pointers used only for identity; step 0 gives 16 rather than null, and
    // negative steps wrap through uintptr_t.
    const auto object = [](int i) { return reinterpret_cast<TObject*>(std::uintptr_t(i) * 16 + 16); };
    for (int step = 0; step < 6000; ++step) {
        const int choice = below(10);
        // Choices 0–3 insert, 4–5 delete, 6–7 exchange, 8–9 replace line and object; an empty
        // model always inserts since the others need an index.
        if (choice < 4 || model.empty()) {
            const int at = below(model.size() + 1);
            const AnsiString s = key();
            list.InsertObject(at, s, object(step));
            model.insert(model.begin() + at, {s, object(step)});
        } else if (choice < 6) {
            const int at = below(model.size());
            list.Delete(at);
            model.erase(model.begin() + at);
        } else if (choice < 8) {
            const int a = below(model.size()), b = below(model.size());
            list.Exchange(a, b);
            std::swap(model[std::size_t(a)], model[std::size_t(b)]);
        } else {
            const int at = below(model.size());
            const AnsiString s = key();
            list.SetStrings(at, s);
            list.SetObjects(at, object(-step));
            model[std::size_t(at)] = {s, object(-step)};
        }
        if (step % 500 == 0) same();
    }
    same();
    // Duplicates are accepted before sorting so turning Sorted on keeps every line the model
    // holds.
    list.SetDuplicates(dupAccept);
    list.SetSorted(true);
    // Sorting leaves equal lines in no given order: the lines are the
    // model's, sorted, each with its own object.
    std::vector<std::pair<AnsiString, TObject*>> sorted;
    for (int i = 0; i < list.Count(); ++i) sorted.emplace_back(list[i], list.Objects(i));
    // Plain byte comparison is enough here because every key is lowercase letters and digits,
    // where case-insensitive and byte order agree.
    for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].first, sorted[i].first) << i;
    std::sort(model.begin(), model.end());
    // Sorting both sides by line and then pointer removes the free order among equal lines.
    std::vector<std::pair<AnsiString, TObject*>> pairs = sorted;
    std::sort(pairs.begin(), pairs.end());
    ASSERT_EQ(pairs, model);
    // From here the model follows the list's own order, so deletes by index hit the same line.
    model = sorted;
    for (int step = 0; step < 6000; ++step) {
        if (below(3) != 0 || model.empty()) {
            const AnsiString s = key();
            // lower_bound gives the first position not below s, before any equal lines; e.g.
            // adding "b2" to ["a1","b2","b2"] expects index 1 from AddObject.
            const auto at = std::lower_bound(model.begin(), model.end(), s,
                                             [](const auto& x, const AnsiString& y) { return x.first < y; });
            const int expected = int(at - model.begin());
            model.insert(at, {s, object(step)});
            ASSERT_EQ(list.AddObject(s, object(step)), expected);
        } else {
            const int at = below(model.size());
            list.Delete(at);
            model.erase(model.begin() + at);
        }
    }
    same();
    // With duplicates the index may name any equal line, so only the string found there is
    // compared.
    for (const auto& [s, o] : model) {
        int index = -1;
        ASSERT_TRUE(list.Find(s, index));
        EXPECT_EQ(list[index], s);
    }
    list.Clear();
    model.clear();
    same();
}

TEST(TStringList, FindAnswersPositionOrInsertionPoint) {
    struct Case {
        AnsiString s;
        bool found;
        int index;
    };
    // The list is a,b,b,b,c: "B" finds the first b at 1, "bb" would go before c at 4, "z" past the
    // end at 5, "0" before everything at 0.
    const Case cases[] = {
        {"b", true, 1}, {"B", true, 1}, {"0", false, 0}, {"bb", false, 4}, {"z", false, 5}, {"c", true, 4},
    };
    TStringList list;
    list.SetDuplicates(dupAccept);  // Find then answers the first of equal strings
    list.SetSorted(true);
    for (const char* s : {"a", "b", "b", "b", "c"}) list.Add(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        int index = -1;
        EXPECT_EQ(list.Find(c.s, index), c.found);
        EXPECT_EQ(index, c.index);
    }
    // IndexOf on a sorted list ignores case too, and a miss answers -1, not the insertion point.
    EXPECT_EQ(list.IndexOf("C"), 4);
    EXPECT_EQ(list.IndexOf("bb"), -1);
}

TEST(TStringList, CaseSensitivityChangesOrderAndMatching) {
    TStringList list;
    // Unsorted IndexOf scans from the front: without case both "a" and "A" stop at index 2; once
    // case counts, "A" matches only index 3.
    Fill(list, {"b", "B", "a", "A"});
    EXPECT_EQ(list.IndexOf("a"), 2);
    EXPECT_EQ(list.IndexOf("A"), 2);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("A"), 3);
    list.SetSorted(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "A", "b", "B"}));
    list.SetCaseSensitive(false);  // sorted again, so Find still works
    int index = -1;
    EXPECT_TRUE(list.Find("b", index));
    // After the insensitive re-sort, "b" and "B" sit at 2 and 3 and Find answers the first of
    // them.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("A"), list.IndexOf("a"));
}

TEST(TStringList, SortAndCustomSort) {
    TStringList list;
    Fill(list, {"c10", "a", "c9", "B"});
    // Sort ignores case and compares character by character, so "B" follows "a" and "c10" precedes
    // "c9" since '1' is below '9'.
    list.Sort();
    EXPECT_EQ(LinesOf(list), (Lines{"a", "B", "c10", "c9"}));
    // The comparator returns length of j minus length of i, putting longer lines first; "c10" is
    // the only three-character line.
    list.CustomSort([](TStringList* l, int i, int j) {
        return static_cast<int>(l->Strings(j).size()) - static_cast<int>(l->Strings(i).size());
    });
    EXPECT_EQ(list[0], "c10");
    list.SetSorted(true);  // a sorted list keeps its order
    // SetSorted re-sorts into the plain order, and CustomSort then changes nothing even with a
    // comparator that always answers -1.
    list.CustomSort([](TStringList*, int, int) { return -1; });
    EXPECT_EQ(LinesOf(list), (Lines{"a", "B", "c10", "c9"}));
}

TEST(TStringList, ErrorsOfThePlatform) {
    // Each message names the bad index; an index equal to Count is out of bounds for Strings and
    // Insert alike. SetSorted(true) on "a","b" moves nothing, so the unchanged-lines check still
    // holds for those cases.
    const std::pair<AnsiString, std::function<void(TStringList&)>> cases[] = {
        {"List index out of bounds (2)", [](TStringList& l) { l.Strings(2); }},
        {"List index out of bounds (-1)", [](TStringList& l) { l.Delete(-1); }},
        {"List index out of bounds (3)", [](TStringList& l) { l.Insert(3, "x"); }},
        {"List index out of bounds (5)", [](TStringList& l) { l.Exchange(0, 5); }},
        {"List index out of bounds (2)", [](TStringList& l) { l.SetObjects(2, nullptr); }},
        {"Operation not allowed on sorted list", [](TStringList& l) { l.SetSorted(true); l.Insert(0, "x"); }},
        {"Operation not allowed on sorted list", [](TStringList& l) { l.SetSorted(true); l.SetStrings(0, "x"); }},
        {"List index out of bounds (2)", [](TStringList& l) { l.Move(0, 2); }},
        {"List index out of bounds (-1)", [](TStringList& l) { l.Move(1, -1); }},
        {"List index out of bounds (2)", [](TStringList& l) { l.Move(2, 0); }},
        {"Operation not allowed on sorted list", [](TStringList& l) { l.SetSorted(true); l.Move(0, 1); }},
    };
    // A refused change leaves every line where it was.
    for (const auto& [message, action] : cases) {
        SCOPED_TRACE(message);
        TStringList list;
        Fill(list, {"a", "b"});
        try {
            action(list);
            ADD_FAILURE() << "no exception";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
    }
}

TEST(TStringList, ChangeEventsRespectUpdates) {
    TStringList list;
    std::vector<std::string> log;
    // A wrong sender logs "?" and so fails the comparison.
    list.SetOnChanging([&](TObject* sender) { log.push_back(sender == &list ? "changing" : "?"); });
    list.SetOnChange([&](TObject*) { log.push_back("change"); });
    list.Add("a");
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "change"}));

    log.clear();
    // Nested updates log one "changing" for both changes and hold "change" until the outer
    // EndUpdate; the inner one fires nothing.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.SetText("x\r\ny");
    list.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"changing"}));
    list.EndUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "change"}));

    log.clear();
    list.SetCommaText("1,2,3");  // one notification for the whole text
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "change"}));
}

TEST(TStrings, CopiesMovesAndCompares) {
    TObject first, second;
    TStringList source;
    source.AddObject("one", &first);
    source.AddObject("two", &second);
    source.Add("three");

    TStringList copy;
    copy.Add("old");
    // Assign drops "old" and takes source's lines and objects; assigning a list to itself keeps
    // its three lines.
    copy.Assign(&source);
    EXPECT_TRUE(copy.Equals(&source));
    EXPECT_EQ(copy.Objects(1), &second);
    EXPECT_EQ(copy.ClassName(), "TStringList");
    EXPECT_TRUE(copy.InheritsFrom(TStrings::StaticClass()));
    copy.Assign(&copy);
    EXPECT_EQ(copy.Count(), 3);

    // Adding a list to itself appends its three lines once, not lines added during the call.
    copy.AddStrings(&copy);
    EXPECT_EQ(LinesOf(copy), (Lines{"one", "two", "three", "one", "two", "three"}));
    EXPECT_FALSE(copy.Equals(&source));

    // Move(0,2) turns one,two,three,one,two,three into two,three,one,one,two,three, and
    // Exchange(0,5) gives the expected order; "three" was added without an object, so nullptr
    // finds index 0.
    copy.Move(0, 2);
    copy.Exchange(0, 5);
    EXPECT_EQ(LinesOf(copy), (Lines{"three", "three", "one", "one", "two", "two"}));
    EXPECT_EQ(copy.IndexOfObject(&first), 2);
    EXPECT_EQ(copy.Objects(5), &second);
    EXPECT_EQ(copy.IndexOfObject(nullptr), 0);
}

// Every line moved to every place, with its object, against a plain vector.
TEST(TStrings, MoveTakesALineWithItsObjectToEveryPlace) {
    // Removing the line and inserting it at to gives the Move result; objects are (i+1)*16, never
    // null.
    const Lines lines{"a", "b", "c", "d"};
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            TStringList list;
            for (int i = 0; i < 4; ++i) list.AddObject(lines[std::size_t(i)], reinterpret_cast<TObject*>(std::uintptr_t(i + 1) * 16));
            list.Move(from, to);
            std::vector<int> model{0, 1, 2, 3};
            const int moved = model[std::size_t(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, moved);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(list[i], lines[std::size_t(model[std::size_t(i)])]);
                EXPECT_EQ(list.Objects(i), reinterpret_cast<TObject*>(std::uintptr_t(model[std::size_t(i)] + 1) * 16));
            }
        }
    }
}

// A component publishing a list, as a list box publishes its items.
class TTestListBox : public TComponent {
    SERVIORA_CLASS(TTestListBox, TComponent)
    SERVIORA_PUBLISHED
public:
    using TComponent::TComponent;
    // SetItems copies the lines through Assign rather than keeping the pointer, so the box goes on
    // owning its own list.
    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* items) { items_->Assign(items); }

private:
    std::unique_ptr<TStringList> items_ = std::make_unique<TStringList>();
};
void TTestListBox::Published(TPublished<TTestListBox>& p) {
    p.Property("Items", &TTestListBox::Items, &TTestListBox::SetItems);
}

TEST(TStrings, FormDescriptionsHoldTheLines) {
    // Each line is a quoted string with inner quotes doubled, and the final '' keeps an empty last
    // line.
    const std::string description = Utf8(u8R"(object Box: TTestListBox
  Items.Strings = (
    'one'
    '维修 ''单'''
    '')
end
)");
    TTestListBox box(nullptr);
    // A line present before reading must vanish, showing the description replaces lines rather
    // than appending.
    box.Items()->Add("replaced");
    ReadComponentFromString(description, &box);
    EXPECT_EQ(LinesOf(*box.Items()), (Lines{"one", "维修 '单'", ""}));
    // Writing back must give the same text byte for byte.
    EXPECT_EQ(ComponentToText(&box), description);

    box.Items()->Clear();  // an empty list is not written
    EXPECT_EQ(ComponentToText(&box), "object Box: TTestListBox\nend\n");

    TStringList list;
    try {
        // A component that is not a string list cannot be assigned; the message names both
        // classes.
        list.Assign(&box);
        ADD_FAILURE() << "assigned a component to a list";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TTestListBox to a TStringList");
    }
}

// Binary mode keeps CR bytes and high bytes as stored, so the comparison sees exactly what
// SaveToFile wrote.
std::string ReadWholeFile(const std::string& utf8Name) {
    std::ifstream in(utf8Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TStrings, FilesHoldTheBytesAsStored) {
    TempDir dir;
    const AnsiString name = dir.file("客户名单.txt");
    TStringList list;
    Fill(list, {kBackslashTrail + kBarTrail, "", kFourByte + "\x80"});
    // Lines are written as stored bytes with no conversion, a lone 0x80 included, each ended by
    // CRLF.
    list.SaveToFile(name);
    const AnsiString expected = kBackslashTrail + kBarTrail + "\r\n\r\n" + kFourByte + "\x80\r\n";
    EXPECT_EQ(ReadWholeFile(AnsiToUtf8(name)), expected);

    // Written by another program with LF line ends and no final break.
    {
        std::ofstream out(AnsiToUtf8(name), std::ios::binary);
        // LF ends and a missing final break still load as two lines.
        out << "维修\n" << kBarTrail;
    }
    TStringList loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(LinesOf(loaded), (Lines{"维修", kBarTrail}));
    EXPECT_THROW(loaded.LoadFromFile(dir.file("没有.txt")), EFOpenError);

    // A stream is read from its position.
    TStringStream stream("skip" + expected);
    // Skipping past "skip" makes LoadFromStream start mid-stream, so the loaded lines equal the
    // saved list.
    stream.SetPosition(4);
    loaded.LoadFromStream(&stream);
    EXPECT_TRUE(loaded.Equals(&list));
    TStringStream out;
    loaded.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), expected);
}

}  // namespace
