#!/bin/sh
# A clerk typing ahead of a busy program, on the X server that DISPLAY
# names: in 售后接待 the program is held (stopped, as a loaded machine
# holds it) while a seeded mix of typing, Tab, Enter, clicks into fields
# and 保存 is given, a scanner's IMEI and Tab among them, and the box that
# 保存 opens over an empty 品牌 or 型号 answered with keys typed on, and
# Ctrl+F6 or one or two Ctrl+F4 from windows opened over 售后接待 with the
# order typed on at once; then it is let go. Each order stored, read
# through Python's sqlite3, holds what the same keys store given one at a
# time: what was typed into each field, in the field the clerk saw
# focused. Screenshots go to the build tree.
#   program_typeahead.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_typeahead
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"

# The seeded mixes: for each, the children opened first (each a toolbar
# button at x,y and a point x,y whose colour changes once the child shows;
# "-" for none), the xdotool commands given while the program is held
# (until a "let-go", after which they reach a running program), and the
# order the clerk means to store (串码|品牌|型号|价格|顾客姓名).
python3 - "$work/mixes" <<'EOF'
import random, sys
# Where each field of 售后接待 takes a click (its right half, so the caret
# lands after what it holds), and the field Tab or Enter moves on to.
place = {"imei": (610, 167), "brand": (822, 167), "model": (370, 203), "price": (610, 239), "name": (822, 239)}
after = {"imei": "brand", "brand": "model"}
save = (338, 407)
# 手机交付给顾客 covers 售后接待 when it opens; 报表查询 over it.
delivery, report = "275 75 632 168", "370 75 766 167"
letters = "abcdefghijklmnopqrstuvwxyz"

def mix(r, opened="-", start=("mousemove %d %d click 1" % place["imei"],), scanned=None, left="any", let_go=False):
    """A seeded order typed into 售后接待, whose 串码 has the keyboard after
    `start`: with a scanner (the IMEI and a Tab at once) or not, the field
    `left` empty for the box 保存 opens, the program let go after the
    scanned Tab when `let_go`."""
    want = {"imei": "86%013d" % r.randrange(10**13),
            "brand": "".join(r.choice(letters) for _ in range(r.randint(2, 6))),
            "model": "".join(r.choice(letters + "0123456789") for _ in range(r.randint(1, 6))),
            "price": "%d.%d" % (r.randint(1, 9999), r.randint(0, 9)),
            "name": "".join(r.choice(letters) for _ in range(r.randint(2, 6)))}
    steps = list(start)
    focus = "imei"
    # The fields in a random order, each reached by a click, or by Tab or
    # Enter where it comes next; one required field may be left for the box.
    # Half of them scanned: the IMEI and a Tab at once, then 品牌.
    if scanned is None:
        scanned = r.random() < 0.5
    order = ["imei"] + (["brand"] + r.sample(["model", "price", "name"], 3) if scanned
                        else r.sample(["brand", "model", "price", "name"], 4))
    if left == "any":
        left = r.choice(["brand", "model", None]) if not scanned else r.choice(["model", None])
    for field in order:
        if field == left:
            continue
        if field != focus:
            if focus == "imei" and scanned:
                steps.append("key Tab")
                if let_go:
                    steps.append("let-go")
            elif after.get(focus) == field and r.random() < 0.6:
                steps.append("key %s" % r.choice(["Tab", "Return"]))
            else:
                steps.append("mousemove %d %d click 1" % place[field])
            focus = field
        steps.append("type %s" % want[field])
    if left:
        # 保存 refuses and says so; what is typed on goes to the box, Enter
        # closes it, and the focus is in the field left empty.
        steps.append("mousemove %d %d click 1" % save)
        steps.append("type %s" % "".join(r.choice(letters) for _ in range(3)))
        steps.append("key Return")
        steps.append("type %s" % want[left])
    steps.append("mousemove %d %d click 1" % save)
    return opened, ";".join(steps), "|".join(want[k] for k in ["imei", "brand", "model", "price", "name"])

mixes = [mix(random.Random(seed)) for seed in range(1, 9)]
r = random.Random(9)
mixes += [
    # Letters typed as 保存 opens the box 品牌不能为空 go into the box.
    mix(r, left="brand", scanned=False),
    # Typed on after Ctrl+F6: into 售后接待, which comes forward.
    mix(r, delivery, ("key ctrl+F6",)),
    # Ctrl+F6 and a scanned IMEI and Tab while busy, the rest typed once the
    # program runs: the keyboard stays in the window shown.
    mix(r, delivery, ("key ctrl+F6",), scanned=True, let_go=True),
    # Typed on after Ctrl+F4: into 售后接待, which comes up.
    mix(r, delivery, ("key ctrl+F4",)),
    # Two quick Ctrl+F4 close two windows.
    mix(r, delivery + ";" + report, ("key ctrl+F4", "key ctrl+F4")),
]
with open(sys.argv[1], "w") as out:
    for opened, steps, order in mixes:
        out.write(opened + "\t" + steps + "\t" + order + "\n")
EOF

start_program
log_in
wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
xdotool mousemove 40 75 click 1
wait_until "售后接待 did not show" white_at 632 168

n=0
while IFS="$(printf '\t')" read -r opened steps expected <&3; do
    n=$((n + 1))
    printf '%s\n' "$opened" | tr ';' '\n' | while read -r x y px py; do
        [ "$x" = - ] || click_until_shown "$x" "$y" "$px" "$py"
    done
    # The keys held go to the window that has the keyboard on the X server:
    # the main window, not a box about to go.
    wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    kill -STOP "$pid"
    # Each step its own xdotool run: "type" and "key" take every word after them.
    printf '%s\n' "$steps" | tr ';' '\n' | while read -r step; do
        if [ "$step" = let-go ]; then
            kill -CONT "$pid"
            continue
        fi
        # shellcheck disable=SC2086
        xdotool $step
    done
    kill -CONT "$pid"
    wait_for_window "^询问$" "mix$n-saved"
    xdotool key Escape
    stored=$(python3 - "$database" <<'PYTHON'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = con.execute("select 串码, 品牌, 型号, 价格, 顾客姓名 from 流水记录 order by 编号 desc limit 1").fetchone()
print("|".join("" if v is None else ("%g" % v if isinstance(v, float) else str(v)) for v in row))
PYTHON
)
    want_price=$(printf '%s' "$expected" | python3 -c "import sys; f = sys.stdin.read().split('|'); f[3] = '%g' % float(f[3]); print('|'.join(f))")
    [ "$stored" = "$want_price" ] || fail "mix $n ($steps) stored $stored, typed $want_price"
done 3<"$work/mixes"

# The voucher's road: an order saved, its voucher printed (Enter to the
# question, the preview built and shown) and closed with Escape, the next
# phone scanned, its brand and model, 保存. Given three ways: one step at a
# time, each waiting for what the step before opened (the model); at a
# clerk's pace, everything after 保存 given while the save waits and the
# voucher builds; and held, the whole of it given while the program is
# stopped. The first 保存 is clicked, or given by keys: Enter in 备注 moves
# to 保存 and Enter there saves. Each way stores the same two orders, read
# through sqlite3.
voucher_road() {
    mode=$1
    first=86${2}0000000001
    second=86${2}0000000002
    save_by=${3:-click}
    wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    [ "$mode" = held ] && kill -STOP "$pid"
    xdotool mousemove 610 167 click 1
    xdotool type "$first"
    xdotool key Tab
    xdotool type oppo
    xdotool key Tab
    xdotool type r17
    if [ "$save_by" = keys ]; then
        xdotool mousemove 560 335 click 1
        xdotool key Return Return
    else
        xdotool mousemove 338 407 click 1
    fi
    [ "$mode" = slow ] && wait_for_window "^询问$" "voucher-$mode-asked"
    xdotool key Return
    [ "$mode" = slow ] && wait_for_window "^预览 - 顾客取机凭证$" "voucher-$mode-preview"
    xdotool key Escape
    [ "$mode" = slow ] && wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    xdotool mousemove 610 167 click 1
    xdotool type "$second"
    xdotool key Tab
    xdotool type vivo
    xdotool key Tab
    xdotool type x21
    xdotool mousemove 338 407 click 1
    [ "$mode" = held ] && kill -CONT "$pid"
    wait_for_window "^询问$" "voucher-$mode-saved"
    xdotool key Escape
    python3 - "$database" "$first" "$second" <<'PYTHON'
import sqlite3, sys
con = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
names = {sys.argv[2]: "first", sys.argv[3]: "second"}
rows = con.execute("select 串码, 品牌, 型号 from 流水记录 order by 编号 desc limit 2").fetchall()
print(" ".join("%s|%s|%s" % (names.get(imei, imei), brand, model) for imei, brand, model in reversed(rows)))
PYTHON
}
model=$(voucher_road slow 1)
[ "$model" = "first|oppo|r17 second|vivo|x21" ] || fail "one step at a time the voucher's road stored $model"
for way in "fast 2" "held 3" "fast 4 keys" "held 5 keys"; do
    # shellcheck disable=SC2086
    stored=$(voucher_road $way)
    [ "$stored" = "$model" ] || fail "the voucher's road given $way stored $stored, one step at a time $model"
    kill -0 "$pid" 2>/dev/null || fail "the program ended on the voucher's road given $way"
done

close_main_window
