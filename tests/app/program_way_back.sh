#!/bin/sh
# Damage and loss met where a start does not look, as a clerk meets them on
# the X server that DISPLAY names: the exit's backup finding the database
# damaged, one damage met by two starts, a damaged start on a full disk, a
# database whose login could list nobody, a backup after which nobody could
# log in, and a start without its database folder whose restore comes after
# another program took the database over. Each leads to the way back (the
# damaged file kept once, the restore offered and taken) or to a refusal,
# and the database file, read through Python's sqlite3, holds what the shop
# had. Screenshots of each step go to the build tree.
#   program_way_back.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_way_back
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"
good="$work/program/backup/good.bak"
add_orders "$database" 40
cp "$database" "$good"

# Runs the statements $2 on the database file $1 through Python's sqlite3.
execute() {
    python3 - "$1" "$2" <<'EOF'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
con.executescript(sys.argv[2])
con.commit()
EOF
}

# Whether another program could take the database's lock now.
lock_is_free() {
    python3 - "$database.lock" <<'EOF'
import fcntl, os, sys
if not os.path.exists(sys.argv[1]):
    sys.exit(0)
try:
    fcntl.flock(os.open(sys.argv[1], os.O_RDWR), fcntl.LOCK_EX | fcntl.LOCK_NB)
except OSError:
    sys.exit(1)
EOF
}

# The restore's answer at the end of the way back: restored, the run over.
restored() {
    wait_for_window "^提示$" "$1-restored"
    xdotool key Return
    wait_for_end
    [ "$(rows "$database")" = "$(rows "$good")" ] || fail "the backup was not restored ($1)"
}

# The exit's backup meets an index damaged in place, which neither the login
# nor the main window reads: the way back, with the damaged file kept.
damage_root_page "$database" 流水记录_接待日期
cp "$database" "$work/damaged-index"
start_program
log_in
press_in_main alt+F4
wait_for_window "^系统提示$" exit-quit
xdotool key Return
take_way_back exit-damaged "$good"
restored exit-damaged
cmp -s "$work/damaged-index" "$database.damaged" || fail "the exit kept no copy of the damaged file"

# One damage met by two starts, each restore's question answered 取消: one copy.
rm "$database.damaged"
printf '这不是数据库\r\n' >"$database"
cp "$database" "$work/damaged-text"
for start in 1 2; do
    start_program
    wait_for_window "^错误$" "twice-$start"
    xdotool key Return
    wait_for_window "^数据恢复$" "twice-$start-question"
    xdotool key Escape
    wait_for_end
done
cmp -s "$work/damaged-text" "$database.damaged" || fail "the damaged file was not kept"
[ ! -e "$database.damaged-2" ] || fail "one damage was kept twice"

# The same damage on a disk with no room for its copy: the restore is
# offered all the same (its question answered 取消 here, as the disk has
# no room for the restored file either).
(cd "$work/program" && exec unshare -m sh -c '
    mount -t tmpfs -o size=256k tmpfs database || exit 111
    cp ../damaged-text database/database.mdb
    head -c 1048576 /dev/zero >database/filler 2>/dev/null
    exec ./serviora') >>"$log" 2>&1 &
pid=$!
wait_for_window "^错误$" full-disk
xdotool key Return
wait_for_window "^数据恢复$" full-disk-question
xdotool key Escape
wait_for_end

# A sound database whose operators' table holds nobody: the login could
# only be left, so the start takes the way back.
cp "$good" "$database"
execute "$database" "delete from 操作员"
start_program
take_way_back nobody-at-start "$good"
restored nobody-at-start

# Backups after which nobody could log in and restore: none of its
# operators, or only one without the grant of 数据恢复. Each is refused, the
# run goes on, and the database stays.
cp "$good" "$work/program/backup/nobody.bak"
execute "$work/program/backup/nobody.bak" "delete from 操作员"
cp "$good" "$work/program/backup/no-restorer.bak"
execute "$work/program/backup/no-restorer.bak" \
    "delete from 操作员; insert into 操作员(操作员, 姓名, 密码) values ('0002', '张三', '');
     insert into 权限清单(xuhao, bianhao, quanxianming) values (1, '0002', '售后接待')"
start_program
log_in
for backup in nobody no-restorer; do
    restore_by_menu "$work/program/backup/$backup.bak" "$backup"
    wait_for_window "^错误$" "$backup-refused"
    xdotool key Return
done
close_main_window
[ "$(rows "$database")" = "$(rows "$good")" ] || fail "a backup nobody could log in with was restored"

# A start without its database folder makes it and holds the database's
# lock at once. While its way back waits, the folder is deleted and made
# anew by another program, which serves a database with a new order and
# holds the new lock: the restore, when it comes, is refused.
rm -rf "$work/program/database"
start_program
wait_for_window "^错误$" no-folder
lock_is_free && fail "a start without its database folder left the database's lock free"
rm -rf "$work/program/database"
mkdir "$work/program/database"
cp "$good" "$database"
execute "$database" "insert into 流水记录(编号, 串码, 接待日期, 接待经手人, 退货, 已返厂)
                     values ('0000000041', '356938035643801', '2026-12-14', '0001', 0, 0)"
cp "$database" "$work/served"
python3 - "$database.lock" "$work/held" <<'EOF' &
import fcntl, os, sys, time
test = os.getppid()
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)
fcntl.flock(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
# Held until it is killed, or the test that started it has ended.
while os.getppid() == test:
    time.sleep(0.1)
EOF
other=$!
trap 'kill "$other" 2>/dev/null || true; cleanup' EXIT
held() {
    [ -e "$work/held" ]
}
wait_until "the other program did not take the lock" held
take_way_back no-folder "$good"
wait_for_window "^错误$" no-folder-refused
xdotool key Return
wait_for_end
kill "$other"
[ "$(rows "$database")" = "$(rows "$work/served")" ] || fail "a restore replaced the database another program serves"
echo "$name: every way back taken, nothing lost"
