#!/usr/bin/env bash
# Development helper: screenshots of the main window and the key settings window at a device pixel
# ratio (QT_SCALE_FACTOR), with real windows in a private X server: the main window in English
# (its language button in the pressed look) with the pointer over Save (hover look), then the key
# settings window of F1 with the pointer over OK.
# Usage: hidpi_screenshots.sh BUILD_DIR OUT_DIR [RATIO]   (BUILD_DIR: e.g. build/test; RATIO 2)
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
ratio=${3:-2}
program=$build/app/Zelvik
shot=$build/tests/ui/zelvik-screen-grab
source "$(dirname "$0")/xvfb_common.sh"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}

# Logical pixels to the screen's pixels.
px() { awk -v v="$1" -v r="$ratio" 'BEGIN { printf "%d", v * r + 0.5 }'; }
start_xvfb "$(px 1400)x$(px 1000)"

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
MAIN="Zelvik Programming Software \\[Ver 1.0.2\\]" TITLE="Key Settings - F1 \\(LevelUp\\)"
QT_SCALE_FACTOR=$ratio XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang en-US &
app=$!
await window_named "$MAIN" >/dev/null || fail "no main window"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$MAIN")")"
MX=$X MY=$Y MW=$WIDTH MH=$HEIGHT

# Save's button, then the shot of the whole window.
xdotool mousemove $((MX + $(px 62))) $((MY + $(px 112)))
sleep 0.5
"$shot" "$out/main-x$ratio.png" "$MX" "$MY" "$MW" "$MH" || fail "no screenshot of the main window"
echo "$out/main-x$ratio.png"

xdotool mousemove $((MX + $(px 172))) $((MY + $(px 189))) click 1 # F1
await window_named "$TITLE" >/dev/null || fail "no key settings window"
eval "$(xdotool getwindowgeometry --shell "$(window_named "$TITLE")")"
xdotool mousemove $((X + $(px 407))) $((Y + $(px 336))) # OK
sleep 0.5
"$shot" "$out/key-settings-x$ratio.png" "$X" "$Y" "$WIDTH" "$HEIGHT" || fail "no screenshot of the key settings window"
echo "$out/key-settings-x$ratio.png"
