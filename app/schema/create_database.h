// Creation of the application's empty database: the five tables of
// app/schema.sql and the administrator's row.
#pragma once

#include <string>
#include <vector>

namespace serviora {

// The schema text (UTF-8) compiled into this library.
const std::string& ApplicationSchemaSql();

// The structure of the database file at `path` (UTF-8), as the application
// relies on it: one line per table (with or without rowid, strict or not),
// one per table column, generated ones included (its name, declared type,
// collation, not-null, default, key and whether it is generated), one per
// index (its table, columns
// with their order and collation, uniqueness), one per foreign key and per
// CHECK clause of a table, one per view and trigger, sorted. How the CREATE
// statements were spelled (blanks, case, quotes) does not count. Throws
// std::runtime_error when the file cannot be read.
std::vector<std::string> SchemaStructure(const std::string& path);
// The structure the schema text creates: what a database of the
// application holds, and nothing else.
const std::vector<std::string>& ApplicationSchemaStructure();

enum class CreateResult { Created, AlreadyExists };

// Creates the database file at `path` (UTF-8) unless a file of that name
// exists, which is left untouched. The file appears complete or not at all:
// it is built under a temporary name and renamed. Missing parent folders
// are made. Throws std::runtime_error with SQLite's or the system's message
// on failure. The file, and a folder made for it, are its owner's alone
// (0600, 0700).
CreateResult CreateApplicationDatabase(const std::string& path);

}  // namespace serviora
