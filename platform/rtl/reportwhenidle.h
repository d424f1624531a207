// Errors met where raising them would undo more than it tells: a value that
// cannot be read while a window paints would abort the paint, and the same
// paint, repeated after the message box closes, would raise it again. Such
// an error is kept here and reported by the application when its message
// loop is next idle, once for what its caller names as one occasion (a
// query's opening, say), however many times it is met.
#pragma once

#include <exception>
#include <functional>
#include <string>

// Keeps the error `make` answers for reporting, unless an error was kept
// under `once` before in the program's run; `make` runs only when one is
// kept, so it may take the time to describe the error fully. An error
// `make` raises is kept in place of the one it would answer.
void ReportOnceWhenIdle(const std::string& once, const std::function<std::exception_ptr()>& make);
// Hands each kept error to `report`, oldest first, and forgets them.
void TakeErrorsToReport(const std::function<void(const std::exception_ptr&)>& report);
