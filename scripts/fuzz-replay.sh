#!/usr/bin/env bash
# Builds the fuzz preset (everything with clang, under AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors) and runs every fuzz target once over each file of its seed corpus, without
# fuzzing and without writing new inputs. A clang-only compile error, a crash, a leak or a sanitizer
# report on any corpus file fails the run. Part of scripts/test.sh; needs clang and libFuzzer
# (scripts/debian-packages.txt).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake --preset fuzz
cmake --build --preset fuzz

shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz-replay: no fuzz targets were built" >&2
    exit 1
fi
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="fuzz/corpus/${name#fuzz_}"
    inputs=("$corpus"/*)
    if [ ${#inputs[@]} -eq 0 ]; then
        echo "fuzz-replay: $name has no corpus in $corpus" >&2
        exit 1
    fi
    # Given files, libFuzzer runs each once and exits; it fuzzes only when given a folder.
    if ! "$target" -timeout=25 "${inputs[@]}" >"build/fuzz/$name.replay.log" 2>&1; then
        cat "build/fuzz/$name.replay.log" >&2
        echo "fuzz-replay: $name failed on its corpus" >&2
        exit 1
    fi
    echo "fuzz-replay: $name: ${#inputs[@]} corpus files replayed"
done
