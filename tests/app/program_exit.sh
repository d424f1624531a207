#!/bin/sh
# The program as a clerk ends it, on the X server that DISPLAY names: started
# from a copy of its runnable folder, logged in as the administrator
# (0001, chosen already, and an empty password), closed with Alt+F4, the question whether to quit
# answered 确定 and the offer of a second backup 取消. It must end by itself
# with exit status 0. Screenshots of each step go to the build tree.
#   program_exit.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
work=$(mktemp -d)
log="$work/output.txt"
pid=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/program" "$shots"
cp -R "$program_folder/serviora" "$program_folder/database" "$program_folder/image" "$work/program/"
mkdir -p "$work/program/backup"
# A shop that is set up and shows no reminders at start, as a clerk's is.
printf '[程序参数]\r\n店铺名称=恒通手机维修\r\n提醒=0\r\n' | iconv -f UTF-8 -t GB18030 >"$work/program/myini.ini"

fail() {
    echo "program_exit: $*"
    xwd -root -silent | convert xwd:- "$shots/program_exit_failed.png" 2>/dev/null || true
    cat "$log"
    exit 1
}

# Waits up to 30 s for a shown window whose title matches the pattern.
wait_for_window() {
    tries=0
    until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -gt 300 ] && fail "no window \"$1\""
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\" showed"
        sleep 0.1
    done
    sleep 0.5
    xwd -root -silent | convert xwd:- "$shots/program_exit_$2.png"
}

(cd "$work/program" && exec ./serviora) >"$log" 2>&1 &
pid=$!
# The administrator is chosen already; the password stays empty.
wait_for_window "^系统登陆$" login
xdotool key --delay 200 Tab Tab Return
wait_for_window "Serviora$" main
xdotool key alt+F4
wait_for_window "^系统提示$" quit
xdotool key Return
wait_for_window "^提示$" backup
xdotool key Escape

tries=0
while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 300 ] && fail "the program did not end"
    sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "program_exit: the program ended with status 0"
