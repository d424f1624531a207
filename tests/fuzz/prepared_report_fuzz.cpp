// Prepared-report files (".qmp") as the preview opens them: the first byte
// chooses whether the report keeps its pages compressed (so the pages of
// the file are converted one way or the other), the rest is the file.
// Every page's objects are then rebuilt from it and drawn.
#include <memory>

#include "fuzz/fuzz_gui.h"
#include "fuzz/fuzz_report.h"
#include "fuzz/fuzz_target.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/graphic.h"
#include "report/core/qm_class.h"
#include "report/core/qm_endpages.h"

// The report unit is started once, as the program starts it, and kept
// running: each input then meets the report classes as the program's
// reports do, and no process pays for their start-up again.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzStartGui();
    FuzzAnsweredDialogs answers(IDOK);
    try {
        const std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
        report->SetCompressLevel(data[0] & 1 ? qmzcNone : qmzcFastest);
        report->SetCompressThread(false);
        TMemoryStream file;
        file.Write(data + 1, static_cast<Integer>(size - 1));
        file.SetPosition(0);
        TQmEndPages* pages = report->EndPages();
        pages->LoadFromStream(&file);
        TBitmap sheet;
        sheet.SetSize(120, 170);
        for (int i = 0; i < pages->GetCount(); ++i) {
            TQmEndPage* page = pages->GetPage(i);
            page->CreateObjects(report.get(), false);
            page->Draw(report.get(), sheet.Canvas(), TRect(0, 0, 120, 170));
            page->FreeObjects();
        }
    } catch (const Exception&) {
    }
    return 0;
}
