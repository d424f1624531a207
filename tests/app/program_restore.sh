#!/bin/sh
# The way back from a database too damaged to open, as a clerk takes it on
# the X server that DISPLAY names: the start says the file is damaged and
# kept, the restore's question is answered 确定, the day's backup is typed
# into the open dialog, and the success message ends the run. The damaged
# file is kept beside the database, and the next start comes up to the
# login and the main window, which closes as usual. Screenshots of each step
# go to the build tree.
#   program_restore.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_restore
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"
cp "$database" "$work/program/backup/good.bak"
printf '这不是数据库\r\n' >"$database"
cp "$database" "$work/damaged"

start_program
wait_for_window "^错误$" damaged
xdotool key Return
wait_for_window "^数据恢复$" question
xdotool key Return
wait_for_window "^打开$" dialog
xdotool type --delay 50 "$work/program/backup/good.bak"
xdotool key Return
wait_for_window "^提示$" restored
xdotool key Return
wait_for_end
cmp -s "$work/damaged" "$database.damaged" || fail "the damaged file was not kept"
cmp -s "$work/program/backup/good.bak" "$database" || fail "the backup was not restored"

start_program
log_in
close_main_window
echo "program_restore: the restored program came up and ended with status 0"
