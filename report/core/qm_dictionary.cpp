// The report dictionary: its block in the template stream, the name
// lookups of a build with their caches, and the alias dictionary component.
#include "report/core/qm_dictionary.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "report/core/qm_class.h"
#include "report/core/qm_datafield.h"
#include "report/core/qm_resourcestrings.h"
#include "report/core/qm_stdfunctions.h"
#include "report/core/qm_utils.h"

SERVIORA_REGISTER_CLASS(TQmDataDictionary);

namespace {

// Version that SaveToStream writes. Any version above kLastUntypedVersion carries a type word with
// each variable; older versions store every value as text only.
constexpr Word kDictionaryVersion = 62;
constexpr Word kLastUntypedVersion = 60;
// Written right after the version and compared whole on load. It ends with a byte of value 26.
const AnsiString kDictionarySignature = AnsiString("Tamberquistor Dictionary File 30") + char(26);

void LoadVariables(TStream* stream, TQmVariables* variables, bool typed) {
    const Integer count = ReadInteger(stream);
    // A name and a value of two bytes each at the least, and the type word.
    RequireBytesLeft(stream, Int64(count) * (typed ? 6 : 4));
    // Each entry is a name, then a type word (typed blocks only), then the value as text.
    for (Integer i = 0; i < count; ++i) {
        AnsiString name, text;
        ReadString(stream, name);
        // Untyped entries count as strings, so their text is stored unchanged.
        const Word type = typed ? ReadWord(stream) : Word(varString);
        ReadString(stream, text);
        // Float, currency and date texts are turned back into values. A date was written as its
        // number (see SaveVariables), so it is parsed as a float and then made a date. Every other
        // type, strings included, is stored as the text.
        switch (type) {
        case varSingle:
        case varDouble: variables->SetVariable(name, StrToFloat(text)); break;
        case varCurrency: variables->SetVariable(name, StrToCurr(text)); break;
        case varDate: variables->SetVariable(name, VarFromDateTime(StrToFloat(text))); break;
        default: variables->SetVariable(name, text);
        }
    }
}

void SaveVariables(TStream* stream, const TQmVariables* variables) {
    // The count goes first, which LoadVariables needs in order to check the bytes left before the
    // loop.
    WriteInteger(stream, variables->Count());
    for (int i = 0; i < variables->Count(); ++i) {
        Variant value = variables->GetValue(i);
        const Word type = value.VarType();
        // A date is written as its number so that LoadVariables can parse it with StrToFloat. The
        // type word still says varDate, so it is read back as a date.
        if (type == varDate) value = VarAsType(value, varDouble);
        WriteString(stream, variables->GetName(i));
        WriteWord(stream, type);
        WriteString(stream, VarToStr(value));
    }
}

}  // namespace

TQmDictionary::TQmDictionary(TQmReport* report)
    : report_(report), variables_(TQmVariables::Create()), aliases_(TQmVariables::Create()) {}

TQmDictionary::~TQmDictionary() = default;

void TQmDictionary::Clear() {
    variables_->Clear();
    aliases_->Clear();
    // The caches go too, because they were resolved from the entries just removed.
    ClearCache();
}

void TQmDictionary::ClearCache() {
    fieldCache_.clear();
    exprCache_.clear();
}

bool TQmDictionary::LoadFromStream(TStream* stream) {
    const Word version = ReadWord(stream);
    AnsiString signature;
    ReadString(stream, signature);
    // The signature is checked before anything else is read. On a mismatch the caller gets false
    // and the stream stays just past the signature.
    if (signature != kDictionarySignature) {
        Application->MessageBox(LoadReportString(qmsNotDictionaryFile), LoadReportString(qmsErrorCaption),
                                MB_ICONERROR);
        return false;
    }
    // Both lists use the same setting: a version of 61 or later carries a type word per entry.
    LoadVariables(stream, variables_.get(), version > kLastUntypedVersion);
    LoadVariables(stream, aliases_.get(), version > kLastUntypedVersion);
    return true;
}

void TQmDictionary::SaveToStream(TStream* stream) const {
    WriteWord(stream, kDictionaryVersion);
    WriteString(stream, kDictionarySignature);
    SaveVariables(stream, variables_.get());
    SaveVariables(stream, aliases_.get());
}

void TQmDictionary::AddFieldCache(const AnsiString& name, TQmDataset* source, const AnsiString& field) {
    // A name already cached is overwritten with the new source and field.
    fieldCache_[name] = {source, field};
}

AnsiString TQmDictionary::GetExprCache(const AnsiString& text) const {
    const auto found = exprCache_.find(text);
    // Answers an empty string for text that was never prepared. Callers ask IsExprCached first, as
    // VariableValue does.
    return found == exprCache_.end() ? AnsiString() : found->second;
}

bool TQmDictionary::ResolveField(const AnsiString& name, const AnsiString& reference) {
    TQmDataset* source = nullptr;
    // Parses the reference against the report's data sources. Only a reference that gives both a
    // source and a field name is cached under `name`.
    const AnsiString field = ParseDataField(report_, reference, source);
    if (!source || field.empty()) return false;
    AddFieldCache(name, source, field);
    return true;
}

int TQmDictionary::FindAlias(const AnsiString& alias, const AnsiString& prefix) const {
    const AnsiString upperPrefix = AnsiUpperCase(prefix);
    // The prefix is compared upper-cased, the alias value exactly. For example, entry
    // "Customers.Name" with value "Client" is found for alias "Client" and prefix "customers".
    for (int i = 0; i < aliases_->Count(); ++i)
        if (VarToStr(aliases_->GetValue(i)) == alias && AnsiUpperCase(aliases_->GetName(i)).starts_with(upperPrefix))
            return i;
    return -1;
}

bool TQmDictionary::ResolveDotted(const AnsiString& name) {
    AnsiString source, field;
    // For example, Cust."First Name" splits into source Cust and field First Name. The next line
    // maps Cust to its real data source name when Cust is an alias.
    SplitFieldName(name, source, field);
    source = RealDataSetName(source);
    // When an alias entry names this field under that source, the field part of the entry's name
    // replaces the field.
    const int alias = FindAlias(field, source);
    if (alias >= 0) {
        AnsiString aliasSource;
        SplitFieldName(aliases_->GetName(alias), aliasSource, field);
    }
    // The field is put in double quotes so that a name with spaces or dots stays one field.
    if (ResolveField(name, source + ".\"" + field + "\"")) return true;
    if (alias < 0) return false;
    // An alias that leads nowhere is dropped and the name tried as it is.
    aliases_->Delete(alias);
    // Each pass either returns or deletes one alias entry, so the recursion ends after at most one
    // pass per alias plus one.
    return ResolveDotted(name);
}

bool TQmDictionary::IsVariable(const AnsiString& name) {
    // Lookups run in this order: the field cache, then dictionary variables, then dotted names,
    // then a bare field of the current band's dataset.
    if (fieldCache_.count(name)) return true;
    if (const int index = variables_->IndexOf(name); index >= 0) {
        const Variant value = variables_->GetValue(index);
        const AnsiString text = VarIsEmpty(value) || VarIsNull(value) ? AnsiString() : VarToStr(value);
        // A variable whose text holds a dot is also tried as a field reference and cached under
        // the variable's name. The answer is true whether or not that resolves.
        if (text.find('.') != AnsiString::npos) ResolveField(name, text);
        return true;
    }
    if (name.find('.') != AnsiString::npos) return ResolveDotted(name);
    AnsiString field = name;
    // A bare name is first looked up as an alias under the band's dataset. When found, the field
    // part of the alias entry's name is used in its place.
    if (auto* source = dynamic_cast<TQmDBDataSet*>(GetBandDataset(report_)))
        if (const int alias = FindAlias(name, source->Name()); alias >= 0) {
            AnsiString aliasSource;
            SplitFieldName(aliases_->GetName(alias), aliasSource, field);
        }
    return ResolveField(name, field);
}

const TQmDictionary::CachedField* TQmDictionary::CachedFieldOf(const AnsiString& name) {
    auto found = fieldCache_.find(name);
    // Only a miss runs the full IsVariable resolution. The map is searched again because that
    // resolution may have just added the entry.
    if (found == fieldCache_.end() && IsVariable(name)) found = fieldCache_.find(name);
    return found == fieldCache_.end() ? nullptr : &found->second;
}

bool TQmDictionary::FieldOf(const AnsiString& name, TQmDataset*& source, AnsiString& field) {
    const CachedField* cached = CachedFieldOf(name);
    if (!cached) return false;
    source = cached->first;
    field = cached->second;
    return true;
}

bool TQmDictionary::GetFieldValue(const AnsiString& name, Variant& value) {
    const CachedField* cached = CachedFieldOf(name);
    if (!cached) return false;
    ReadField(*cached, value);
    return true;
}

void TQmDictionary::ReadField(const CachedField& cached, Variant& value) {
    value = Variant();
    TQmDataset* source = cached.first;
    // The source is opened before the read. Nulls are handled as the report's ConvertNulls setting
    // says.
    source->OpenToRead();
    source->GetFieldValue(cached.second, report_->ConvertNulls(), value);
}

bool TQmDictionary::FieldIsNull(const AnsiString& name) {
    const auto found = fieldCache_.find(name);
    // Only names already cached are checked; nothing is resolved here.
    return found != fieldCache_.end() && found->second.first->FieldIsNull(found->second.second);
}

Variant TQmDictionary::VariableValue(int index) {
    const Variant value = variables_->GetValue(index);
    // Only non-empty strings are evaluated; every other value comes back as stored.
    if (value.VarType() != varString) return value;
    const AnsiString text = VarToStr(value);
    if (text.empty()) return value;
    TQmParser* parser = report_->Parser();
    // EvaluatingDictionary stays true while the text is evaluated and returns to its old value on
    // every way out.
    const ValueRestorer evaluating(report_->EvaluatingDictionary, true);
    // Text prepared before skips ToPostfix.
    if (IsExprCached(text)) return parser->CalcPostfix(GetExprCache(text));
    // Text wrapped in single quotes is a literal and is not parsed: 'abc' gives abc, and '' gives
    // an empty string.
    if (text.size() > 1 && text.front() == '\'' && text.back() == '\'') return text.substr(1, text.size() - 2);
    const AnsiString prepared = parser->ToPostfix(text);
    // Only text that ToPostfix changed by more than an appended space is cached. Text it leaves
    // unchanged is converted again on every call.
    if (prepared != text && prepared != text + " ") AddExprCache(text, prepared);
    try {
        return parser->CalcPostfix(prepared);
    } catch (const Exception&) {
        return text;
    }
}

void TQmDictionary::GetValue(const AnsiString& name, Variant& value) {
    // A cached field wins over any variable of the same name.
    if (const auto found = fieldCache_.find(name); found != fieldCache_.end()) {
        ReadField(found->second, value);
        return;
    }
    value = Variant();
    const int index = variables_->IndexOf(name);
    // A name not among the dictionary's variables falls back to the global variables and then to
    // the report's variables. If none has it, the value stays empty.
    if (index < 0) {
        if (GlobalVariables()->IndexOf(name) >= 0) value = GlobalVariables()->GetVariable(name);
        else if (report_->Variables()->IndexOf(name) >= 0) value = report_->Variables()->GetVariable(name);
        return;
    }
    value = VariableValue(index);
}

AnsiString TQmDictionary::RealDataSetName(const AnsiString& alias) const {
    if (alias.empty()) return alias;
    for (int i = 0; i < aliases_->Count(); ++i)
        if (SameTextLen(VarToStr(aliases_->GetValue(i)), alias)) return aliases_->GetName(i);
    return alias;
}

void TQmDictionary::SplitFieldName(const AnsiString& text, AnsiString& source, AnsiString& field) {
    std::size_t dot = AnsiString::npos;
    bool quoted = false;
    // Dots inside double quotes are skipped, and the last dot outside them wins. For example,
    // a.b."c.d" splits into source a.b and field c.d.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == '.' && !quoted) dot = i;
    }
    if (dot == AnsiString::npos) return;
    source = text.substr(0, dot);
    field = RemoveQuotes(text.substr(dot + 1)).substr(0, 255);
}

// ---- TQmFieldFieldNames, TQmDataDictionary -----------------------------------

void TQmFieldFieldNames::Published(TPublished<TQmFieldFieldNames>& p) {
    // Exposes the dataset and the names of its table, field and alias columns as published
    // properties. The column names start as "TableName", "FieldName" and "FieldAlias".
    p.Property("DataSet", &TQmFieldFieldNames::DataSet, &TQmFieldFieldNames::SetDataSet);
    p.Property("TableName", [](const TQmFieldFieldNames* f) { return f->TableName; },
               [](TQmFieldFieldNames* f, const AnsiString& v) { f->TableName = v; });
    p.Property("FieldName", [](const TQmFieldFieldNames* f) { return f->FieldName; },
               [](TQmFieldFieldNames* f, const AnsiString& v) { f->FieldName = v; });
    p.Property("FieldAlias", [](const TQmFieldFieldNames* f) { return f->FieldAlias; },
               [](TQmFieldFieldNames* f, const AnsiString& v) { f->FieldAlias = v; });
}

TQmDataDictionary::TQmDataDictionary(TComponent* owner)
    : TQmComponent(owner), fieldFieldNames_(TQmFieldFieldNames::Create()) {}

TQmDataDictionary::~TQmDataDictionary() = default;

void TQmDataDictionary::SetFieldFieldNames(TQmFieldFieldNames* v) {
    // Copies the settings from v into the owned object, so v stays with the caller.
    fieldFieldNames_->SetDataSet(v->DataSet());
    fieldFieldNames_->TableName = v->TableName;
    fieldFieldNames_->FieldName = v->FieldName;
    fieldFieldNames_->FieldAlias = v->FieldAlias;
    // Asks for free notification so that Notification can drop the kept pointer when the dataset
    // goes away.
    if (v->DataSet()) v->DataSet()->FreeNotification(this);
}

bool TQmDataDictionary::FindFieldAlias(const AnsiString& tableName, const AnsiString& fieldName,
                                       AnsiString& alias) const {
    TDataSet* data = fieldFieldNames_->DataSet();
    if (!data) return false;
    // Locate matches the table and field columns together, letter case ignored. With the default
    // names it searches columns TableName;FieldName for the pair (tableName, fieldName).
    if (!data->Locate(fieldFieldNames_->TableName + ";" + fieldFieldNames_->FieldName,
                      VarArrayOf({Variant(tableName), Variant(fieldName)}), TLocateOptions{loCaseInsensitive}))
        return false;
    // The alias is read from the row Locate moved to.
    alias = data->FieldByName(fieldFieldNames_->FieldAlias)->AsString();
    return true;
}

void TQmDataDictionary::Notification(TComponent* component, TOperation operation) {
    TQmComponent::Notification(component, operation);
    // Drops the kept dataset pointer when that dataset is removed, so FindFieldAlias then answers
    // false.
    if (operation == opRemove && component == fieldFieldNames_->DataSet()) fieldFieldNames_->SetDataSet(nullptr);
}

void TQmDataDictionary::Published(TPublished<TQmDataDictionary>& p) {
    p.Property("FieldFieldNames", &TQmDataDictionary::FieldFieldNames, &TQmDataDictionary::SetFieldFieldNames);
}
