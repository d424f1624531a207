#!/bin/sh
# Backups made by someone else, restored as a clerk restores one, on the X
# server that DISPLAY names: each through 系统设置 → 数据恢复, its question
# answered 确定 and its file typed into the open dialog. A backup refused
# leaves the program running; one restored ends the run, and the next start
# logs in again. Either way 售后接待 then saves a phone typed in by key, and
# the database file, read through Python's sqlite3, holds every order the
# shop had, the new one, and the schema of a database the program builds
# itself, nothing of the backup's own objects. Screenshots of each step go
# to the build tree.
#   program_hostile_restore.sh <program folder> <screenshot folder> <createdb program>
set -eu
program_folder=$1
shots=$2
createdb=$3
name=program_hostile_restore
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"
rm -f "$database"
"$createdb" "$database" >/dev/null
"$createdb" "$work/reference.mdb" >/dev/null

# The shop's two orders, and the backups made from them.
python3 - "$database" "$work/program/backup" <<'EOF'
import shutil, sqlite3, sys
database, folder = sys.argv[1], sys.argv[2]
con = sqlite3.connect(database)
for i in (1, 2):
    con.execute("insert into 流水记录(编号, 串码, 品牌, 型号, 顾客姓名, 接待日期, 接待经手人, 退货, 已返厂) "
                "values (?, ?, '华为', 'P30', ?, '2026-12-01', '0001', 0, 0)",
                ("%010d" % i, "3569380356438%d" % i, "王𠮷明%d" % i))
con.commit()
con.close()
backups = [
    ("trigger", True, "create trigger sqlite_keep after insert on 流水记录 begin "
                      "delete from 流水记录 where 编号 <> new.编号; end"),
    ("replace", True, "update sqlite_master set sql = replace(sql, '编号        TEXT COLLATE NOCASE PRIMARY KEY', "
                      "'编号 TEXT COLLATE NOCASE PRIMARY KEY ON CONFLICT REPLACE') where name = '流水记录'"),
    ("view", False, "create view 全部 as select * from 流水记录"),
    ("index", True, "create index sqlite_x on 流水记录 (品牌)"),
    ("tables", True, "create table 备忘 (内容 TEXT); insert into 备忘 values ('x'); create table sqlite_notes (t TEXT)"),
    ("generated", False, "alter table 操作员 add column 检 INTEGER AS (1) VIRTUAL"),
    ("column", False, "alter table 流水记录 add column 备注2 TEXT"),
    ("affinity", True, "update sqlite_master set sql = replace(sql, '价格        REAL', '价格        TEXT') "
                       "where name = '流水记录'"),
]
for name, writable, change in backups:
    path = "%s/%s.bak" % (folder, name)
    shutil.copy(database, path)
    con = sqlite3.connect(path)
    if writable:
        con.execute("pragma writable_schema = on")
    con.executescript(change)
    con.commit()
    con.close()
    if writable:
        # The crafted schema is the one SQLite loads: the file is what it says.
        con = sqlite3.connect(path)
        assert con.execute("pragma integrity_check").fetchone()[0] == "ok", name
        con.close()
EOF

# Every order number in the database file, in order.
orders() {
    python3 - "$database" <<'EOF'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(",".join(n for (n,) in con.execute("select 编号 from 流水记录 order by 编号")))
EOF
}

# The schema of a database file, as SQLite lists it.
schema() {
    python3 - "$1" <<'EOF'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for row in con.execute("select type, name, tbl_name, sql from sqlite_master order by name"):
    print(row)
EOF
}

expected=0000000001,0000000002
number=2
start_program
log_in
for backup in trigger replace view index tables generated column affinity; do
    restore_by_menu "$work/program/backup/$backup.bak" "$backup"
    wait_for_window "^(提示|错误)$" "$backup-answered"
    if box_shows "^提示$"; then
        # Restored: the run ends, and the next start serves the clerk with
        # the backup's orders, made before any save.
        echo "$name: $backup restored"
        xdotool key Return
        wait_for_end
        start_program
        log_in
        expected=0000000001,0000000002
        number=2
    else
        echo "$name: $backup refused"
        xdotool key Return
    fi
    number=$((number + 1))
    save_reception "35693803564$(printf %04d "$number")" "$backup"
    expected="$expected,$(printf %010d "$number")"
    [ "$(orders)" = "$expected" ] || fail "after $backup the orders are $(orders), not $expected"
    [ "$(schema "$database")" = "$(schema "$work/reference.mdb")" ] || fail "after $backup the schema is $(schema "$database")"
done
close_main_window
echo "$name: every order kept, the program's own schema after each backup"
