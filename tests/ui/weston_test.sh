#!/usr/bin/env bash
# Runs the configurator's main window and its backlight window on Qt's wayland platform under a
# private headless Wayland compositor (weston, pixman renderer): both connect, are titled, are given
# a size by the compositor and draw into a buffer, stay up, and print no warning (none about
# placing windows in particular); a screenshot through the compositor shows none of the shape
# colour of their corners. The compositor has no input to inject, so nothing is driven.
# With ZELVIK_WAYLAND_SHOTS=FOLDER set, the screenshot is kept in FOLDER.
# Usage: weston_test.sh PROGRAM DIALOG_PREVIEW COLOUR_COUNT
set -euo pipefail

program=$1
preview=$2
colour_count=$3
work=$(mktemp -d)
chmod 700 "$work"
weston=""
main=""
backlight=""
cleanup() {
    [ -n "$main" ] && kill "$main" 2>/dev/null || true
    [ -n "$backlight" ] && kill "$backlight" 2>/dev/null || true
    [ -n "$weston" ] && kill "$weston" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -f "$log" ] || continue
        echo "--- $(basename "$log") (warnings and last lines)" >&2
        grep -v '^\[ *[0-9]' "$log" | tail -20 >&2 || true
    done
    exit 1
}
# Waits up to 10 s for a command to succeed.
await() {
    for _ in $(seq 200); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    return 1
}

export XDG_RUNTIME_DIR="$work"
export XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config"
socket=zelvik-test-$$
unset DISPLAY
weston --backend=headless-backend.so --use-pixman --width=1600 --height=1000 --socket="$socket" \
       --idle-time=0 --debug >"$work/weston-server.txt" 2>&1 &
weston=$!
await test -S "$work/$socket" || { cat "$work/weston-server.txt" >&2; fail "weston did not start"; }

export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket
# The protocol log shows what each window asked of the compositor and what it answered.
WAYLAND_DEBUG=client "$program" --simulate="$work/keyboard.state" --lang zh-CN 2>"$work/main.log" >&2 &
main=$!
WAYLAND_DEBUG=client "$preview" backlight 2>"$work/backlight.log" >&2 &
backlight=$!

# A window that is up: titled, configured by the compositor, and drawn into a buffer.
shown() {
    local log=$1 title=$2
    grep -qF "xdg_toplevel@" "$log" &&
        grep -F ".set_title(\"$title\")" "$log" >/dev/null &&
        grep -E 'xdg_toplevel@[0-9]+\.configure\(' "$log" >/dev/null &&
        grep -E 'wl_surface@[0-9]+\.attach\(wl_buffer@' "$log" >/dev/null
}
await shown "$work/main.log" "Zelvik 编程软件 [版本 1.0.2]" || fail "the main window was not shown"
await shown "$work/backlight.log" "背光设置面板" || fail "the backlight window was not shown"

sleep 3
kill -0 "$main" 2>/dev/null || fail "the program ended"
kill -0 "$backlight" 2>/dev/null || fail "the backlight window ended"
# Everything but the protocol log is a warning: none is expected.
for name in main backlight; do
    if grep -v '^\[ *[0-9]' "$work/$name.log" | grep -q .; then fail "$name printed warnings"; fi
done

# The corners: both windows are shaped by pure blue (the main and the backlight window), which
# nothing inside them shows.
if command -v weston-screenshooter >/dev/null; then
    mkdir -p "$work/shots"
    (cd "$work/shots" && weston-screenshooter) || fail "no screenshot"
    shot=$(ls "$work"/shots/*.png)
    blue=$("$colour_count" "$shot" 0000FF) || fail "the screenshot cannot be read"
    [ "$blue" = 0 ] || fail "$blue pixels of the shape colour on screen"
    if [ -n "${ZELVIK_WAYLAND_SHOTS:-}" ]; then
        mkdir -p "$ZELVIK_WAYLAND_SHOTS"
        cp "$shot" "$ZELVIK_WAYLAND_SHOTS/"
    fi
fi
echo "weston test passed"
