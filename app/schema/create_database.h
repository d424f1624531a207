// Creation of the application's database: empty (the five tables of
// app/schema.sql and the administrator's row), or holding the rows of a
// backup.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace serviora {

// A database that could not be created or copied, and what stood in the way.
class DatabaseSetupError : public std::runtime_error {
public:
    enum class Cause {
        Other,
        NotTheApplications,     // no database, or not of the application's structure
        Damaged,                // fails the integrity check, or a page cannot be read
        NobodyMayRestore,       // no operator who could log in and restore it
        NotAFile,               // a folder, a device, a pipe or a socket (or a link to one)
        JournalNotAFile,        // such a thing beside it under its name and "-journal"
        DiskFull,
    };
    DatabaseSetupError(Cause cause, const std::string& message) : std::runtime_error(message), cause_(cause) {}
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

enum class CreateResult { Created, AlreadyExists };

// Creates the database file at `path` (UTF-8) unless a file of that name
// exists, which is left untouched. The file appears complete or not at all:
// it is built under a temporary name and renamed. Missing parent folders
// are made. Throws DatabaseSetupError (or the file system's error) with
// SQLite's or the system's message on failure. The file, and a folder made for it, are its owner's alone
// (0600, 0700).
CreateResult CreateApplicationDatabase(const std::string& path);

// Writes at `target` (UTF-8; replaced when there, missing parent folders
// made) a new database of the application, built from the schema text as
// CreateApplicationDatabase builds one, holding the rows of the tables of
// the database file `source`, value by value, with their rowids. So nothing
// of the source but its rows is ever installed: no trigger, view, index or
// conflict clause of its own, whatever its name. The source is only read,
// in one read transaction, and must be a database of the application: its
// structure exactly the one the schema text creates (one line per table,
// rowid or not and strict or not; per column, generated ones included,
// with its declared type, collation, not-null, default and key; per index
// with its columns, order, collation and uniqueness; per foreign key and
// CHECK clause; per view, trigger or other object, whatever its name;
// however the CREATE statements were spelled), and passing SQLite's whole
// integrity check. Its 操作员 must hold somebody who can log in to it and
// restore again: the administrator "0001" or an operator granted
// 数据库恢复 (a restore of a file without is a shop locked out). Only a
// regular file is opened: anything else at `source` (a pipe, whose opening
// waits for a writer for ever, a device, a folder) is refused before it is
// opened. Throws
// DatabaseSetupError, its cause telling which of these failed (or a full
// disk), leaving no file at `target`, when it is not, or when the file
// cannot be read or written. The file is its owner's alone (0600).
void CopyApplicationDatabase(const std::string& source, const std::string& target);

}  // namespace serviora
