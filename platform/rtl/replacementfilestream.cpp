// A file replaced whole or not at all.
#include "platform/rtl/replacementfilestream.h"

#include <cerrno>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils_internal.h"
#include "platform/rtl/sysutils.h"

namespace {

int OpenReplacementOf(const AnsiString& fileName, std::string& temporary) {
    const int fd = OpenReplacement(fileName, temporary);
    if (fd < 0) throw EFCreateError("Cannot create file \"%s\". %s", {fileName, SysErrorMessage(errno)});
    return fd;
}

}  // namespace

TReplacementFileStream::TReplacementFileStream(const AnsiString& fileName)
    : TReplacementFileStream(fileName, std::string()) {}

// The temporary file's name is filled while the handle is made, before the
// member takes it.
TReplacementFileStream::TReplacementFileStream(const AnsiString& fileName, std::string temporary)
    : THandleStream(OpenReplacementOf(fileName, temporary)), fileName_(fileName), temporary_(std::move(temporary)) {}

TReplacementFileStream::~TReplacementFileStream() {
    if (open_) AbandonReplacement(handle_, temporary_);
}

void TReplacementFileStream::Commit() {
    if (!open_) return;
    open_ = false;
    if (!FinishReplacement(handle_, temporary_, fileName_))
        throw EWriteError("Stream write error: " + SysErrorMessage(errno));
}
