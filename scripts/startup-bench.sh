#!/usr/bin/env bash
# Builds the optimised benchmarks and runs the start-up benchmark in a private X server: the
# configurator against a bare Qt window, start time and resident memory, as ratios from one run.
# Exits 1 when a goal is missed. An argument sets the number of launches of each (7 by default);
# ZELVIK_BENCH_RATIO=2 measures on a screen of device pixel ratio 2.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target startup_bench startup_bare_window startup_configurator
dir=build/bench/bench/startup
bench/startup/run.sh "$dir/startup_bench" "$dir/startup_bare_window" "$dir/startup_configurator" "${1:-7}"
