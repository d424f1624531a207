// What our code raises under Qt's event delivery (qt_entry.h).
#include "platform/win/qt/qt_entry.h"

#include <cstdio>
#include <exception>

#include "platform/rtl/applicationhandler.h"

namespace ws {

void HandleExceptionFromQt() noexcept {
    try {
        if (ApplicationHandleException) {
            ApplicationHandleException(nullptr);
            return;
        }
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        // The handler itself failed (its message box could not be shown);
        // there is no one left to tell, and Qt must not see it.
    }
}

}  // namespace ws
