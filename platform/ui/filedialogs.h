// TOpenDialog and TSaveDialog: the file dialogs, our own "#32770" dialog
// with the folder's entries filtered by the chosen filter, the file-name
// edit and the filter list. Filter is "description|masks|..." pairs, split
// character by character (a trail byte 0x7C is not a separator);
// FilterIndex counts from 1 and Execute stores the one chosen.
//
// With the modal responder holding an answer, Execute takes it instead of
// showing the dialog: the answer's text is the file name (several names
// one per line with ofAllowMultiSelect), its result the FilterIndex chosen
// (0: cancelled). The checks that follow (ofFileMustExist,
// ofPathMustExist, the overwrite question of ofOverwritePrompt, itself a
// message box) run either way; a refusal shows the dialog (or asks the
// responder) again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/set.h"
#include "platform/rtl/stringlist.h"
#include "platform/ui/commondialog.h"

SERVIORA_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
              ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
              ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
              ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing)
using TOpenOptions = TSet<TOpenOption>;
SERVIORA_ENUM(TFileEditStyle, fsEdit, fsComboBox)

// One filter of a Filter string: what the list shows and the masks
// ("*.txt;*.csv").
struct TFileFilter {
    AnsiString description;
    AnsiString masks;
};
// Splits a filter's masks ("*.txt;*.csv") at their ";" characters.
std::vector<AnsiString> SplitFileMasks(const AnsiString& masks);
// Splits a Filter string at its "|" characters, stepping by character.
std::vector<TFileFilter> SplitFileFilter(const AnsiString& filter);

class TOpenDialog : public TCommonDialog {
    SERVIORA_CLASS(TOpenDialog, TCommonDialog)
    SERVIORA_PUBLISHED
public:
    explicit TOpenDialog(TComponent* owner);
    ~TOpenDialog() override;

    // Answers whether a file was chosen (FileName, Files and FilterIndex set).
    bool Execute() override;
    // Where ofOverwritePrompt is set and `name` exists, asks as the dialog
    // does for a name chosen in it whether to replace the file; true when
    // there is nothing to ask or the answer is yes. For a name the caller
    // completes after the dialog.
    bool ConfirmReplace(const AnsiString& name);
    // The name a caller writes for the name and filter index chosen.
    using WrittenName = std::function<AnsiString(const AnsiString& chosen, Integer filterIndex)>;
    // Execute for a caller that writes under another name than the one
    // chosen (one it completes with the filter's extension): `written` gives
    // that name, and FileName becomes it. The overwrite question is about
    // that name alone, asked only when it exists; a no shows the dialog
    // again.
    bool ExecuteWriting(const WrittenName& written);

    const AnsiString& FileName() const { return fileName_; }
    void SetFileName(const AnsiString& v) { fileName_ = v; }
    const AnsiString& Filter() const { return filter_; }
    void SetFilter(const AnsiString& v) { filter_ = v; }
    Integer FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(Integer v) { filterIndex_ = v; }
    const AnsiString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const AnsiString& v) { defaultExt_ = v; }
    const AnsiString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const AnsiString& v) { initialDir_ = v; }
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions v) { options_ = v; }
    TStrings* Files() const { return files_.get(); }
    // The names offered with the file-name edit; set, the list is copied.
    TStrings* HistoryList() const { return historyList_.get(); }
    void SetHistoryList(TStrings* v) { historyList_->Assign(v); }
    // The platform's dialog always has a plain edit for the name; kept.
    TFileEditStyle FileEditStyle() const { return fileEditStyle_; }
    void SetFileEditStyle(TFileEditStyle v) { fileEditStyle_ = v; }

protected:
    // "OpenDialog" or "SaveDialog", as the responder records it.
    virtual AnsiString Kind() const { return "OpenDialog"; }
    virtual AnsiString DefaultTitle() const { return "打开"; }
    virtual bool Saving() const { return false; }

private:
    struct Choice {
        bool chosen = false;
        std::vector<AnsiString> names;
        Integer filterIndex = 1;
    };
    Choice Ask();
    Choice RunDialog();
    // The folder the dialog opens in: that of the name it was given (where
    // the last file was saved), else InitialDir, else the current one.
    AnsiString StartFolder() const;
    // Execute, the overwrite question asked about `written`'s name when given.
    bool Run(const WrittenName* written);
    bool Acceptable(const std::vector<AnsiString>& names, Integer filterIndex, const WrittenName* written);
    AnsiString Completed(AnsiString name, const AnsiString& folder, Integer filterIndex) const;
    // The extension the filter's first mask names ("*.htm": "htm"); empty
    // for a mask of many ("*.*") or no such filter.
    AnsiString FilterExtension(Integer filterIndex) const;

    AnsiString fileName_, filter_, defaultExt_, initialDir_, title_;
    Integer filterIndex_ = 1;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
    std::unique_ptr<TStringList> files_;
    std::unique_ptr<TStringList> historyList_;
    TFileEditStyle fileEditStyle_ = fsEdit;
};

class TSaveDialog : public TOpenDialog {
    SERVIORA_CLASS(TSaveDialog, TOpenDialog)
public:
    using TOpenDialog::TOpenDialog;

protected:
    AnsiString Kind() const override { return "SaveDialog"; }
    AnsiString DefaultTitle() const override { return "另存为"; }
    bool Saving() const override { return true; }
};
