#!/usr/bin/env bash
# Development helper: the user guide's pictures of the main window, with real windows in a private X
# server, in both languages: the window with a settings file opened at start and the pointer over a
# key (main-window), the message for a file that lacks parts (incomplete-file), the Open button's
# menu of recent files reached from the keyboard (recent-files), and the key test with keys held
# and seen (key-test). Keys are typed as raw key codes through XTEST. The key settings window and
# a verified write have their own helpers (key_settings_screenshots.sh, verify_screenshots.sh).
# Usage: guide_screenshots.sh BUILD_DIR OUT_DIR   (BUILD_DIR: e.g. build/test)
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
program=$build/app/Zelvik
keys=$build/tests/ui/zelvik-xtest-keys
shot=$build/tests/ui/zelvik-screen-grab
source "$(dirname "$0")/xvfb_common.sh"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}

start_xvfb
# The files stand in the documents folder of a home of its own, as the recent files show it.
docs="$work/home/Documents"
mkdir -p "$docs"

# A configuration with a macro, a combination, a multimedia key and single keys on both layers.
cat >"$docs/my keys.pro" <<'EOF'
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
    <KEY ID="2" Level="1" Mode="5" HWCode="111" Light="2"><ComboKey/></KEY>
    <KEY ID="3" Level="0" Mode="5" HWCode="111" Light="2"><ComboKey/></KEY>
    <KEY ID="4" Level="0" Mode="2" HWCode="0" Light="2">
      <ComboKey><List SizeOfView="9"><x ID="0" t1="Left CONTROL"/><x ID="1" t1="C"/></List></ComboKey>
    </KEY>
    <KEY ID="30" Level="0" Mode="1" HWCode="43" Light="2"><ComboKey/></KEY>
    <KEY ID="31" Level="0" Mode="1" HWCode="44" Light="2"><ComboKey/></KEY>
  </CurrentSettings>
</Zelvik>
EOF
# The same without the macro list and the backlight colours.
grep -v "PredefinedMacro\|AREA\|BackgroundLightSettings" "$docs/my keys.pro" >"$docs/from a friend.pro"

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
grab() {
    sleep "${PAUSE:-0.4}"
    "$shot" "$out/$1.png" "$2" "$3" "$4" "$5" || fail "no screenshot $1"
    echo "$out/$1.png"
}
start() {
    HOME="$work/home" XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" "$@" &
    app=$!
    await window_named "$MAIN" >/dev/null || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$MAIN")")"
    MX=$X MY=$Y
    sleep 0.5
}
stop() {
    kill "$app"
    wait "$app" || true
    app=""
}
# X key codes: the evdev code + 8.
K_TAB=23 K_MENU=135 K_ESCAPE=9 K_RETURN=36 K_CTRL_L=37 K_T=28 K_A=38 K_S=39 K_D=40 K_F=41 K_F1=67

for lang in zh-CN en-US; do
    if [ "$lang" = zh-CN ]; then MAIN="Zelvik 编程软件 \\[版本 1.0.2\\]"; else MAIN="Zelvik Programming Software \\[Ver 1.0.2\\]"; fi

    # A settings file given at start, the pointer over F1.
    start --lang "$lang" "$docs/my keys.pro"
    xdotool mousemove $((MX + 172)) $((MY + 189))
    grab "main-window.$lang" "$MX" "$MY" 1256 670

    # The key test: A, S and F1 pressed and released, F held (for less than the X server's repeat
    # delay).
    xdotool mousemove $((MX + 500)) $((MY + 600))
    "$keys" +$K_CTRL_L $K_T -$K_CTRL_L w300 $K_A w150 $K_S w150 $K_F1 w150 +$K_F w200
    PAUSE=0 grab "key-test.$lang" "$MX" "$MY" 1256 670
    "$keys" -$K_F w200 +$K_CTRL_L $K_T -$K_CTRL_L w300
    stop

    # A file without some of its parts, given at start: the message over the window.
    start --lang "$lang" "$docs/from a friend.pro"
    await window_named Zelvik >/dev/null || fail "no message for the incomplete file"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$(window_named Zelvik)")"
    grab "incomplete-file.$lang" $((X - 30)) $((Y - 30)) $((WIDTH + 60)) $((HEIGHT + 60))
    "$keys" $K_RETURN w300

    # The recent files from the keyboard: Tab to Open, the menu key.
    "$keys" $K_TAB w100 $K_TAB w200 $K_MENU w600
    grab "recent-files.$lang" "$MX" "$MY" 720 250
    "$keys" $K_ESCAPE w200
    stop
done
