#include "platform/ui/typedtext.h"

namespace {
TTypedTextLostHandler lostHandler = nullptr;
}  // namespace

void SetTypedTextLostHandler(TTypedTextLostHandler handler) { lostHandler = handler; }

void ReportTypedTextLost(const char* how) {
    if (lostHandler) lostHandler(how);
}
