#!/usr/bin/env bash
# Builds the optimised benchmarks and runs the settings file benchmark, which prints its ratios
# against pugixml and exits with 1 when a goal is missed. Extra arguments go to the benchmark
# (for example --benchmark_filter=our_).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset bench
cmake --build --preset bench
./build/bench/bench/settings_bench "$@"
