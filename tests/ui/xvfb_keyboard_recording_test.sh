#!/usr/bin/env bash
# Recordings from the keyboard alone, with X auto-repeat on, raw key codes sent through XTEST and the
# pointer never moved. Key A gets a combination: Enter on A, Tab to Combo and Space, Tab to New and
# Enter (Enter again keeps the proposed name), Tab to Record and Enter, Left Ctrl + C, then Escape
# held for more than a second ends the recording without recording itself; Tab to OK, Enter. Key S
# gets a macro in which A is held for two seconds (auto-repeat running all the while): one press,
# one delay, one release. WriteKeys from the keyboard, and zelvikctl reads both back.
# Usage: xvfb_keyboard_recording_test.sh PROGRAM ZELVIKCTL XTEST_KEYS SCREEN_GRAB [SCREENSHOT_FOLDER]
set -euo pipefail

program=$1
zelvikctl=$2
keys=$3
screen_grab=$4
shots=${5:-}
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
await window_named '^Zelvik ' >/dev/null || fail "the main window did not appear"
settings_title=$([ "$lang" = en-US ] && echo 'Key Settings' || echo '按键设置面板')
opened() { await window_named "^$settings_title" >/dev/null || fail "$1 did not open its settings"; }
closed() { ! window_named "^$settings_title" >/dev/null; }

# X key codes: the evdev code + 8.
esc=9 tab=23 enter=36 space=65 ctrl=37 shift=50 right=114 down=116 key_a=38 key_c=54
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w80); done; echo "${out[@]}"; }

sleep 1
# The window opens on Save; ten Tabs: the other tool buttons, the language switch, More, the layer
# switch, then the keyboard at Esc; down three rows to Caps Lock and right to A.
"$keys" $(repeat 10 $tab) $(repeat 3 $down) $right w200 $enter
opened "Enter on A"
sleep 1
# It opens on the page tabs: Tab to the Uniques and Combo pair, Right to Combo and Space chooses it;
# the capture field, its Record, New.
"$keys" $tab w100 $right w100 $space w150 $(repeat 3 $tab) $enter w400 $enter w300
# Delete, Record; Enter starts the recording (its own release is no key of the combination).
"$keys" $(repeat 2 $tab) $enter w400 +$ctrl w100 $key_c w100 -$ctrl w300
shot combination-recording "^$settings_title"
"$keys" +$esc w1400 -$esc w300
shot combination-recorded "^$settings_title"
# The combination list, Clear key, then OK.
"$keys" $(repeat 3 $tab) $enter
await closed || fail "OK did not close the settings of A (a held Escape closed it, or the recording still ran)"

# Keys sent while the program still ends the modal window are dropped: give it a moment.
sleep 1.5
"$keys" $right w200 $enter
opened "Enter on S"
sleep 1
# Ctrl+Tab to the macro page; the page tabs, Interval, Delay, New (Enter, Enter), Remove, Record.
"$keys" +$ctrl $tab -$ctrl w300 $(repeat 3 $tab) $enter w400 $enter w300 $(repeat 2 $tab) $enter w400
"$keys" +$key_a w2000 -$key_a w300
shot macro-recording "^$settings_title"
"$keys" +$esc w1400 -$esc w300
# The macro list, the record list, Clear key, OK.
"$keys" $(repeat 4 $tab) $enter
await closed || fail "OK did not close the settings of S"

# Back on S: Shift+Tab seven times to WriteKeys, Enter, and Enter closes the message.
sleep 1.5
"$keys" +$shift $(repeat 7 $tab) -$shift w200 $enter
written() { message_box >/dev/null; } # the report box, titled with how the write ended
await written || fail "no message after WriteKeys"
sleep 0.3
"$keys" $enter w500

"$zelvikctl" --simulate="$work/keyboard.state" read "$work/back.pro" >/dev/null
"$zelvikctl" --lang en-US show "$work/back.pro" >"$work/shown.txt"
grep -qE '^ +43 +A +LevelUp +Combo +Left CONTROL \| C$' "$work/shown.txt" ||
    fail "A is not Left Ctrl + C: $(cat "$work/shown.txt")"
# One press, one delay (from the last repeat: well under a second), one release; no Escape.
grep -qE '^ +44 +S +LevelUp +Macro +A,[0-9]{1,3},A \(' "$work/shown.txt" ||
    fail "S is not A held once: $(cat "$work/shown.txt")"
echo "keyboard alone with auto-repeat: a combination and a macro recorded, ended by a held Escape, written and read back"
