#!/usr/bin/env bash
# Development helper: screenshots of how a firmware update ends, with real windows in a private X
# server, in both languages: the keyboard unchanged, wiped and restored, wiped and kept, not back,
# failed part-way, and a backup that cannot be written. The simulated keyboard holds a layout first
# (written by zelvikctl); each update goes through the firmware window's Update with the image typed
# into the file dialog. After "wiped and restored", zelvikctl reads the keyboard back and compares it
# with the backup.
# Usage: firmware_update_screenshots.sh BUILD_DIR OUT_DIR   (BUILD_DIR: e.g. build/test)
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
program=$build/app/Zelvik
ctl=$build/cli/zelvikctl
shot=$build/tests/ui/zelvik-screen-grab
source "$(dirname "$0")/xvfb_common.sh"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}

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
touch "$work/not-a-folder"

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
at() {
    xdotool mousemove $(($1)) $(($2)) click 1
    sleep 0.3
}
grab() {
    "$shot" "$out/$1.png" "$2" "$3" "$4" "$5" || fail "no screenshot $1"
    echo "$out/$1.png"
}
# The message box: its picture with what lies around it, then the key given (Return by default).
message() {
    await message_box >/dev/null || fail "no message box for $1"
    sleep 0.5
    local box
    box=$(message_box)
    eval "$(xdotool getwindowgeometry --shell "$box")"
    grab "$1" $((X - 40)) $((Y - 40)) $((WIDTH + 80)) $((HEIGHT + 80))
    xdotool key "${2:-Return}"
    # Closed, though the next box may follow at once.
    await test "$(message_box)" != "$box" || fail "the message $1 did not close"
    sleep 0.5
}

# update NAME DATA_HOME FAULT ANSWER...: one update, its outcome boxes grabbed and answered in turn.
update() {
    local name=$1 data=$2 fault=$3
    shift 3
    "$ctl" --simulate="$work/keyboard.state" write-keys "$work/mine.pro" >/dev/null
    "$ctl" --simulate="$work/keyboard.state" backlight "$work/mine.pro" >/dev/null
    XDG_DATA_HOME="$data" "$program" --simulate="$work/keyboard.state" ${fault:+--simulate-fault=$fault} --lang "$lang" &
    app=$!
    await window_named "$MAIN" >/dev/null || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$MAIN")")"
    MX=$X MY=$Y
    at "MX + 690" "MY + 112" # the firmware window
    await window_named "$FIRMWARE" >/dev/null || fail "no firmware window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$FIRMWARE")")"
    FX=$X FY=$Y FW=$WIDTH FH=$HEIGHT
    at "FX + 88" "FY + 218" # Update without a file: the file dialog
    await window_named "(Open|打开.*)" >/dev/null || fail "no file dialog"
    sleep 0.5
    choose_file "$(window_named "(Open|打开.*)")" "$work/fw.hex" || fail "the file dialog did not take the image"
    # The offer to save the configuration first: Don't Save.
    await message_box >/dev/null || fail "no offer to save"
    sleep 0.3
    xdotool key Tab space
    local n=1
    for answer in "$@"; do
        message "update-$lang-$name-$n" "$answer"
        n=$((n + 1))
    done
    grab "update-$lang-$name-window" "$FX" "$FY" "$FW" "$FH"
    kill "$app"
    wait "$app" || true
    app=""
}

for lang in zh-CN en-US; do
    if [ "$lang" = zh-CN ]; then
        MAIN="Zelvik 编程软件 \\[版本 1.0.2\\]" FIRMWARE="键盘固件升级"
    else
        MAIN="Zelvik Programming Software \\[Ver 1.0.2\\]" FIRMWARE="Firmware Update"
    fi
    update unchanged "$work/data" "" Return
    update wiped-restored "$work/data" wipe-on-flash Return Return
    backup=$(ls -t "$work/data/zelvik/backups/"*.pro | head -1)
    "$ctl" --simulate="$work/keyboard.state" verify "$backup" >/dev/null || fail "the keyboard does not hold the backup"
    update wiped-kept "$work/data" wipe-on-flash Escape Return
    update no-return "$work/data" no-return Return
    update failed "$work/data" write:5 Return
    update not-writable "$work/not-a-folder" "" Return
done
