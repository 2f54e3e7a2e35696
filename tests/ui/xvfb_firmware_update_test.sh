#!/usr/bin/env bash
# A firmware update through the real firmware window that loses the layout: the simulated keyboard
# holds keys and colours (written by zelvikctl) and clears them on the update (wipe-on-flash). The
# window's Update is given the image through the file dialog; the question Restore or Keep is
# answered with Restore. Afterwards the keyboard, read back by zelvikctl, holds what the backup file
# holds, and the backup holds the layout written before.
# Usage: xvfb_firmware_update_test.sh ZELVIK ZELVIKCTL
set -euo pipefail

program=$1
ctl=$2
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb

cat >"$work/mine.pro" <<'PRO'
<?xml version="1.0" encoding="UTF-8"?>
<Zelvik>
  <PredefinedCombo><List SizeOfView="6"/></PredefinedCombo>
  <PredefinedMacro><List SizeOfView="9"/></PredefinedMacro>
  <PredefinedEmu><List SizeOfView="9"/></PredefinedEmu>
  <BackgroundLightSettings>
    <AREA ID="1" Red="0" Green="137" Blue="225"/>
    <AREA ID="2" Red="0" Green="144" Blue="73"/>
    <AREA ID="3" Red="161" Green="72" Blue="117"/>
  </BackgroundLightSettings>
  <CurrentSettings>
    <KEY ID="1" Level="0" Mode="5" HWCode="113" Light="2"><ComboKey/></KEY>
    <KEY ID="30" Level="0" Mode="1" HWCode="43" Light="2"><ComboKey/></KEY>
  </CurrentSettings>
</Zelvik>
PRO
printf ':0400000001020304F2\r\n:0400040005060708DE\r\n:00000001FF\r\n' >"$work/fw.hex"
state=$work/keyboard.state
"$ctl" --simulate="$state" write-keys "$work/mine.pro" >/dev/null
"$ctl" --simulate="$state" backlight "$work/mine.pro" >/dev/null

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
at() {
    xdotool mousemove $(($1)) $(($2)) click 1
    sleep 0.3
}
# Presses KEY in the message box titled TITLE (waiting for it: up to 40 s, as the download, the
# keyboard's restart and the comparison come before it) and waits for it to close.
answer() {
    local box
    await window_named "$1" >/dev/null || await window_named "$1" >/dev/null || fail "no box titled $1"
    box=$(window_named "$1")
    sleep 0.3
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key "$2"
    await test "$(window_named "$1")" != "$box" || fail "the box $1 did not close"
    sleep 0.3
}

# The file dialogs start in the folder settings files were last taken from: here, as for a user who
# keeps the image beside their settings. Only the image's name is then typed.
mkdir -p "$work/config/zelvik"
printf '[files]\nsettingsFolder=%s\n' "$work" >"$work/config/zelvik/zelvik.conf"
XDG_DATA_HOME="$work/data" "$program" --simulate="$state" --simulate-fault=wipe-on-flash --lang en-US &
app=$!
await main_window >/dev/null || fail "no main window"
await_start_read || fail "the keyboard was not read at start"
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
at "X + 690" "Y + 112" # Update: the firmware window
await window_named "Firmware Update" >/dev/null || fail "no firmware window"
eval "$(xdotool getwindowgeometry --shell "$(window_named "Firmware Update")")"
at "X + 88" "Y + 218" # its Update, without a file: the file dialog
await window_named "Open" >/dev/null || fail "no file dialog"
sleep 0.5
dialog=$(window_named "Open")
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
choose_file "$dialog" fw.hex || fail "the file dialog did not take the image"
# The offer to save the configuration first: Don't Save (the button after the default Save).
await message_box >/dev/null || fail "no offer to save"
offer=$(message_box)
sleep 0.3
xdotool windowactivate --sync "$offer" 2>/dev/null || true
xdotool key Tab space
await test "$(message_box)" != "$offer" || fail "the offer to save did not close"
answer "Problem updating the firmware" Return # Restore or Keep: Restore
await window_named "Firmware downloaded" >/dev/null || fail "no report after Restore"

backups=("$work"/data/zelvik/backups/*.pro)
[ ${#backups[@]} -eq 1 ] || fail "expected one backup, found ${#backups[@]}"
"$ctl" --simulate="$state" read "$work/back.pro" >/dev/null
"$ctl" --lang en-US show "$work/back.pro" >"$work/keyboard.txt"
"$ctl" --lang en-US show "${backups[0]}" >"$work/backup.txt"
"$ctl" --lang en-US show "$work/mine.pro" >"$work/written.txt"
diff "$work/backup.txt" "$work/keyboard.txt" >&2 || fail "the keyboard does not hold the backup"
diff "$work/written.txt" "$work/backup.txt" >&2 || fail "the backup is not what the keyboard held"
grep -q "Volume Up" "$work/keyboard.txt" || fail "read back: $(cat "$work/keyboard.txt")"
echo "restored: $(grep -c . "$work/keyboard.txt") lines as in ${backups[0]##*/}"
