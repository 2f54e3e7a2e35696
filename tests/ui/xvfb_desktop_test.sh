#!/usr/bin/env bash
# The configurator at home on the desktop, with real windows in a private X server, over four
# starts in a Chinese session: the first start speaks the session's language and the language
# button's choice is the next start's; a settings file named on the command line (an unusual name
# without ".pro") opens at start and is what WriteKeys writes; with --lang the run speaks that
# language, and the keyboard alone (Tab to Open, the menu key, Down, Enter) opens the second recent
# file, named "Recent files" on the accessibility bus where there is one; --lang is not remembered.
# zelvikctl reads each write back.
# Usage: xvfb_desktop_test.sh PROGRAM ZELVIKCTL XTEST_KEYS SCREEN_GRAB [SCREENSHOT_FOLDER]
set -euo pipefail

# In a private D-Bus session when there is one, so that the recent-files menu can be looked for
# on the accessibility bus.
if [ -z "${ZELVIK_IN_DBUS_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
    ZELVIK_IN_DBUS_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
zelvikctl=$2
keys=$3
screen_grab=$4
shots=${5:-}
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
# A Chinese session, as a desktop sets it; nothing chosen yet in the private configuration folder.
unset LC_ALL LC_MESSAGES
export LANG=zh_CN.UTF-8
chinese="Zelvik 编程软件 [版本 1.0.2]"
english="Zelvik Programming Software [Ver 1.0.2]"

# Two settings files: F1 plays Stop in the one with the unusual name, F2 Mute in the other.
"$zelvikctl" --simulate="$work/blank.state" read "$work/blank.pro" >/dev/null
with_key() {
    sed "s/<KEY ID=\"$1\" Level=\"0\" Light=\"\([0-9]*\)\" Mode=\"0\" HWCode=\"$1\">/<KEY ID=\"$1\" Level=\"0\" Light=\"\1\" Mode=\"5\" HWCode=\"$2\">/" \
        "$work/blank.pro" >"$3"
}
unusual="$work/Keys of Anna (copy)"
with_key 2 110 "$unusual"
with_key 3 112 "$work/second.pro"
"$zelvikctl" --lang en-US show "$work/second.pro" | grep -q "F2.*Multimedia  Mute" || fail "the second file has no F2"

state="$work/keyboard.state"
start() {
    XDG_DATA_HOME="$work/data" "$program" --simulate="$state" "$@" &
    app=$!
    await main_window >/dev/null || fail "the main window did not appear"
    win=$(main_window)
    # Without a settings file to open, the window first reads the keyboard.
    case "${*: -1}" in *.pro) ;; *) await_start_read || fail "the keyboard was not read at start" ;; esac
    eval "$(xdotool getwindowgeometry --shell "$win")"
    sleep 0.5
}
# The program's title, without the settings file's name and the unsaved mark before it.
title() {
    local name
    name=$(xdotool getwindowname "$win")
    name=${name#\*}
    echo "${name##* – }"
}
titled() { [ "$(title)" = "$1" ]; }
shot() {
    [ -n "$shots" ] || return 0
    "$screen_grab" "$shots/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
ended() {
    local status=0
    wait "$app" || status=$?
    app=""
    [ "$status" = 0 ] || fail "the program ended with status $status"
}
# X key codes: the evdev code + 8.
tab=23 enter=36 down=116 menu=135
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w80); done; echo "${out[@]}"; }

# 1. The first start follows the session: Chinese. The language button turns it English; exit.
start "$work/second.pro"
titled "$chinese" || fail "the first start is not in the session's language: $(title)"
shot desktop-first-start-zh-CN
click_at 815 112
await titled "$english" || fail "the language button: $(title)"
click_at 1206 35
ended

# 2. The next start remembers English, and opens the file named on the command line.
start "$unusual"
titled "$english" || fail "the language chosen is not remembered: $(title)"
shot desktop-opened-at-start-en-US
click_at 380 112 # WriteKeys
await message_box >/dev/null || fail "no message after WriteKeys"
"$keys" $enter w300
expect_read_back "$zelvikctl" "$state" "F1 .*Multimedia  Stop"
click_at 1206 35
ended

# 3. --lang zh-CN speaks Chinese for its run. The keyboard alone: the window opens on Save, Tab to
# Open, the menu key, Down
# to the second file, Enter opens it; Tab twice to WriteKeys and Enter write it.
start --lang zh-CN
titled "$chinese" || fail "--lang zh-CN: $(title)"
# A screen reader hears the menu's items as they take the focus, each with its menu's name.
listener=""
if /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    timeout 60 /usr/bin/python3 - "$work/heard" >"$work/listener.txt" 2>&1 <<'PY' &
import sys
import time
import pyatspi
from gi.repository import GLib

# The program joins the bus a moment after the bus has started.
end = time.time() + 30
while not any(app is not None and (app.name or "").lower().startswith("zelvik") for app in pyatspi.Registry.getDesktop(0)):
    if time.time() > end:
        sys.exit("the program is not on the accessibility bus")
    time.sleep(0.2)
heard = []

def focused(event):
    if not event.detail1:
        return
    node = event.source
    if node.getRole() != pyatspi.ROLE_MENU_ITEM:
        return
    menu = node.parent
    heard.append("%s | %s | %s" % (menu.getRoleName(), menu.name, node.name))
    if node.name.startswith("2 "):
        pyatspi.Registry.stop()

pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
GLib.timeout_add(100, lambda: open(sys.argv[1], "w").write("listening\n") and False)
GLib.timeout_add_seconds(40, pyatspi.Registry.stop)
pyatspi.Registry.start()
open(sys.argv[1], "a").write("".join(line + "\n" for line in heard))
PY
    listener=$!
    await test -s "$work/heard" || fail "the accessibility bus listener did not start"
    sleep 0.5
else
    echo "no python3-pyatspi: the accessibility bus is not listened to"
fi
"$keys" $tab w200 $menu w500
menu_window() { xdotool search --onlyvisible --class Zelvik 2>/dev/null | while read -r w; do [ "$w" != "$win" ] && echo "$w"; done | head -n 1; }
await menu_window >/dev/null || fail "the menu key on Open shows no menu"
[ -n "$shots" ] && "$screen_grab" "$shots/desktop-recent-files-zh-CN.png" "$X" "$Y" 700 260
"$keys" $down w300 $enter w500
if [ -n "$listener" ]; then
    wait "$listener" || true
    cat "$work/heard"
    grep -q "^popup menu | 最近打开的文件 | 1 Keys of Anna (copy)  (" "$work/heard" &&
        grep -q "^popup menu | 最近打开的文件 | 2 second.pro  (" "$work/heard" ||
        fail "the recent files were not heard on the accessibility bus: $(cat "$work/heard" "$work/listener.txt")"
fi
gone() { [ -z "$(menu_window)" ]; }
await gone || fail "the menu did not close"
"$keys" $(repeat 2 $tab) w200 $enter
await message_box >/dev/null || fail "no message after WriteKeys"
"$keys" $enter w300
expect_read_back "$zelvikctl" "$state" "F2 .*Multimedia  Mute"
grep -q "F1 " "$work/shown.txt" && fail "the keyboard still holds the first file's F1"
# WriteKeys to Close: Backlight, ReadAll, Firmware, language, More, layer, keyboard, Minimise, Help,
# Close.
"$keys" $(repeat 10 $tab) w200 $enter
ended

# 4. --lang was for its run only: English again, as the language button left it.
start
titled "$english" || fail "--lang was remembered: $(title)"
click_at 1206 35
ended
echo "desktop: the session's language first, the choice remembered, --lang for its run; a file opened at start and from the recent files by the keyboard alone"
