// Report templates as a report reads them from a file or a form's
// "ReportData": the header, the script and the pages with their bands and
// objects; a template that reads is written out again.
#include <memory>

#include "fuzz/fuzz_gui.h"
#include "fuzz/fuzz_report.h"
#include "fuzz/fuzz_target.h"
#include "platform/ui/dialogs.h"
#include "report/core/qm_class.h"

// The report unit is started once, as the program starts it, and kept
// running: each input then meets the report classes as the program's
// reports do, and no process pays for their start-up again.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartReports();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzStartGui();
    FuzzAnsweredDialogs answers(IDOK);
    try {
        const std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
        TMemoryStream stream;
        stream.Write(data, static_cast<Integer>(size));
        stream.SetPosition(0);
        report->LoadFromStream(&stream);
        if (report->ErrorFlag) return 0;
        TMemoryStream saved;
        report->SaveToStream(&saved);
    } catch (const Exception&) {
    }
    return 0;
}
