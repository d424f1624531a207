// The one judgement of whether a database file's pages hold together.
#pragma once

struct sqlite3;

// Whether the database open on `db` passes SQLite's whole integrity check:
// every page readable and every index holding exactly its table's rows. The
// quick check is not enough, since a file damaged inside an index page or
// cut short by a few bytes can keep every page readable and still lack
// rows in an index. A check that cannot run at all (the file too damaged to
// read) answers false; nothing is raised and nothing is written. A file of
// no pages at all fails too (see HoldsNoPages).
bool PassesIntegrityCheck(sqlite3* db);

// Whether the file open on `db` holds no page at all: one never written, or
// one cut to nothing (a failed copy over it, a failing disk), which SQLite
// reads as an empty database though it holds no database at all. False
// when that cannot be asked.
bool HoldsNoPages(sqlite3* db);
