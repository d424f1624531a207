// The platform's own spreadsheet automation server, registered as
// "excel.application": it opens BIFF8 workbook files itself and answers
// the members a workbook import uses. Application: WorkBooks, Quit.
// WorkBooks: Open(file name). Workbook: Sheets (the collection, or with a
// 1-based index a sheet), ActiveSheet, Close(SaveChanges). Sheets: Count.
// Worksheet: Name, UsedRange, Range(address such as "A1:C5" or "$B$2").
// Range: Address ("$A$1:$C$5"), Value (the one cell's value, or a
// two-dimensional array indexed (row, column) from 1, unassigned where a
// cell is empty). Member names ignore case; every failure is raised as
// EOleException with a message saying what went wrong.
#pragma once

#include "platform/rtl/automation.h"

IAutomationObjectPtr CreateWorkbookApplication();
