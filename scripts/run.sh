#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the configurator (optimised build) and starts it: on the
# keyboard when one is attached, otherwise on the simulated keyboard, whose memory is kept in the
# user's data folder. Further arguments go to the program (for example --lang en-US).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

args=()
# A HID device 0483:5020 on the USB bus is the keyboard.
if ! grep -qis '^HID_ID=0003:00000483:00005020$' /sys/bus/hid/devices/*/uevent 2>/dev/null; then
    state="${XDG_DATA_HOME:-$HOME/.local/share}/zelvik/simulated-keyboard.state"
    echo "run: no keyboard attached; using the simulated keyboard, kept in $state"
    args+=(--simulate)
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no desktop session (DISPLAY or WAYLAND_DISPLAY) to show the window on" >&2
    exit 1
fi
exec build/default/app/Zelvik "${args[@]}" "$@"
