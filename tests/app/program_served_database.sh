#!/bin/sh
# The database file deleted or replaced under the running program, as a
# clerk meets it on the X server that DISPLAY names: two orders saved
# through 售后接待, the file's name changed from outside, then 退出. Every
# order saved is found afterwards, read back through Python's sqlite3, in a
# file no later exit overwrites:
# - replaced by another database, or, the name a symbolic link, the link
#   pointed at another database: the exit says so and keeps its backup of
#   the file served beside the day's one, which the next run, serving the
#   other file, writes anew at its own exit;
# - replaced, then a restore that fails once the backup is staged (a disk
#   with room for one copy of it, not two): the run stays on the file
#   served and its exit keeps it, where the restore opened the name again
#   and went on with the other file;
# - damaged as well (deleted or replaced): the way back keeps a copy of the
#   file served, never of what the name holds now;
# - cut to nothing in place (a failed copy over it, a failing disk): the
#   exit and the next save take the way back, and the day's backup of the
#   orders served stays whole for it, where the exit wrote the empty file
#   over it and called that a backup.
# Screenshots of each step go to the build tree.
#   program_served_database.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_served_database
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"
cp "$database" "$work/other.mdb"
served="0000000001:356938035640001 0000000002:356938035640002"

# A run on a fresh database with two orders saved, the database file's name
# then changed as $1 says (deleted or replaced, its pages damaged first or
# not).
run_and_change() {
    rm -rf "$work/program/database" "$work/program/backup"
    mkdir -p "$work/program/database" "$work/program/backup"
    cp "$work/other.mdb" "$database"
    if [ "$1" = relinked ]; then
        mv "$database" "$work/served.mdb"
        ln -s "$work/served.mdb" "$database"
    fi
    start_program
    log_in
    save_reception 356938035640001 "$1-first"
    save_reception 356938035640002 "$1-second"
    case $1 in damaged-*) damage_root_page "$database" 领用记录_领用日期 ;; esac
    case $1 in
    *deleted) rm "$database" ;;
    *replaced) cp "$work/other.mdb" "$database.new" && mv "$database.new" "$database" ;;
    relinked) cp "$work/other.mdb" "$work/another.mdb" && ln -sfn "$work/another.mdb" "$database" ;;
    esac
}

# The backups that hold exactly the orders served.
holding_served() {
    for file in "$work/program/backup"/*.bak; do
        if [ -f "$file" ] && [ "$(orders "$file")" = "$served" ]; then echo "${file##*/}"; fi
    done
}

# Replaced or relinked: told at the exit, then the usual question.
for change in replaced relinked; do
    run_and_change $change
    close_main_window "^错误$"
    [ -n "$(holding_served)" ] || fail "$change: no backup holds the orders served: $(ls "$work/program/backup")"
    # The next run serves the other file; its exit writes the day's backup again.
    start_program
    log_in
    close_main_window
    kept=$(holding_served)
    [ -n "$kept" ] || fail "$change: after the next exit no backup holds the orders served: $(ls "$work/program/backup")"
done

# Replaced, then 数据恢复 failing once the backup is staged, on a disk with
# room for one copy of the backup and not two (the database folder a small
# file system of the program's own).
cp "$work/other.mdb" "$work/large.bak"
add_orders "$work/large.bak" 600
rm -rf "$work/program/database" "$work/program/backup"
mkdir -p "$work/program/database" "$work/program/backup"
(cd "$work/program" && exec unshare -m sh -c '
    mount -t tmpfs -o size=1m tmpfs database || exit 111
    cp ../other.mdb database/database.mdb
    exec ./serviora') >>"$log" 2>&1 &
pid=$!
log_in
save_reception 356938035640001 full-first
save_reception 356938035640002 full-second
nsenter -t "$pid" -m sh -c '
    cd "$1" && cp "$2" database.mdb.new && mv database.mdb.new database.mdb &&
    room=$(df -B1 --output=avail . | tail -n 1) &&
    head -c $((room - $(stat -c %s "$3") * 3 / 2)) /dev/zero >filler' sh \
    "$work/program/database" "$work/other.mdb" "$work/large.bak"
restore_by_menu "$work/large.bak" full-restore
wait_for_window "^错误$" full-restore-failed
xdotool key Return
close_main_window "^错误$"
[ -n "$(holding_served)" ] || fail "after a failed restore no backup holds the orders served: $(ls "$work/program/backup")"

for change in damaged-deleted damaged-replaced; do
    run_and_change $change
    press_in_main alt+F4
    wait_for_window "^系统提示$" "$change-quit"
    xdotool key Return
    wait_for_window "^错误$" "$change-told"
    xdotool key Return
    wait_for_window "^数据恢复$" "$change-question"
    xdotool key Escape
    wait_for_end
    copy="$database.damaged"
    [ -f "$copy" ] || fail "$change: no copy was kept: $(ls "$work/program/database")"
    [ "$(orders "$copy")" = "$served" ] || fail "$change: the kept copy holds $(orders "$copy"), not $served"
done
# Cut to nothing after a day's exit wrote its backup.
run_and_change emptied
close_main_window
day=$(holding_served)
[ -n "$day" ] || fail "the exit wrote no backup of the orders served: $(ls "$work/program/backup")"
start_program
log_in
: >"$database"
press_in_main alt+F4
wait_for_window "^系统提示$" emptied-quit
xdotool key Return
take_way_back emptied-exit "$work/program/backup/$day"
wait_for_window "^提示$" emptied-restored
xdotool key Return
wait_for_end
[ "$(orders "$database")" = "$served" ] || fail "the restore after the exit brought back $(orders "$database"), not $served"
start_program
log_in
: >"$database"
save_reception 356938035640003 emptied-save "^错误$"
wait_for_window "^数据恢复$" emptied-save-question
xdotool key Escape
wait_for_end
[ "$(orders "$work/program/backup/$day")" = "$served" ] ||
    fail "the day's backup holds $(orders "$work/program/backup/$day"), not $served"
echo "$name: every order served was kept ($kept, and the damaged file served)"
