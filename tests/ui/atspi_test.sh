#!/usr/bin/env bash
# The configurator used through the desktop's accessibility bus (AT-SPI) alone, as a screen reader
# sees it, in a private X server and a private D-Bus session: in both languages a key pressed by name,
# every page of its key settings walked for names given twice or belonging to another page (and its
# scroll bars for their values), a function chosen by its name and OK (Play/Pause for F1, Move Left
# for F2), the firmware window's progress bar and backups link, the keys written; zelvikctl then reads
# both assignments back.
# Usage: atspi_test.sh PROGRAM ZELVIKCTL
set -euo pipefail

if [ -z "${ZELVIK_IN_DBUS_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: no dbus-run-session"; exit 77; }
    ZELVIK_IN_DBUS_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || { echo "SKIP: no python3-pyatspi"; exit 77; }

program=$1
zelvikctl=$2
here=$(dirname "$0")
source "$here/xvfb_common.sh"

start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang zh-CN &
app=$!
await main_window >/dev/null || fail "the main window did not appear"
await_start_read || fail "the keyboard was not read at start"

timeout 120 /usr/bin/python3 "$here/atspi/drive_configurator.py" || fail "driving the configurator through AT-SPI"
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "the configurator ended with status $status"

expect_read_back "$zelvikctl" "$work/keyboard.state" "F1.*Play/Pause"
# The keyboard holds Mouse Left, which show words as its button does.
expect_read_back "$zelvikctl" "$work/keyboard.state" "F2 .*Mouse  *Move Left"
echo "AT-SPI: true names on every page; F1 Play/Pause and F2 Mouse Left (Move Left) assigned by name and read back"
