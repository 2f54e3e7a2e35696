# Shared by the scripts that run the configurator with real windows in a private X server. Source
# it after `set -euo pipefail`: it makes a scratch folder ($work), ends the program ($app), the
# helpers listed in $helpers and the X server on exit, and offers fail, await and start_xvfb.
work=$(mktemp -d)
# What the program remembers between runs (the language chosen, the recent files) stays here.
export XDG_CONFIG_HOME="$work/config"
# The running configurator listens for later starts here: a start of this script never hands its
# file to another test's window (nor a helper's).
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb=""
app=""
helpers=()
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    local pid
    for pid in "${helpers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    describe_screen >&2
    exit 1
}
# What was on the screen and which processes were busy when a script failed: a failure in CI can
# only be read from the log.
describe_screen() {
    local w
    [ -n "${DISPLAY:-}" ] || return 0
    echo "shown windows:"
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xdotool getwindowgeometry "$w" 2>/dev/null | tr -s '\n ' ' ')"
    done
    echo "focus: $(xdotool getwindowfocus -f 2>/dev/null || echo none)"
    echo "busiest processes:"
    ps -eo pid,pcpu,etimes,args --sort=-pcpu 2>/dev/null | head -8 | cut -c1-160
}
# Waits up to 20 s for a command to succeed.
await() {
    for _ in $(seq 400); do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    return 1
}
# Starts the X server (1600 x 1000, or the size given as WIDTHxHEIGHT) and points DISPLAY at it;
# Qt then takes X11.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1600x1000}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    await test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
# The id of the first shown window whose name matches PATTERN, or nothing.
window_named() {
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        echo "$w"
        return 0
    done
    return 1
}
# The id of the main window (titled "Zelvik ..." in either language, after the settings file's name
# and a "*" for unsaved changes where it has them), or nothing.
main_window() {
    for w in $(xdotool search --onlyvisible --class Zelvik 2>/dev/null); do
        case "$(xdotool getwindowname "$w")" in Zelvik\ * | \*Zelvik\ * | *" – Zelvik "*) echo "$w"; return 0 ;; esac
    done
    return 1
}
# Started without a file, the main window reads the keyboard once it shows, under the progress window
# (a read of the whole table takes a few hundred reports, long enough to be seen): waits until that
# window has come and gone. Fails when it never came or never went.
progress_window() { xdotool search --onlyvisible --name '^(Progress|读写进度)$' >/dev/null 2>&1; }
no_progress_window() { ! progress_window; }
# A look that started late may find the read already over: the window shows at once, and its read
# starts as soon as it has been shown, so a progress window not seen within a few seconds has come and
# gone.
await_start_read() {
    local _
    for _ in $(seq 100); do
        progress_window && break
        sleep 0.05
    done
    await no_progress_window
}
# The id of a message box of the program, or nothing: titled with the program's name, or with how a
# command ended (model/texts.h, texts::outcome), in either language.
message_box() {
    for w in $(xdotool search --onlyvisible --class Zelvik 2>/dev/null); do
        case "$(xdotool getwindowname "$w" 2>/dev/null)" in
        Zelvik | "Keys written" | "Problem writing keys" | "Backlight written" | "Problem writing the backlight" | \
            "Configuration read" | "Problem reading the keyboard" | "Firmware downloaded" | \
            "Firmware download running" | "Problem updating the firmware" | "Keyboard busy" | 按键已写入 | \
            写入按键出现问题 | 背光已写入 | 写入背光出现问题 | 配置已读取 | 读取配置出现问题 | 固件已下载 | 正在下载固件 | \
            固件升级出现问题 | 键盘正忙)
            echo "$w"
            return 0
            ;;
        esac
    done
    return 1
}
# Whether the window WINDOW (an id) is no longer shown.
window_gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
# Gives the file dialog DIALOG (a window id, holding the focus) the file NAME and presses Return,
# until the dialog closes; fails after three tries. The dialog's completion list can take a Return
# (a whole path typed fast may open one of its folders and clear the name), so the name is typed
# afresh each time, and each Return waits for the dialog first so that none reaches what follows.
choose_file() {
    local dialog=$1 name=$2
    for _ in 1 2 3; do
        xdotool key ctrl+a
        xdotool type --delay 5 "$name"
        sleep 0.3
        xdotool key Return
        await window_gone "$dialog" && return 0
    done
    return 1
}
# Reads the simulated keyboard of STATE_FILE with ZELVIKCTL and fails unless `zelvikctl show` (in
# English) has a line matching PATTERN.
expect_read_back() {
    local zelvikctl=$1 state=$2 pattern=$3
    "$zelvikctl" --simulate="$state" read "$work/back.pro" >/dev/null
    "$zelvikctl" --lang en-US show "$work/back.pro" >"$work/shown.txt"
    grep -q "$pattern" "$work/shown.txt" || fail "read back: $(cat "$work/shown.txt")"
}
