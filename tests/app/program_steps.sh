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

# Waits up to 30 s for the program to end, however it ended; its status
# is left in $status.
wait_until_ended() {
    tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 300 ] && fail "the program did not end"
        sleep 0.1
    done
    status=0
    wait "$pid" || status=$?
    pid=
}

# Waits up to 30 s for the program to end by itself, with status 0.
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
    xdotool key alt+F4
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

# Waits up to 60 s for 售后接待 to show: the right end of its 串码 field,
# white, where the main window's background was; however long a loaded
# machine takes to open it, nothing is typed before it is there. Fails
# (status 1) at once when a window whose title matches $1 shows instead.
wait_for_reception() {
    tries=0
    point='p{632,168}'
    until [ "$(xwd -root -silent | convert xwd:- -format "%[fx:$point.r*$point.g*$point.b]" info: 2>/dev/null)" = 1 ]; do
        if [ -n "$1" ] && xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then return 1; fi
        tries=$((tries + 1))
        [ "$tries" -gt 300 ] && fail "售后接待 did not show"
        sleep 0.1
    done
}

# 售后接待 from the toolbar, the phone $1 typed in (串码, 品牌, 型号, 价格,
# 顾客姓名) and 保存; the box that answers (the voucher's question 询问, or
# the one whose title matches $3 when given, which may answer the opening
# of 售后接待 itself) is photographed as $2 and closed with Escape.
save_reception() {
    xdotool mousemove 40 75 click 1
    if wait_for_reception "${3:-}"; then
        xdotool mousemove 560 175 click 1
        sleep 0.2
        xdotool type --delay 40 "$1"
        xdotool key Tab
        xdotool type --delay 60 "小米"
        xdotool key Tab
        xdotool type --delay 60 "红米Note"
        xdotool key Tab Tab Tab Tab
        xdotool type --delay 60 "99.5"
        xdotool key Tab
        xdotool type --delay 60 "王𠮷明"
        xdotool mousemove 338 407 click 1
    fi
    wait_for_window "${3:-^询问$}" "$2-saved"
    xdotool key Escape
    sleep 0.5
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
    xdotool type --delay 50 "$2"
    xdotool key Return
}

# 系统设置 → 数据恢复 (the first menu's fifth item), 确定, the backup $1
# typed into the open dialog ($2 names the screenshots).
restore_by_menu() {
    xdotool mousemove 35 32 click 1
    sleep 0.7
    xdotool mousemove 45 136 click 1
    wait_for_window "^数据恢复$" "$2-question"
    xdotool key Return
    wait_for_window "^打开$" "$2-dialog"
    xdotool type --delay 30 "$1"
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
