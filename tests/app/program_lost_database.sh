#!/bin/sh
# The database file deleted while the program serves it, as a clerk meets
# it on the X server that DISPLAY names: orders saved through 售后接待, the
# file deleted, the next save told it was not kept, then 退出, told again:
# kept open while its backup cannot be written, ended once 重试 writes it.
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

# 退出 while the backup folder is unusable (a file in its place): the open
# file is all that holds the orders, so the clerk is told and, on 取消, the
# program stays open; on the next 退出 重试 after the folder is mended
# writes the backup.
mv "$work/program/backup" "$work/backup-folder"
touch "$work/program/backup"
press_in_main alt+F4
wait_for_window "^系统提示$" quit-unusable-backup
xdotool key Return
wait_for_window "^错误$" unusable-backup
xdotool key Escape
wait_until "the main window did not get the keyboard back after 取消" has_keyboard "Serviora$"
kill -0 "$pid" 2>/dev/null || fail "the program ended with the orders only in the deleted file"
xdotool search --onlyvisible --name "Serviora$" >/dev/null || fail "the main window closed with the orders only in the deleted file"
if xdotool search --onlyvisible --name "^(错误|提示)$" >/dev/null; then fail "a box is left after 取消"; fi
press_in_main alt+F4
wait_for_window "^系统提示$" quit-retry
xdotool key Return
wait_for_window "^错误$" retry
first_box=$window
rm "$work/program/backup"
mv "$work/backup-folder" "$work/program/backup"
xdotool key Return
# The box that follows 重试 is another window of the same title.
another_box() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended after 重试"
    boxes=$(xdotool search --onlyvisible --name "^错误$" 2>/dev/null) && [ "$boxes" != "$first_box" ]
}
wait_until "重试 showed no box" another_box

# 重试: the day's backup is written from the file the program serves and,
# the file being gone, the clerk is told so and the backup kept beside it
# under a name no later exit takes.
wait_for_window "^错误$" told
xdotool key Return
wait_for_window "^提示$" backup
xdotool key Escape
wait_for_end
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
