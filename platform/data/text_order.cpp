#include "platform/data/text_order.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"

std::string TextOrderKey(std::string_view utf8) { return UpperCase(Utf8ToAnsi(utf8)); }
