/*
 * Keeps a list of strings, each with an optional object, and converts it to and from line text,
 * delimited text, name/value pairs, streams, files and form descriptions. TStrings builds all of
 * this on a few virtual calls (Get, GetCount, Insert, Delete, Put, GetObject, PutObject), so a
 * descendant needs to supply storage only. TStringList stores its items in blocks of at most 1024
 * lines, with starts_ holding the index of each block's first item, and adds sorting, binary
 * search and duplicate rules. Bulk changes run inside WithinUpdate, and TStringList calls its
 * change handlers only while UpdateCount() is 0.
 */
#include "platform/rtl/stringlist.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/listmove.h"
#include "platform/rtl/quicksort.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/updatescope.h"
#include "platform/rtl/writer.h"

namespace {

// GetTextStr ends every line with this pair, and SetTextStr uses its two bytes as a set, so CR, LF
// and CRLF each end a line.
constexpr const char* kLineBreak = "\r\n";

// The C library gives a freed block of 64 KB or more back to the system
// when the heap's top passes its trim threshold (128 KB at first), and
// raises that threshold (to twice the mapping threshold) only when a mapped
// block above the mapping threshold is freed. A text grown and added again
// and again would otherwise take its copy from fresh pages at every Add.
// Before the first copy of a long text, and again once texts have doubled,
// a block four times as large is asked for and freed untouched: mapped and
// unmapped without a page faulted in, it raises the library's own
// thresholds past such copies.
void KeepHeapFor(std::size_t size) {
    constexpr std::size_t kGivenBackFrom = 64 * 1024;
    constexpr std::size_t kMostMapped = 32 * 1024 * 1024;  // the library's highest threshold
    // It starts at 32 KB, so the first text of 64 KB or more goes through. After a text of 100 KB
    // it holds 200 KB, so only texts above 200 KB ask again.
    static std::atomic<std::size_t> keptFor{kGivenBackFrom / 2};
    std::size_t kept = keptFor.load(std::memory_order_relaxed);
    if (size < kGivenBackFrom || size <= kept) return;
    // Of several threads racing past the check, only the one whose exchange succeeds makes the
    // allocation; the rest return.
    if (!keptFor.compare_exchange_strong(kept, 2 * size, std::memory_order_relaxed)) return;
    // The request is capped, so a 10 MB text asks for 32 MB, not 40 MB.
    void* volatile room = std::malloc(std::min(4 * size, kMostMapped));  // volatile: the pair must stay
    std::free(room);
}

AnsiString LineCopy(const AnsiString& s) {
    // The extra byte counts the string's terminator. Every item TStringList inserts is copied
    // through here.
    KeepHeapFor(s.size() + 1);
    return s;
}

[[noreturn]] void ListIndexError(int index) {
    throw EStringListError("List index out of bounds (%d)", {index});
}

// A reader over delimited text that moves one character at a time.
class CharCursor {
public:
    // Holds only a view, so the text must outlive the cursor.
    explicit CharCursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    std::size_t Pos() const { return pos_; }
    std::size_t CharSize() const { return AnsiCharSize(text_, pos_); }
    // True when the current character is the single byte `c`.
    bool At(char c) const { return !AtEnd() && text_[pos_] == c && CharSize() == 1; }
    // Spaces and control characters, which separate unquoted items.
    bool AtBlank() const { return !AtEnd() && static_cast<unsigned char>(text_[pos_]) <= ' '; }
    // Steps over a whole character, so a trail byte is never tested as a delimiter or quote.
    void Next() { pos_ += CharSize(); }
    void SkipBlanks() {
        while (AtBlank()) Next();
    }
    // The bytes from `from` up to, but not including, the current position.
    std::string_view Slice(std::size_t from) const { return text_.substr(from, pos_ - from); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// An empty string needs no quotes, so an empty item is joined as nothing; JoinDelimited handles
// the lone empty item itself.
bool NeedsQuotes(const AnsiString& s, char delimiter, char quote) {
    for (CharCursor c(s); !c.AtEnd(); c.Next())
        if (c.AtBlank() || c.At(delimiter) || c.At(quote)) return true;
    return false;
}

// The quoted item at the cursor (which is on the opening quote), with
// doubled quotes made single; the cursor ends after the closing quote. An
// item without a closing quote runs to the end of the text.
AnsiString ExtractQuoted(CharCursor& c, char quote) {
    AnsiString result;
    c.Next();
    while (!c.AtEnd()) {
        // A quote followed by another quote is kept once. For `"a""b"` the result is `a"b`, and
        // the cursor ends after the last quote.
        if (c.At(quote)) {
            c.Next();
            if (!c.At(quote)) return result;
        }
        // Copies one whole character, so a multi-byte character is never split.
        std::size_t start = c.Pos();
        c.Next();
        result += c.Slice(start);
    }
    return result;
}

AnsiString JoinDelimited(const TStrings& list, char delimiter, char quote) {
    // Joined plainly, a single empty item would give empty text, which SplitDelimited reads back
    // as no items at all; two quotes read back as one empty item.
    if (list.Count() == 1 && list[0].empty()) return AnsiString{quote, quote};
    AnsiString result;
    for (int i = 0; i < list.Count(); ++i) {
        // With ',' and '"', the items `a` and `b c` join as `a,"b c"`.
        if (i > 0) result += delimiter;
        AnsiString s = list[i];
        result += NeedsQuotes(s, delimiter, quote) ? AnsiQuotedStr(s, quote) : s;
    }
    return result;
}

void SplitDelimited(TStrings& list, const AnsiString& text, char delimiter, char quote) {
    // A blank ends an unquoted item just as a delimiter does, so `a b` gives two items. For `a,,b`
    // the empty slice between the commas is added, giving `a`, an empty item and `b`.
    WithinUpdate(list, [&] {
        list.Clear();
        CharCursor c(text);
        c.SkipBlanks();
        while (!c.AtEnd()) {
            if (c.At(quote)) {
                list.Add(ExtractQuoted(c, quote));
            } else {
                std::size_t start = c.Pos();
                while (!c.AtEnd() && !c.AtBlank() && !c.At(delimiter)) c.Next();
                list.Add(AnsiString(c.Slice(start)));
            }
            c.SkipBlanks();
            if (c.At(delimiter)) {
                c.Next();
                // A trailing delimiter stands for one more, empty item, so `a,` gives `a` and an
                // empty item; otherwise the loop would end one item short.
                if (c.AtEnd()) list.Add("");
                c.SkipBlanks();
            }
        }
    });
}

}  // namespace

// ---- TStrings

int TStrings::Add(const AnsiString& s) {
    // Goes through the virtual Insert, so a descendant's storage and checks apply.
    int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const AnsiString& s, TObject* object) {
    // Uses the index that Add answers, which may differ from the end in a descendant that places
    // items itself.
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings* strings) {
    // The count is read once, so adding a list to itself copies its original items once and then
    // stops.
    const int count = strings->Count();
    WithinUpdate(*this, [&] {
        for (int i = 0; i < count; ++i) AddObject(strings->Get(i), strings->GetObject(i));
    });
}

void TStrings::Assign(TPersistent* source) {
    auto* strings = dynamic_cast<TStrings*>(source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Without this check, Clear would empty the source before it was copied.
    if (strings == this) return;
    WithinUpdate(*this, [&] {
        Clear();
        AddStrings(strings);
    });
}

namespace {

// Against an ancestor, a list is written where it differs from the
// ancestor's (a cleared list included); otherwise where it holds items.
bool StringsStored(TFiler* filer, const TStrings* strings) {
    if (!filer->Ancestor())
        return strings->Count() > 0;
    auto* ancestor = dynamic_cast<TStrings*>(filer->Ancestor());
    return !ancestor || !strings->Equals(ancestor);
}

}  // namespace

// The stored flag is worked out once, when the filer asks for the properties.
void TStrings::DefineProperties(TFiler* filer) {
    TPersistent::DefineProperties(filer);
    filer->DefineProperty(
        "Strings",
        [this](TReader* reader) {
            // Reading replaces the whole list. The begin and end markers must be consumed around
            // the items for the reader to stay in step.
            reader->ReadListBegin();
            WithinUpdate(*this, [&] {
                Clear();
                while (!reader->EndOfList()) Add(reader->ReadString());
            });
            reader->ReadListEnd();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            for (int i = 0; i < GetCount(); ++i) writer->WriteString(Get(i));
            writer->WriteListEnd();
        },
        StringsStored(filer, this));
}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* object) {
    // The base PutObject keeps nothing, so the object is lost unless a descendant stores objects.
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Exchange(int index1, int index2) {
    WithinUpdate(*this, [&] {
        // The first line and its object are saved before index1 is overwritten with the second.
        AnsiString s = Get(index1);
        TObject* object = GetObject(index1);
        Put(index1, Get(index2));
        PutObject(index1, GetObject(index2));
        Put(index2, s);
        PutObject(index2, object);
    });
}

void TStrings::Move(int curIndex, int newIndex) { MoveListLine(*this, curIndex, newIndex); }

bool TStrings::Equals(const TStrings* strings) const {
    // Compares strings exactly, with case, whatever CompareStrings does, and ignores objects.
    if (Count() != strings->Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != strings->Get(i)) return false;
    return true;
}

// A linear search; it answers the first match under CompareStrings.
int TStrings::IndexOf(const AnsiString& s) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const AnsiString& name) const {
    for (int i = 0; i < GetCount(); ++i) {
        AnsiString s = Get(i);
        std::size_t separator = SeparatorPos(s);
        // The name is the text before the first separator. A line without a separator never
        // matches.
        if (separator != AnsiString::npos && CompareStrings(s.substr(0, separator), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

void TStrings::BeginUpdate() {
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream* stream) {
    // Reads from the current position to the end, never a negative length. A shorter Read trims
    // the text to what arrived.
    AnsiString text(static_cast<std::size_t>(std::max<Int64>(stream->Size() - stream->Position(), 0)), '\0');
    text.resize(static_cast<std::size_t>(stream->Read(text.data(), static_cast<Integer>(text.size()))));
    WithinUpdate(*this, [&] { SetTextStr(text); });
}

void TStrings::SaveToStream(TStream* stream) const {
    AnsiString text = GetTextStr();
    // WriteBuffer raises EWriteError when the stream takes fewer bytes.
    stream->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
    // The text is built in memory first, so SaveBytesToFile can replace the file in one step and a
    // failure here leaves the file untouched.
    TStringStream bytes;
    SaveToStream(&bytes);
    SaveBytesToFile(fileName, bytes.DataString());
}

// Uses the list's own delimiter and quote; the comma forms below fix them to ',' and '"'.
AnsiString TStrings::DelimitedText() const { return JoinDelimited(*this, delimiter_, quoteChar_); }

void TStrings::SetDelimitedText(const AnsiString& text) { SplitDelimited(*this, text, delimiter_, quoteChar_); }

AnsiString TStrings::CommaText() const { return JoinDelimited(*this, ',', '"'); }

void TStrings::SetCommaText(const AnsiString& text) { SplitDelimited(*this, text, ',', '"'); }

std::size_t TStrings::SeparatorPos(const AnsiString& s) const {
    for (CharCursor c(s); !c.AtEnd(); c.Next())
        if (c.At(nameValueSeparator_)) return c.Pos();
    return AnsiString::npos;
}

AnsiString TStrings::Names(int index) const {
    AnsiString s = Get(index);
    std::size_t separator = SeparatorPos(s);
    return separator == AnsiString::npos ? AnsiString() : s.substr(0, separator);
}

AnsiString TStrings::Values(const AnsiString& name) const {
    int index = IndexOfName(name);
    return index < 0 ? AnsiString() : ValueFromIndex(index);
}

void TStrings::SetValues(const AnsiString& name, const AnsiString& value) {
    int index = IndexOfName(name);
    // An empty value removes the pair; an absent name with an empty value changes nothing.
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // A name the list lacks is added, where a sorted list keeps it: an
    // empty line put in first would stay when the list refuses the change.
    const AnsiString line = name + nameValueSeparator_ + value;
    if (index < 0) Add(line);
    else Put(index, line);
}

AnsiString TStrings::ValueFromIndex(int index) const {
    // A negative index answers empty rather than raising, so the result of IndexOfName can be
    // passed straight in.
    if (index < 0) return AnsiString();
    AnsiString s = Get(index);
    std::size_t separator = SeparatorPos(s);
    return separator == AnsiString::npos ? AnsiString() : s.substr(separator + 1);
}

void TStrings::SetValueFromIndex(int index, const AnsiString& value) {
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    // A line without a separator has an empty name, so setting `x` on the line `abc` gives `=x`. A
    // negative index adds `=x`.
    if (index < 0) Add(nameValueSeparator_ + value);
    else Put(index, Names(index) + nameValueSeparator_ + value);
}

// The base list holds no objects and answers nullptr for any index, without a range check.
TObject* TStrings::GetObject(int) const { return nullptr; }

void TStrings::Put(int index, const AnsiString& s) {
    // Replacing a line by deleting and reinserting it keeps its object in place.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TStrings::PutObject(int, TObject*) {}

void TStrings::SetCapacityTo(int) {}

AnsiString TStrings::GetTextStr() const {
    // The lines `a` and `b` give "a\r\nb\r\n"; an empty list gives empty text.
    AnsiString text;
    for (int i = 0; i < GetCount(); ++i) {
        text += Get(i);
        text += kLineBreak;
    }
    return text;
}

// CR and LF are below every byte of a multi-byte character, so a plain byte
// search for them never lands inside one.
void TStrings::SetTextStr(const AnsiString& text) {
    // CR followed by LF is one break, but LF followed by CR is two. So "a\r\n" gives one line,
    // "\r\r" gives two empty lines, and "a\n\nb" gives `a`, an empty line and `b`.
    WithinUpdate(*this, [&] {
        Clear();
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find_first_of(kLineBreak, pos);
            if (end == AnsiString::npos) end = text.size();
            Add(text.substr(pos, end - pos));
            pos = end;
            if (pos < text.size() && text[pos] == '\r') ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
        }
    });
}

void TStrings::SetUpdateState(bool) {}

// The base comparison ignores case.
int TStrings::CompareStrings(const AnsiString& s1, const AnsiString& s2) const { return AnsiCompareText(s1, s2); }

// ---- TStringList

namespace {

[[noreturn]] void SortedListError() { throw EStringListError("Operation not allowed on sorted list"); }

// Lines a block holds after a split; a block splits past twice as many.
constexpr std::size_t kBlockLines = 512;

}  // namespace

void TStringList::CheckIndex(int index) const {
    // Valid indices run from 0 to count - 1.
    if (index < 0 || index >= GetCount()) ListIndexError(index);
}

std::size_t TStringList::BlockOf(int index) const {
    // starts_ rises with the blocks, so the block holding an index is the last one starting at or
    // before it. For starts 0, 512 and 1024, index 600 falls in block 1 at offset 88. The index
    // must be at least 0 and the list must not be empty.
    return std::size_t(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
}

TStringList::Item& TStringList::At(int index) {
    // No range check here; every caller checks the index first.
    const std::size_t b = BlockOf(index);
    return blocks_[b][std::size_t(index - starts_[b])];
}

const TStringList::Item& TStringList::At(int index) const {
    const std::size_t b = BlockOf(index);
    return blocks_[b][std::size_t(index - starts_[b])];
}

AnsiString TStringList::GetTextStr() const {
    // The total size is summed first, so the text is allocated once.
    const std::size_t breakSize = std::char_traits<char>::length(kLineBreak);
    std::size_t size = 0;
    for (const std::vector<Item>& block : blocks_)
        for (const Item& item : block) size += item.string.size() + breakSize;
    AnsiString text;
    text.reserve(size);
    for (const std::vector<Item>& block : blocks_)
        for (const Item& item : block) {
            text += item.string;
            text += kLineBreak;
        }
    return text;
}

int TStringList::Add(const AnsiString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const AnsiString& s, TObject* object) {
    int index = GetCount();
    // Find sets index to the matching position, or to where s belongs. dupIgnore answers the
    // existing index, dupError raises, and dupAccept inserts the duplicate at Find's position.
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    // Goes to InsertItem directly, since InsertObject refuses sorted lists.
    InsertItem(index, s, object);
    return index;
}

void TStringList::Clear() {
    // Clearing an empty list sends no notifications.
    if (count_ == 0) return;
    Changing();
    // The lists of blocks keep their room: a list cleared and filled again
    // (a text object's copy, every row) asks for none of it again.
    blocks_.clear();
    starts_.clear();
    count_ = 0;
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    const std::size_t b = BlockOf(index);
    std::vector<Item>& block = blocks_[b];
    block.erase(block.begin() + (index - starts_[b]));
    // Every later block now starts one index earlier.
    for (std::size_t k = b + 1; k < starts_.size(); ++k) --starts_[k];
    // A block left empty is removed with its start, so no block stays empty once its last item is
    // deleted.
    if (block.empty()) {
        blocks_.erase(blocks_.begin() + std::ptrdiff_t(b));
        starts_.erase(starts_.begin() + std::ptrdiff_t(b));
    }
    --count_;
    Changed();
}

void TStringList::Insert(int index, const AnsiString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const AnsiString& s, TObject* object) {
    // On a sorted list the caller may not choose a position. The index may equal the count, which
    // appends.
    if (sorted_) SortedListError();
    if (index < 0 || index > GetCount()) ListIndexError(index);
    InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const AnsiString& s, TObject* object) {
    Changing();
    Item item{LineCopy(s), object};
    // The first insert creates the first block, starting at index 0.
    if (blocks_.empty()) {
        blocks_.emplace_back();
        starts_.push_back(0);
    }
    // An append goes straight to the last block, without a search.
    const std::size_t b = index == count_ ? blocks_.size() - 1 : BlockOf(index);
    std::vector<Item>& block = blocks_[b];
    block.insert(block.begin() + (index - starts_[b]), std::move(item));
    for (std::size_t k = b + 1; k < starts_.size(); ++k) ++starts_[k];
    ++count_;
    // A block past 1024 lines keeps its first 512, and the rest becomes a new block right after
    // it. A block starting at 1024 that reaches 1025 lines keeps 1024–1535, and the new block
    // starts at 1536 with 513 lines.
    if (block.size() > 2 * kBlockLines) {
        std::vector<Item> tail(std::make_move_iterator(block.begin() + kBlockLines),
                               std::make_move_iterator(block.end()));
        block.resize(kBlockLines);
        blocks_.insert(blocks_.begin() + std::ptrdiff_t(b) + 1, std::move(tail));
        starts_.insert(starts_.begin() + std::ptrdiff_t(b) + 1, starts_[b] + int(kBlockLines));
    }
    Changed();
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    // Swaps whole items, strings with their objects; no block changes size.
    std::swap(At(index1), At(index2));
    Changed();
}

int TStringList::IndexOf(const AnsiString& s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

// Assumes the items are in CompareStrings order; sorted_ is not checked. When s is missing, index
// is the first position whose item is greater, so for `a` and `c`, the string `b` gives 1. On a
// match, dupAccept keeps searching left and ends on the first equal item; the other modes stop at
// the match found.
bool TStringList::Find(const AnsiString& s, int& index) const {
    bool found = false;
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        int c = CompareStrings(At(middle).string, s);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != dupAccept) low = middle;
            }
        }
    }
    index = low;
    return found;
}

// The default comparer compares the items at two positions of the given list.
int TStringList::CompareItems(TStringList* list, int index1, int index2) {
    return list->CompareStrings(list->At(index1).string, list->At(index2).string);
}

void TStringList::Sort() { CustomSort(CompareItems); }

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // A sorted list is left alone, so SetSorted and SetCaseSensitive have to sort before or
    // without this.
    if (!sorted_) SortItems(compare);
}

void TStringList::SortItems(const TStringListSortCompare& compare) {
    // A list of fewer than two items sends no notifications.
    if (GetCount() < 2) return;
    Changing();
    // The sort works by positions, comparing through compare and swapping whole items through At.
    QuickSortPositions(
        0, GetCount() - 1, [&](int i, int j) { return compare(this, i, j); },
        [&](int i, int j) { std::swap(At(i), At(j)); });
    Changed();
}

void TStringList::SetSorted(bool value) {
    if (value == sorted_) return;
    // The sort runs while sorted_ is still false, since CustomSort skips sorted lists. Turning
    // sorting off keeps the current order.
    if (value) Sort();
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == caseSensitive_) return;
    caseSensitive_ = value;
    // A new comparison can reorder the items, and Find relies on that order, so a sorted list is
    // sorted again. SortItems is called because CustomSort would skip it.
    if (sorted_) SortItems(CompareItems);
}

AnsiString TStringList::Get(int index) const {
    CheckIndex(index);
    return At(index).string;
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return At(index).object;
}

void TStringList::Put(int index, const AnsiString& s) {
    // Replacing a string could break the order. PutObject stays allowed, since objects play no
    // part in it.
    if (sorted_) SortedListError();
    CheckIndex(index);
    Changing();
    At(index).string = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    At(index).object = object;
    Changed();
}

void TStringList::SetCapacityTo(int capacity) {
    // A capacity below the count raises; otherwise the value is only recorded.
    if (capacity < GetCount())
        throw EStringListError("List capacity out of bounds (%d)", {capacity});
    capacity_ = capacity;
}

// BeginUpdate calls this while the count is still 0, and EndUpdate calls it once the count is back
// at 0. So a batch sends one Changing before it and one Changed after it, and the calls in between
// stay silent.
void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

int TStringList::CompareStrings(const AnsiString& s1, const AnsiString& s2) const {
    // Chooses between the case-sensitive and case-insensitive comparisons, which govern sorting,
    // Find and IndexOf.
    return caseSensitive_ ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

void TStringList::Changing() {
    if (UpdateCount() == 0) onChanging_(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) onChange_(this);
}
