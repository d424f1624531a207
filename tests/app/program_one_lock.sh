#!/bin/sh
# One database, one program, whatever name it is reached by, as a clerk
# meets it on the X server that DISPLAY names. Another program folder whose
# database file is a symbolic or a hard link to this one's is refused at its
# start while this program serves the database, and so cannot restore over
# the orders saved here. A restore through the menu never lets go of the database's lock on
# its way to replacing the file (strace counts the opens of the lock file:
# a lock let go and taken again is free for another program in between).
# The database files are read back through Python's sqlite3.
#   program_one_lock.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_one_lock
. "$(dirname "$0")/program_steps.sh"
command -v strace >/dev/null || fail "strace, which counts the opens of the lock file, is missing"
first=
trap '[ -z "$first" ] || kill -9 "$first" 2>/dev/null; cleanup' EXIT

database="$work/program/database/database.mdb"
good="$work/program/backup/good.bak"
add_orders "$database" 3
cp "$database" "$good"

# The other program folders: the program and its own runtime folder, the
# database file a symbolic link to the first one's in one, a hard link in
# the other.
for link in symbolic hard; do
    mkdir -p "$work/$link/database" "$work/$link/backup" "$work/$link/runtime"
    chmod 700 "$work/$link/runtime"
    cp "$work/program/serviora" "$work/program/myini.ini" "$work/$link/"
done
ln -s "$database" "$work/symbolic/database/database.mdb"
ln "$database" "$work/hard/database/database.mdb"

start_program
log_in
first=$pid
for link in symbolic hard; do
    (cd "$work/$link" && XDG_RUNTIME_DIR="$work/$link/runtime" exec ./serviora) >>"$log" 2>&1 &
    pid=$!
    wait_for_window "^错误$" "$link-link-refused"
    xdotool key Return
    wait_for_end
done
pid=$first
first=
# With no window manager the keyboard went nowhere when the refused
# program's box closed: the clerk clicks the main window's background.
xdotool mousemove 640 600 click 1
close_main_window
[ "$(rows "$database")" = "$(rows "$good")" ] || fail "the database changed"

# The restore through the menu, the program under strace: the lock file is
# opened once, at the start, and held to the end.
trace="$work/lock-trace.txt"
(cd "$work/program" && exec strace -f -qq -o "$trace" -e trace=open,openat,creat -P "$database.lock" ./serviora) \
    >>"$log" 2>&1 &
pid=$!
log_in
restore_by_menu "$good" menu
wait_for_window "^提示$" restored
xdotool key Return
wait_for_end
opens=$(grep -c 'database\.mdb\.lock' "$trace" || true)
[ "$opens" -eq 1 ] || fail "the lock file was opened $opens times: $(cat "$trace")"
[ "$(rows "$database")" = "$(rows "$good")" ] || fail "the backup was not restored"
echo "$name: one program on the database, its lock held throughout"
