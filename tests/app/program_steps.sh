# What the scripts running the program as a clerk share, on the X server
# that DISPLAY names: a copy of its runnable folder in a folder of their own
# (a shop set up, no reminders at start, a backup folder) with settings and
# runtime folders of its own, so a run beside another (two test runs of one
# build) never meets the other's program or database; the program started
# there, its windows awaited by title and photographed, and its end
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
mkdir -p "$work/program" "$shots" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
XDG_CONFIG_HOME="$work/config"
XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME XDG_RUNTIME_DIR
cp -R "$program_folder/serviora" "$program_folder/serviora_print.so" "$program_folder/database" "$program_folder/image" "$work/program/"
mkdir -p "$work/program/backup"
# A shop that is set up and shows no reminders at start, as a clerk's is.
printf '[程序参数]\r\n店铺名称=恒通手机维修\r\n提醒=0\r\n' | iconv -f UTF-8 -t GB18030 >"$work/program/myini.ini"

fail() {
    echo "$name: $*"
    xwd -root -silent | convert xwd:- "$shots/${name}_failed.png" 2>/dev/null || true
    cat "$log"
    exit 1
}

# A loaded machine may take its time over any step; only a step that waits
# this many seconds for nothing is taken as hung.
patience=180

# Runs the command given until it succeeds; fails with the message $1 once
# it has tried for $patience seconds.
wait_until() {
    waited_for=$1
    shift
    give_up=$(($(date +%s) + patience))
    until "$@"; do
        [ "$(date +%s)" -lt "$give_up" ] || fail "$waited_for"
        sleep 0.1
    done
}

# Starts a window manager, as a clerk's desktop runs one, and waits for it
# to run; it keeps its own files in the run's folder and ends with the run.
start_window_manager() {
    command -v openbox >/dev/null || fail "openbox is missing"
    mkdir -p "$work/window-manager"
    HOME="$work/window-manager" XDG_CACHE_HOME="$work/window-manager" XDG_DATA_HOME="$work/window-manager" \
        openbox >"$work/openbox.txt" 2>&1 &
    window_manager=$!
    trap 'kill "$window_manager" 2>/dev/null; cleanup' EXIT
    wait_until "the window manager did not start" window_manager_runs
}

window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

start_program() {
    (cd "$work/program" && exec ./serviora) >>"$log" 2>&1 &
    pid=$!
}

# Whether a shown window whose title matches $1 has the keyboard: the keys
# pressed from now on reach it, however late the program notices it was
# shown. Its id is left in $window. Fails when the program has ended.
has_keyboard() {
    kill -0 "$pid" 2>/dev/null || fail "the program ended before \"$1\" showed with the keyboard"
    window=$(xdotool getwindowfocus 2>/dev/null) || return 1
    xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qx "$window"
}

# Waits for a shown window whose title matches $1 to have the keyboard;
# the screen is photographed as $2.
wait_for_window() {
    wait_until "no window \"$1\" with the keyboard" has_keyboard "$1"
    xwd -root -silent | convert xwd:- "$shots/${name}_$2.png"
}

# Presses the keys given in the main window once it has the keyboard (a
# box closed a moment ago gives it back only when the program gets to it).
press_in_main() {
    wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    xdotool key "$@"
}

# The colour of the screen at $1,$2.
colour_at() {
    xwd -root -silent | convert xwd:- -format "%[pixel:p{$1,$2}]" info: 2>/dev/null
}

# Whether the screen at $1,$2 shows another colour than $3.
changed_at() {
    [ "$(colour_at "$1" "$2")" != "$3" ]
}

# Clicks the main window at $1,$2 once it has the keyboard, and waits for
# what the click opens to show: the screen at $3,$4 to change.
click_until_shown() {
    wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    before=$(colour_at "$3" "$4")
    xdotool mousemove "$1" "$2" click 1
    wait_until "nothing showed at $3,$4 after a click at $1,$2" changed_at "$3" "$4" "$before"
}

# Drops the main window's menu whose title is at $1,$2 and, once the menu
# shows at $3,$4, clicks its item there.
choose_menu_item() {
    click_until_shown "$@"
    xdotool mousemove "$3" "$4" click 1
}

# Gives each character of the text $1 the keyboard has no key for a key of
# its own, kept while the server runs: a key bound only for the moment of
# its press, as xdotool binds one, is unbound again before a program slower
# than the typing reads it, and the character is lost.
bind_keys() {
    python3 - "$1" <<'PYTHON'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XFree.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
low, high, width = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
count = high.value - low.value + 1
symbols = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(width))
keys = [[symbols[k * width.value + i] for i in range(width.value)] for k in range(count)]
x.XFree(symbols)
bound = {symbol for key in keys for symbol in key}
free = [low.value + k for k, key in enumerate(keys) if not any(key)]
for character in dict.fromkeys(sys.argv[1]):
    code = ord(character)
    symbol = code if code < 0x100 else 0x1000000 + code
    if code < 0x80 or symbol in bound:
        continue
    x.XChangeKeyboardMapping(display, free.pop(0), 2, (ctypes.c_ulong * 2)(symbol, symbol), 1)
    bound.add(symbol)
x.XSync(display, 0)
x.XCloseDisplay(display)
PYTHON
}

# Types the text $1 as keys, each character on a key of its own.
type_text() {
    bind_keys "$1"
    xdotool type "$1"
}

ended() {
    ! kill -0 "$pid" 2>/dev/null
}

# Waits for the program to end, however it ended; its status is left in
# $status.
wait_until_ended() {
    wait_until "the program did not end" ended
    status=0
    wait "$pid" || status=$?
    pid=
}

# Waits for the program to end by itself, with status 0.
wait_for_end() {
    wait_until_ended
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
# with 确定, a box whose title matches $1 (when given) with 确定, and the
# offer of a second backup with 取消.
close_main_window() {
    press_in_main alt+F4
    wait_for_window "^系统提示$" quit
    xdotool key Return
    if [ $# -gt 0 ]; then
        wait_for_window "$1" told
        xdotool key Return
    fi
    wait_for_window "^提示$" backup
    xdotool key Escape
    wait_for_end
}

# The rows of every table of a database file, read through Python's sqlite3.
rows() {
    python3 - "$1" <<'EOF'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for (table,) in con.execute("select name from sqlite_master where type = 'table' order by name"):
    for row in con.execute('select rowid, * from "%s" order by rowid' % table):
        print(table, row)
EOF
}

# The orders of a database file by number, each with its phone's 串码, read
# through Python's sqlite3.
orders() {
    python3 - "$1" <<'EOF'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(" ".join("%s:%s" % row for row in con.execute("select 编号, 串码 from 流水记录 order by 编号")))
EOF
}

# Adds the orders 0000000001 to $2 (phones received on days of December)
# to the database file $1 through Python's sqlite3.
add_orders() {
    python3 - "$1" "$2" <<'EOF'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
for i in range(1, int(sys.argv[2]) + 1):
    con.execute("insert into 流水记录(编号, 串码, 品牌, 型号, 顾客姓名, 接待日期, 接待经手人, 退货, 已返厂) "
                "values (?, '356938035643800', '华为', 'P30', '李四', ?, '0001', 0, 0)",
                ("%010d" % i, "2026-12-%02d" % (i % 28 + 1)))
con.commit()
EOF
}

# Whether the screen at $1,$2 is white.
white_at() {
    [ "$(xwd -root -silent | convert xwd:- -format "%[fx:p{$1,$2}.r*p{$1,$2}.g*p{$1,$2}.b]" info: 2>/dev/null)" = 1 ]
}

# Whether a shown window's title matches $1 (never, when $1 is empty).
box_shows() {
    [ -n "$1" ] && xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# Whether 售后接待 shows (the right end of its 串码 field white, where the
# main window's background was), or a box whose title matches $1.
reception_answered() {
    box_shows "$1" || white_at 632 168
}

# 售后接待 from the toolbar, the phone $1 typed in (串码, 品牌, 型号, 价格,
# 顾客姓名) and 保存; the box that answers (the voucher's question 询问, or
# the one whose title matches $3 when given, which may answer the opening
# of 售后接待 itself) is photographed as $2 and closed with Escape. However
# long a loaded machine takes to open 售后接待, nothing is typed before it
# is there.
save_reception() {
    wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    xdotool mousemove 40 75 click 1
    wait_until "售后接待 did not show" reception_answered "${3:-}"
    if ! box_shows "${3:-}"; then
        bind_keys "小米红米王𠮷明"
        xdotool mousemove 560 175 click 1
        xdotool type "$1"
        xdotool key Tab
        xdotool type "小米"
        xdotool key Tab
        xdotool type "红米Note"
        xdotool key Tab Tab Tab Tab
        xdotool type "99.5"
        xdotool key Tab
        xdotool type "王𠮷明"
        xdotool mousemove 338 407 click 1
    fi
    wait_for_window "${3:-^询问$}" "$2-saved"
    xdotool key Escape
}

# The way back once the box that says what is wrong shows ($1 names the
# screenshots): 确定, the restore's question 确定, the backup $2 typed into
# the open dialog.
take_way_back() {
    wait_for_window "^错误$" "$1"
    xdotool key Return
    wait_for_window "^数据恢复$" "$1-question"
    xdotool key Return
    wait_for_window "^打开$" "$1-dialog"
    type_text "$2"
    xdotool key Return
}

# 系统设置 → 数据恢复 (the first menu's fifth item), 确定, the backup $1
# typed into the open dialog ($2 names the screenshots).
restore_by_menu() {
    choose_menu_item 35 32 45 136
    wait_for_window "^数据恢复$" "$2-question"
    xdotool key Return
    wait_for_window "^打开$" "$2-dialog"
    type_text "$1"
    xdotool key Return
}

# Overwrites the root page of the table or index $2 of the database file $1
# with noise, in place, as a failing disk would.
damage_root_page() {
    python3 - "$1" "$2" <<'EOF'
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
page = con.execute("select rootpage from sqlite_master where name = ?", (sys.argv[2],)).fetchone()[0]
size = con.execute("pragma page_size").fetchone()[0]
con.close()
with open(sys.argv[1], "r+b") as f:
    f.seek((page - 1) * size)
    f.write(bytes((i * 151 + 7) % 256 for i in range(size)))
EOF
}
