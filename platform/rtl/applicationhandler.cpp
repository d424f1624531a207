// The application's exception handler (applicationhandler.h).
#include "platform/rtl/applicationhandler.h"

TNotifyEvent ApplicationHandleException;
