#!/usr/bin/env bash
# Compare in the main window by the keyboard alone, in a private X server, in both languages, on the
# simulated keyboard: it holds a file's keys but for one key record stored wrongly (corrupt:2, F1's
# macro). The file is opened at start; Tab to the More button, Enter (the menu opens on Export
# picture…, then Print…, then the comparisons), Down three times, Enter: Compare with keyboard reads
# the keyboard and marks F1; Escape leaves. Enter on More, Down twice, Enter: Compare with file…
# asks for a file that differs in two keys; Escape leaves. The marks are found on the screen in their
# own colour (and gone after Escape); with OUT_DIR the screenshots are kept there.
# Usage: xvfb_compare_test.sh ZELVIK ZELVIKCTL XTEST_KEYS SCREEN_GRAB [OUT_DIR]
set -euo pipefail

program=$1
zelvikctl=$2
keys=$3
screen_grab=$4
shots=${5:-}
[ -z "$shots" ] || { mkdir -p "$shots" && shots=$(cd "$shots" && pwd); }
source "$(dirname "$0")/xvfb_common.sh"

start_xvfb

cat >"$work/mine.pro" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Zelvik>
  <PredefinedCombo><List SizeOfView="6"/></PredefinedCombo>
  <PredefinedMacro><List SizeOfView="9"/></PredefinedMacro>
  <PredefinedEmu><List SizeOfView="9"/></PredefinedEmu>
  <BackgroundLightSettings>
    <AREA ID="1" Red="0" Green="137" Blue="225"/>
    <AREA ID="2" Red="0" Green="144" Blue="73"/>
    <AREA ID="3" Red="161" Green="72" Blue="117"/>
  </BackgroundLightSettings>
  <CurrentSettings>
    <KEY ID="1" Level="0" Mode="5" HWCode="113" Light="2"><ComboKey/></KEY>
    <KEY ID="2" Level="0" Mode="3" HWCode="0" Light="2">
      <ComboKey>
        <List SizeOfView="9" Cycles="3" IsAutoInterval="0">
          <x ID="0" t1="A Down"/><x ID="1" t1="&lt;50 ms&gt;"/><x ID="2" t1="A UP"/>
        </List>
      </ComboKey>
    </KEY>
    <KEY ID="30" Level="0" Mode="1" HWCode="43" Light="2"><ComboKey/></KEY>
  </CurrentSettings>
</Zelvik>
EOF
# The other file: W (slot 30) holds another key, E (slot 31) a key more, and a predefined macro more.
sed -e 's/HWCode="43"/HWCode="44"/' \
    -e 's#</CurrentSettings>#<KEY ID="31" Level="0" Mode="1" HWCode="45" Light="2"><ComboKey/></KEY></CurrentSettings>#' \
    -e 's#<PredefinedMacro><List SizeOfView="9"/></PredefinedMacro>#<PredefinedMacro><List SizeOfView="9"><x ID="0" t1="Copy"><List SizeOfView="9"><x ID="0" t1="C Down"/><x ID="1" t1="C UP"/></List></x></List></PredefinedMacro>#' \
    "$work/mine.pro" >"$work/other.pro"
"$zelvikctl" --simulate="$work/kbd.state" diff "$work/mine.pro" "$work/other.pro" >"$work/files.txt" && fail "the files compare the same"
cat "$work/files.txt"

tab=23 enter=36 down=116 escape=9
repeat() { local n=$1 key=$2 out=(); for _ in $(seq "$n"); do out+=("$key" w60); done; echo "${out[@]}"; }

# How many of the main window's pixels have the colour of a differing key's mark.
marked() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    [ -z "$shots" ] || "$screen_grab" "$shots/$1-$lang.png" "$X" "$Y" "$WIDTH" "$HEIGHT" >/dev/null
    # Qt writes the picture as a plain PPM for the name's ending.
    "$screen_grab" "$work/now.ppm" "$X" "$Y" "$WIDTH" "$HEIGHT" >/dev/null
    python3 -c '
import sys
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:  # P6, width, height, largest value, each after blanks or comments
    while data[at:at + 1].isspace(): at += 1
    if data[at:at + 1] == b"#":
        at = data.index(b"\n", at)
        continue
    end = at
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[at:end]); at = end
pixels = data[at + 1:]
print(sum(1 for i in range(0, len(pixels) - 2, 3) if pixels[i:i + 3] == bytes((255, 64, 200))))' <"$work/now.ppm"
}

for lang in en-US zh-CN; do
    state="$work/kbd-$lang.state"
    "$zelvikctl" --simulate="$state" write-keys "$work/mine.pro" >/dev/null
    "$zelvikctl" --simulate="$state" backlight "$work/mine.pro" >/dev/null
    "$zelvikctl" --simulate="$state" --simulate-fault=corrupt:2 --no-verify write-keys "$work/mine.pro" >/dev/null
    status=0
    "$zelvikctl" --simulate="$state" --lang en-US diff "$work/mine.pro" >"$work/keyboard.txt" || status=$?
    [ "$status" = 1 ] || fail "diff against the keyboard: status $status"
    grep -q "^F1, LevelUp (slot 2): Macro A,50,A" "$work/keyboard.txt" || fail "diff: $(cat "$work/keyboard.txt")"

    XDG_DATA_HOME="$work/data" "$program" --simulate="$state" --lang "$lang" "$work/mine.pro" &
    app=$!
    await main_window >/dev/null || fail "the main window did not appear ($lang)"
    main=$(main_window)
    sleep 1.5
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    [ "$(marked start)" = 0 ] || fail "keys marked before any comparison ($lang)"

    # The window opens on Save: Open, Clear, WriteKeys, Backlight, ReadAll, Firmware, language, More.
    "$keys" $(repeat 8 $tab) w200 $enter w500 $(repeat 3 $down) w200 $enter
    sleep 3 # the keyboard read under the progress window
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    with_keyboard=$(marked compare-keyboard)
    [ "$with_keyboard" -gt 0 ] || fail "Compare with keyboard marked no key ($lang)"
    "$keys" $escape w300
    [ "$(marked after-escape)" = 0 ] || fail "Escape left the marks ($lang)"

    # The focus stays on More: Enter, Down twice, Enter (Compare with file…), the file's path, Enter.
    "$keys" $enter w500 $(repeat 2 $down) w200 $enter
    dialog_title=$([ "$lang" = en-US ] && echo '^Open$' || echo '^打开')
    await window_named "$dialog_title" >/dev/null || fail "Compare with file… asked for no file ($lang)"
    sleep 0.5
    [ -z "$shots" ] || "$screen_grab" "$shots/compare-file-dialog-$lang.png" >/dev/null
    choose_file "$(window_named "$dialog_title")" "$work/other.pro" || fail "the file dialog did not take the file ($lang)"
    sleep 1.5
    with_file=$(marked compare-file)
    [ "$with_file" -gt "$with_keyboard" ] || fail "Compare with file… marked not two keys ($lang: $with_file)"
    "$keys" $escape w300
    [ "$(marked after-escape-file)" = 0 ] || fail "Escape left the marks ($lang)"

    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
done
echo "xvfb compare test passed"
