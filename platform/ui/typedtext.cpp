/*
 * Keeps one handler for the whole program; reporting while no handler is installed does nothing,
 * and installing one answers the handler it replaced.
 */
#include "platform/ui/typedtext.h"

#include <utility>

namespace {
TTypedTextLostHandler lostHandler = nullptr;
}  // namespace

TTypedTextLostHandler SetTypedTextLostHandler(TTypedTextLostHandler handler) {
    return std::exchange(lostHandler, handler);
}

void ReportTypedTextLost(const char* how) {
    if (lostHandler) lostHandler(how);
}
