#!/bin/sh
# The database file deleted while the program serves it, as a clerk meets
# it on the X server that DISPLAY names: orders saved through 售后接待, the
# file deleted, the next save told it was not kept, then 退出, told again.
# The exit's backup holds every order the program served, read back through
# Python's sqlite3, and the next start, finding no database, restores that
# backup.
# Screenshots of each step go to the build tree.
#   program_lost_database.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_lost_database
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"
add_orders "$database" 3

served="0000000001:356938035643800 0000000002:356938035643800 0000000003:356938035643800"

start_program
log_in
save_reception 356938035640004 before-deletion
save_reception 356938035640005 before-deletion-2
served="$served 0000000004:356938035640004 0000000005:356938035640005"
[ "$(orders "$database")" = "$served" ] || fail "the orders saved are $(orders "$database"), not $served"
rm "$database"
save_reception 356938035640006 after-deletion "^错误$"

# 退出: the day's backup is written from the file the program serves and,
# the file being gone, the clerk is told so and the backup kept beside it
# under a name no later exit takes.
close_main_window "^错误$"
set -- "$work/program/backup"/*.bak
[ $# -eq 2 ] || fail "the exit did not write the day's backup and keep it: $(ls "$work/program/backup")"
for backup; do
    [ "$(orders "$backup")" = "$served" ] || fail "the exit's backup ${backup##*/} holds $(orders "$backup"), not $served"
done

# The next start finds no database and restores the day's backup.
start_program
take_way_back missing "$backup"
wait_for_window "^提示$" missing-restored
xdotool key Return
wait_for_end
[ "$(orders "$database")" = "$served" ] || fail "the restored database holds $(orders "$database"), not $served"
echo "$name: every order served was in the exit's backup and came back"
