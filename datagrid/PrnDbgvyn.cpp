// The page-title macros and the check-box picture size.
#include "datagrid/PrnDbgvyn.h"

#include <memory>

#include "datagrid/ToolCtrlsVynFaces.h"
#include "platform/rtl/programlong.h"

namespace {

struct PrintTexts {
    std::unique_ptr<TStringList> macros;
    std::unique_ptr<TStringList> values;
};

// Emptied by the library's finalization, which may run from an exit handler.
PrintTexts& TheTexts() {
    static ProgramLong<PrintTexts> texts;
    return *texts;
}

}  // namespace

TStrings* PageTitleMacros() { return TheTexts().macros.get(); }
TStrings* PageTitleMacroValues() { return TheTexts().values.get(); }
// The edit buttons measure the same picture, once, when first asked.
SIZE CheckBoxCellSize() { return {CheckGlyphWidth(), CheckGlyphHeight()}; }

void InitializePrnDbgvyn() {
    PrintTexts& texts = TheTexts();
    texts.macros = std::make_unique<TStringList>();
    texts.values = std::make_unique<TStringList>();
    for (const char* macro : {"&[Page]", "&[ShortDate]", "&[Date]", "&[LongDate]", "&[Time]", "&[Pages]"}) {
        texts.macros->Add(macro);
        texts.values->Add("");
    }
}

void FinalizePrnDbgvyn() {
    TheTexts().macros.reset();
    TheTexts().values.reset();
}
