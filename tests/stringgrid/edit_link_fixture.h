// An application's edit control linked to the string grid's edCustom
// cells, for the tests of linked editors.
#pragma once

#include <functional>

#include "platform/ui/stdctrls.h"
#include "stringgrid/BavEditLink.h"

// Links a plain edit, its key-down event going to EditKeyDown.
class TEditControlLink : public TEditLink {
public:
    using TEditLink::TEditLink;
    TWinControl* GetEditControl() override { return edit; }
    void CreateEditor(TWinControl* parent) override {
        if (!edit) {
            edit = new TEdit(parent);
            edit->SetOnKeyDown([this](TObject* sender, Word& key, TShiftState shift) { EditKeyDown(sender, key, shift); });
        }
        edit->SetParent(parent);
        ++created;
    }
    void DestroyEditor() override {
        delete edit;
        edit = nullptr;
    }
    AnsiString GetEditorValue() override {
        if (onRead) onRead(this);
        return edit->Text();
    }
    void SetEditorValue(const AnsiString& value) override { edit->SetText(value); }
    TEdit* edit = nullptr;
    int created = 0;
    TNotifyEvent onRead;  // told each time the value is read
};
