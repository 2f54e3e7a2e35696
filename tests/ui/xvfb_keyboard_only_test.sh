#!/usr/bin/env bash
# The configurator used from the keyboard alone, with real windows in a private X server and raw key
# codes sent through XTEST, the pointer never moved: Tab and the arrows reach F1, Enter opens its
# settings, Ctrl+Tab changes the page, Tab and the arrows reach Play/Pause, Space chooses it, Enter
# on OK stores it; Shift+Tab back to WriteKeys and Enter write the keys, Enter closes the message,
# Tab to Close and Enter end the program; zelvikctl then reads the assignment back.
# Usage: xvfb_keyboard_only_test.sh PROGRAM ZELVIKCTL XTEST_KEYS SCREEN_GRAB [SCREENSHOT_FOLDER]
set -euo pipefail

program=$1
zelvikctl=$2
keys=$3
screen_grab=$4
shots=${5:-}
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb
lang=${ZELVIK_TEST_LANG:-zh-CN}
XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang "$lang" &
app=$!

await window_named '^Zelvik ' >/dev/null || fail "the main window did not appear"
main=$(window_named '^Zelvik ')
shot() {
    [ -n "$shots" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$2")"
    "$screen_grab" "$shots/$1-$lang.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# X key codes: the evdev code + 8.
tab=23 enter=36 space=65 ctrl=37 shift=50 right=114
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w60); done; echo "${out[@]}"; }

sleep 1
# The window opens on Save: Open, Clear, WriteKeys, Backlight, ReadAll, Firmware, language, More,
# layer, the keyboard (Esc).
"$keys" $(repeat 3 $tab) w200
shot focus-tool-button "$main"
"$keys" $(repeat 7 $tab) $right w300
shot focus-key "$main"
"$keys" $enter
settings_title=$([ "$lang" = en-US ] && echo 'Key Settings' || echo '按键设置面板')
await window_named "^$settings_title" >/dev/null || fail "Enter on F1 did not open its settings"
settings=$(window_named "^$settings_title")
sleep 1
# Ctrl+Tab three times: the multimedia page.
"$keys" +$ctrl $tab w100 $tab w100 $tab -$ctrl w300
shot focus-page-tab "$settings"
# Its first stop is the functions: the first, one to the right (Play/Pause), Space; Tab past Clear to
# OK, Enter.
"$keys" $tab w100 $right w100 $space w200 $tab w100 $tab w100 $enter w500
closed() { ! window_named "^$settings_title" >/dev/null; }
await closed || fail "OK did not close the key settings"
sleep 0.3
shot back-in-main "$main"

# Back in the main window, where F1 has the focus: Shift+Tab seven times to WriteKeys, Enter.
"$keys" +$shift $(repeat 7 $tab) -$shift w200 $enter
written() { message_box >/dev/null; }
await written || fail "no message after WriteKeys"
sleep 0.3
"$keys" $enter w500
# WriteKeys to Close: Backlight, ReadAll, Firmware, language, More, layer, keyboard, Minimise, Help,
# Close.
"$keys" $(repeat 10 $tab) w200 $enter
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "the program ended with status $status"

expect_read_back "$zelvikctl" "$work/keyboard.state" "F1.*Play/Pause"
echo "keyboard alone: F1 assigned Play/Pause, written and read back"
