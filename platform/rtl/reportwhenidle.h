// Errors met where raising them would undo more than it tells: a value that
// cannot be read while a window paints would abort the paint, and the same
// paint, repeated after the message box closes, would raise it again. Such
// an error is kept here and reported by the application when its message
// loop is next idle; an error whose message was reported before in the
// program's run is not reported again.
#pragma once

#include <exception>
#include <functional>

// Keeps the exception being handled (within a catch) for reporting.
void ReportWhenIdle();
// Hands each kept error to `report`, oldest first, and forgets them.
void TakeErrorsToReport(const std::function<void(const std::exception_ptr&)>& report);
