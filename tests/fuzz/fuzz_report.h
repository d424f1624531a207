// What the fuzz targets of report files share: the report unit started as
// the program starts it, and the print module loaded, which a report meets
// with its first page (the printers and their papers).
#pragma once

// Run once from the target's LLVMFuzzerInitialize, before the fuzzing
// driver forks: no process pays for either again. Stops the process when
// the print module does not load, which would end every input at its first
// page, far from the bytes it is meant to try.
void FuzzStartReports();
