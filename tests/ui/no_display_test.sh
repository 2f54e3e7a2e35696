#!/usr/bin/env bash
# Both programs' command lines need no display: --help, -h and --version print and end with 0, a
# usage error says which and ends with 2, with neither X11 nor Wayland (a terminal over ssh, a
# package script); Qt's own options pass through. Both print the one version.
# Usage: no_display_test.sh PROGRAM ZELVIKCTL VERSION
set -euo pipefail
program=$1
zelvikctl=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Runs a program without any display; its status, standard output and error in $status, $out, $err.
run() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err" || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

for help in --help -h "--simulate --help"; do
    # shellcheck disable=SC2086
    run "$program" $help
    [ "$status" = 0 ] || fail "Zelvik $help: status $status: $err"
    [[ $out == "usage: Zelvik "* ]] || fail "Zelvik $help printed: $out"
    [[ $out == *"--lang LANG"*"exit status:"* ]] || fail "Zelvik $help: the options and exit status are missing"
    [ -z "$err" ] || fail "Zelvik $help wrote to standard error: $err"
done
run "$program" --version
[ "$status" = 0 ] && [ "$out" = "Zelvik $version" ] || fail "Zelvik --version: $status $out $err"
run "$program" -style fusion --version
[ "$status" = 0 ] && [ "$out" = "Zelvik $version" ] || fail "Qt's options are not the program's: $status $out $err"
run "$zelvikctl" --version
[ "$status" = 0 ] && [ "$out" = "zelvikctl $version" ] || fail "zelvikctl --version: $status $out $err"

while IFS='|' read -r args says; do
    # shellcheck disable=SC2086
    run "$program" $args
    [ "$status" = 2 ] || fail "Zelvik $args: status $status, not 2"
    [[ $err == "Zelvik: $says"*"usage: Zelvik "* ]] || fail "Zelvik $args said: $err"
    [ -z "$out" ] || fail "Zelvik $args wrote to standard output: $out"
done <<'CASES'
--lang fr|unknown language 'fr': use en-US or zh-CN
--lang|--lang needs en-US or zh-CN
--no-such-option|unknown option '--no-such-option'
a.pro b.pro|too many files: 'b.pro'
--simulate-fault=silent|--simulate-fault needs --simulate
CASES
echo "without a display: help, version and usage errors of both programs"
