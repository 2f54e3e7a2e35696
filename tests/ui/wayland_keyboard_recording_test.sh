#!/usr/bin/env bash
# The keyboard alone under a headless Wayland compositor (sway, pixman renderer, no input devices),
# as most desktops start sessions now: the program runs on Qt's wayland platform and gets its keys
# from a virtual keyboard (zelvik-wayland-keys) that sends the standard US keymap's codes, so the key
# codes it records are the true ones. Under Wayland nothing is grabbed and Qt makes the repeats of a
# held key itself (the compositor's rate: after 600 ms, 25 a second). Checked:
# - the key test (Ctrl+T): a held F is drawn pressed; A is held for 1.2 s (the list shows its length,
#   on the screenshot); Escape held for a second ends the test and the window looks as before;
# - a combination: A gets Left Ctrl + C;
# - macros with a held key: S gets A held for 1.2 s with the repeats running, D the same with the
#   compositor's repeats off; the delay before each release is within 100 ms of the hold;
# - the single-key capture: F gets the keypad Enter, told from Enter by its code alone;
# each capture ended by a held Escape; then WriteKeys, and zelvikctl reads it all back from the
# simulated keyboard.
# wlroots compositors refuse to run as root: run as root (as CI does), the test makes an unprivileged
# user (zelvik-wayland) and runs the compositor, the keyboard and the program as that user, in a
# scratch folder it can read and write (the simulated keyboard's state file included).
# Exits 77 (skipped) only where the compositor cannot start at all, and never in CI (CI set).
# Usage: wayland_keyboard_recording_test.sh PROGRAM ZELVIKCTL WAYLAND_KEYS [SCREENSHOT_FOLDER]
set -euo pipefail

program=$(realpath "$1")
zelvikctl=$(realpath "$2")
keys_tool=$(realpath "$3")
shots=${4:-}
lang=${ZELVIK_TEST_LANG:-en-US}

work=$(mktemp -d)
chmod 755 "$work"
compositor=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "${KEYS_PID:-}" ] && kill "$KEYS_PID" 2>/dev/null || true
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "FAIL: $*" >&2
    # What the test last saw, for a look.
    [ -z "$shots" ] || { as_user grim "$work/pictures/failure.png" && cp "$work/pictures/failure.png" "$shots/wayland-failure-$lang.png"; } 2>/dev/null || true
    if [ -n "${ipc:-}" ]; then
        echo "windows (focused marked *):" >&2
        tree | jq -r '.. | objects | select(.pid? != null) | "  \(if .focused then "*" else " " end) \"\(.name)\" \(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"' >&2 || true
    fi
    for log in "$work"/*.log; do
        [ -f "$log" ] || continue
        echo "--- $(basename "$log") (last lines)" >&2
        tail -15 "$log" >&2 || true
    done
    exit 1
}
skip() {
    [ -z "${CI:-}" ] || fail "$* (in CI the compositor must run)"
    echo "SKIPPED: $*"
    exit 77
}
# Waits up to 20 s for a command to succeed.
await() {
    for _ in $(seq 400); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    return 1
}
command -v sway >/dev/null || skip "sway is not installed"

# The user the compositor and the program run as.
if [ "$(id -u)" = 0 ]; then
    user=zelvik-wayland
    id "$user" >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
        id "$user" >/dev/null 2>&1 || skip "cannot make the user $user to run the compositor"
    as_user=(setpriv --reuid "$user" --regid "$user" --init-groups)
else
    user=$(id -un)
    as_user=()
fi
# A command as that user (without a shell between, so that $! of one started in the background is
# the command itself).
as_user() { "${as_user[@]}" "$@"; }
# Its own folders: the runtime folder (sockets), home, settings, data and caches, the simulated
# keyboard's state and the screenshots.
mkdir -p "$work/run" "$work/home" "$work/keyboard" "$work/pictures"
chown "$user": "$work/run" "$work/home" "$work/keyboard" "$work/pictures"
chmod 700 "$work/run"
state="$work/keyboard/keyboard.state"
pictures="$work/pictures"
# A program the user cannot reach (a build in a folder only root may enter) is run from a copy.
reachable() {
    if as_user test -x "$1"; then echo "$1"; return; fi
    cp "$1" "$work/$(basename "$1")"
    chmod 755 "$work/$(basename "$1")"
    echo "$work/$(basename "$1")"
}
program=$(reachable "$program")
keys_tool=$(reachable "$keys_tool")
# So is the leak checker's list of known leaks (ctest names one in the source tree).
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]] && ! as_user test -r "${BASH_REMATCH[1]}"; then
    cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
    chmod 644 "$work/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/"${BASH_REMATCH[1]}"/$work/lsan.supp}
fi
cd "$work"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/config"
export XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

cat >"$work/sway.config" <<'EOF'
output HEADLESS-1 resolution 1600x1000 position 0 0
default_border none
default_floating_border none
# Every window keeps the size it asks for, as on a desktop.
for_window [app_id=".*"] floating enable
xwayland disable
EOF
"${as_user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
compositor=$!
socket_of() { find "$work/run" -maxdepth 1 -type s -name "$1" -printf '%f\n' | head -1; }
has_socket() { [ -n "$(socket_of "$1")" ]; }
await has_socket 'wayland-*' || skip "sway did not start: $(tail -5 "$work/sway.log")"
await has_socket 'sway-ipc.*' || skip "sway has no IPC socket: $(tail -5 "$work/sway.log")"
export WAYLAND_DISPLAY
WAYLAND_DISPLAY=$(socket_of 'wayland-*')
ipc="$work/run/$(socket_of 'sway-ipc.*')"
tree() { as_user swaymsg --socket "$ipc" --raw --type get_tree; }
# Whether a window titled to match PATTERN is shown; whether it has the keyboard focus.
window_named() { tree | jq -e --arg p "$1" '[.. | objects | select(.pid? != null and (.name // "" | test($p)))] | length > 0' >/dev/null; }
focused_named() { tree | jq -e --arg p "$1" '[.. | objects | select(.focused == true and (.name // "" | test($p)))] | length > 0' >/dev/null; }
# The place of the window titled to match PATTERN as grim takes it: "X,Y WxH".
place_of() { tree | jq -r --arg p "$1" '[.. | objects | select(.pid? != null and (.name // "" | test($p)))][0].rect | "\(.x),\(.y) \(.width)x\(.height)"'; }
# A picture of the window titled to match PATTERN, or of a part of it (window coordinates), taken
# through the compositor: grab NAME PATTERN [X Y W H] makes $pictures/NAME.
grab() {
    local name=$1 pattern=$2 x y w h
    IFS=', x' read -r x y w h <<<"$(place_of "$pattern")"
    [ $# -eq 2 ] || { x=$((x + $3)) y=$((y + $4)) w=$5 h=$6; }
    as_user grim -t ppm -g "$x,$y ${w}x$h" "$pictures/$name"
}
same() { cmp -s "$pictures/$1" "$pictures/$2"; }
# Two pictures of the same size alike but for rounding: no colour channel more than 2 apart. (A key
# drawn afresh under Wayland may differ so in the corner pixels of its rounded border.)
alike() {
    python3 - "$pictures/$1" "$pictures/$2" <<'PY'
import sys
a, b = (open(p, 'rb').read().split(b'\n', 3) for p in sys.argv[1:])
sys.exit(0 if a[:3] == b[:3] and all(abs(x - y) <= 2 for x, y in zip(a[3], b[3])) else 1)
PY
}
# The window titled to match PATTERN drawn alike twice in a row: what it was sent has been taken.
settled() { grab settle-a.ppm "$1" && sleep 0.1 && grab settle-b.ppm "$1" && same settle-a.ppm settle-b.ppm; }
shot() {
    [ -n "$shots" ] || return 0
    local x y w h
    IFS=', x' read -r x y w h <<<"$(place_of "$2")"
    as_user grim -g "$x,$y ${w}x$h" "$pictures/shot.png"
    cp "$pictures/shot.png" "$shots/wayland-$1-$lang.png"
}
[ -z "$shots" ] || mkdir -p "$shots"

# The keyboard, connected for the whole test; keys LINE sends one line of steps and waits until the
# compositor has taken them.
coproc KEYS { exec "${as_user[@]}" "$keys_tool" 2>"$work/keys.log"; }
read -r -t 20 reply <&"${KEYS[0]}" && [ "$reply" = ready ] || fail "the virtual keyboard did not start"
keys() {
    echo "$*" >&"${KEYS[1]}"
    read -r -t 120 reply <&"${KEYS[0]}" && [ "$reply" = done ] || fail "the virtual keyboard stopped at: $*"
}

"${as_user[@]}" env QT_QPA_PLATFORM=wayland "$program" --simulate="$state" --lang "$lang" >"$work/program.log" 2>&1 &
app=$!
main_title='^\*?Zelvik ' # a "*" in front once the configuration has unsaved changes
await window_named "$main_title" || fail "the main window did not appear"
# Started without a file, it reads the keyboard first, under the progress window.
progress_shown() { window_named '^(Progress|读写进度)$'; }
no_progress() { ! progress_shown; }
await progress_shown && await no_progress || fail "the keyboard was not read at start"
await focused_named "$main_title" || fail "the main window did not get the keyboard focus"

# X key codes (the evdev code + 8), as the keyboard takes them.
esc=9 tab=23 enter=36 space=65 ctrl=37 shift=50 right=114 down=116 key_a=38 key_c=54 key_f=41 kp_enter=104 t=28
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w60); done; echo "${out[@]}"; }
settings_title=$([ "$lang" = en-US ] && echo '^Key Settings' || echo '^按键设置面板')
opened() { await focused_named "$settings_title" || fail "$1 did not open its settings with the keyboard focus"; }
closed() { ! window_named "$settings_title"; }
back_in_main() { await closed && await focused_named "$main_title"; }

# The line under the lists (window coordinates), which reads "Recording: hold Esc for a second to
# stop" while a capture or recording runs and says something else, or nothing, before and after.
tip_line() { grab "$1" "$settings_title" 190 283 380 20; }
tip_differs() { tip_line tip-now.ppm && ! same tip-now.ppm tip-before.ppm; }
tip_as_before() { tip_line tip-now.ppm && same tip-now.ppm tip-before.ppm; }
# Enter on the focused Record starts a capture (the tip line changes); Escape held for more than a
# second ends it (the tip line is as before).
start_recording() {
    await settled "$settings_title" || fail "the settings window kept changing"
    tip_line tip-before.ppm
    keys $enter
    await tip_differs || fail "$1 did not start a recording"
}
end_recording() {
    keys +$esc w1400 -$esc
    await tip_as_before || fail "Escape held did not end the recording of $1"
}

# ---- The key test: Ctrl+T, F held is drawn pressed, A held for 1.2 s is listed with its length,
# Escape held for a second ends the test and the window looks as before.
await settled "$main_title" || fail "the main window kept changing"
grab main-before.ppm "$main_title"
f_key() { grab "$1" "$main_title" 296 322 42 40; }
f_key f-before.ppm
f_pressed() { f_key f-now.ppm && ! same f-now.ppm f-before.ppm; }
keys +$ctrl $t -$ctrl w300 +$key_f
await f_pressed || fail "Ctrl+T and a held F: F is not drawn pressed"
shot key-test-held "$main_title"
keys -$key_f w100 +$key_a w1200 -$key_a w300
shot key-test-list "$main_title"
keys +$esc w1500 -$esc
as_before() { grab main-now.ppm "$main_title" && alike main-now.ppm main-before.ppm; }
await as_before || fail "after the key test the main window does not look as before"

# ---- A combination on A: Enter on A (ten Tabs from Save to the keyboard at Esc, down three rows to
# Caps Lock, right to A). It opens on the page tabs: Tab to the Uniques and Combo pair, Right to Combo
# and Space chooses it; the capture field, its Record, New, Enter keeps the proposed name; Delete,
# Record. Left Ctrl + C; the combination list, Clear key, then OK.
keys $(repeat 10 $tab) $(repeat 3 $down) $right w200 $enter
opened "Enter on A"
keys $tab w100 $right w100 $space w150 $(repeat 3 $tab) $enter w400 $enter w300 $(repeat 2 $tab)
start_recording "Record on the combination page"
keys +$ctrl w100 $key_c w100 -$ctrl w300
shot combination-recording "$settings_title"
end_recording "the combination"
keys $(repeat 3 $tab) $enter
back_in_main || fail "OK did not close the settings of A"

# ---- Macros of A held for 1.2 s on S (Qt repeating it) and D (the compositor's repeats off): Ctrl+Tab
# to the macro page; the page tabs, Loop, Interval, Delay, New (Enter, Enter), Remove, Record; then
# the macro list, the record list, Clear key, OK.
record_hold() {
    local name=$1 rate=$2
    as_user swaymsg --socket "$ipc" input type:keyboard repeat_rate "$rate" >/dev/null
    keys $right w200 $enter
    opened "Enter on $name"
    keys +$ctrl $tab -$ctrl w300 $(repeat 3 $tab) $enter w400 $enter w300 $(repeat 2 $tab)
    start_recording "Record on the macro page of $name"
    keys +$key_a w1200 -$key_a w300
    shot "macro-recording-$name" "$settings_title"
    end_recording "the macro of $name"
    keys $(repeat 4 $tab) $enter
    back_in_main || fail "OK did not close the settings of $name"
}
record_hold S 25
record_hold D 0

# ---- The single-key capture on F: the pair, the capture field, Record; the keypad Enter, told from
# Enter by its code alone; Shift+Tab back over the page tabs and Cancel to OK.
keys $right w200 $enter
opened "Enter on F"
keys $(repeat 3 $tab)
start_recording "Record beside the capture field"
keys $kp_enter w300
shot single-key-captured "$settings_title"
end_recording "the single key"
keys +$shift $(repeat 6 $tab) -$shift w200 $enter
back_in_main || fail "OK did not close the settings of F"

# ---- WriteKeys: Shift+Tab seven times from the keyboard, Enter; Enter closes the report.
keys +$shift $(repeat 7 $tab) -$shift w200 $enter
report='^(Keys written|按键已写入)$'
await focused_named "$report" || fail "no report with the keyboard focus after WriteKeys"
keys $enter
await focused_named "$main_title" || fail "Enter did not close the report"

"$zelvikctl" --simulate="$state" read "$work/back.pro" >/dev/null
"$zelvikctl" --lang en-US show "$work/back.pro" >"$work/shown.txt"
grep -qE '^ +43 +A +LevelUp +Combo +Left CONTROL \| C$' "$work/shown.txt" ||
    fail "A is not Left Ctrl + C: $(cat "$work/shown.txt")"
grep -qE '^ +[0-9]+ +F +LevelUp +Single +\(Enter\)$' "$work/shown.txt" ||
    fail "F is not the keypad Enter: $(cat "$work/shown.txt")"
# One press, one delay within 100 ms of the hold, one release; no Escape.
for key in S D; do
    line=$(grep -E "^ +[0-9]+ +$key +LevelUp +Macro " "$work/shown.txt") || fail "$key holds no macro: $(cat "$work/shown.txt")"
    [[ $line =~ Macro\ +A,([0-9]+),A\ \( ]] || fail "$key is not A held once: $line"
    delay=${BASH_REMATCH[1]}
    [ "$delay" -ge 1100 ] && [ "$delay" -le 1300 ] || fail "$key: A held for 1200 ms recorded as $delay ms: $line"
    echo "$key: A held for 1200 ms recorded as $delay ms"
done
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "Wayland, keyboard alone: the key test, a combination, holds with repeats on and off, the single-key capture, written and read back"
