// The list export's steps.
#include "app/gridexport.h"

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynImpExp.h"
#include "platform/data/dataset.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/writeinplace.h"
#include "report/core/qm_failurewords.h"

namespace {

struct ExportFormat {
    const char* extension;
    TDBGridVynExportClass exporter;
    const char* other = "";  // another extension of the same kind, kept when typed
};

ExportFormat FormatOfFilter(int index) {
    switch (index) {
    case 1: return {"txt", TDBGridVynExportAsText::StaticClass()};
    case 2: return {"csv", TDBGridVynExportAsCSV::StaticClass()};
    case 3: return {"htm", TDBGridVynExportAsHTML::StaticClass(), "html"};
    case 4: return {"rtf", TDBGridVynExportAsRTF::StaticClass()};
    default: return {"xls", TDBGridVynExportAsXLS::StaticClass()};
    }
}

}  // namespace

void ExportListToFile(TDataSet* list, TDBGridVyn* grid, TSaveDialog* dialog) {
    // The rows shown, not the cursor: a sort may leave it past the last row.
    if (!list->Active() || list->RecordCount() == 0) return;
    dialog->SetFileName("file1");
    // A name is completed with the extension of the format chosen.
    const auto written = [](const AnsiString& chosen, Integer filterIndex) {
        const ExportFormat format = FormatOfFilter(filterIndex);
        return WithExtension(chosen, format.extension, format.other);
    };
    if (!dialog->ExecuteWriting(written)) return;
    const ExportFormat format = FormatOfFilter(dialog->FilterIndex());
    const AnsiString name = dialog->FileName();
    bool saved = false;
    TellingTheClerk(
        [&] {
            saved = SaveOfferingToWriteInPlace(name, [&] { ExportDBGridVynToFile(format.exporter, grid, name, true); });
        },
        [&](const AnsiString& reason) { return ExportFailedWords(name, reason); });
    if (!saved) return;
    Application->MessageBox("导出数据成功！", "提示", MB_ICONINFORMATION);
}
