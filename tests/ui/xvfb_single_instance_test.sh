#!/usr/bin/env bash
# One configurator per session, with real windows: while Zelvik runs, `Zelvik FILE.pro` (as a file
# manager starts it) hands FILE to the running one and ends with 0; the first window opens FILE
# (it joins the recent files, and its keys show on the drawn keyboard), and one process remains.
# With OUT_DIR the screenshot of the first window with FILE opened is kept there.
# Usage: xvfb_single_instance_test.sh PROGRAM ZELVIKCTL SCREEN_GRAB [OUT_DIR]
set -euo pipefail

program=$1
zelvikctl=$2
screen_grab=$3
shots=${4:-}
source "$(dirname "$0")/xvfb_common.sh"
[ -z "$shots" ] || { mkdir -p "$shots" && shots=$(cd "$shots" && pwd); }

start_xvfb

# The example layout of the user guide (keys F1 to F3 on the upper layer), under a name with a space.
file="$work/my layout.pro"
"$zelvikctl" import "$(dirname "$0")/../../docs/configuration.example.json" "$file" || fail "the layout could not be made"

export XDG_DATA_HOME="$work/data"
"$program" --simulate --lang en-US &
app=$!
await main_window >/dev/null || fail "the main window did not appear"
win=$(main_window)
await_start_read || fail "the keyboard was not read at start"

# The processes of this session's configurator: those started with this script's runtime folder.
session_processes() {
    local pid
    for pid in $(pgrep -f -- "$program" || true); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then echo "$pid"; fi
    done
}

status=0
timeout 60 "$program" --simulate --lang en-US "$file" || status=$?
[ "$status" = 0 ] || fail "the second start ended with $status"

opened() { grep -qF "my layout.pro" "$XDG_CONFIG_HOME/zelvik/zelvik.conf" 2>/dev/null; }
await opened || fail "the first window did not open the file"
kill -0 "$app" 2>/dev/null || fail "the first configurator ended"
[ "$(session_processes | wc -l)" = 1 ] || fail "processes of the session: $(session_processes | tr '\n' ' ')"
[ "$(xdotool search --onlyvisible --class Zelvik 2>/dev/null | wc -l)" = 1 ] || fail "more than one window"
[ "$(main_window)" = "$win" ] || fail "another main window"

eval "$(xdotool getwindowgeometry --shell "$win")"
"$screen_grab" "$work/opened.png" "$X" "$Y" "$WIDTH" "$HEIGHT" >/dev/null
[ -z "$shots" ] || cp "$work/opened.png" "$shots/single-instance-opened.png"

# The window ends as always; a start from then on is a configurator of its own.
xdotool mousemove $((X + 1206)) $((Y + 35)) click 1
wait "$app" || fail "the first configurator's status: $?"
app=""
echo "xvfb single instance test passed"
