/*
 * Makes failing calls return errors rather than end the program.
 */
#include "platform/rtl/ignoredsignals.h"

#include <signal.h>

#include <initializer_list>

void IgnoreSignalsOfFailingCalls() {
    for (const int ignored : {SIGPIPE, SIGSYS, SIGXFSZ}) signal(ignored, SIG_IGN);
}
