#!/usr/bin/env bash
# The configurator used from the keyboard alone, with real windows in a private X server and raw key
# codes sent through XTEST, the pointer never moved: Tab and the arrows reach F1, Enter opens its
# settings, Ctrl+Tab changes the page, Tab and the arrows reach Play/Pause, Space chooses it, Enter
# on OK stores it; Shift+Tab back to WriteKeys and Enter write the keys, Enter closes the message,
# Tab to Close and Enter end the program; zelvikctl then reads the assignment back.
# The keyboard already holds keys and colours of its own: the window starts from them (read once it
# shows), so writing F1, and area 2's colour from the backlight window (Tab to LightSet, Enter, Tab
# to Area 2, Enter, the colour typed into the colour dialog, Tab to Program, Enter), keeps every
# other key and colour the keyboard held.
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
# Keys on both layers (a macro on F2, W, E) and three colours of their own.
cp "$(dirname "$0")/../data/settings/keyboard_layout.pro" "$work/held.pro"
"$zelvikctl" --simulate="$work/keyboard.state" write-keys "$work/held.pro" >/dev/null
"$zelvikctl" --simulate="$work/keyboard.state" backlight "$work/held.pro" >/dev/null
"$zelvikctl" --lang en-US show "$work/held.pro" >"$work/held.txt"

XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang "$lang" &
app=$!

await main_window >/dev/null || fail "the main window did not appear"
main=$(main_window)
no_message_box() { ! message_box >/dev/null; }
await_start_read || fail "the keyboard was not read at start"
shot() {
    [ -n "$shots" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$2")"
    "$screen_grab" "$shots/$1-$lang.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# X key codes: the evdev code + 8.
tab=23 enter=36 space=65 ctrl=37 shift=50 right=114
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w60); done; echo "${out[@]}"; }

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
await no_message_box || fail "the message after WriteKeys stayed"

# Area 2's colour: Tab to LightSet, Enter; Tab to Area 2, Enter opens the colour dialog, whose HTML
# field (Alt+H) takes the colour; Return keeps it. Tab past Area 3 and Default to Program, Enter.
"$keys" $tab w200 $enter
backlight_title=$([ "$lang" = en-US ] && echo 'BackLight Settings' || echo '背光设置面板')
await window_named "^$backlight_title" >/dev/null || fail "Enter on LightSet did not open the backlight settings"
backlight=$(window_named "^$backlight_title")
"$keys" $tab w200 $enter
area_title=$([ "$lang" = en-US ] && echo 'Area 2' || echo '区域2')
await window_named "^$area_title\$" >/dev/null || fail "Enter on Area 2 did not open the colour dialog"
colours=$(window_named "^$area_title\$")
xdotool key alt+h
xdotool key ctrl+a
xdotool type --delay 20 '#123456'
sleep 0.3
xdotool key Return
await window_gone "$colours" || fail "the colour dialog did not close"
"$keys" $(repeat 3 $tab) w200 $enter
await message_box >/dev/null || fail "no message after writing the backlight"
shot backlight-written "$backlight"
"$keys" $enter w300
await window_gone "$backlight" || fail "the backlight window stayed after a good write"

# LightSet to Close: ReadAll, Firmware, language, More, layer, keyboard, Minimise, Help, Close.
"$keys" $(repeat 9 $tab) w200 $enter
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || fail "the program ended with status $status"

expect_read_back "$zelvikctl" "$work/keyboard.state" "F1.*Play/Pause"
# Every other key and colour the keyboard held is as it was; area 2 is the colour chosen.
while IFS= read -r line; do
    grep -qxF "$line" "$work/shown.txt" || fail "the write lost \"$line\": $(cat "$work/shown.txt")"
done < <(grep -v 'area 2' "$work/held.txt")
grep -q 'area 2 (navigation block): 18, 52, 86' "$work/shown.txt" || fail "area 2: $(cat "$work/shown.txt")"
echo "keyboard alone: F1 assigned Play/Pause and area 2 coloured, written and read back with every other key and colour kept"
