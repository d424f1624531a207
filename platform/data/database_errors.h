// The database errors a user can act on, told apart by their cause. Each
// is an EDatabaseError with SQLite's own message, so a handler of
// EDatabaseError sees them as before.
#pragma once

#include <utility>

#include "platform/rtl/exceptions.h"

// The database file, or the folder its journal is written to, cannot be
// written: a read-only file, folder or file system.
SERVIORA_EXCEPTION(EDatabaseReadOnly, EDatabaseError);
// The database file was deleted or replaced (another file renamed over it)
// while the connection had it open: nothing written can reach the file
// that now has its name.
SERVIORA_EXCEPTION(EDatabaseMoved, EDatabaseError);
// The disk holding the database is full.
SERVIORA_EXCEPTION(EDatabaseFull, EDatabaseError);
// Another connection (another copy of the program, or another program)
// held the database's lock for longer than the busy time.
SERVIORA_EXCEPTION(EDatabaseLocked, EDatabaseError);
// Another program keeps the database's latest commits in its write-ahead
// log beside the file, where none can move them into the file while it
// reads: the file alone lacks them.
SERVIORA_EXCEPTION(EDatabaseInAnotherLog, EDatabaseLocked);
// The database file is damaged, or is not a database at all (overwritten
// while the program ran).
SERVIORA_EXCEPTION(EDatabaseDamaged, EDatabaseError);
// A write of a row read earlier found it no longer as it was read: another
// connection changed or deleted it since, or gave its id to another row.
// Nothing was written.
SERVIORA_EXCEPTION(EDatabaseRowChanged, EDatabaseError);

// A stored value its field cannot read as its type (a date that is no date,
// as a hand edit or an older copy can leave). The message is the
// conversion's; the field, the stored text and the record it belongs to
// (its first other field, as "编号 0000000001") are kept for telling, and,
// once counted, how many records of its dataset hold such a value there.
class EFieldUnreadable : public EConvertError {
    SERVIORA_CLASS(EFieldUnreadable, EConvertError)
public:
    EFieldUnreadable(const AnsiString& message, AnsiString field, AnsiString text, AnsiString record, int records = 1)
        : EConvertError(message), field_(std::move(field)), text_(std::move(text)), record_(std::move(record)),
          records_(records) {}
    [[noreturn]] void ThrowCopy() const override { throw *this; }

    const AnsiString& Field() const { return field_; }
    const AnsiString& Text() const { return text_; }
    const AnsiString& Record() const { return record_; }
    int Records() const { return records_; }

private:
    AnsiString field_, text_, record_;
    int records_;
};
