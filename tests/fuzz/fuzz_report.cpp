/*
 * Starts the offscreen window system, then the report unit, then the system print support; an
 * exception from the print support aborts the process with its message.
 */
#include "fuzz/fuzz_report.h"

#include "fuzz/fuzz_gui.h"
#include "fuzz/fuzz_target.h"
#include "platform/print/qt/printsupport.h"
#include "platform/rtl/exceptions.h"
#include "report/core/qm_class.h"

void FuzzStartReports() {
    FuzzStartGui();
    StartReportUnit();
    try {
        TheSystemPrintSupport();
    } catch (const Exception& error) {
        FuzzCheck(false, error.Message().c_str());
    }
}
