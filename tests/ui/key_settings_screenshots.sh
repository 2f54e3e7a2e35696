#!/usr/bin/env bash
# Development helper: screenshots of the key settings window, with real windows in a private X
# server, in both languages: its seven pages, a tooltip, the combination mode with entries, the
# macro and emulation pages with entries, a recording running, the rename edit open, the
# mouse-action menu, the box for a key the keyboard cannot send, the tip line of a full combination
# and of a macro over the limit, and OK refused for it. It prints the window's name (the key and
# layer edited). Keys are typed as raw key codes through XTEST.
# Usage: key_settings_screenshots.sh BUILD_DIR OUT_DIR   (BUILD_DIR: e.g. build/test)
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
program=$build/app/Zelvik
keys=$build/tests/ui/zelvik-xtest-keys
shot=$build/tests/ui/zelvik-screen-grab
source "$(dirname "$0")/xvfb_common.sh"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}

K_RETURN=36 K_CTRL_L=37 K_SHIFT_L=50 K_A=38 K_B=56 K_C=54 K_H=43 K_E=26 K_L=46 K_O=32 K_Q=24
K_PLAYPAUSE=172

start_xvfb

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
dialog() { window_named "$TITLE"; }
at() {
    xdotool mousemove $(($1)) $(($2)) click "${3:-1}"
    sleep 0.3
}
at_dialog() { at "DX + $1" "DY + $2" "${3:-1}"; }
hover_dialog() {
    xdotool mousemove $((DX + $1)) $((DY + $2))
    sleep "${3:-0.3}"
}
# The dialog, and room below and right of it for menus and tooltips.
grab() {
    sleep 0.3
    "$shot" "$out/$1.png" "$DX" "$DY" "${2:-580}" "${3:-370}" || fail "no screenshot $1"
    echo "$out/$1.png"
}
type_keys() {
    "$keys" "$@"
    sleep 0.3
}
# A message box of the program (titled with its name), and a shot of it with the dialog around it.
box() { window_named Zelvik; }
grab_box() {
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$(box)")"
    local left=$((X < DX ? X : DX)) top=$((Y < DY ? Y : DY))
    local right=$((X + WIDTH > DX + 580 ? X + WIDTH : DX + 580)) bottom=$((Y + HEIGHT > DY + 370 ? Y + HEIGHT : DY + 370))
    "$shot" "$out/$1.png" "$left" "$top" $((right - left)) $((bottom - top)) || fail "no screenshot $1"
    echo "$out/$1.png"
}
FREE_SPOT="290 340"

for lang in zh-CN en-US; do
    if [ "$lang" = zh-CN ]; then
        MAIN="Zelvik 编程软件 \\[版本 1.0.2\\]" TITLE="按键设置面板 - F1（上档键）"
    else
        MAIN="Zelvik Programming Software \\[Ver 1.0.2\\]" TITLE="Key Settings - F1 \\(LevelUp\\)"
    fi
    XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang "$lang" &
    app=$!
    await window_named "$MAIN" >/dev/null || fail "no main window"
    eval "$(xdotool getwindowgeometry --shell "$(window_named "$MAIN")")"
    MX=$X MY=$Y
    at "MX + 172" "MY + 189" # F1
    await dialog >/dev/null || fail "no key settings window"
    eval "$(xdotool getwindowgeometry --shell "$(dialog)")"
    DX=$X DY=$Y

    # The seven pages, the pointer away from every control.
    for page in 1 2 3 4 5 6 7; do
        at_dialog $((56 + 78 * (page - 1))) 64
        hover_dialog $FREE_SPOT
        grab "key-settings-$lang-page$page"
    done
    # A tooltip over a function button.
    at_dialog 446 64
    hover_dialog 319 173 0.6 # 613, the layer-shift key
    grab "key-settings-$lang-page6-tooltip" 760 420

    # Page 1 in combination mode with two entries, the first recorded and selected.
    at_dialog 56 64
    at_dialog 242 112 # Combo
    at_dialog 250 260 # New
    type_keys $K_RETURN
    at_dialog 450 260 # Record
    type_keys +$K_CTRL_L +$K_SHIFT_L +$K_A -$K_A -$K_SHIFT_L -$K_CTRL_L
    at_dialog $FREE_SPOT
    at_dialog 250 260
    type_keys $K_RETURN
    at_dialog 280 143 # the first entry
    hover_dialog $FREE_SPOT
    grab "key-settings-$lang-page1-combo"

    # Page 2: the rename edit of a new entry, a recording running, the entries, the menu.
    at_dialog 134 64
    at_dialog 75 273 # New
    grab "key-settings-$lang-page2-rename"
    type_keys $K_RETURN
    at_dialog 462 231 # Record
    type_keys +$K_A w80 -$K_A w120 +$K_B w60 -$K_B w200 +$K_C w70 -$K_C
    grab "key-settings-$lang-page2-recording"
    at_dialog $FREE_SPOT
    at_dialog 75 273
    type_keys $K_RETURN
    at_dialog 100 120 # the first entry
    hover_dialog $FREE_SPOT
    grab "key-settings-$lang-page2-entries"
    at_dialog 280 134 3 # right click on the third row
    xdotool mousemove_relative 30 10
    sleep 0.5
    grab "key-settings-$lang-page2-menu" 760 420
    at_dialog $FREE_SPOT # closes the menu
    at_dialog $FREE_SPOT

    # Page 3 with an emulation of a word.
    at_dialog 212 64
    at_dialog 75 273
    type_keys $K_RETURN
    at_dialog 460 163 # Record
    type_keys $K_H w30 $K_E w30 $K_L w30 $K_L w30 $K_O
    at_dialog $FREE_SPOT
    at_dialog 75 273
    type_keys $K_RETURN
    at_dialog 100 120
    hover_dialog $FREE_SPOT
    grab "key-settings-$lang-page3-entries"

    # What the keyboard cannot take, said in words. The window's name names the key and layer.
    echo "window name: $(xdotool getwindowname "$(dialog)")"
    # A key the keyboard cannot send (Play/Pause) after Q in the single-key capture: the box, then
    # the window with Q still captured.
    at_dialog 56 64
    at_dialog 80 112 # Uniques
    at_dialog 104 221 # Record
    type_keys $K_Q w50 $K_PLAYPAUSE
    await box >/dev/null || fail "no box for a key the keyboard cannot send"
    grab_box "key-settings-$lang-cannot-assign"
    type_keys $K_RETURN
    at_dialog $FREE_SPOT
    hover_dialog $FREE_SPOT
    grab "key-settings-$lang-cannot-assign-keeps-q"
    # A combination recorded past six keys: the tip line under the lists.
    at_dialog 242 112 # Combo
    at_dialog 250 260 # New
    type_keys $K_RETURN
    at_dialog 450 260 # Record
    type_keys $K_A w20 $K_B w20 $K_C w20 $K_E w20 $K_H w20 $K_L w20 $K_O
    at_dialog $FREE_SPOT
    hover_dialog $FREE_SPOT
    grab "key-settings-$lang-limit-combo"
    # A macro of 66 events with automatic interval, switched off: 131 rows, over what the keyboard
    # holds; the tip line says so and OK says why it keeps the window open.
    at_dialog 134 64
    at_dialog 75 273
    type_keys $K_RETURN
    at_dialog 424 162 # Interval on
    at_dialog 462 231 # Record
    taps=()
    for _ in $(seq 33); do taps+=("$K_A" w5); done
    type_keys "${taps[@]}"
    at_dialog $FREE_SPOT
    at_dialog 424 162 # Interval off
    hover_dialog $FREE_SPOT
    grab "key-settings-$lang-limit-macro"
    at_dialog 407 336 # OK
    await box >/dev/null || fail "no box for OK over the keyboard's limit"
    grab_box "key-settings-$lang-over-limit-ok"
    type_keys $K_RETURN

    at_dialog 503 336 # Cancel
    at "MX + 1206" "MY + 35"
    wait "$app" || true
    app=""
done
