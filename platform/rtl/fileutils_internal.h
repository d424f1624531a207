// What the file routines of the runtime share among their sources.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>

#include "platform/rtl/types.h"

// The packed local date and time of the platform's file dates; -1 outside 1980..2107.
Integer DosDate(std::time_t time);
// The platform's attributes of a file: `osName` as the OS spells it, `name` its last part.
Integer AttributesOf(const std::string& osName, const AnsiString& name, const struct stat& st);

// WriteFileAtomically in steps (links and devices as it treats them), for
// a writer that streams its bytes: OpenReplacement makes a new temporary
// file beside `name` (its descriptor, or -1 with errno set; its name in
// `temporary`); FinishReplacement syncs
// and closes it and renames it over `name`, whose permissions it keeps,
// and answers false with errno set (the temporary file removed) when any
// step fails; AbandonReplacement closes and removes it, `name` untouched.
int OpenReplacement(const AnsiString& name, std::string& temporary);
bool FinishReplacement(int fd, const std::string& temporary, const AnsiString& name);
void AbandonReplacement(int fd, const std::string& temporary);

// ::open that never waits for the other end of a pipe: a pipe nobody writes
// opens for reading at its end (it reads as empty), one nobody reads is
// refused for writing (ENXIO). What opens behaves as ::open's descriptor,
// but for one opened for writing only, whose writes go through
// WriteUnlessStalled.
int OpenWithoutWaiting(const std::string& osName, int flags, mode_t mode = 0);
// ::write that waits for a pipe or a device opened without waiting
// (O_NONBLOCK) to take bytes only while it goes on taking some: one that
// takes none for kStalledWriteMilliseconds fails the write (ETIMEDOUT), so
// a reader that holds a pipe open and never reads cannot stop the program
// for good. A plain file never waits.
constexpr int kStalledWriteMilliseconds = 5000;
ssize_t WriteUnlessStalled(int fd, const void* data, std::size_t size);
