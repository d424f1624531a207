/*
 * Returns an Exception's own message unchanged, or another exception's what() converted from
 * UTF-8.
 */
#include "platform/rtl/exceptionmessage.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

AnsiString ExceptionMessage(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    return Utf8ToAnsi(e.what());
}
