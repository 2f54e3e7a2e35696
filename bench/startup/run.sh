#!/usr/bin/env bash
# Runs the start-up benchmark in a private X server: run.sh DRIVER BARE_WINDOW CONFIGURATOR [RUNS]
# (scripts/startup-bench.sh builds the optimised programs and calls this). With ZELVIK_BENCH_RATIO
# set (2, 1.5, ...) both programs run on a screen of that device pixel ratio.
set -euo pipefail

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ratio=${ZELVIK_BENCH_RATIO:-1}
size=$(awk -v r="$ratio" 'BEGIN { printf "%dx%d", 1600 * r, 1000 * r }')
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR
[ "$ratio" = 1 ] || export QT_SCALE_FACTOR=$ratio
# Private folders, so the simulated keyboard and the settings start the same every launch.
mkdir -m 700 "$work/runtime"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

"$1" "$2" "$3" "${4:-7}"
