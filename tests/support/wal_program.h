// Another program on the shop's database, through Python's sqlite3, as a
// database viewer would be: it puts the database into write-ahead logging
// (which stays in the file), commits orders of its own, which stay in the
// log, and keeps the database open until it ends; or, in the rollback
// journal, it renumbers the orders and fills a table of its own in one
// transaction with a cache too small to hold them (their pages reach the
// file before any commit) and stays inside it: killed then, it leaves its
// journal hot.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/rtl/codepage.h"
#include "platform/rtl/types.h"
#include "support/command_output.h"

// What Python's sqlite3 reads in the database `file`, its program written
// to `script`: the orders in 流水记录 and the whole integrity check's
// answer, "<orders> <answer>", or its error; with `content` also its tables
// and a digest of its whole content (schema and rows) between them.
enum class PythonRead { Orders, Content };
inline std::string PythonReads(const AnsiString& file, const AnsiString& script, PythonRead read = PythonRead::Orders) {
    const char8_t source[] = u8R"py(import hashlib, sqlite3, sys
try:
    db = sqlite3.connect(sys.argv[1])
    orders = db.execute("select count(*) from 流水记录").fetchone()[0]
    content = []
    if sys.argv[2] == "content":
        tables = db.execute("select name from sqlite_master where type = 'table' order by name")
        content = [",".join(row[0] for row in tables), hashlib.sha256("\n".join(db.iterdump()).encode()).hexdigest()]
    print(orders, *content, db.execute("pragma integrity_check").fetchone()[0])
except sqlite3.Error as e:
    print(e)
)py";
    std::string output = PythonOutput(AnsiToUtf8(script), reinterpret_cast<const char*>(source),
                                      "'" + AnsiToUtf8(file) + "' " + (read == PythonRead::Content ? "content" : "orders"));
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

class WalProgram {
public:
    enum Then { Idle, Reading, WritingUncommitted };
    // Commits the orders numbered `first` to `first` + `count` - 1 (ten
    // digits each) into 流水记录 of `databaseFile`; `Reading`: it then keeps
    // a read transaction open as well; `WritingUncommitted`: instead, uncommitted,
    // the orders are renumbered (a hundred digits each) and those numbers go
    // into a table 杂项 of its own. The script goes to `script`.
    WalProgram(const AnsiString& databaseFile, const AnsiString& script, int first, int count, Then then = Idle) {
        std::ofstream(AnsiToUtf8(script)) << reinterpret_cast<const char*>(kSource);
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        const std::string scriptName = AnsiToUtf8(script), database = AnsiToUtf8(databaseFile),
                          firstText = std::to_string(first), countText = std::to_string(count),
                          mode = then == Reading ? "reading" : then == Idle ? "idle" : "uncommitted";
        const char* argv[] = {"/usr/bin/python3", scriptName.c_str(), database.c_str(), firstText.c_str(),
                              countText.c_str(),  mode.c_str(),       nullptr};
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChild_ = toChild[1];
        // Its line "ready" once its orders are committed; nothing when it failed.
        std::string said;
        char c = 0;
        while (::read(fromChild[0], &c, 1) == 1 && c != '\n') said += c;
        ::close(fromChild[0]);
        EXPECT_EQ(said, "ready") << "python3 with its sqlite3 did not start on " << database;
    }
    ~WalProgram() { End(); }
    WalProgram(const WalProgram&) = delete;
    WalProgram& operator=(const WalProgram&) = delete;

    // Ends it as it ends by itself: it closes the database.
    void End() { Stop(0); }
    // Ends it as a crash would: its log and the log's index stay.
    void Kill() { Stop(SIGKILL); }

private:
    // The signal goes first: its input closed, it would end by itself
    // meanwhile, rolling its write back and checkpointing its log.
    void Stop(int signal) {
        if (signal && pid_ > 0) ::kill(pid_, signal);
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
        if (pid_ <= 0) return;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    static constexpr char8_t kSource[] = u8R"py(import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
uncommitted = sys.argv[4] == "uncommitted"
if uncommitted:
    db.execute("pragma cache_size=10")
else:
    db.execute("pragma journal_mode=wal")
    db.execute("pragma wal_autocheckpoint=0")
first, count = int(sys.argv[2]), int(sys.argv[3])
db.execute("begin")
if uncommitted:
    # The orders' pages and the schema's are written first, so they are the
    # first to leave the cache for the file.
    db.execute("update 流水记录 set 编号 = printf('%0100d', rowid)")
    db.execute("create table 杂项(内容)")
    db.executemany("insert into 杂项 values (?)", (("%0100d" % number,) for number in range(first, first + count)))
else:
    for number in range(first, first + count):
        db.execute("insert into 流水记录(编号) values (?)", ("%010d" % number,))
    db.execute("commit")
if sys.argv[4] == "reading":
    db.execute("begin")
    db.execute("select count(*) from 流水记录").fetchall()
print("ready", flush=True)
sys.stdin.read()
)py";

    pid_t pid_ = -1;
    int toChild_ = -1;
};
