#!/usr/bin/env bash
# Undo and redo through the real windows in a private X server, on the simulated keyboard, with raw
# key codes sent through XTEST:
#  - the main window: two keys assigned, Clear, Ctrl+Z brings every key back, Ctrl+Shift+Z clears
#    again, Ctrl+Z; after each of them Write, and what zelvikctl reads from the keyboard shows the
#    keys as assigned (or none);
#  - the key settings window, named after its key and layer: a macro recorded, automatic interval
#    switched on and then off (its delays become <0 ms>), Ctrl+Z twice brings the recorded delays
#    back; OK, Write, and the keyboard gives back the macro the editor held, delay for delay.
# Usage: xvfb_undo_test.sh ZELVIK ZELVIKCTL XTEST_KEYS
set -euo pipefail

program=$1
zelvikctl=$2
keys=$3
source "$(dirname "$0")/xvfb_common.sh"

# X key codes of the keys used.
K_RETURN=36 K_CTRL_L=37 K_SHIFT_L=50 K_Q=24 K_Z=52 K_A=38 K_B=56
undo_keys() { "$keys" +$K_CTRL_L $K_Z -$K_CTRL_L w200; }
redo_keys() { "$keys" +$K_CTRL_L +$K_SHIFT_L $K_Z -$K_SHIFT_L -$K_CTRL_L w200; }

start_xvfb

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
# Keys go to the main window.
focus_main() {
    xdotool mousemove $((MX + 700)) $((MY + 60))
    xdotool windowfocus --sync "$(main_window)" 2>/dev/null || true
    sleep 0.2
}

dialog() { window_named "Key Settings - .*"; }
no_dialog() { [ -z "$(dialog)" ]; }
# Opens the key settings of the key at (x, y) of the main window; the window names the key.
open_key() {
    local name=$1
    at_main "$2" "$3"
    await window_named "Key Settings - $name \\(LevelUp\\)" >/dev/null ||
        fail "no key settings window named for $name (found: $(xdotool getwindowname "$(dialog)" 2>/dev/null))"
    eval "$(xdotool getwindowgeometry --shell "$(dialog)")"
    DX=$X DY=$Y
}
at_dialog() {
    xdotool mousemove $((DX + $1)) $((DY + $2)) click 1
    sleep 0.2
}
ok() {
    at_dialog $OK
    await no_dialog || fail "OK did not close the window"
}
# Places of the controls.
RECORD_SINGLE="104 221" FREE_SPOT="290 340" OK="407 336" MACRO_TAB="134 64" MACRO_NEW="75 273"
MACRO_RECORD="462 231" AUTO_INTERVAL="424 162" MEDIA_TAB="290 64" PLAY_PAUSE="113 170"
F1="172 189" F2="224 189" F3="276 189"
CLEAR_ALL="275 112" WRITE_KEYS="380 112" SAVE="62 112"

# Writes the keys to the simulated keyboard (it says OK!) and reads them back with zelvikctl.
message() { message_box; }
write_and_read() {
    at_main $WRITE_KEYS
    await message >/dev/null || fail "no message after writing ($1)"
    "$keys" $K_RETURN
    await test -z "$(message)" || fail "the message did not close ($1)"
    "$zelvikctl" --simulate="$state" --lang en-US read "$work/back.pro" >/dev/null || fail "zelvikctl read failed ($1)"
    shown=$("$zelvikctl" --lang en-US show "$work/back.pro")
}
key_line() { echo "$shown" | awk -v slot="$1" '$1 == slot && $3 == "LevelUp"'; }
kind_of() { key_line "$1" | awk '{print $4}'; }
both_keys_assigned() {
    [ "$(kind_of 2)" = Single ] || fail "$1: F1 is '$(key_line 2)'"
    key_line 2 | grep -q ' Q$' || fail "$1: F1 holds '$(key_line 2)', not Q"
    [ "$(kind_of 3)" = Multimedia ] || fail "$1: F2 is '$(key_line 3)'"
}

# ---- The main window ----
open_key F1 $F1
at_dialog $RECORD_SINGLE
"$keys" $K_Q
sleep 0.2
at_dialog $FREE_SPOT
ok
open_key F2 $F2
at_dialog $MEDIA_TAB
at_dialog $PLAY_PAUSE
ok
write_and_read "assigned"
both_keys_assigned "assigned"

at_main $CLEAR_ALL
sleep 0.2
focus_main
undo_keys
write_and_read "Clear undone"
both_keys_assigned "Clear undone"
focus_main
redo_keys
write_and_read "Clear redone"
echo "$shown" | grep -q "No key is assigned." || fail "Ctrl+Shift+Z did not clear again: $shown"
focus_main
undo_keys
write_and_read "Clear undone again"
both_keys_assigned "Clear undone again"
echo "$shown"

# ---- The key settings window: a macro's delays through the automatic interval switch ----
open_key F3 $F3
at_dialog $MACRO_TAB
at_dialog $MACRO_NEW
"$keys" $K_RETURN # keeps the proposed name
sleep 0.2
at_dialog $MACRO_RECORD
"$keys" +$K_A w120 -$K_A w150 +$K_B w90 -$K_B
sleep 0.3
at_dialog $FREE_SPOT
at_dialog $AUTO_INTERVAL # on: the delays go
at_dialog $AUTO_INTERVAL # off: <0 ms> between the events
undo_keys
undo_keys
ok

# What the editor held, saved through the main window's file dialog.
at_main $SAVE
await window_named "Save As" >/dev/null || fail "no file dialog"
sleep 0.3
choose_file "$(window_named "Save As")" "$work/saved.pro" || fail "the file dialog did not take the name"
await test -s "$work/saved.pro" || fail "the configuration was not saved"
write_and_read "macro"
rows() { sed -n "/<KEY ID=\"$2\" Level=\"0\"/,/<\\/KEY>/p" "$1" | grep -o 't1="[^"]*"' | sed -e 's/^t1="//' -e 's/"$//'; }
saved=$(rows "$work/saved.pro" 4)
back=$(rows "$work/back.pro" 4)
echo "editor: $(echo "$saved" | tr '\n' ' ')"
echo "keyboard: $(echo "$back" | tr '\n' ' ')"
[ "$(echo "$saved" | wc -l)" = 7 ] || fail "the editor's macro has $(echo "$saved" | wc -l) rows"
# The recorded delays are back: none is 0 ms, each near what was waited.
delays=$(echo "$saved" | sed -nE 's/^&lt;([0-9]+) ms&gt;$/\1/p')
[ "$(echo "$delays" | wc -l)" = 3 ] || fail "the editor's macro has no three delays"
for d in $delays; do
    [ "$d" -ge 60 ] || fail "a delay of $d ms: the recorded delays did not come back"
done
[ "$back" = "$(echo "$saved" | sed -E 's/ (Down|UP)$//')" ] || fail "the keyboard holds another macro"

# Exit ends the program cleanly.
at_main 1206 35
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status"
echo "xvfb undo test passed"
