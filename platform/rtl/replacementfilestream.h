// A file replaced whole or not at all, as a save over a file the user
// agreed to replace should be.
#pragma once

#include <string>

#include "platform/rtl/streams.h"

// The bytes go to a new temporary file beside the named one, which Commit
// renames over it once all are written and synced. Until then, and when
// writing or committing fails (a full disk), the file that was there stays
// as it was; destroyed without Commit, the stream removes its temporary
// file. EFCreateError when that cannot be made; Commit raises EWriteError
// naming the reason. An existing file keeps its permissions.
class TReplacementFileStream : public THandleStream {
    SERVIORA_CLASS(TReplacementFileStream, THandleStream)

public:
    explicit TReplacementFileStream(const AnsiString& fileName);
    ~TReplacementFileStream() override;
    TReplacementFileStream(const TReplacementFileStream&) = delete;
    TReplacementFileStream& operator=(const TReplacementFileStream&) = delete;

    void Commit();

private:
    TReplacementFileStream(const AnsiString& fileName, std::string temporary);

    AnsiString fileName_;
    std::string temporary_;
    bool open_ = true;
};
