#!/usr/bin/env bash
# Recordings from the keyboard alone, raw key codes sent through XTEST and the pointer never moved.
# Key A gets a combination: Enter on A, Tab to Combo and Space, Tab to New and Enter (Enter again
# keeps the proposed name), Tab to Record and Enter, Left Ctrl + C, then Escape held for more than a
# second ends the recording without recording itself; Tab to OK, Enter. Key S gets a macro in which
# A is held for 1.2 s with X auto-repeat on (repeating all the while), key D one with auto-repeat
# off: each is one press, one delay within 100 ms of the hold, one release. WriteKeys from the
# keyboard, and zelvikctl reads everything back.
# Usage: xvfb_keyboard_recording_test.sh PROGRAM ZELVIKCTL XTEST_KEYS SCREEN_GRAB KEY_LOGGER [SCREENSHOT_FOLDER]
set -euo pipefail

program=$1
zelvikctl=$2
keys=$3
screen_grab=$4
logger=$5
shots=${6:-}
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb
# The server repeats a held key after 660 ms, 25 times a second, as a desktop does.
xset r on
xset r rate 660 25
lang=${ZELVIK_TEST_LANG:-en-US}
XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang "$lang" &
app=$!

shot() {
    [ -n "$shots" ] || return 0
    local w
    w=$(window_named "$2") || return 0
    eval "$(xdotool getwindowgeometry --shell "$w")"
    "$screen_grab" "$shots/$1-$lang.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
# Whether the window titled to match PATTERN is shown and drawn alike twice in a row: what it was sent
# has been taken. (Without a window manager the keys go to the window under the pointer, which rests
# in the middle of the screen, where every window of the program opens.)
ready() {
    local w
    w=$(window_named "$1") || return 1
    eval "$(xdotool getwindowgeometry --shell "$w")"
    "$screen_grab" "$work/settle-a.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" &&
        sleep 0.1 &&
        "$screen_grab" "$work/settle-b.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" &&
        cmp -s "$work/settle-a.ppm" "$work/settle-b.ppm"
}
# Whether a recording holds the keyboard: a grab of our own is refused then.
grabbed() { [ "$("$logger" --probe-grab)" = grabbed ]; }
released() { [ "$("$logger" --probe-grab)" = free ]; }

main_title='^\*?Zelvik ' # a "*" in front once the configuration has unsaved changes
await ready "$main_title" || fail "the main window did not appear"
await_start_read || fail "the keyboard was not read at start"
settings_title=$([ "$lang" = en-US ] && echo 'Key Settings' || echo '按键设置面板')
opened() { await ready "^$settings_title" || fail "$1 did not open its settings"; }
closed() { ! window_named "^$settings_title" >/dev/null; }
# The settings closed and the main window has the keyboard again.
back_in_main() { await closed && await ready "$main_title"; }
recording() { await grabbed || fail "$1 did not start a recording"; }
stopped() { await released || fail "$1 did not end the recording"; }

# X key codes: the evdev code + 8.
esc=9 tab=23 enter=36 space=65 ctrl=37 shift=50 right=114 down=116 key_a=38 key_c=54
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w80); done; echo "${out[@]}"; }

# The window opens on Save; ten Tabs: the other tool buttons, the language switch, More, the layer
# switch, then the keyboard at Esc; down three rows to Caps Lock and right to A.
"$keys" $(repeat 10 $tab) $(repeat 3 $down) $right w200 $enter
opened "Enter on A"
# It opens on the page tabs: Tab to the Uniques and Combo pair, Right to Combo and Space chooses it;
# the capture field, its Record, New.
"$keys" $tab w100 $right w100 $space w150 $(repeat 3 $tab) $enter w400 $enter w300
# Delete, Record; Enter starts the recording (its own release is no key of the combination).
"$keys" $(repeat 2 $tab) $enter
recording "Record on the combination page"
"$keys" +$ctrl w100 $key_c w100 -$ctrl w300
shot combination-recording "^$settings_title"
"$keys" +$esc w1400 -$esc
stopped "Escape held on the combination page"
shot combination-recorded "^$settings_title"
# The combination list, Clear key, then OK.
"$keys" $(repeat 3 $tab) $enter
back_in_main || fail "OK did not close the settings of A (a held Escape closed it, or the recording still ran)"

# A macro of A held for 1.2 s on the key right of the focused one (S, then D): auto-repeat as given.
# Ctrl+Tab to the macro page; the page tabs, Interval, Delay, New (Enter, Enter), Remove, Record.
record_hold() {
    local name=$1 autorepeat=$2
    xset r "$autorepeat"
    "$keys" $right w200 $enter
    opened "Enter on $name"
    "$keys" +$ctrl $tab -$ctrl w300 $(repeat 3 $tab) $enter w400 $enter w300 $(repeat 2 $tab) $enter
    recording "Record on the macro page of $name"
    "$keys" +$key_a w1200 -$key_a w300
    shot "macro-recording-$name" "^$settings_title"
    "$keys" +$esc w1400 -$esc
    stopped "Escape held on the macro page of $name"
    # The macro list, the record list, Clear key, OK.
    "$keys" $(repeat 4 $tab) $enter
    back_in_main || fail "OK did not close the settings of $name"
}
record_hold S on
record_hold D off

# Back on D: Shift+Tab seven times to WriteKeys, Enter, and Enter closes the message.
"$keys" +$shift $(repeat 7 $tab) -$shift w200 $enter
written() { local w; w=$(message_box) && ready "^$(xdotool getwindowname "$w")\$"; }
await written || fail "no message after WriteKeys"
"$keys" $enter
await test -z "$(message_box)" || fail "Enter did not close the message"

"$zelvikctl" --simulate="$work/keyboard.state" read "$work/back.pro" >/dev/null
"$zelvikctl" --lang en-US show "$work/back.pro" >"$work/shown.txt"
grep -qE '^ +43 +A +LevelUp +Combo +Left CONTROL \| C$' "$work/shown.txt" ||
    fail "A is not Left Ctrl + C: $(cat "$work/shown.txt")"
# One press, one delay within 100 ms of the hold, one release; no Escape.
for key in S D; do
    line=$(grep -E "^ +[0-9]+ +$key +LevelUp +Macro " "$work/shown.txt") || fail "$key holds no macro: $(cat "$work/shown.txt")"
    [[ $line =~ Macro\ +A,([0-9]+),A\ \( ]] || fail "$key is not A held once: $line"
    delay=${BASH_REMATCH[1]}
    [ "$delay" -ge 1100 ] && [ "$delay" -le 1300 ] || fail "$key: A held for 1200 ms recorded as $delay ms: $line"
    echo "$key: A held for 1200 ms recorded as $delay ms"
done
echo "keyboard alone: a combination and holds with auto-repeat on and off recorded, ended by a held Escape, written and read back"
