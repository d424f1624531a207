// What a name in a report expression means: the application's answer, a
// data field, a system variable, a variable, a property of an object, page,
// form or component, or a dictionary variable — in that order — and the
// function calls no expression operator handles.
#include <algorithm>

#include "platform/rtl/moduleregistry.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "report/core/qm_band.h"
#include "report/core/qm_const1.h"
#include "report/core/qm_dictionary.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_stdfunctions.h"
#include "report/core/qm_utils.h"

// Matches the name case-insensitively against QmSystemVariableNames, and the position of the match
// picks the case below. A name not in the list answers false, so GetValue goes on to the
// variables. Band and page are null when the current band or page is not of these view types, and
// the cases that use them then fall back to 0 or 1.
bool TQmReport::ResolveSystemVariable(const AnsiString& name, Variant& value) {
    const auto found = std::find_if(QmSystemVariableNames.begin(), QmSystemVariableNames.end(),
                                    [&name](const char* known) { return AnsiSameText(name, known); });
    if (found == QmSystemVariableNames.end()) return false;
    const auto* band = dynamic_cast<const TQmCustomBandView*>(CurrentBand);
    const auto* page = dynamic_cast<const TQmReportPage*>(CurrentPage);
    switch (found - QmSystemVariableNames.begin()) {
    // PageNo counts from zero, so one is added. On a page with ResetPageNo the count starts again
    // from StartPageNo: PageNo 4 and StartPageNo 3 give 4 + 1 - 3 = 2.
    case 0: value = page && page->ResetPageNo ? PageNo + 1 - page->StartPageNo : PageNo + 1; break;
    case 1: value = QmApplicationPath(); break;
    case 2: value = VarFromDateTime(BuildDate); break;
    case 3: value = VarFromDateTime(BuildTime); break;
    case 4: value = VarFromDateTime(BuildDateTime); break;
    case 5: value = band ? band->RowCount : 0; break;
    case 6: value = band ? band->LineCount : 0; break;
    case 7: value = page ? page->CrossColumn : 1; break;
    case 8: value = CurrentRecordNo; break;
    // Every position from 9 on lands here, so any name past the ninth in the list answers
    // TotalPages.
    default: value = TotalPages;
    }
    return true;
}

// A name without a dot is a property of the current object. A dotted name is split into parts: the
// first names an object, page or component, the last names the property, and any parts between
// name nested components. Answers false when nothing matches or the property is not found.
bool TQmReport::ResolvePropertyPath(const AnsiString& name, Variant& value) {
    const std::size_t dot = name.find('.');
    if (dot == AnsiString::npos) {
        auto* object = dynamic_cast<TQmView*>(CurrentObject);
        return object && object->GetPropValue(object, name, value, {});
    }
    std::vector<AnsiString> parts;
    // Empty parts are kept: "A..B" gives "A", "" and "B", and "A." ends in an empty property name.
    for (std::size_t start = 0;;) {
        const std::size_t next = name.find('.', start);
        parts.push_back(name.substr(start, next == AnsiString::npos ? AnsiString::npos : next - start));
        if (next == AnsiString::npos) break;
        start = next + 1;
    }
    const AnsiString& first = parts.front();
    // FindObject is asked first; only when it finds nothing are the pages' names compared,
    // case-insensitively.
    TQmPersistent* persistent = FindObject(first);
    for (int i = 0; !persistent && i < pages_->GetCount(); ++i)
        if (AnsiSameText(pages_->GetPage(i)->Name(), first)) persistent = pages_->GetPage(i);
    const AnsiString property = parts.back();
    // Only a two-part name reaches an object or page found above, or the report itself through
    // Self, QmCurReport or CurReport. A longer name goes on to the components even when its first
    // part named one of these.
    if (parts.size() == 2 && persistent) return persistent->GetPropValue(persistent, property, value, {});
    if (parts.size() == 2 && (AnsiSameText(first, "Self") || AnsiSameText(first, "QmCurReport") ||
                              AnsiSameText(first, "CurReport")))
        return GetPropValue(this, property, value, {});
    // A global component comes before one the report's owner holds. Each middle part then names a
    // child of the previous component, so for "Form.Panel.Edit.Text" Panel is looked up in Form
    // and Edit in Panel.
    TComponent* component = FindGlobalComponent(first);
    if (!component && Owner()) component = Owner()->FindComponent(first);
    for (std::size_t i = 1; component && i + 1 < parts.size(); ++i) component = component->FindComponent(parts[i]);
    if (!component) return false;
    // A report component answers through its own property lookup first. Any other component, or
    // one whose lookup fails, is read through its published properties.
    if (auto* qm = dynamic_cast<TQmComponent*>(component); qm && qm->GetPropValue(qm, property, value, {}))
        return true;
    return ReadPublishedProp(component, property, value);
}

// An empty name leaves value untouched. Otherwise each source is tried in turn and the first that
// answers wins, so a data field hides a system variable, variable or property of the same name.
void TQmReport::GetValue(const AnsiString& name, Variant& value) {
    if (name.empty()) return;
    if (OnGetValue) {
        // The handler starts from an empty Variant, so leaving it empty means no answer. Any value
        // it sets, Null or 0 included, ends the search.
        value = Variant();
        OnGetValue(name, value);
        if (!VarIsEmpty(value)) return;
    }
    value = 0;
    if (dictionary_->GetFieldValue(name, value)) return;
    if (ResolveSystemVariable(name, value)) return;
    // Global variables are looked at before the report's own, so a global of the same name hides a
    // report variable.
    if (GlobalVariables()->IndexOf(name) >= 0) {
        value = GlobalVariables()->GetVariable(name);
        return;
    }
    if (variables_->IndexOf(name) >= 0) {
        value = variables_->GetVariable(name);
        return;
    }
    if (ResolvePropertyPath(name, value)) return;
    // resolving_ holds the names being evaluated right now. A name met again while its own
    // dictionary expression is evaluated skips the dictionary, so a variable defined through
    // itself cannot recurse without end.
    const bool resolving = std::any_of(resolving_.begin(), resolving_.end(),
                                       [&name](const AnsiString& other) { return AnsiSameText(other, name); });
    if (!resolving) {
        resolving_.push_back(name);
        // Pop removes the name on every way out of this block, the returns included, which keeps
        // resolving_ balanced.
        struct Pop {
            std::vector<AnsiString>& names;
            ~Pop() { names.pop_back(); }
        } pop{resolving_};
        if (dictionary_->Variables()->IndexOf(name) >= 0) {
            dictionary_->GetValue(name, value);
            return;
        }
        AnsiString translated = name;
        // The translation from RealDataSetName is cached only when it differs from the name; a
        // name with one trailing space added counts as the same. Later calls read the cache.
        if (dictionary_->IsExprCached(name)) {
            translated = dictionary_->GetExprCache(name);
        } else {
            translated = dictionary_->RealDataSetName(name);
            if (translated != name && translated != name + " ") dictionary_->AddExprCache(name, translated);
        }
        // The translated text is evaluated as an expression, which may call GetValue again for the
        // names inside it.
        value = parser_->CalcText(translated);
        return;
    }
    // Reached only for a name already being resolved. It becomes its own text with
    // LiteralVariables, otherwise a call without arguments, otherwise "[name]" or Null.
    if (LiteralVariables) {
        value = name;
        return;
    }
    if (CallFunction(name, {}, value)) return;
    value = BracketUnknownNames ? Variant("[" + name + "]") : Null();
}

// Pads a copy of the arguments with empty strings up to QmMaxArguments, cutting a longer list to
// that many, and offers it to each function library in turn; the first that handles the name wins.
// Only when none does is OnUserFunction called, with the unpadded arguments, and its found flag
// becomes the answer.
bool TQmReport::CallFunction(const AnsiString& name, const std::vector<Variant>& arguments, Variant& value) {
    std::vector<Variant> padded = arguments;
    padded.resize(QmMaxArguments, Variant(AnsiString()));
    for (int i = 0; i < GetFunctionLibraryCount(); ++i)
        if (GetFunctionLibrary(i)->HandleFunction(parser_.get(), name, padded, value)) return true;
    if (!OnUserFunction) return false;
    bool found = false;
    OnUserFunction(name, arguments, value, found);
    return found;
}
