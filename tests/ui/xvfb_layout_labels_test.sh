#!/usr/bin/env bash
# The keys labelled as the X server's keyboard layout types them, with real windows in a private X
# server set to German (setxkbmap de), from the keyboard alone: the main window draws German caps, a
# key says its cap and the name files keep, the key test lists the German key by its cap, the
# picture's window is labelled the same. Then, in Chinese, More's "Keyboard layout of the labels…"
# by the keyboard: "fr" typed in the search field and Enter label the keys as French at once; the
# next start (in English) keeps French; choosing "As the desktop" again forgets it. The layout
# window's search field and list are found on the accessibility bus by their names. Screenshots of
# each step go to the folder given.
# Usage: xvfb_layout_labels_test.sh PROGRAM XTEST_KEYS SCREEN_GRAB [SCREENSHOT_FOLDER]
set -euo pipefail

# In a private D-Bus session, so that the accessibility bus can be asked what the keys say.
if [ -z "${ZELVIK_IN_DBUS_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
    ZELVIK_IN_DBUS_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
keys=$2
screen_grab=$3
shots=${4:-}
source "$(dirname "$0")/xvfb_common.sh"

command -v setxkbmap >/dev/null || { echo "no setxkbmap (x11-xkb-utils): skipped"; exit 77; }
start_xvfb
setxkbmap de || fail "setxkbmap de failed"
unset XKB_DEFAULT_LAYOUT XKB_DEFAULT_VARIANT
atspi=""
if [ -n "${ZELVIK_IN_DBUS_SESSION:-}" ] && /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    atspi=yes
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
else
    echo "no accessibility bus (dbus-run-session, python3-pyatspi): what the keys say is not asked"
fi
# Prints the description of the program's first showing control named NAME, or of its text when it
# is the information box (TEXT given); nothing when none shows within 10 s.
said_on_bus() {
    /usr/bin/python3 - "$@" <<'PY'
import sys, time
import pyatspi
wanted, what = sys.argv[1], sys.argv[2]
def walk(node, depth=0):
    if node is None or depth > 8:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass
for _ in range(50):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or not (app.name or "").lower().startswith("zelvik"):
            continue
        for node in walk(app):
            try:
                if node.name != wanted or not node.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                if what == "text":
                    text = node.queryText()
                    print(text.getText(0, text.characterCount))
                else:
                    print(node.description)
                sys.exit(0)
            except SystemExit:
                raise
            except Exception:
                pass
    time.sleep(0.2)
PY
}

cat >"$work/mine.pro" <<'PRO'
<?xml version="1.0" encoding="UTF-8"?>
<Zelvik>
<PredefinedCombo><List SizeOfView="6"/></PredefinedCombo>
<PredefinedMacro><List SizeOfView="9"/></PredefinedMacro>
<PredefinedEmu><List SizeOfView="9"/></PredefinedEmu>
<BackgroundLightSettings><AREA ID="1" Red="0" Green="137" Blue="225"/><AREA ID="2" Red="0" Green="144" Blue="73"/><AREA ID="3" Red="161" Green="72" Blue="117"/></BackgroundLightSettings>
<CurrentSettings>
<KEY ID="2" Level="0" Light="2" Mode="5" HWCode="111"><ComboKey/></KEY>
<KEY ID="58" Level="0" Light="2" Mode="2" HWCode="58"><ComboKey><List SizeOfView="6"><x ID="0" t1="Left CONTROL"/><x ID="1" t1="C"/></List></ComboKey></KEY>
</CurrentSettings>
</Zelvik>
PRO

# X key codes: the evdev code + 8.
esc=9 tab=23 enter=36 ctrl=37 up=111 key_t=28 key_p=33 key_y=29
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w80); done; echo "${out[@]}"; }
shot() {
    [ -n "$shots" ] || return 0
    local w
    sleep 0.5
    w=$(window_named "$2") || return 0
    eval "$(xdotool getwindowgeometry --shell "$w")"
    "$screen_grab" "$shots/labels-$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
conf="$work/config/zelvik/zelvik.conf"
start() { # LANGUAGE
    XDG_DATA_HOME="$work/data" "$program" --simulate="$work/keyboard.state" --lang "$1" "$work/mine.pro" &
    app=$!
    await main_window >/dev/null || fail "the main window did not appear ($1)"
    sleep 1.5
}
# The window opens with the focus on Save: eight Tabs to More, five more to Close.
end_by_keyboard() {
    "$keys" $(repeat 5 $tab) w200 $enter
    local status=0
    wait "$app" || status=$?
    app=""
    [ "$status" = 0 ] || fail "the program ended with status $status"
}
expect_said() { # NAME WHAT PREFIX
    [ -n "$atspi" ] || return 0
    local said
    said=$(said_on_bus "$1" "$2")
    case "$said" in "$3"*) ;; *) fail "$1 says \"$said\", not \"$3...\"" ;; esac
}

# German, in both languages: the window, a key's words, the key test, the picture's window.
for lang in en-US zh-CN; do
    if [ "$lang" = en-US ]; then
        cap_y='Labelled “Z” on this layout, “Y” in files' info='Key information' down='Z down' picture='Picture of the layout'
    else
        cap_y='键帽“Z”，文件中为“Y”' info='按键信息' down='Z 按下' picture='键盘布局图'
    fi
    XDG_CONFIG_HOME="$work/config-$lang" start "$lang"
    shot "de-main-$lang" "^Zelvik "
    expect_said Y description "$cap_y"
    # The key test: Y of the US names, Z on the German keyboard, held for the picture.
    "$keys" +$ctrl $key_t -$ctrl w300 +$key_y w300
    shot "de-key-test-$lang" "^Zelvik "
    "$keys" -$key_y w300
    if [ -n "$atspi" ]; then
        said_on_bus "$info" text | grep -q "^$down" || fail "the key test does not list \"$down\" ($lang)"
    fi
    "$keys" +$ctrl $key_t -$ctrl w300
    # The picture's window (Ctrl+P), labelled as the main window.
    "$keys" +$ctrl $key_p -$ctrl
    await window_named "^$picture\$" >/dev/null || fail "Ctrl+P opened no window ($lang)"
    sleep 1
    shot "de-picture-$lang" "^$picture\$"
    "$keys" $esc
    closed() { ! window_named "^$picture\$" >/dev/null; }
    await closed || fail "Escape did not close the picture's window ($lang)"
    sleep 0.3
    "$keys" $(repeat 8 $tab) w200
    end_by_keyboard
done

# Chinese: French chosen from the keyboard, at once.
start zh-CN
"$keys" $(repeat 8 $tab) w200 $enter w500 $up w200 $enter
await window_named "^按键标注的键盘布局\$" >/dev/null || fail "the More menu opened no layout window"
sleep 0.5
# Its search field and list, by their names on the accessibility bus.
expect_said "搜索" description "输入文字筛选列表"
expect_said "键盘布局" description "输入文字筛选列表"
xdotool type --delay 30 "fr"
sleep 0.5
shot "choose-zh-CN" "^按键标注的键盘布局\$"
"$keys" $enter
chosen() { ! window_named "^按键标注的键盘布局\$" >/dev/null; }
await chosen || fail "Enter did not take the layout"
grep -q '^labels=fr$' "$conf" || fail "the choice is not kept: $(cat "$conf")"
shot "fr-main-zh-CN" "^Zelvik "
expect_said "按键信息" text '按键按“法语”布局标注。'
expect_said Q description '键帽“A”，文件中为“Q”'
end_by_keyboard

# The next start, in English, keeps French; the desktop's chosen again is forgotten.
start en-US
expect_said Q description 'Labelled “A” on this layout, “Q” in files'
shot "fr-main-en-US" "^Zelvik "
"$keys" $(repeat 8 $tab) w200 $enter w500 $up w200 $enter
await window_named "^Keyboard layout of the labels\$" >/dev/null || fail "the More menu opened no layout window (en-US)"
sleep 0.5
expect_said Search description "Type to narrow the list"
expect_said "Keyboard layouts" description "Type to narrow the list"
xdotool type --delay 30 "desktop"
sleep 0.3
shot "choose-en-US" "^Keyboard layout of the labels\$"
"$keys" $enter
back() { ! window_named "^Keyboard layout of the labels\$" >/dev/null; }
await back || fail "Enter did not take the desktop's layout"
grep -q '^labels=' "$conf" && fail "the desktop's layout is kept as a name: $(cat "$conf")"
expect_said Y description 'Labelled “Z” on this layout, “Y” in files'
end_by_keyboard
echo "German caps from the X server; French chosen by the keyboard, kept, and the desktop's again"
