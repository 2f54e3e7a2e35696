#!/usr/bin/env bash
# The picture of the layout from the keyboard alone, with real windows in a private X server and the
# pointer never moved, in both languages: a settings file opened at start; Tab to More, Enter opens
# its menu, Enter on Export picture… opens the picture's window on its Export button, Enter opens the
# file dialog, the name typed and Enter write the PDF (and then an SVG, the look switched to dark from
# the keyboard); Tab to Print… and Enter there show the print dialog, not the export's file dialog,
# and Escape cancels it; Escape closes the window; Ctrl+P opens it again on Print, Enter shows the desktop's
# print dialog, Escape cancels it and closes the window; Tab to Close ends the program. The files are
# checked: the PDF's pages and fonts, the SVG's words. Where there is an accessibility bus, More and
# the picture window's choices and buttons are found on it by their names.
# Usage: xvfb_picture_test.sh PROGRAM XTEST_KEYS SCREEN_GRAB [SCREENSHOT_FOLDER]
set -euo pipefail

# In a private D-Bus session when there is one, so that the accessibility bus can be asked for the
# names of the new controls.
if [ -z "${ZELVIK_IN_DBUS_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
    ZELVIK_IN_DBUS_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi

program=$1
keys=$2
screen_grab=$3
shots=${4:-}
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb
atspi=""
if [ -n "${ZELVIK_IN_DBUS_SESSION:-}" ] && /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
    atspi=yes
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
else
    echo "no accessibility bus (dbus-run-session, python3-pyatspi): the names are not asked for"
fi
# Prints "role | name" of every showing control of the program whose name, or the words of the label
# that labels it (a combo box's name is its current choice), is one of the arguments.
heard_on_bus() {
    /usr/bin/python3 - "$@" <<'PY'
import sys, time
import pyatspi
wanted = set(sys.argv[1:])
def walk(node, depth=0):
    if node is None or depth > 8:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass
for _ in range(100):
    found = {}
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or not (app.name or "").lower().startswith("zelvik"):
            continue
        for node in walk(app):
            try:
                if not node.getState().contains(pyatspi.STATE_SHOWING) or node.getRole() == pyatspi.ROLE_LABEL:
                    continue
                names = [node.name]
                for relation in node.getRelationSet():
                    if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                        names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
                for name in names:
                    if name in wanted:
                        found[name] = node.getRoleName()
            except Exception:
                pass
    if len(found) == len(wanted):
        break
    time.sleep(0.2)
for name, role in sorted(found.items()):
    print(role + " | " + name)
PY
}

# F1 plays Play/Pause, C sends Ctrl+C, F3 plays the macro "Copy", Fn is the FN key.
mkdir -p "$work/out"
cat >"$work/mine.pro" <<'PRO'
<?xml version="1.0" encoding="UTF-8"?>
<Zelvik>
<PredefinedCombo><List SizeOfView="6"/></PredefinedCombo>
<PredefinedMacro><List SizeOfView="9"><x ID="0" t1="Copy"><List SizeOfView="9" Cycles="2">
<x ID="0" t1="Left CONTROL Down"/><x ID="1" t1="&lt;20 ms&gt;"/><x ID="2" t1="C Down"/><x ID="3" t1="&lt;20 ms&gt;"/>
<x ID="4" t1="C UP"/><x ID="5" t1="&lt;20 ms&gt;"/><x ID="6" t1="Left CONTROL UP"/></List></x></List></PredefinedMacro>
<PredefinedEmu><List SizeOfView="9"/></PredefinedEmu>
<BackgroundLightSettings><AREA ID="1" Red="0" Green="137" Blue="225"/><AREA ID="2" Red="0" Green="144" Blue="73"/><AREA ID="3" Red="161" Green="72" Blue="117"/></BackgroundLightSettings>
<CurrentSettings>
<KEY ID="2" Level="0" Light="2" Mode="5" HWCode="111"><ComboKey/></KEY>
<KEY ID="58" Level="0" Light="2" Mode="2" HWCode="58"><ComboKey><List SizeOfView="6"><x ID="0" t1="Left CONTROL"/><x ID="1" t1="C"/></List></ComboKey></KEY>
<KEY ID="4" Level="0" Light="2" Mode="3" HWCode="4"><ComboKey><List SizeOfView="9" Cycles="2">
<x ID="0" t1="Left CONTROL Down"/><x ID="1" t1="&lt;20 ms&gt;"/><x ID="2" t1="C Down"/><x ID="3" t1="&lt;20 ms&gt;"/>
<x ID="4" t1="C UP"/><x ID="5" t1="&lt;20 ms&gt;"/><x ID="6" t1="Left CONTROL UP"/></List></ComboKey></KEY>
<KEY ID="71" Level="1" Light="2" Mode="7" HWCode="156"><ComboKey/></KEY>
</CurrentSettings>
</Zelvik>
PRO

# X key codes: the evdev code + 8.
esc=9 tab=23 enter=36 ctrl=37 down=116 key_p=33 key_a=38
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w80); done; echo "${out[@]}"; }
shot() {
    [ -n "$shots" ] || return 0
    local w
    w=$(window_named "$2") || return 0
    eval "$(xdotool getwindowgeometry --shell "$w")"
    "$screen_grab" "$shots/picture-$1-$lang.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
# The screen's top left part: a window with the menu under it.
shot_screen() {
    [ -n "$shots" ] || return 0
    "$screen_grab" "$shots/picture-$1-$lang.png" 0 0 1600 1000
}
pdf_pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }

for lang in zh-CN en-US; do
    if [ "$lang" = en-US ]; then
        picture_title='Picture of the layout' export_title='Export the picture of the layout' print_title='^Print'
    else
        picture_title='键盘布局图' export_title='导出键盘布局图' print_title='^打印'
    fi
    # Each language starts afresh: nothing chosen in the picture's window yet (light, both layers).
    XDG_CONFIG_HOME="$work/config-$lang" XDG_DATA_HOME="$work/data" \
        "$program" --simulate="$work/keyboard.state" --lang "$lang" "$work/mine.pro" &
    app=$!
    await main_window >/dev/null || fail "the main window did not appear"
    sleep 1.5

    # The window opens on Save: Open, Clear, WriteKeys, Backlight, ReadAll, Firmware, language, More.
    "$keys" $(repeat 8 $tab) w200 $enter w500
    shot_screen menu
    "$keys" $enter
    await window_named "^$picture_title\$" >/dev/null || fail "Export picture… opened no window ($lang)"
    sleep 1
    shot export-window "^$picture_title\$"
    if [ -n "$atspi" ]; then
        # The main window's More button and the picture window's choices and buttons, by name.
        if [ "$lang" = en-US ]; then
            names=(More "Layers:" "Look:" "Paper:" "PNG scale" "Export picture…" "Print…" Close)
        else
            names=(更多 层： 外观： 纸张： "PNG 倍数" 导出图片… 打印… 关闭)
        fi
        heard_on_bus "${names[@]}" >"$work/heard-$lang"
        cat "$work/heard-$lang"
        [ "$(wc -l <"$work/heard-$lang")" = "${#names[@]}" ] || fail "not all named on the accessibility bus ($lang)"
        grep -q "button.* | ${names[0]}\$" "$work/heard-$lang" || fail "More is no button on the bus ($lang)"
        grep -q "combo box | ${names[1]}\$" "$work/heard-$lang" || fail "the layers are no combo box on the bus ($lang)"
    fi
    # Export picture… is the default button and has the focus: Enter, the file's name, Enter.
    "$keys" $enter
    await window_named "^$export_title" >/dev/null || fail "Export opened no file dialog ($lang)"
    sleep 0.8
    shot file-dialog "^$export_title"
    "$keys" +$ctrl $key_a -$ctrl w100
    xdotool type --delay 5 "$work/out/layout-$lang.pdf"
    "$keys" w100 $enter
    await test -s "$work/out/layout-$lang.pdf" || fail "no PDF written ($lang)"
    gone() { ! window_named "^$export_title" >/dev/null; }
    await gone || fail "the file dialog stayed ($lang)"
    sleep 0.5
    shot exported "^$picture_title\$"
    # Shift+Tab back past the preview, the PNG scale and the paper to the look, Down for dark, Tab on
    # to Export.
    "$keys" +50 $(repeat 4 $tab) -50 w200 $down w500 $(repeat 4 $tab) w200
    shot dark "^$picture_title\$"
    "$keys" $enter
    await window_named "^$export_title" >/dev/null || fail "the second export opened no file dialog ($lang)"
    sleep 0.8
    "$keys" +$ctrl $key_a -$ctrl w100
    xdotool type --delay 5 "$work/out/layout-$lang.svg"
    "$keys" w100 $enter
    await test -s "$work/out/layout-$lang.svg" || fail "no SVG written ($lang)"
    await gone || fail "the file dialog stayed ($lang)"
    sleep 0.3
    # Tab to Print… (the window was opened for export): Enter there prints, it does not export.
    "$keys" $tab w300
    shot print-focused "^$picture_title\$"
    "$keys" $enter
    await window_named "$print_title" >/dev/null || fail "Enter on Print… showed no print dialog ($lang)"
    window_named "^$export_title" >/dev/null && fail "Enter on Print… exported ($lang)"
    "$keys" $esc w500
    no_print() { ! window_named "$print_title" >/dev/null; }
    await no_print || fail "Escape did not cancel the print dialog ($lang)"
    sleep 0.3
    "$keys" $esc
    closed() { ! window_named "^$picture_title\$" >/dev/null; }
    await closed || fail "Escape did not close the picture's window ($lang)"

    # Ctrl+P: the window again, on Print; Enter shows the print dialog; Escape twice closes both.
    sleep 0.5
    "$keys" +$ctrl $key_p -$ctrl
    await window_named "^$picture_title\$" >/dev/null || fail "Ctrl+P opened no window ($lang)"
    sleep 1
    shot print-preview "^$picture_title\$"
    "$keys" $enter
    await window_named "$print_title" >/dev/null || fail "Print… showed no print dialog ($lang)"
    sleep 0.8
    shot print-dialog "$print_title"
    "$keys" $esc w500
    await no_print || fail "Escape did not cancel the print dialog ($lang)"
    "$keys" $esc
    await closed || fail "Escape did not close the picture's window after printing ($lang)"

    # Back on More: the layer switch, the keyboard, Minimise, Help, Close.
    sleep 0.5
    "$keys" $(repeat 5 $tab) w200 $enter
    status=0
    wait "$app" || status=$?
    app=""
    [ "$status" = 0 ] || fail "the program ended with status $status ($lang)"

    # The files: the PDF has both layers and the legend, with its fonts embedded; the SVG is dark
    # and holds the keys' words as text.
    if command -v pdfinfo >/dev/null; then
        [ "$(pdf_pages "$work/out/layout-$lang.pdf")" = 3 ] || fail "the PDF has not 3 pages ($lang)"
        pdffonts "$work/out/layout-$lang.pdf" | tail -n +3 | grep -qv " yes " && fail "a font is not embedded ($lang)"
        [ "$lang" = zh-CN ] && { pdffonts "$work/out/layout-$lang.pdf" | grep -q WenQuanYi || fail "no Chinese font in the PDF"; }
    fi
    svg="$work/out/layout-$lang.svg"
    grep -q '>Ctrl+C</text>' "$svg" && grep -q '>FN</text>' "$svg" && grep -q '>mine.pro</text>' "$svg" ||
        fail "the SVG lacks the keys' words ($lang)"
    grep -q 'fill="#1c1c20"' "$svg" || fail "the SVG is not dark ($lang)"
    [ -n "$shots" ] && cp "$work/out/layout-$lang.pdf" "$work/out/layout-$lang.svg" "$shots/"
done
echo "keyboard alone, both languages: More, Export picture… to PDF and SVG (dark), Ctrl+P, the print dialog"
