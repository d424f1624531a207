// Signals that a library's failing call raises where the platform answers
// an error: a write to a pipe or socket whose reader went (EPIPE), a file
// past its size limit (EFBIG), a refused system call. Ignored for the
// whole program, each such call fails with its error instead of ending it.
#pragma once

void IgnoreSignalsOfFailingCalls();
