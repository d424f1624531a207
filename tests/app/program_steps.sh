# What the scripts running the program as a clerk share, on the X server
# that DISPLAY names: a copy of its runnable folder in a folder of their own
# (a shop set up, no reminders at start, a backup folder), the program
# started there, its windows awaited by title and photographed, and its end
# awaited. Sourced after setting program_folder, shots (the screenshot
# folder) and name (the script's name, the screenshots' prefix).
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
    echo "$name: $*"
    xwd -root -silent | convert xwd:- "$shots/${name}_failed.png" 2>/dev/null || true
    cat "$log"
    exit 1
}

start_program() {
    (cd "$work/program" && exec ./serviora) >>"$log" 2>&1 &
    pid=$!
}

# Waits up to 30 s for a shown window whose title matches the pattern $1;
# the screen is photographed as $2.
wait_for_window() {
    tries=0
    until xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -gt 300 ] && fail "no window \"$1\""
        kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\" showed"
        sleep 0.1
    done
    sleep 0.5
    xwd -root -silent | convert xwd:- "$shots/${name}_$2.png"
}

# Waits up to 30 s for the program to end by itself, with status 0.
wait_for_end() {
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
}

# Logs in as the administrator (0001, chosen already, and an empty
# password) and waits for the main window.
log_in() {
    wait_for_window "^系统登陆$" login
    xdotool key --delay 200 Tab Tab Return
    wait_for_window "Serviora$" main
}

# Closes the main window with Alt+F4, answers the question whether to quit
# with 确定 and the offer of a second backup with 取消.
close_main_window() {
    xdotool key alt+F4
    wait_for_window "^系统提示$" quit
    xdotool key Return
    wait_for_window "^提示$" backup
    xdotool key Escape
    wait_for_end
}
