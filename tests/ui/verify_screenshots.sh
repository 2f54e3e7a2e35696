#!/usr/bin/env bash
# Development helper: screenshots of how writes end, with real windows in a private X server, in
# both languages: a read (information), the progress window half-way (written, being read back), the
# warning naming a key the keyboard stored wrongly with what was sent and what it holds, the same
# keys written again (information), a key described in the information box, the warning of a
# backlight write stored wrongly with the backlight window still open behind it and written again,
# and the firmware window with a version too long for its field (elided, whole in its tooltip). The
# simulated keyboard is given a table by zelvikctl, read into the configurator, then written back
# while it stores one key record (the mouse key on F2) and the backlight record wrongly.
# Usage: verify_screenshots.sh BUILD_DIR OUT_DIR   (BUILD_DIR: e.g. build/test)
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

# Records 1 to 3 of the key table: Esc (Volume Up), F1 (a macro), F2 (Left Click).
cat >"$work/mine.pro" <<'EOF'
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
    <KEY ID="2" Level="0" Mode="3" HWCode="0" Light="2">
      <ComboKey>
        <List SizeOfView="9" Cycles="3" IsAutoInterval="0">
          <x ID="0" t1="A Down"/><x ID="1" t1="&lt;50 ms&gt;"/><x ID="2" t1="A UP"/>
        </List>
      </ComboKey>
    </KEY>
    <KEY ID="3" Level="0" Mode="6" HWCode="130" Light="2"><ComboKey/></KEY>
    <KEY ID="30" Level="0" Mode="1" HWCode="43" Light="2"><ComboKey/></KEY>
    <KEY ID="12" Level="1" Mode="8" HWCode="76" Light="2"><ComboKey/></KEY>
  </CurrentSettings>
</Zelvik>
EOF

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
at() {
    xdotool mousemove $(($1)) $(($2)) click 1
    sleep 0.3
}
grab() {
    "$shot" "$out/$1.png" "$2" "$3" "$4" "$5" || fail "no screenshot $1"
    echo "$out/$1.png"
}
# The message box: its picture with what lies around it, then OK.
message() {
    await message_box >/dev/null || fail "no message box for $1"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$(message_box)")"
    grab "$1" $((X - 40)) $((Y - 40)) $((WIDTH + 80)) $((HEIGHT + 80))
    xdotool key Return
    await test -z "$(message_box)" || fail "the message $1 did not close"
    sleep 0.3
}
start_program() {
    XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" "$@" &
    app=$!
    await window_named "$MAIN" >/dev/null || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$MAIN")")"
    MX=$X MY=$Y
}
stop_program() {
    kill "$app"
    wait "$app" || true
    app=""
}

for lang in zh-CN en-US; do
    if [ "$lang" = zh-CN ]; then
        MAIN="Zelvik 编程软件 \\[版本 1.0.2\\]" PROGRESS="读写进度" BACKLIGHT="背光设置面板" FIRMWARE="键盘固件升级"
    else
        MAIN="Zelvik Programming Software \\[Ver 1.0.2\\]" PROGRESS="Progress" BACKLIGHT="BackLight Settings"
        FIRMWARE="Firmware Update"
    fi
    # The keyboard holds the file, as it did before the last run stored parts of it wrongly.
    "$ctl" --simulate="$work/keyboard.state" write-keys "$work/mine.pro" >/dev/null
    "$ctl" --simulate="$work/keyboard.state" backlight "$work/mine.pro" >/dev/null

    # Record 3 is the mouse key on F2 (slot 3 of the upper layer): the keyboard stores it wrongly.
    start_program --simulate-fault=corrupt:3 --lang "$lang"
    at "MX + 587" "MY + 112" # ReadAll
    message "verify-$lang-read"
    at "MX + 380" "MY + 112" # WriteKeys
    # Written (about 220 ms), then the keyboard's pause before it is read back: the bar stands half-way.
    await window_named "$PROGRESS" >/dev/null || fail "no progress window"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$PROGRESS")")"
    grab "verify-$lang-progress" "$X" "$Y" "$WIDTH" "$HEIGHT"
    message "verify-$lang-keys-differ"
    at "MX + 380" "MY + 112" # WriteKeys again: the keyboard stores it as sent now
    message "verify-$lang-keys-written"
    # A key in the information box: Esc, a multimedia key.
    xdotool mousemove $((MX + 72)) $((MY + 189))
    sleep 0.5
    grab "verify-$lang-info" "$MX" $((MY + 150)) 1256 520
    stop_program

    # The backlight, stored wrongly: its window's Program button; the window stays for another write.
    start_program --simulate-fault=corrupt-light --lang "$lang"
    at "MX + 485" "MY + 112" # LightSet
    await window_named "$BACKLIGHT" >/dev/null || fail "no backlight window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$BACKLIGHT")")"
    BX=$X BY=$Y BW=$WIDTH BH=$HEIGHT
    at "BX + 711" "BY + 437" # Program
    message "verify-$lang-backlight-differs"
    [ -n "$(window_named "$BACKLIGHT")" ] || fail "the backlight window closed after a failed write"
    grab "verify-$lang-backlight-stays" "$BX" "$BY" "$BW" "$BH"
    at "BX + 711" "BY + 437" # Program again: taken
    message "verify-$lang-backlight-written"
    await test -z "$(window_named "$BACKLIGHT")" || fail "the backlight window stayed after a good write"

    # The firmware window: Get Version reads "ZELVIK K108 V1.00 (simulated)", longer than its field.
    at "MX + 690" "MY + 112" # Update
    await window_named "$FIRMWARE" >/dev/null || fail "no firmware window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$FIRMWARE")")"
    FX=$X FY=$Y FW=$WIDTH FH=$HEIGHT
    at "FX + 276" "FY + 85" # Get Version
    sleep 0.5
    grab "verify-$lang-firmware-version" "$FX" "$FY" "$FW" "$FH"
    xdotool mousemove $((FX + 120)) $((FY + 87))
    sleep 1.5
    grab "verify-$lang-firmware-tooltip" "$FX" "$FY" $((FW + 80)) $((FH + 20))
    stop_program
done
