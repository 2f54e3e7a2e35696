#!/usr/bin/env bash
# Runs the configurator on the simulated keyboard in a private X server and drives it as a user
# would, with real windows: the main window opens centred and in Chinese, its rounded corners let
# the pointer through to the desktop, the language button turns the title English, dragging a free
# spot moves the window, and the exit button ends the program with status 0.
# Usage: xvfb_smoke_test.sh PROGRAM
set -euo pipefail

program=$1
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb

XDG_DATA_HOME="$work/data" "$program" --simulate --lang zh-CN &
app=$!

await main_window >/dev/null || fail "the main window did not appear"
win=$(main_window)
await_start_read || fail "the keyboard was not read at start"
title() { xdotool getwindowname "$win"; }
[ "$(title)" = "Zelvik 编程软件 [版本 1.0.2]" ] || fail "title: $(title)"

eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 1256 ] && [ "$HEIGHT" = 670 ] || fail "size ${WIDTH}x${HEIGHT}"
[ "$X" = $(((1600 - 1256) / 2)) ] && [ "$Y" = $(((1000 - 670) / 2)) ] || fail "not centred: $X,$Y"

# The shape: a corner belongs to the desktop, the middle to the window.
window_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.1
    eval "$(xdotool getmouselocation --shell)"
    echo "$WINDOW"
}
[ "$(window_at $((X + 1)) $((Y + 1)))" != "$win" ] || fail "the rounded corner is not transparent"
[ "$(window_at $((X + 600)) $((Y + 300)))" = "$win" ] || fail "the window's middle is not the window"

# Language: the title follows.
xdotool mousemove $((X + 815)) $((Y + 112)) click 1
english() { [ "$(title)" = "Zelvik Programming Software [Ver 1.0.2]" ]; }
await english || fail "language button: title $(title)"

# Dragging by the free spot between two keys moves the window.
xdotool mousemove $((X + 97)) $((Y + 240)) mousedown 1
xdotool mousemove $((X + 120)) $((Y + 250)) mousemove $((X + 137)) $((Y + 270)) mouseup 1
moved() {
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$X" = $(((1600 - 1256) / 2 + 40)) ] && [ "$Y" = $(((1000 - 670) / 2 + 30)) ]
}
await moved || fail "drag: window at $X,$Y"

# Exit ends the program cleanly.
xdotool mousemove $((X + 1206)) $((Y + 35)) click 1
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "exit status $status"
echo "xvfb smoke test passed"
