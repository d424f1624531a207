// Files kept from the machine's other users, the way this system does it:
// by their permissions. The umask stays the user's: what a program saves
// for others is theirs to read; its private data is made private one file
// or folder at a time.
#pragma once

#include <functional>
#include <string_view>

#include "platform/rtl/types.h"

// Takes from `name` (a file or a folder) every permission of its group and
// of others, keeping the owner's. False when it does not exist or cannot be
// changed.
bool MakePrivate(const AnsiString& name);

// Makes the folder `dir` with every missing folder above it, each one the
// owner's alone (0700) whatever the umask; folders already there are left
// as they are. Whether `dir` is a folder afterwards.
bool ForcePrivateDirectories(const AnsiString& dir);

// Takes one piece of a file's contents; false when it could not be written.
using ByteSink = std::function<bool(std::string_view)>;
// Writes a file as WriteFileAtomically (fileutils.h) does, its owner's
// alone (0600) from its creation on, whatever the umask or an earlier
// file's permissions. The contents stream through: `produce` hands them to
// the sink piece by piece and answers false, abandoning the file, when a
// piece failed or it gives up. Only a plain file is written: where the name
// (or the file a link names) is a folder, a device or a pipe, nothing is
// opened and the answer is false (errno EISDIR for a folder, else EINVAL).
// `clearWay`, when given, runs once the new file is whole and synced, just
// before it takes the old one's place: it removes what the old file left
// beside it that must not outlive it (a database's journals), and the
// folder is synced after it, so no instant leaves the new file beside
// those. False from it abandons the new file, errno kept.
bool WritePrivateFileAtomically(const AnsiString& name, const std::function<bool(const ByteSink&)>& produce,
                                const std::function<bool()>& clearWay = {});
