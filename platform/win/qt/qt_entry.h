// Our code entered from Qt's event delivery. Qt does not carry exceptions
// through its frames, so what our code raises there is handed to the
// application's exception handler (which shows it) and Qt gets its answer
// as if the event had been handled. Private to the qt/ folders.
#pragma once

namespace ws {

// Hands the exception being handled to ApplicationHandleException; without
// an application it is written to the error output. Never throws.
void HandleExceptionFromQt() noexcept;

// Runs body and answers what it answers, or `handled` when it raised.
template <class Result, class Body>
Result EnteredFromQt(Result handled, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        HandleExceptionFromQt();
        return handled;
    }
}

template <class Body>
void EnteredFromQt(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        HandleExceptionFromQt();
    }
}

}  // namespace ws
