// The named values of reports, and the search for function calls in
// expressions.
#include "report/core/qm_parser.h"

#include <string_view>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_utils.h"

// Keeps a report's named values as a vector of entries plus a map from each upper-cased name to
// its entry's index, so lookups ignore letter case while indexed access keeps the order names were
// first stored; every change to the vector keeps the map's indices matching. Split walks an
// expression left to right, following names whose variables hold further expressions and the
// arguments of calls, and collects the text of each call whose name is in the match list.
void TQmVariables::SetVariable(const AnsiString& name, const Variant& value) {
    const int index = IndexOf(name);
    if (index >= 0) {
        entries_[static_cast<std::size_t>(index)].value = value;
        return;
    }
    // The index is taken before the push, so it is the new entry's position.
    byName_.emplace(AnsiUpperCase(name), Count());
    entries_.push_back({name, value});
}

Variant TQmVariables::GetVariable(const AnsiString& name) const {
    const int index = IndexOf(name);
    return index >= 0 ? entries_[static_cast<std::size_t>(index)].value : Null();
}

int TQmVariables::IndexOf(const AnsiString& name) const {
    // Most lists (a text's event bindings, asked as each copy is written)
    // are empty: no name to fold.
    if (byName_.empty()) return -1;
    const auto found = byName_.find(AnsiUpperCase(name));
    return found == byName_.end() ? -1 : found->second;
}

AnsiString TQmVariables::GetName(int index) const {
    return InRange(index) ? entries_[static_cast<std::size_t>(index)].name : AnsiString();
}

Variant TQmVariables::GetValue(int index) const {
    return InRange(index) ? entries_[static_cast<std::size_t>(index)].value : Variant(0);
}

void TQmVariables::SetValue(int index, const Variant& value) {
    if (InRange(index)) entries_[static_cast<std::size_t>(index)].value = value;
}

void TQmVariables::Delete(int index) {
    if (!InRange(index)) return;
    entries_.erase(entries_.begin() + index);
    // Erasing shifts every later entry down by one, so the map is rebuilt; walking from the end
    // lets the lowest index win for any name stored twice.
    byName_.clear();
    for (int i = Count() - 1; i >= 0; --i) byName_[AnsiUpperCase(entries_[static_cast<std::size_t>(i)].name)] = i;
}

void TQmVariables::Assign(const TQmVariables* other) {
    if (other == this) return;
    Clear();
    for (const Entry& entry : other->entries_) SetVariable(entry.name, entry.value);
}

void TQmFunctionSplitter::Split(const AnsiString& expression) {
    const AnsiString text = Trim(expression);
    // A text opening with a single quote is a literal and holds no calls.
    if (text.empty() || text.front() == '\'') return;
    const int length = static_cast<int>(text.size());
    for (int position = 1; position <= length;) {
        if (text[static_cast<std::size_t>(position - 1)] == '[') {
            int start = position, end = position;
            AnsiString content = ExtractBracketedText(text, start, end);
            // A bracketed name that is a variable gives way to its value's text; any other bracket
            // content is split as it stands.
            if (const int index = variables_->IndexOf(content); index >= 0) content = VarToStr(variables_->GetValue(index));
            Split(content);
            position = end + 1;
            continue;
        }
        const int start = position;
        const AnsiString name = TQmParser::ReadName(text, position);
        const char next = position <= length ? text[static_cast<std::size_t>(position - 1)] : '\0';
        if (next == '(') {
            const std::vector<AnsiString> arguments = TQmParser::ReadArguments(text, position, QmMaxArguments - 1);
            // Arguments are split before the call is added, which puts calls nested in them ahead
            // of the call holding them.
            for (std::size_t i = 0; i < 3; ++i) Split(arguments[i]);
            if (matchNames_->IndexOf(name) >= 0)  // letter case ignored
                found_->Add(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(position - start)));
            continue;
        }
        if (const int index = variables_->IndexOf(name); index >= 0) Split(VarToStr(variables_->GetValue(index)));
        // A delimiter after the name is stepped over; anything else that left the name empty, such
        // as ")" or ",", cannot be passed, so the scan stops there instead of looping.
        if (next != '\0' && std::string_view("\r *+-/<=>").find(next) != std::string_view::npos)
            ++position;
        else if (name.empty())
            break;
    }
}
