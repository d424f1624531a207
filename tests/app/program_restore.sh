#!/bin/sh
# The way back from a database that cannot serve the start, as a clerk
# takes it on the X server that DISPLAY names: a file too damaged to open,
# one whose operators' table is damaged in place, one gone. Each start says
# what is wrong (and which copy of the damaged file it kept, never over an
# earlier one), the restore's question is answered 确定, the day's backup is
# typed into the open dialog, and the success message ends the run with the
# backup's rows in place. The next start comes up to the login and the main
# window, which closes as usual. Screenshots of each step go to the build
# tree.
#   program_restore.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_restore
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"
cp "$database" "$work/program/backup/good.bak"

# The way back from a start, as the clerk takes it: the box that says what
# is wrong ($1 names the screenshots), 确定, the restore's question, the day's
# backup typed into the open dialog, the success message, the end.
restore_from_start() {
    start_program
    take_way_back "$1" "$work/program/backup/good.bak"
    wait_for_window "^提示$" "$1-restored"
    xdotool key Return
    wait_for_end
    [ "$(rows "$database")" = "$(rows "$work/program/backup/good.bak")" ] || fail "the backup was not restored ($1)"
}

# Too damaged to open.
printf '这不是数据库\r\n' >"$database"
cp "$database" "$work/damaged"
restore_from_start damaged
cmp -s "$work/damaged" "$database.damaged" || fail "the damaged file was not kept"

# The operators' table damaged in place: the file opens, and the login
# cannot list the operators. The copy kept earlier stays as it was.
damage_root_page "$database" 操作员
cp "$database" "$work/damaged-operators"
restore_from_start operators
cmp -s "$work/damaged" "$database.damaged" || fail "the earlier damaged copy was overwritten"
cmp -s "$work/damaged-operators" "$database.damaged-2" || fail "the damaged file was not kept beside the earlier copy"

# The database gone.
rm "$database"
restore_from_start missing

start_program
log_in
close_main_window
echo "program_restore: the restored program came up and ended with status 0"
