#!/bin/sh
# The program under a window manager, as a clerk's desktop runs it, on the X
# server that DISPLAY names (its framebuffer written to the folder given):
# the main window minimized by the window manager or by its own button
# stays an icon until it is brought back; the question whether to quit,
# asked on the window manager's Alt+F4, takes Escape (the Alt the window
# manager kept is not held), stays in front with the keyboard when the
# clerk clicks the main window, and is asked once however the main window
# is asked to close meanwhile; the program then ends with status 0.
#   program_window_manager.sh <program folder> <screenshot folder>
# (the server's framebuffer folder named by SERVIORA_XVFB_FBDIR, as
# tools/xvfb-own gives it)
set -eu
program_folder=$1
shots=$2
framebuffer=$SERVIORA_XVFB_FBDIR/Xvfb_screen0
name=program_window_manager
. "$(dirname "$0")/program_steps.sh"

command -v openbox >/dev/null || fail "openbox is missing"
# The window manager keeps its own files in the run's folder.
mkdir -p "$work/window-manager"
HOME="$work/window-manager" XDG_CACHE_HOME="$work/window-manager" XDG_DATA_HOME="$work/window-manager" \
    openbox >"$work/openbox.txt" 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null; cleanup' EXIT
window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
wait_until "the window manager did not start" window_manager_runs

# The state the window manager gives the window $1 (Normal, Iconic).
state_of() {
    xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'
}

# Whether the window $1 is in the state $2.
in_state() {
    [ "$(state_of "$1")" = "$2" ]
}

# Waits for the window $1 to be in the state $2, and finds it there still a
# second later (whatever takes it back may be slow on a loaded machine; a
# test can only miss it then, never fail for the load); $3 says what went
# wrong otherwise.
expect_state() {
    wait_until "$3" in_state "$1" "$2"
    sleep 1
    in_state "$1" "$2" || fail "$3 (the window is $(state_of "$1") again)"
}

# The part of the screen the window $1 covers, as the X server shows it.
screen_under() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    screen_part "${WIDTH}x${HEIGHT}+${X}+${Y}" "$2"
}

# The part $1 (an X geometry) of the screen as the X server shows it, kept
# as $2.
screen_part() {
    convert "xwd:$framebuffer" -crop "$1" +repage "$work/$2.png"
}

# Whether the part $1 of the screen shows other pixels than those kept as $2.
screen_differs() {
    screen_part "$1" now
    [ "$(compare -metric AE "$work/$2.png" "$work/now.png" null: 2>&1)" != 0 ]
}

# Whether the command given fails.
not() {
    ! "$@"
}

# Asks the window manager to close the window $1, as a task bar does.
ask_to_close() {
    python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("size", ctypes.c_long * 24)]


display = x.XOpenDisplay(None)
event = Event()
event.message.type = 33  # ClientMessage
event.message.window = int(sys.argv[1])
event.message.message_type = x.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
event.message.format = 32
event.message.data[1] = 2  # asked by a pager or a task bar
# SubstructureRedirectMask | SubstructureNotifyMask: to the window manager.
x.XSendEvent(display, x.XDefaultRootWindow(display), 0, (1 << 20) | (1 << 19), ctypes.byref(event))
x.XCloseDisplay(display)
EOF
}

questions() {
    xdotool search --onlyvisible --name '^系统提示$' 2>/dev/null | wc -l
}

no_question() {
    [ "$(questions)" -eq 0 ]
}

start_program
log_in
main=$(xdotool search --onlyvisible --name 'Serviora$' | head -n 1)

# A child window's system menu (Alt+-) shows in front of the main window,
# which the window manager keeps in front of the desktop: a menu held out
# of sight still takes the next click or key (a second right-click on a
# minimized child chose 关闭 and dropped what was typed into it).
wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
xdotool mousemove 40 75 click 1
wait_until "售后接待 did not show" reception_answered ""
under_menu=190x120+165+140
screen_part "$under_menu" before-menu
xdotool key alt+minus
wait_until "the child window's system menu is out of sight" screen_differs "$under_menu" before-menu
xdotool key Escape
wait_until "Escape left the system menu on the screen" not screen_differs "$under_menu" before-menu
xdotool key ctrl+F4
wait_until "Ctrl+F4 did not close 售后接待" not white_at 632 168

xdotool windowminimize "$main"
expect_state "$main" Iconic "the window manager's minimize did not hold"
xdotool windowactivate "$main"
expect_state "$main" Normal "the window did not come back"
# The minimize button of the maximized main window.
xdotool mousemove 1221 11 click 1
expect_state "$main" Iconic "the minimize button did not make the main window an icon"
xdotool windowactivate "$main"
expect_state "$main" Normal "the window did not come back"

# The window manager takes the keyboard for its Alt+F4 and the program
# never sees Alt let go: Escape must still answer the question.
xdotool key alt+F4
wait_for_window "^系统提示$" question
xdotool key Escape
wait_until "Escape did not answer the question (Alt is taken as held)" no_question

# A click on the main window, which the question disabled, leaves the
# question in front with the keyboard: Alt+F4 answers it as 取消.
xdotool key alt+F4
wait_for_window "^系统提示$" asked-again
question=$(xdotool search --onlyvisible --name '^系统提示$')
screen_under "$question" asked
xdotool mousemove 300 400 click 1
sleep 1
screen_under "$question" after-click
[ "$(compare -metric AE "$work/asked.png" "$work/after-click.png" null: 2>&1)" = 0 ] ||
    fail "a click on the main window hid the question behind it"
xdotool key alt+F4
wait_until "Alt+F4 did not answer the question in front" no_question
kill -0 "$pid" 2>/dev/null || fail "the program ended though the question was answered 取消"

# The program held while a clerk clicks 售后接待 and types an order, gives
# the window manager's Alt+F4, answers the question with Escape and types
# on: the close waits behind what came before it, and the order stored
# holds every field as typed.
wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
kill -STOP "$pid"
xdotool mousemove 40 75 click 1
xdotool mousemove 610 167 click 1
xdotool type 861234567890123
xdotool key Tab
xdotool type aomi
xdotool key alt+F4
xdotool key Escape
xdotool key Tab
xdotool type Note
xdotool mousemove 338 407 click 1
kill -CONT "$pid"
wait_for_window "^询问$" held-saved
xdotool key Escape
stored=$(python3 - "$work/program/database/database.mdb" <<'PYTHON'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print("|".join(str(v) for v in con.execute("select 串码, 品牌, 型号 from 流水记录").fetchone() or ()))
PYTHON
)
[ "$stored" = "861234567890123|aomi|Note" ] || fail "the order typed around the window manager's Alt+F4 stored \"$stored\""

# The program held while the clerk types an IMEI, the window manager makes
# the main window an icon and brings it back (its task bar, its keys) and
# the clerk types on: the icon and its return come after the keys given
# before them, and no key is lost, as when each is given to an idle program.
wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
kill -STOP "$pid"
xdotool mousemove 610 167 click 1
xdotool type 8622345
xdotool windowminimize "$main"
xdotool windowactivate "$main"
xdotool type 67890123
xdotool key Tab
xdotool type vivo
xdotool key Tab
xdotool type x21
xdotool mousemove 338 407 click 1
kill -CONT "$pid"
wait_for_window "^询问$" held-iconic-saved
xdotool key Escape
stored=$(python3 - "$work/program/database/database.mdb" <<'PYTHON'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print("|".join(str(v) for v in con.execute("select 串码, 品牌, 型号 from 流水记录 order by 编号 desc").fetchone() or ()))
PYTHON
)
[ "$stored" = "862234567890123|vivo|x21" ] || fail "the order typed around the window manager's minimize stored \"$stored\""
wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
xdotool key ctrl+F4
wait_until "Ctrl+F4 did not close 售后接待" not white_at 632 168

# The task bar's close of the main window while the question is up asks
# nothing more.
xdotool key alt+F4
wait_for_window "^系统提示$" asked-third
ask_to_close "$main"
sleep 1
[ "$(questions)" -eq 1 ] || fail "the question was asked $(questions) times"
xdotool key Return
wait_for_window "^提示$" backup
xdotool key Escape
wait_for_end
echo "program_window_manager: the program ended with status 0"
