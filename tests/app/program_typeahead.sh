#!/bin/sh
# A clerk typing ahead of a busy program, on the X server that DISPLAY
# names: in 售后接待 the program is held (stopped, as a loaded machine
# holds it) while a seeded mix of typing, Tab, Enter, clicks into fields
# and 保存 is given, a scanner's IMEI and Tab among them, and the box that
# 保存 opens over an empty 品牌 or 型号 answered with keys typed on; then
# it is let go. Each order stored, read through Python's sqlite3, holds what
# the same keys store given one at a time: what was typed into each field,
# in the field the clerk saw focused. Screenshots go to the build tree.
#   program_typeahead.sh <program folder> <screenshot folder>
set -eu
program_folder=$1
shots=$2
name=program_typeahead
. "$(dirname "$0")/program_steps.sh"

database="$work/program/database/database.mdb"

# The seeded mixes: for each, the xdotool commands given while the program
# is held, and the order the clerk means to store (串码|品牌|型号|价格|顾客姓名).
python3 - "$work/mixes" <<'EOF'
import random, sys
# Where each field of 售后接待 takes a click (its right half, so the caret
# lands after what it holds), and the field Tab or Enter moves on to.
place = {"imei": (610, 167), "brand": (822, 167), "model": (370, 203), "price": (610, 239), "name": (822, 239)}
after = {"imei": "brand", "brand": "model"}
save = (338, 407)
mixes = []
for seed in range(1, 9):
    r = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyz"
    want = {"imei": "86%013d" % r.randrange(10**13),
            "brand": "".join(r.choice(letters) for _ in range(r.randint(2, 6))),
            "model": "".join(r.choice(letters + "0123456789") for _ in range(r.randint(1, 6))),
            "price": "%d.%d" % (r.randint(1, 9999), r.randint(0, 9)),
            "name": "".join(r.choice(letters) for _ in range(r.randint(2, 6)))}
    steps = ["mousemove %d %d click 1" % place["imei"]]
    fields = {k: "" for k in want}
    focus = "imei"
    # The fields in a random order, each reached by a click, or by Tab or
    # Enter where it comes next; one required field may be left for the box.
    # Half of them scanned: the IMEI and a Tab at once, then 品牌.
    scanned = r.random() < 0.5
    order = ["imei"] + (["brand"] + r.sample(["model", "price", "name"], 3) if scanned
                        else r.sample(["brand", "model", "price", "name"], 4))
    left = r.choice(["brand", "model", None]) if not scanned else r.choice(["model", None])
    for field in order:
        if field == left:
            continue
        if field != focus:
            if focus == "imei" and scanned:
                steps.append("key Tab")
            elif after.get(focus) == field and r.random() < 0.6:
                steps.append("key %s" % r.choice(["Tab", "Return"]))
            else:
                steps.append("mousemove %d %d click 1" % place[field])
            focus = field
        steps.append("type %s" % want[field])
        fields[field] = want[field]
    if left:
        # 保存 refuses and says so; what is typed on goes to the box, Enter
        # closes it, and the focus is in the field left empty.
        steps.append("mousemove %d %d click 1" % save)
        steps.append("type %s" % "".join(r.choice(letters) for _ in range(3)))
        steps.append("key Return")
        steps.append("type %s" % want[left])
    steps.append("mousemove %d %d click 1" % save)
    mixes.append((";".join(steps), "|".join(want[k] for k in ["imei", "brand", "model", "price", "name"])))
with open(sys.argv[1], "w") as out:
    for steps, order in mixes:
        out.write(steps + "\t" + order + "\n")
EOF

start_program
log_in
wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
xdotool mousemove 40 75 click 1
wait_until "售后接待 did not show" white_at 632 168

n=0
while IFS="$(printf '\t')" read -r steps expected <&3; do
    n=$((n + 1))
    # The keys held go to the window that has the keyboard on the X server:
    # the main window, not a box about to go.
    wait_until "the main window did not get the keyboard" has_keyboard "Serviora$"
    kill -STOP "$pid"
    # Each step its own xdotool run: "type" and "key" take every word after them.
    printf '%s\n' "$steps" | tr ';' '\n' | while read -r step; do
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

close_main_window
