#!/usr/bin/env bash
# Development helper: screenshots of a verified write, with real windows in a private X server, in
# both languages: the progress window half-way (written, being read back), the message naming the
# keys the keyboard stored wrongly, and the message of a backlight write stored wrongly. The
# simulated keyboard is given a table by zelvikctl, read into the configurator, then written back
# while it stores one key record and the backlight record wrongly.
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
    <KEY ID="2" Level="0" Mode="3" HWCode="0" Light="2">
      <ComboKey>
        <List SizeOfView="9" Cycles="3" IsAutoInterval="0">
          <x ID="0" t1="A Down"/><x ID="1" t1="&lt;50 ms&gt;"/><x ID="2" t1="A UP"/>
        </List>
      </ComboKey>
    </KEY>
    <KEY ID="30" Level="0" Mode="1" HWCode="43" Light="2"><ComboKey/></KEY>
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
# The message box over the main window: its picture, then OK.
message() {
    await window_named Zelvik >/dev/null || fail "no message box"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$(window_named Zelvik)")"
    grab "$1" $((X - 20)) $((Y - 20)) $((WIDTH + 40)) $((HEIGHT + 40))
    xdotool key Return
    sleep 0.3
}

for lang in zh-CN en-US; do
    if [ "$lang" = zh-CN ]; then
        MAIN="Zelvik 编程软件 \\[版本 1.0.2\\]" PROGRESS="读写进度" BACKLIGHT="背光设置面板"
    else
        MAIN="Zelvik Programming Software \\[Ver 1.0.2\\]" PROGRESS="Progress" BACKLIGHT="BackLight Settings"
    fi
    # The keyboard holds the file, as it did before the last run stored parts of it wrongly.
    "$ctl" --simulate="$work/keyboard.state" write-keys "$work/mine.pro" >/dev/null
    "$ctl" --simulate="$work/keyboard.state" backlight "$work/mine.pro" >/dev/null
    # Record 2 is the macro on F1 (slot 2 of the upper layer): the keyboard stores its last key wrongly.
    XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --simulate-fault=corrupt:2 \
        --lang "$lang" &
    app=$!
    await window_named "$MAIN" >/dev/null || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$MAIN")")"
    MX=$X MY=$Y
    at "MX + 587" "MY + 112" # ReadAll
    message "verify-$lang-read"
    at "MX + 380" "MY + 112" # WriteKeys
    # Written (about 220 ms), then the keyboard's pause before it is read back: the bar stands half-way.
    await window_named "$PROGRESS" >/dev/null || fail "no progress window"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$PROGRESS")")"
    grab "verify-$lang-progress" "$X" "$Y" "$WIDTH" "$HEIGHT"
    message "verify-$lang-keys-differ"
    kill "$app"
    wait "$app" || true

    # The backlight, stored wrongly: its window's Program button.
    XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --simulate-fault=corrupt-light \
        --lang "$lang" &
    app=$!
    await window_named "$MAIN" >/dev/null || fail "no main window"
    at "MX + 485" "MY + 112" # LightSet
    await window_named "$BACKLIGHT" >/dev/null || fail "no backlight window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$BACKLIGHT")")"
    at "X + 711" "Y + 437" # Program
    message "verify-$lang-backlight-differs"
    kill "$app"
    wait "$app" || true
    app=""
done
