// The wide list, its ANSI view, the combo's items, wide buffers and the
// wide comparisons.
#include "stringgrid/editors/BqgUni.h"

#include <cstdlib>
#include <cstring>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/listmove.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/updatescope.h"
#include "platform/rtl/writer.h"
#include "platform/ui/stdctrls_combo.h"

// ---- Wide buffers ----------------------------------------------------------------------------

int WideCharCount(const char16_t* p) { return p ? int(std::char_traits<char16_t>::length(p)) : 0; }

// Counts are in 16-bit units. memmove allows overlapping ranges, and a count of zero or less
// copies nothing.
char16_t* WideCharMove(char16_t* dest, const char16_t* source, int count) {
    if (count > 0) std::memmove(dest, source, std::size_t(count) * sizeof(char16_t));
    return dest;
}

// Each block starts with a 4-byte size holding the byte count of the whole block, followed by
// zeroed characters, and the caller gets the address past that prefix. Example: 5 units give 14
// bytes, with the prefix holding 14.
char16_t* WideBufferAlloc(int units) {
    const std::int32_t bytes = units * 2 + 4;
    auto* block = static_cast<unsigned char*>(std::calloc(1, std::size_t(bytes)));
    if (!block) throw EOutOfMemory("Out of memory");
    std::memcpy(block, &bytes, sizeof bytes);
    return reinterpret_cast<char16_t*>(block + 4);
}

// Copies length + 1 units so the terminator comes along; a null source gives null.
char16_t* WideBufferDup(const char16_t* p) {
    if (!p) return nullptr;
    const int length = WideCharCount(p);
    return WideCharMove(WideBufferAlloc(length + 1), p, length + 1);
}

// Only for pointers from WideBufferAlloc, since it steps back over the 4-byte prefix to free the
// block.
void WideBufferFree(char16_t* p) {
    if (p) std::free(reinterpret_cast<unsigned char*>(p) - 4);
}

// ---- Locale and comparison -------------------------------------------------------------------

Cardinal AnsiCodePageOfLocale(LCID locale) {
    // The locale's default ANSI code page arrives as decimal text. If that text does not parse,
    // the system ANSI code page is used.
    char buffer[8] = {};
    GetLocaleInfo(locale, LOCALE_IDEFAULTANSICODEPAGE, buffer, sizeof buffer);
    int codePage;
    return TryStrToInt(buffer, codePage) ? Cardinal(codePage) : GetACP();
}

int CompareWideTextDirect(const WideString& s1, const WideString& s2, LCID locale) {
    // CompareStringW returns 1, 2 or 3 for less, equal or greater, so subtracting 2 yields -1, 0
    // or 1.
    return CompareStringW(locale, NORM_IGNORECASE, s1.data(), int(s1.size()), s2.data(), int(s2.size())) - 2;
}

// Each string is converted into the locale's ANSI code page, first asking for the size and then
// filling it. The two are then compared there, ignoring case.
int CompareWideTextViaAnsi(const WideString& s1, const WideString& s2, LCID locale) {
    const Cardinal codePage = AnsiCodePageOfLocale(locale);
    auto toAnsi = [codePage](const WideString& s) {
        AnsiString ansi(std::size_t(WideCharToMultiByte(codePage, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr)), '\0');
        WideCharToMultiByte(codePage, 0, s.data(), int(s.size()), ansi.data(), int(ansi.size()), nullptr, nullptr);
        return ansi;
    };
    const AnsiString a = toAnsi(s1), b = toAnsi(s2);
    return CompareStringA(locale, NORM_IGNORECASE, a.data(), int(a.size()), b.data(), int(b.size())) - 2;
}

TWideTextCompare WideTextCompare() {
    // Picked once, on the first call: the wide comparison on the NT platform, the ANSI route
    // elsewhere.
    static const TWideTextCompare chosen =
        Win32Platform == VER_PLATFORM_WIN32_NT ? CompareWideTextDirect : CompareWideTextViaAnsi;
    return chosen;
}

// ---- TAnsiStringsForWideStrings --------------------------------------------------------------

void TAnsiStringsForWideStrings::Clear() { wideStrings_->Clear(); }
void TAnsiStringsForWideStrings::Delete(int index) { wideStrings_->Delete(index); }
void TAnsiStringsForWideStrings::Insert(int index, const AnsiString& s) { wideStrings_->Insert(index, AnsiToWide(s)); }
// Every read converts the wide item afresh and nothing is cached, so the view always follows the
// wide list.
AnsiString TAnsiStringsForWideStrings::Get(int index) const { return WideToAnsi(wideStrings_->Strings(index)); }
int TAnsiStringsForWideStrings::GetCount() const { return wideStrings_->Count(); }

// ---- TWideStrings ----------------------------------------------------------------------------

TWideStrings::~TWideStrings() { delete ansiStrings_; }

// Appends through the virtual Insert and returns the count taken beforehand, which is the new
// item's index.
int TWideStrings::Add(const WideString& s) {
    const int index = Count();
    Insert(index, s);
    return index;
}

// The object goes through PutObject, which this base ignores, so only a subclass that stores
// objects keeps it.
int TWideStrings::AddObject(const WideString& s, TObject* object) {
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TWideStrings::AddStrings(const TStrings* strings) {
    WithinUpdate(*this, [&] {
        for (int i = 0; i < strings->Count(); ++i) AddObject(AnsiToWide(strings->Strings(i)), strings->Objects(i));
    });
}

void TWideStrings::AddStrings(const TWideStrings* strings) {
    WithinUpdate(*this, [&] {
        for (int i = 0; i < strings->Count(); ++i) AddObject(strings->Strings(i), strings->Objects(i));
    });
}

// Both kinds of list source replace the contents inside one update bracket. Anything else goes to
// TPersistent's own Assign.
void TWideStrings::Assign(TPersistent* source) {
    if (auto* wide = dynamic_cast<TWideStrings*>(source)) {
        WithinUpdate(*this, [&] {
            Clear();
            AddStrings(wide);
        });
    } else if (auto* ansi = dynamic_cast<TStrings*>(source)) {
        WithinUpdate(*this, [&] {
            Clear();
            AddStrings(ansi);
        });
    } else {
        TPersistent::Assign(source);
    }
}

void TWideStrings::AssignTo(TPersistent* dest) {
    if (auto* ansi = dynamic_cast<TStrings*>(dest)) {
        WithinUpdate(*ansi, [&] {
            ansi->Clear();
            for (int i = 0; i < Count(); ++i) ansi->AddObject(WideToAnsi(Strings(i)), Objects(i));
        });
    } else if (auto* wide = dynamic_cast<TWideStrings*>(dest)) {
        WithinUpdate(*wide, [&] {
            wide->Clear();
            wide->AddStrings(this);
        });
    } else {
        TPersistent::AssignTo(dest);
    }
}

namespace {

// Against an ancestor, a list is written where it differs from the
// ancestor's (a cleared list included); otherwise where it holds items.
bool StringsStored(TFiler* filer, const TWideStrings* strings) {
    if (!filer->Ancestor())
        return strings->Count() > 0;
    // An ancestor that is not a wide list casts to null, and Equals on null is false, so in that
    // case the list is written.
    return !strings->Equals(dynamic_cast<TWideStrings*>(filer->Ancestor()));
}

}  // namespace

void TWideStrings::DefineProperties(TFiler* filer) {
    TPersistent::DefineProperties(filer);
    filer->DefineProperty(
        "WideStrings",
        [this](TReader* reader) {
            reader->ReadListBegin();
            WithinUpdate(*this, [&] {
                Clear();
                // ANSI and wide values alike arrive as text and are read wide.
                while (!reader->EndOfList()) Add(reader->ReadWideString());
            });
            reader->ReadListEnd();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            for (int i = 0; i < Count(); ++i) writer->WriteWideString(Strings(i));
            writer->WriteListEnd();
        },
        StringsStored(filer, this));
}

// Only the outermost Begin and End reach SetUpdateState. Begin, Begin, End, End gives true once on
// the first call and false once on the last.
void TWideStrings::BeginUpdate() {
    if (updateCount_++ == 0) SetUpdateState(true);
}

void TWideStrings::EndUpdate() {
    if (--updateCount_ == 0) SetUpdateState(false);
}

// Compares item by item and is case-sensitive, unlike IndexOf, which ignores case under the list's
// locale.
bool TWideStrings::Equals(const TWideStrings* other) const {
    if (!other || other->Count() != Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) != other->Strings(i)) return false;
    return true;
}

void TWideStrings::Exchange(int index1, int index2) {
    WithinUpdate(*this, [&] {
        const WideString text = Strings(index1);
        TObject* object = Objects(index1);
        Put(index1, Strings(index2));
        PutObject(index1, Objects(index2));
        Put(index2, text);
        PutObject(index2, object);
    });
}

char16_t* TWideStrings::GetText() const { return WideBufferDup(GetTextStr().c_str()); }

// A linear search that returns the first case-insensitive match under compareLocale_, or -1 when
// there is none.
int TWideStrings::IndexOf(const WideString& s) const {
    for (int i = 0; i < Count(); ++i)
        if (WideTextCompare()(Strings(i), s, compareLocale_) == 0) return i;
    return -1;
}

void TWideStrings::Move(int curIndex, int newIndex) { MoveListLine(*this, curIndex, newIndex); }

void TWideStrings::SetText(const char16_t* text) { SetTextStr(text ? WideString(text) : WideString()); }

void TWideStrings::InsertObject(int index, const WideString& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

TObject* TWideStrings::GetObject(int) const { return nullptr; }

// Every item, the last one included, is followed by CR LF: ["a", "b"] gives "a\r\nb\r\n", and an
// empty list gives empty text.
WideString TWideStrings::GetTextStr() const {
    WideString text;
    for (int i = 0; i < Count(); ++i) text += Strings(i) + u"\r\n";
    return text;
}

// Keeps the item's object by reading it first, then deleting the item and reinserting it with that
// object.
void TWideStrings::Put(int index, const WideString& s) {
    TObject* object = Objects(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TWideStrings::PutObject(int, TObject*) {}
void TWideStrings::SetCapacityTo(int) {}
void TWideStrings::SetUpdateState(bool) {}

void TWideStrings::SetTextStr(const WideString& text) {
    // Breaks are LF, VT, FF, CR, U+2028 and U+2029, and CR LF counts as one break; reading stops
    // at the first NUL. Example: "a\r\nb" gives a and b, while "a\n\nb" gives a, an empty item and
    // b. A trailing break adds no empty item, so text from GetTextStr gains none.
    auto isBreak = [](char16_t c) { return (c >= 10 && c <= 13) || c == 0x2028 || c == 0x2029; };
    WithinUpdate(*this, [&] {
        Clear();
        const std::size_t end = std::min(text.size(), text.find(u'\0'));
        std::size_t i = 0;
        while (i < end) {
            std::size_t start = i;
            while (i < end && !isBreak(text[i])) ++i;
            Add(text.substr(start, i - start));
            if (i < end && text[i] == u'\r' && i + 1 < end && text[i + 1] == u'\n') ++i;
            if (i < end) ++i;
        }
    });
}

// ---- TComboBoxStrings ------------------------------------------------------------------------

TComboBoxStrings::TComboBoxStrings() {
    CreateAnsiStrings();
    SetCompareLocale(GetUserDefaultLCID());
}

TStrings* TComboBoxStrings::Items() const { return comboBox_->Items(); }

int TComboBoxStrings::GetCount() const { return Items()->Count(); }
WideString TComboBoxStrings::Get(int index) const { return AnsiToWide(Items()->Strings(index)); }
TObject* TComboBoxStrings::GetObject(int index) const { return Items()->Objects(index); }
void TComboBoxStrings::PutObject(int index, TObject* object) { Items()->SetObjects(index, object); }
int TComboBoxStrings::Add(const WideString& s) { return Items()->Add(WideToAnsi(s)); }
void TComboBoxStrings::Insert(int index, const WideString& s) { Items()->Insert(index, WideToAnsi(s)); }
void TComboBoxStrings::Delete(int index) { Items()->Delete(index); }
// Searches the combo's ANSI items with their own IndexOf, not with WideTextCompare and
// compareLocale_.
int TComboBoxStrings::IndexOf(const WideString& s) const { return Items()->IndexOf(WideToAnsi(s)); }

void TComboBoxStrings::Clear() {
    // The edit text is saved and put back around clearing the items, so Clear removes only the
    // list entries.
    const AnsiString text = comboBox_->Text();
    Items()->Clear();
    comboBox_->SetText(text);
}

// Update brackets map onto the combo's items, and the update counter passes on only the outermost
// Begin and End.
void TComboBoxStrings::SetUpdateState(bool updating) {
    if (updating)
        Items()->BeginUpdate();
    else
        Items()->EndUpdate();
}
