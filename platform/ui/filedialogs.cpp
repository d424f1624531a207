// TOpenDialog and TSaveDialog: asking the responder or showing the dialog
// window (filedialogform.h), then the checks on the names chosen.
#include "platform/ui/filedialogs.h"

#include <algorithm>

#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filedialogform.h"
#include "platform/ui/modalresponder.h"

namespace {

// Parts of `text` between `separator` characters, stepping by character so
// a trail byte equal to the separator never splits.
std::vector<AnsiString> SplitByCharacter(const AnsiString& text, char separator) {
    // Starting with one empty part means empty text yields one empty string and a trailing
    // separator yields a trailing empty part: "a;;b" gives "a", "", "b".
    std::vector<AnsiString> parts(1);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = AnsiCharSize(text, i);
        if (size == 1 && text[i] == separator)
            parts.emplace_back();
        else
            parts.back().append(text, i, size);
        i += size;
    }
    return parts;
}

}  // namespace

// Always returns at least one element, since the split starts with one part; FilterExtension
// relies on this when it calls front().
std::vector<AnsiString> SplitFileMasks(const AnsiString& masks) { return SplitByCharacter(masks, ';'); }

std::vector<TFileFilter> SplitFileFilter(const AnsiString& filter) {
    std::vector<TFileFilter> filters;
    // An empty Filter gives no filters at all, not one filter with empty fields.
    if (filter.empty()) return filters;
    const auto parts = SplitByCharacter(filter, '|');
    // Parts pair up as description then masks; an odd count leaves the last description with empty
    // masks: "Text|*.txt|All" gives {Text, *.txt} and {All, ""}.
    for (std::size_t i = 0; i < parts.size(); i += 2)
        filters.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : AnsiString()});
    return filters;
}

void TOpenDialog::Published(TPublished<TOpenDialog>& p) {
    p.Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    p.Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
    p.Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    p.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
    p.Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    p.Property("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions);
    p.Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

TOpenDialog::TOpenDialog(TComponent* owner)
    : TCommonDialog(owner), files_(TStringList::Create()), historyList_(TStringList::Create()) {}
TOpenDialog::~TOpenDialog() = default;

// A name as the dialog hands it out: without the dots and blanks a file
// name cannot end in (the system drops them, so "上周凭证." and "上周凭证 "
// name 上周凭证), in the folder, with an extension when it has none: the
// chosen filter's where it names one ("*.htm"), so the name is of the kind
// chosen, else DefaultExt; none when DefaultExt is empty.
AnsiString TOpenDialog::Completed(AnsiString name, const AnsiString& folder, Integer filterIndex) const {
    name = WithoutTrailingDotsAndBlanks(name);
    // An extension is added only when DefaultExt is set, even if the chosen filter names one: with
    // DefaultExt "txt" and filter "*.htm", "报表" becomes "报表.htm".
    if (!defaultExt_.empty() && ExtractFileExt(name).empty()) {
        const AnsiString chosen = FilterExtension(filterIndex);
        name += "." + (chosen.empty() ? defaultExt_ : chosen);
    }
    // Names that are relative are joined to the folder; names starting with '/' are kept as they
    // are.
    if (!name.empty() && name[0] != '/' && !folder.empty()) name = IncludeTrailingPathDelimiter(folder) + name;
    return name;
}

AnsiString TOpenDialog::FilterExtension(Integer filterIndex) const {
    const auto filters = SplitFileFilter(filter_);
    // An out-of-range index (0 or past the last filter) gives empty, so Completed falls back to
    // DefaultExt.
    if (filterIndex < 1 || std::size_t(filterIndex) > filters.size()) return "";
    const AnsiString mask = SplitFileMasks(filters[std::size_t(filterIndex - 1)].masks).front();
    // "*.htm" passes and yields "htm"; "*.*" fails on the second '*', and "*." fails on size.
    const bool concrete = mask.starts_with("*.") && mask.size() > 2 && mask.find_first_of("*?", 2) == AnsiString::npos;
    return concrete ? mask.substr(2) : AnsiString();
}

TOpenDialog::Choice TOpenDialog::Ask() {
    ModalQuestion question;
    question.kind = Kind();
    question.caption = title_.empty() ? DefaultTitle() : title_;
    question.text = filter_;
    question.className = "#32770";
    ModalAnswer answer;
    // Without a held answer, the real dialog window is shown.
    if (!TakeModalAnswer(question, &answer)) return RunDialog();
    Choice choice;
    // The answer's result is both the cancel flag and the filter index: 0 or less means cancelled,
    // and 2 means the second filter.
    choice.chosen = answer.result > 0;
    choice.filterIndex = answer.result;
    // Responder names are completed against the start folder, while dialog names use the folder
    // the form ends in.
    const AnsiString folder = StartFolder();
    for (const AnsiString& name : SplitByCharacter(answer.text, '\n'))
        if (!name.empty()) choice.names.push_back(Completed(name, folder, choice.filterIndex));
    return choice;
}

AnsiString TOpenDialog::StartFolder() const {
    const AnsiString named = ExtractFileDir(fileName_);
    // The folder is used only if it still exists; otherwise InitialDir or the current directory is
    // used.
    if (!named.empty() && DirectoryExists(named)) return named;
    return initialDir_.empty() ? GetCurrentDir() : initialDir_;
}

TOpenDialog::Choice TOpenDialog::RunDialog() {
    auto form = std::unique_ptr<TFileDialogForm>(TFileDialogForm::Create(
        Application, Saving(), StartFolder(), SplitFileFilter(filter_), filterIndex_, fileName_));
    form->SetCaption(title_.empty() ? DefaultTitle() : title_);
    // Multi-select is offered only when opening; a save dialog always picks one name.
    form->SetMultiSelect(!Saving() && options_.Contains(ofAllowMultiSelect));
    Choice choice;
    choice.chosen = ShowDialogForm(form.get()) == mrOk;
    // The filter index is read even on cancel; Run discards the whole choice then.
    choice.filterIndex = form->ChosenFilterIndex();
    if (choice.chosen)
        for (const AnsiString& name : form->ChosenNames())
            choice.names.push_back(Completed(name, form->Folder(), choice.filterIndex));
    return choice;
}

bool TOpenDialog::Acceptable(const std::vector<AnsiString>& names, Integer filterIndex, const WrittenName* written) {
    // A choice with no names is refused, so Run asks again.
    if (names.empty()) return false;
    for (const AnsiString& name : names) {
        const AnsiString folder = ExtractFilePath(name);
        // ofFileMustExist implies the folder check; a bare name without a folder skips it.
        if ((options_.Contains(ofPathMustExist) || options_.Contains(ofFileMustExist)) && !folder.empty() &&
            !DirectoryExists(folder)) {
            MessageBox(0, (name + "\n路径不存在。\n请检查路径是否正确。").c_str(), Title().c_str(), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (options_.Contains(ofFileMustExist) && !FileExists(name)) {
            MessageBox(0, (name + "\n文件不存在。\n请检查文件名是否正确。").c_str(), Title().c_str(),
                       MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // The file asked about is the one that will be written.
        if (Saving() && !ConfirmReplace(written ? (*written)(name, filterIndex) : name)) return false;
    }
    return true;
}

bool TOpenDialog::ConfirmReplace(const AnsiString& name) {
    // Short-circuits: without ofOverwritePrompt, or when the file is absent, the answer is true
    // with no box shown.
    return !options_.Contains(ofOverwritePrompt) || !FileExists(name) ||
           MessageBox(0, (name + " 已存在。\n要替换它吗？").c_str(), (title_.empty() ? DefaultTitle() : title_).c_str(),
                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool TOpenDialog::ExecuteWriting(const WrittenName& written) {
    if (!Run(&written)) return false;
    // Run has stored the chosen name; it is replaced by the written name, using the filter index
    // Run stored.
    fileName_ = written(fileName_, filterIndex_);
    return true;
}

bool TOpenDialog::Execute() { return Run(nullptr); }

bool TOpenDialog::Run(const WrittenName* written) {
    // The loop ends only on cancel or on an accepted choice; a refused check asks again.
    for (;;) {
        Choice choice = Ask();
        if (!choice.chosen) return false;
        // The responder can give several names even without ofAllowMultiSelect; only the first is
        // kept.
        if (!options_.Contains(ofAllowMultiSelect) && choice.names.size() > 1) choice.names.resize(1);
        if (!Acceptable(choice.names, choice.filterIndex, written)) continue;
        // Properties change only after acceptance, so a cancel leaves FileName, Files and
        // FilterIndex as they were.
        filterIndex_ = choice.filterIndex;
        fileName_ = choice.names.front();
        files_->Clear();
        // Files holds every accepted name; FileName is the first of them.
        for (const AnsiString& name : choice.names) files_->Add(name);
        return true;
    }
}
