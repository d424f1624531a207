// The formula compiler: one pass from left to right with an operator stack
// (every operator left-associative), functions looked up in the built-in
// table, references in A1 notation with their relative flags.
#include "report/ui/qm_buzformula.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/byteorder.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "report/ui/qm_buzexcel.h"
#include "report/ui/qm_buzformula_iftab.h"

namespace {

// Compiles formula text into a byte vector of tokens in postfix order. Each operand's token and
// data are written the moment it is read, while operators wait on TbuzCompileOpStack until one of
// lower or equal precedence, a ";" or a ")" unwinds them. FormulaScanner reads the text once and
// dispatches on each character. A function call is a stack entry that counts its arguments and is
// emitted with that count and its id. References that name a sheet are registered in TbuzExtRefs,
// which returns the 16-bit index written into the token. TbuzExcelFormulaCompiler resets the stack
// for each formula but keeps those references across compiles until Clear, so every formula's
// indexes point into one shared list.
enum OperatorRow {
    opOpen, opClose, opGreaterEqual, opLessEqual, opNotEqual, opEqual, opGreater, opLess, opConcat, opAdd,
    opSubtract, opMultiply, opDivide, opPower, opPercent, opUnaryPlus, opUnaryMinus, opFunction
};

// Rows follow OperatorRow's order and give the text, the precedence and the token byte. The unary
// signs and the function row share texts with, or have none unlike, the rows Lookup searches, so
// they are only reached by row.
constexpr TbuzFormulaOperator kOperators[] = {
    {"(", 0, 0},     {")", 1, 0},     {">=", 2, 0x0C}, {"<=", 2, 0x0A}, {"<>", 2, 0x0E}, {"=", 2, 0x0B},
    {">", 2, 0x0D},  {"<", 2, 0x09},  {"&", 3, 0x08},  {"+", 4, 0x03},  {"-", 4, 0x04},  {"*", 5, 0x05},
    {"/", 5, 0x06},  {"^", 6, 0x07},  {"%", 7, 0x14},  {"+", 8, 0x12},  {"-", 8, 0x13},  {"", 9, 0x42},
};

// Operand token bytes written ahead of each operand's data; tRef3d and tArea3d also carry the
// 16-bit index from TbuzExtRefs::AddRef before the cell data.
constexpr Byte tMissArg = 0x16, tParen = 0x15, tStr = 0x17, tInt = 0x1E, tNum = 0x1F, tRef = 0x44, tArea = 0x25,
               tRef3d = 0x5A, tArea3d = 0x3B;
// OR'd into a reference's column word: set means relative, and a "$" before the letters or the row
// clears the matching flag.
constexpr Word kRelativeColumn = 0x4000, kRelativeRow = 0x8000;
// ParseCell accepts rows 1..65536 and column numbers 0..255.
constexpr int kMaxRow = 65536, kMaxColumn = 256;

// '[' opens a book-qualified name, '\'' a quoted sheet name and '$' an absolute reference; a
// leading digit is not a name start, so it goes to Number.
bool IsNameStart(char c) { return c == '$' || c == '\'' || (c >= 'A' && c <= '[') || (c >= 'a' && c <= 'z'); }
bool IsNamePart(char c) {
    // ':' and '!' are name characters, so "A1:B2" and "Sheet1!A1" each arrive in Reference as one
    // name; a blank ends it.
    return c == '!' || c == '$' || c == '\'' || c == '.' || (c >= '0' && c <= ':') || (c >= 0x40 && c <= 0x5B) ||
           c == ']' || c == '_' || (c >= 'a' && c <= 'z');
}
// strchr also matches the terminating null, so the `&& c` keeps a zero byte from being taken as an
// operator character.
bool IsOperatorChar(char c) { return std::strchr("%&*+-/<=>^", c) && c; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsNumberChar(char c) { return c == '.' || (c >= '0' && c <= '9'); }
// Every control byte as well as the space counts as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

[[noreturn]] void Fail(const char* message) { throw Exception(message); }
[[noreturn]] void Fail(const char* format, const AnsiString& argument) { throw Exception(format, {argument}); }

struct CellRef {
    Word row = 0;
    Word column = 0;  // with the relative flags
};

// An optional "$", one or two letters, an optional "$" and the row's
// digits, within A1:IV65536.
bool ParseCell(const AnsiString& text, CellRef& cell) {
    const AnsiString s = UpperCase(text);
    std::size_t at = 0;
    const bool absoluteColumn = at < s.size() && s[at] == '$';
    at += absoluteColumn;
    int column = -1, letters = 0;
    // At most two letters: "A" gives 0, "Z" 25, "AA" (0+1)*26+0 = 26 and "IV" (8+1)*26+21 = 255. A
    // third letter stays unread and then fails the digit check.
    while (at < s.size() && s[at] >= 'A' && s[at] <= 'Z' && letters < 2) {
        column = letters == 0 ? s[at] - 'A' : (column + 1) * 26 + (s[at] - 'A');
        ++at;
        ++letters;
    }
    if (letters == 0) return false;
    const bool absoluteRow = at < s.size() && s[at] == '$';
    at += absoluteRow;
    // The row needs between one and five digits, so "A" and "A123456" are both rejected here.
    if (at == s.size() || s.size() - at > 5) return false;
    int row = 0;
    for (; at < s.size(); ++at) {
        if (s[at] < '0' || s[at] > '9') return false;
        row = row * 10 + (s[at] - '0');
    }
    // Two-letter columns can reach 701, so this check rejects "IW" (256) and beyond; row 0 and
    // rows above 65536 fail as well.
    if (row < 1 || row > kMaxRow || column >= kMaxColumn) return false;
    cell.row = Word(row - 1);
    // Example: "$B3" gives row 2 and column 1 | kRelativeRow, since only the column is absolute.
    cell.column = Word(column | (absoluteColumn ? 0 : kRelativeColumn) | (absoluteRow ? 0 : kRelativeRow));
    return true;
}

class FormulaScanner {
public:
    FormulaScanner(const AnsiString& text, std::vector<Byte>& tokens, TbuzCompileOpStack& stack, TbuzExtRefs& refs)
        : text_(text), tokens_(tokens), stack_(stack), refs_(refs) {}

    void Run() {
        // The stack's slots are reused from the previous formula; Push overwrites each one it
        // hands out.
        stack_.Reset();
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (IsNameStart(c)) {
                Name();
            } else if (c == ';') {
                ++at_;
                Separator();
            } else if (c == '%') {
                ++at_;
                PushOperator(opPercent);
            } else if (IsOperatorChar(c)) {
                OperatorRun();
            } else if (c == '(') {
                ++at_;
                PushOperator(opOpen);
            } else if (c == ')') {
                ++at_;
                PushOperator(opClose);
            } else if (c == '"') {
                String();
            } else if (IsNumberChar(c)) {
                Number();
            } else if (IsBlank(c)) {
                ++at_;
            } else {
                Fail("Invalid symbol [%s]", AnsiString(1, c));
            }
        }
        // After the text ends, a "(" still stacked means an unclosed bracket; every other entry is
        // emitted from the top down.
        while (TbuzCompileOpStack::Entry* top = stack_.Top()) {
            if (top->Op == &kOperators[opOpen]) Fail("Invalid brackets");
            Emit(*top);
            stack_.Pop();
        }
    }

private:
    void Byte1(unsigned value) { tokens_.push_back(Byte(value)); }
    void Word2(unsigned value) { le::Put16(tokens_, std::uint16_t(value)); }

    // Tells the innermost open call that its current argument has an operand; Separator and ")"
    // read the flag to decide on tMissArg and the count.
    void MarkOperand() {
        if (TbuzCompileOpStack::Entry* f = stack_.CurFunc()) f->HasArg = true;
    }

    void Emit(const TbuzCompileOpStack::Entry& entry) {
        Byte1(entry.Op->Token);
        if (entry.Op == &kOperators[opFunction]) {
            // A function entry is followed by its argument count byte and its 16-bit function id.
            Byte1(unsigned(entry.ArgCount));
            Word2(entry.FuncId);
        }
    }

    // Emits and pops the top entries of at least that precedence.
    void Unwind(int precedence) {
        while (TbuzCompileOpStack::Entry* top = stack_.Top()) {
            // "(" has precedence 0, so Unwind(1) from ";" or ")" stops at the bracket. For
            // "1-2+3", the "+" unwinds the "-" first, giving 1 2 - 3 +.
            if (top->Op->Precedence < precedence) break;
            Emit(*top);
            stack_.Pop();
        }
    }

    void PushOperator(OperatorRow row) {
        const TbuzFormulaOperator& op = kOperators[row];
        // "(" never unwinds anything; ")" at precedence 1 unwinds everything down to its "(", and
        // a function entry at 9 first emits a completed call still on the stack.
        if (op.Precedence > 0) Unwind(op.Precedence);
        if (row != opClose) {
            stack_.Push(&op);
            return;
        }
        TbuzCompileOpStack::Entry* top = stack_.Top();
        if (!top || top->Op != &kOperators[opOpen]) Fail("Invalid brackets");
        top = stack_.Pop();
        // After the "(" is popped, a function entry below it means the bracket closed a call:
        // "SUM()" keeps 0 arguments, "SUM(A1)" ends with 1 and "SUM(A1;B1)" with 2.
        if (top && top->Op == &kOperators[opFunction]) {
            // An empty last argument, as in SUM(A1;), is a missing one.
            if (!top->HasArg && top->ArgCount > 0) Byte1(tMissArg);
            if (top->HasArg || top->ArgCount > 0) ++top->ArgCount;
        } else {
            // Plain brackets leave a tParen token after their contents.
            Byte1(tParen);
        }
    }

    // Entries above the call's "(" (a completed inner call among them) go
    // first, so the separator speaks of the call it stands in.
    void Separator() {
        Unwind(1);
        TbuzCompileOpStack::Entry* f = stack_.CurFunc();
        if (!f) Fail("Parameter without function");
        // An argument with no operand, as the first one in "SUM(;A1)", is written as tMissArg
        // before the count moves on.
        if (!f->HasArg) Byte1(tMissArg);
        f->HasArg = false;
        ++f->ArgCount;
    }

    // The last non-blank character before `from`, or 0.
    char PreviousNonBlank(std::size_t from) const {
        while (from > 0)
            if (!IsBlank(text_[--from])) return text_[from];
        return 0;
    }

    void OperatorRun() {
        const std::size_t start = at_;
        while (at_ < text_.size() && IsOperatorChar(text_[at_])) ++at_;
        const AnsiString run = text_.substr(start, at_ - start);
        // A run ending in a sign after another operator splits in two, so ">=-" is pushed as ">="
        // followed by a unary minus.
        if (run.size() > 1 && IsSign(run.back())) {
            PushOperator(Lookup(run.substr(0, run.size() - 1)));
            PushOperator(run.back() == '+' ? opUnaryPlus : opUnaryMinus);
        } else if (run.size() == 1 && IsSign(run[0])) {
            const char before = PreviousNonBlank(start);
            // A lone sign is unary only at the start of the text or after "(" or ";"; anywhere
            // else it is binary.
            const bool unary = before == 0 || before == '(' || before == ';';
            PushOperator(run[0] == '+' ? (unary ? opUnaryPlus : opAdd) : (unary ? opUnaryMinus : opSubtract));
        } else {
            PushOperator(Lookup(run));
        }
    }

    OperatorRow Lookup(const AnsiString& text) const {
        // Searches the rows in table order up to opFunction, so "+" and "-" find the binary rows
        // ahead of the unary ones; an unmatched run such as "<<" fails.
        for (int row = 0; row < opFunction; ++row)
            if (text == kOperators[row].Text) return OperatorRow(row);
        Fail("Unknown operator [%s]", text);
    }

    void Name() {
        // A name is an operand of the enclosing call even when it is itself a function, so a
        // nested call marks the outer argument as present.
        MarkOperand();
        const std::size_t start = at_;
        while (at_ < text_.size() && IsNamePart(text_[at_])) ++at_;
        const AnsiString name = text_.substr(start, at_ - start);
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        // Blanks between a name and "(" are skipped, so "SUM (A1)" is still a call.
        if (at_ < text_.size() && text_[at_] == '(') {
            const rbuzExcelFunctionInfo* function = FindExcelFunction(name);
            if (!function) Fail("Unknown function [%s]", name);
            PushOperator(opFunction);
            // Made the current function so that MarkOperand and Separator address it until a Pop
            // moves past it; Emit reads the FuncId set next.
            stack_.MakeTopCurFunc();
            stack_.Top()->FuncId = function->Id;
            return;
        }
        Reference(name);
    }

    void Area(const AnsiString& text, const AnsiString& whole) {
        const std::size_t colon = text.find(':');
        CellRef first, last;
        // Only called when the text holds a ':'; both ends must be valid cells, e.g. "A1:B2" gives
        // rows 0 and 1 and columns 0 and 1, each with both relative flags.
        if (!ParseCell(text.substr(0, colon), first) || !ParseCell(text.substr(colon + 1), last))
            Fail("Invalid range reference [%s]", whole);
        // Area data comes as first and last row, then first and last column, 16 bits each.
        Word2(first.row);
        Word2(last.row);
        Word2(first.column);
        Word2(last.column);
    }

    void Cell(const AnsiString& text) {
        CellRef cell;
        if (!ParseCell(text, cell)) Fail("Invalid cell reference [%s]", text);
        Word2(cell.row);
        Word2(cell.column);
    }

    void Reference(const AnsiString& name) {
        const std::size_t bang = name.find('!');
        if (bang == AnsiString::npos) {
            const bool area = name.find(':') != AnsiString::npos;
            Byte1(area ? tArea : tRef);
            area ? Area(name, name) : Cell(name);
            return;
        }
        AnsiString sheet, cell;
        // In the quoted form the sheet runs to the next quote, which must be followed at once by
        // '!', so the sheet name may itself contain '!'.
        if (name[0] == '\'') {
            const std::size_t close = name.find('\'', 1);
            if (close == AnsiString::npos || close + 1 >= name.size() || name[close + 1] != '!')
                Fail("Invalid range reference [%s]", name);
            sheet = Trim(name.substr(1, close - 1));
            cell = Trim(name.substr(close + 2));
        } else {
            sheet = Trim(name.substr(0, bang));
            cell = Trim(name.substr(bang + 1));
        }
        if (sheet.empty()) Fail("Invalid range reference [%s]", name);
        AnsiString book;
        // "[Book]Sheet1" splits into book "Book" and sheet "Sheet1"; with no brackets the book
        // stays empty.
        if (sheet[0] == '[') {
            const std::size_t close = sheet.find(']');
            if (close == AnsiString::npos) Fail("Invalid range reference [%s]", name);
            book = sheet.substr(1, close - 1);
            sheet = sheet.substr(close + 1);
        }
        // A book and sheet pair seen before gets back its earlier index.
        const Integer index = refs_.AddRef(book, sheet);
        const bool area = cell.find(':') != AnsiString::npos;
        Byte1(area ? tArea3d : tRef3d);
        Word2(unsigned(index));
        area ? Area(cell, name) : Cell(cell);
    }

    void String() {
        MarkOperand();
        const std::size_t close = text_.find('"', at_ + 1);
        if (close == AnsiString::npos) Fail("Invalid string");
        const WideString characters = StringToUTF16(text_.substr(at_ + 1, close - at_ - 1));
        // The text runs to the next '"' and may hold at most 255 UTF-16 units, since its length
        // goes into one byte.
        if (characters.size() > 255) Fail("Invalid string");
        at_ = close + 1;
        Byte1(tStr);
        Byte1(unsigned(characters.size()));
        Byte1(1);  // UTF-16
        for (char16_t c : characters) Word2(c);
    }

    void Number() {
        MarkOperand();
        const std::size_t start = at_;
        while (at_ < text_.size() && IsNumberChar(text_[at_])) ++at_;
        const AnsiString run = text_.substr(start, at_ - start);
        // A run with no dot and at most five digits below 65535 becomes tInt: "42" gives 16-bit
        // 42, while "70000" and "1.5" go to tNum as an 8-byte double.
        if (run.find('.') == AnsiString::npos && run.size() <= 5 && std::stoi(run) < 65535) {
            Byte1(tInt);
            Word2(unsigned(std::stoi(run)));
            return;
        }
        double number = 0;
        if (!TryStrToFloat(run, number)) Fail("Invalid number [%s]", run);
        Byte1(tNum);
        // The double's bytes are copied in the host's byte order.
        const auto* bytes = reinterpret_cast<const Byte*>(&number);
        tokens_.insert(tokens_.end(), bytes, bytes + sizeof number);
    }

    // Held by reference; Compile's temporary scanner ends within the same expression, so the
    // caller's text outlives it.
    const AnsiString& text_;
    std::vector<Byte>& tokens_;
    TbuzCompileOpStack& stack_;
    TbuzExtRefs& refs_;
    // Every branch in Run advances this by at least one character, so the loop always ends.
    std::size_t at_ = 0;
};

}  // namespace

TbuzCompileOpStack::Entry& TbuzCompileOpStack::Push(const TbuzFormulaOperator* op) {
    // items_ only grows when the stack is deeper than it has been before; a reused slot gets fresh
    // counts and a cleared HasArg.
    ++topIndex_;
    if (std::size_t(topIndex_) == items_.size()) items_.emplace_back();
    Entry& entry = items_[std::size_t(topIndex_)];
    entry = Entry{op, 0, 0, false};
    return entry;
}

TbuzCompileOpStack::Entry* TbuzCompileOpStack::Pop() {
    // After popping, curFunc_ is found again by scanning down to the nearest function entry, or -1
    // when there is none, and the new top is returned.
    if (topIndex_ >= 0) --topIndex_;
    curFunc_ = topIndex_;
    while (curFunc_ >= 0 && items_[std::size_t(curFunc_)].Op != &kOperators[opFunction]) --curFunc_;
    return Top();
}

void TbuzCompileOpStack::Reset() {
    // Keeps items_ for reuse; Clear also frees it.
    topIndex_ = -1;
    curFunc_ = -1;
}

void TbuzCompileOpStack::Clear() {
    Reset();
    items_.clear();
}

Integer TbuzExtRefs::AddRef(const AnsiString& bookName, const AnsiString& sheetName) {
    // Books are matched by exact name, and the empty name is a book of its own like any other.
    auto book = std::find_if(workbooks_.begin(), workbooks_.end(), [&](const auto& b) { return b->Name == bookName; });
    if (book == workbooks_.end()) {
        workbooks_.push_back(std::make_unique<TbuzExtWorkbook>());
        workbooks_.back()->Name = bookName;
        book = workbooks_.end() - 1;
    }
    // Linear search: the sheet's position in refs_ is the index formulas carry.
    for (TbuzExtSheet* sheet : (*book)->Sheets)
        if (sheet->Name == sheetName)
            for (std::size_t i = 0; i < refs_.size(); ++i)
                if (refs_[i].get() == sheet) return Integer(i);
    auto sheet = std::make_unique<TbuzExtSheet>();
    sheet->Name = sheetName;
    // The new sheet records its book's position; the book holds a plain pointer while refs_ owns
    // the sheet.
    sheet->BookIndex = Integer(book - workbooks_.begin());
    (*book)->Sheets.push_back(sheet.get());
    refs_.push_back(std::move(sheet));
    return Integer(refs_.size() - 1);
}

void TbuzExtRefs::Clear() {
    refs_.clear();
    workbooks_.clear();
}

void TbuzExcelFormulaCompiler::Compile(const AnsiString& formula, std::vector<Byte>& tokens) {
    // Tokens are appended to the vector, so the caller passes an empty one per formula.
    FormulaScanner(formula, tokens, opStack_, extRefs_).Run();
}

void TbuzExcelFormulaCompiler::Clear() {
    // Dropping the references invalidates the indexes of formulas already compiled, so Clear
    // belongs only between workbooks.
    extRefs_.Clear();
    opStack_.Clear();
}
