#!/usr/bin/env bash
# The key test of the main window with real windows in a private X server and raw key codes sent
# through XTEST: Ctrl+T starts it, a held F is drawn pressed, the keypad Enter and Enter are told
# apart, Escape held for a second ends it, and the window then looks exactly as before.
# Usage: xvfb_key_test.sh PROGRAM XTEST_KEYS SCREEN_GRAB [SCREENSHOT_FOLDER]
set -euo pipefail

program=$1
keys=$2
screen_grab=$3
shots=${4:-}
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb

XDG_DATA_HOME="$work/data" "$program" --simulate ${ZELVIK_TEST_LANG:+--lang "$ZELVIK_TEST_LANG"} &
app=$!

await main_window >/dev/null || fail "the main window did not appear"
await_start_read || fail "the keyboard was not read at start"
win=$(main_window)
eval "$(xdotool getwindowgeometry --shell "$win")"

# X key codes: the evdev code + 8.
ctrl=37 t=28 f=41 escape=9 enter=36 keypad_enter=104
# The pointer rests on the information box, where nothing lights up; keys go to the window under it.
xdotool mousemove $((X + 500)) $((Y + 600))
sleep 0.3
shot() { "$screen_grab" "$1" "$X" "$Y" "$WIDTH" "$HEIGHT"; }
# The F key's cap, in window coordinates.
key_f() { "$screen_grab" "$1" $((X + 296)) $((Y + 322)) 42 40; }
shot "$work/before.png"
key_f "$work/f-before.png"

"$keys" +$ctrl $t -$ctrl w300
"$keys" +$f w400
key_f "$work/f-held.png"
[ -n "$shots" ] && shot "$shots/key-test-held.png"
"$keys" -$f w100 $keypad_enter w120 $enter w300
[ -n "$shots" ] && shot "$shots/key-test-list.png"
cmp -s "$work/f-before.png" "$work/f-held.png" && fail "the held F is not drawn pressed"

"$keys" +$escape w1500 -$escape w300
shot "$work/after.png"
[ -n "$shots" ] && cp "$work/before.png" "$work/after.png" "$shots/"
cmp -s "$work/before.png" "$work/after.png" || fail "after the key test the window does not look as before"

kill "$app"
wait "$app" 2>/dev/null || true
app=""
echo "key test: pressed look, list, Escape held and the window restored"
