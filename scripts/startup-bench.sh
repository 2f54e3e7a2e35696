#!/usr/bin/env bash
# Builds the optimised benchmarks and runs the start-up benchmark in a private X server: the
# configurator against a bare Qt window, start time and resident memory, as ratios from one run.
# Exits 1 when a goal is missed. An argument sets the number of launches of each (7 by default).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target startup_bench startup_bare_window startup_configurator

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR
# A private data folder, so the simulated keyboard and the settings start the same every launch.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

dir=build/bench/bench/startup
"$dir/startup_bench" "$dir/startup_bare_window" "$dir/startup_configurator" "${1:-7}"
