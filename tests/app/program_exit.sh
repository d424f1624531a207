#!/bin/sh
# The program as a clerk ends it, on the X server that DISPLAY names: started
# from a copy of its runnable folder, logged in as the administrator
# (0001, chosen already, and an empty password), closed with Alt+F4, the question whether to quit
# answered 确定 and the offer of a second backup 取消. It must end by itself
# with exit status 0. Then a run whose 数据备份 into a folder of the
# clerk's fails partway through the copy (the file size limit reached),
# ended there as a crash would end it: the failure is told in Chinese, his
# older backup there stays whole, no part copy is left beside it, and the
# next start touches nothing else there.
# Screenshots of each step go to the build tree.
#   program_exit.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_exit
. "$(dirname "$0")/program_steps.sh"

start_program
log_in
close_main_window
echo "program_exit: the program ended with status 0"

# A database of about 200 KB; the killed run may write files of 64 KB.
add_orders "$work/program/database/database.mdb" 600
folder="$work/U盘备份"
mkdir "$folder"
cp "$work/program/database/database.mdb" "$folder/店里备份.bak"
older=$(orders "$folder/店里备份.bak")
# A part copy of another name left by a process that has ended, and one of
# this name by a process still running: neither is the killed run's.
ended=$(sh -c 'echo $$')
printf 'x' >"$folder/别的备份.bak.tmp$ended-0"
printf 'x' >"$folder/店里备份.bak.tmp$$-0"
(cd "$work/program" && ulimit -f 128 && exec ./serviora) >>"$log" 2>&1 &
pid=$!
killed=$pid
log_in
# 系统设置 → 数据备份 (the fourth item), the name typed into the save dialog.
choose_menu_item 35 32 45 114
wait_for_window "^另存为$" backup-dialog
type_text "$folder/店里备份"
xdotool key Return
wait_for_window "^错误$" failed-backup
set -- "$folder/店里备份.bak.tmp$killed-"*
[ ! -e "$1" ] || fail "the failed backup left a part copy: $(ls "$folder")"
[ "$(orders "$folder/店里备份.bak")" = "$older" ] || fail "the older backup changed: $(orders "$folder/店里备份.bak")"
kill -KILL "$pid"
wait_until_ended

start_program
log_in
close_main_window
left=$(cd "$folder" && LC_ALL=C ls | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "别的备份.bak.tmp$ended-0 店里备份.bak 店里备份.bak.tmp$$-0 " ] || fail "after the next start the folder holds $left"
[ "$(orders "$folder/店里备份.bak")" = "$older" ] || fail "the older backup changed: $(orders "$folder/店里备份.bak")"
echo "program_exit: the killed backup left nothing, and the next start touched nothing else"
