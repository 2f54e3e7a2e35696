#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors), builds the fuzz targets with clang and replays
# their seed corpora, then runs every test through CTest.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
./scripts/install-deps.sh
cmake --preset test
cmake --build --preset test
./scripts/fuzz-replay.sh
ctest --preset test "$@"
