#!/usr/bin/env bash
# The key settings window with real windows in a private X server, on the simulated keyboard, with
# raw key codes sent through XTEST as a keyboard sends them (X key code = evdev code + 8):
#  - the single-key capture grabs the keyboard: keys, Escape and Return included, go to it and close
#    nothing, while another program's focused window receives none; a click stops the capture, the
#    grab is gone at once and the other window gets keys again; the last of several keys is kept;
#    the keypad Enter is told from Enter;
#  - a macro: New, Record, A then B typed while another window has the pointer and the focus,
#    a click to stop, a loop count, OK; the configuration saved through the main window shows what
#    the editor held; written to the simulated keyboard and read back with zelvikctl, the key holds
#    the same 7 rows (the keyboard keeps no direction), the same delays and the same cycles.
# Usage: xvfb_key_settings_test.sh ZELVIK ZELVIKCTL XTEST_KEYS KEY_LOGGER
set -euo pipefail

program=$1
zelvikctl=$2
keys=$3
logger=$4
source "$(dirname "$0")/xvfb_common.sh"

# X key codes of the keys used.
K_ESC=9 K_Q=24 K_W=25 K_RETURN=36 K_CTRL_L=37 K_A=38 K_B=56 K_3=12 K_SHIFT_R=62 K_KP_ENTER=104

start_xvfb

# Another program's window, which takes the focus on SIGUSR1 and logs every key it gets.
"$logger" "$work/other.log" >"$work/other.id" &
logger_pid=$!
helpers+=("$logger_pid")
await test -s "$work/other.id" || fail "the other window did not appear"
other_keys() { wc -l <"$work/other.log"; }
focus_other() {
    xdotool mousemove 100 80 # the other window lies at 20, 20 .. 260, 140
    kill -USR1 "$logger_pid"
    sleep 0.3
}
grab() { "$logger" --probe-grab; }
grabbed() { [ "$(grab)" = grabbed ]; }
free() { [ "$(grab)" = free ]; }

state="$work/keyboard.state"
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$program" --simulate="$state" --lang en-US &
app=$!

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# A "*" in front of the title once the configuration has unsaved changes.
main_window() { window_named "\\*?Zelvik Programming Software \\[Ver 1.0.2\\]"; }
await main_window >/dev/null || fail "the main window did not appear"
await_start_read || fail "the keyboard was not read at start"
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
MX=$X MY=$Y
at_main() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; }

# The window names the key and the layer it edits.
dialog() { window_named "Key Settings - .*"; }
no_dialog() { [ -z "$(dialog)" ]; }
# Opens the key settings of the key at (x, y) of the main window.
open_key() {
    at_main "$1" "$2"
    await dialog >/dev/null || fail "no key settings window for the key at $1, $2"
    eval "$(xdotool getwindowgeometry --shell "$(dialog)")"
    DX=$X DY=$Y
    [ "$WIDTH" = 580 ] && [ "$HEIGHT" = 370 ] || fail "key settings window ${WIDTH}x${HEIGHT}"
}
at_dialog() {
    xdotool mousemove $((DX + $1)) $((DY + $2)) click 1
    sleep 0.2
}
# Places of the window's controls.
RECORD_SINGLE="104 221" FREE_SPOT="290 340" OK="407 336" MACRO_TAB="134 64" MACRO_NEW="75 273"
MACRO_RECORD="462 231" LOOP_EDIT="504 126"
# Keys of the main window: F1, F2, F3, F4.
F1="172 189" F2="224 189" F3="276 189" F4="328 189"

# ---- Single-key capture ----
free || fail "a keyboard grab before any capture"
open_key $F1
at_dialog $RECORD_SINGLE
await grabbed || fail "Record did not grab the keyboard"
focus_other
"$keys" $K_Q w40 $K_ESC w40 $K_RETURN w40 $K_W w40 $K_SHIFT_R
sleep 0.5
[ "$(other_keys)" = 0 ] || fail "the focused window got keys during the capture"
[ -n "$(dialog)" ] || fail "Escape or Return closed the window during the capture"
at_dialog $FREE_SPOT
await free || fail "the grab outlived the capture"
focus_other
"$keys" $K_A
await test "$(other_keys)" = 1 || fail "the other window gets no key after the capture"
at_dialog $OK
await no_dialog || fail "OK did not close the window"

# Keypad Enter on F2, Enter on F3.
for key in "$K_KP_ENTER $F2" "$K_RETURN $F3"; do
    set -- $key
    open_key "$2" "$3"
    at_dialog $RECORD_SINGLE
    await grabbed || fail "Record did not grab the keyboard"
    "$keys" "$1"
    sleep 0.3
    at_dialog $FREE_SPOT
    await free || fail "the grab outlived the capture"
    at_dialog $OK
    await no_dialog || fail "OK did not close the window"
done

# ---- A macro recorded while another window has the pointer and the focus ----
open_key $F4
at_dialog $MACRO_TAB
at_dialog $MACRO_NEW
"$keys" $K_RETURN # keeps the proposed name
sleep 0.2
at_dialog $LOOP_EDIT
"$keys" +$K_CTRL_L $K_A -$K_CTRL_L $K_3 # loop count 3
sleep 0.2
at_dialog $MACRO_RECORD
await grabbed || fail "Record did not grab the keyboard"
before=$(other_keys)
focus_other
"$keys" +$K_A w120 -$K_A w150 +$K_B w90 -$K_B
sleep 0.5
[ "$(other_keys)" = "$before" ] || fail "the window under the pointer got keys during the recording"
at_dialog $FREE_SPOT
await free || fail "the grab outlived the recording"
focus_other
"$keys" $K_B
await test "$(other_keys)" = $((before + 1)) || fail "the other window gets no key after the recording"
at_dialog $OK
await no_dialog || fail "OK did not close the window"

# Save the configuration (what the editor held) through the main window's file dialog.
at_main 62 112
await window_named "Save As" >/dev/null || fail "no file dialog"
sleep 0.3
choose_file "$(window_named "Save As")" "$work/saved.pro" || fail "the file dialog did not take the name"
await test -s "$work/saved.pro" || fail "the configuration was not saved"

# Write the keys to the simulated keyboard; it says OK!
at_main 380 112
await test -s "$state" || fail "nothing was written to the simulated keyboard"
# The message box, titled with what was done (the progress window has its own title).
message() { message_box; }
await message >/dev/null || fail "no message after writing"
"$keys" $K_RETURN
await test -z "$(message)" || fail "the message did not close"

# ---- What the keyboard holds ----
"$zelvikctl" --simulate="$state" --lang en-US read "$work/back.pro" >/dev/null || fail "zelvikctl read failed"
shown=$("$zelvikctl" --lang en-US show "$work/back.pro")
echo "$shown"
key_line() { echo "$shown" | awk -v slot="$1" '$1 == slot && $3 == "LevelUp"'; }
assignment() { key_line "$1" | sed -E 's/^ *[0-9]+ +[^ ]+ +LevelUp +[^ ]+ +//'; }
[ "$(key_line 2 | awk '{print $4}')" = Single ] || fail "F1: $(key_line 2)"
[ "$(assignment 2)" = "Right SHIFT" ] || fail "F1 holds '$(assignment 2)', not the last key (right Shift)"
[ "$(key_line 3 | awk '{print $4}')" = Single ] && [ "$(key_line 4 | awk '{print $4}')" = Single ] ||
    fail "F2, F3: $(key_line 3) / $(key_line 4)"
[ "$(assignment 3)" != "$(assignment 4)" ] || fail "keypad Enter and Enter both read back as '$(assignment 3)'"

# The macro's rows and cycles, in the saved configuration and as read back.
rows() { sed -n "/<KEY ID=\"$2\" Level=\"0\"/,/<\\/KEY>/p" "$1" | grep -o 't1="[^"]*"' | sed -e 's/^t1="//' -e 's/"$//'; }
cycles() { sed -n "/<KEY ID=\"$2\" Level=\"0\"/,/<\\/KEY>/p" "$1" | grep -o 'Cycles="[0-9]*"' | head -1; }
saved=$(rows "$work/saved.pro" 5)
back=$(rows "$work/back.pro" 5)
echo "editor: $(echo "$saved" | tr '\n' ' ')"
echo "keyboard: $(echo "$back" | tr '\n' ' ')"
[ "$(echo "$saved" | wc -l)" = 7 ] || fail "the editor's macro has $(echo "$saved" | wc -l) rows"
expected=$(printf '%s\n' "A Down" "D1" "A UP" "D2" "B Down" "D3" "B UP")
[ "$(echo "$saved" | sed -E 's/^&lt;[0-9]+ ms&gt;$/D/' | awk '/^D$/{n++; print "D" n; next} {print}')" = "$expected" ] ||
    fail "the editor's macro is not A, delay, A, delay, B, delay, B"
[ "$back" = "$(echo "$saved" | sed -E 's/ (Down|UP)$//')" ] || fail "the keyboard holds another macro"
[ "$(cycles "$work/saved.pro" 5)" = 'Cycles="3"' ] || fail "the editor's loop count: $(cycles "$work/saved.pro" 5)"
[ "$(cycles "$work/back.pro" 5)" = 'Cycles="3"' ] || fail "the keyboard's loop count: $(cycles "$work/back.pro" 5)"

# Exit ends the program cleanly.
at_main 1206 35
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status"
echo "xvfb key settings test passed"
