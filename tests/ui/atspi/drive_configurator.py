"""Drives the configurator through the desktop's accessibility bus alone, as a screen reader's user
would. In Chinese: the main window is a frame whose keys are named in words; find the key F1 by name
and press it; on every page of its key settings window no two showing controls share a name and none
carries another page's words, and every scroll bar shown has its position as a value; choose Play/Pause
on the multimedia page and press OK. Then switch the language with its button, and in English the same
walk for F2, where Move Left is chosen on the mouse page by its name. Open the firmware window: its bar
is a progress bar with a value, its "Open a backup…" a link; close it. Write the keys with the
WriteKeys button, hearing the progress bar's value rise to 100 on the way, confirm the message and
close the program with its Close button. Needs the system's pyatspi (python3-pyatspi).

Usage: drive_configurator.py   (exits 0 on success, 1 with a message on failure)
"""
import sys
import time

import pyatspi
from gi.repository import GLib

PAGES = {
    "zh-CN": ["单/组合键", "宏定义", "模拟击键", "多媒体", "鼠标", "操控键", "电源键"],
    "en-US": ["Uni/Combo", "Macro", "Emulate", "Multimedia", "Mouse", "Function", "Power"],
}
# Words several pages show by design: the lists' New and Remove (Delete on the first page, the same
# word in Chinese), the edit of a delay, the lists' scroll bars.
SHARED = {"新建", "删除", "列表滚动条", "录制框滚动条",
          "New", "Remove", "Delete", "Delay", "List scroll bar", "Record scroll bar"}
# The roles of the controls a page shows (list rows hold what the user typed, which may repeat).
CONTROLS = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PAGE_TAB,
            pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SCROLL_BAR}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump_events():
    """Delivers the events the bus has sent to the listeners registered."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(find, what, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        pump_events()
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail("not found: " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name and app.name.lower().startswith("zelvik"):
            return app
    return None


def descendants(node, depth=0):
    if node is None or depth > 6:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(root, name=None, role=None, prefix=None):
    for node in descendants(root):
        try:
            node_name, node_role = node.name, node.getRole()
        except Exception:
            continue
        if name is not None and node_name != name:
            continue
        if prefix is not None and not (node_name or "").startswith(prefix):
            continue
        if role is not None and node_role != role:
            continue
        if not showing(node):
            continue  # on another page of the key settings
        return node
    return None


def press(node, what):
    if node is None:
        fail("nothing to press for " + what)
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not names:
        fail(what + " has no action")
    index = names.index("press") if "press" in names else 0
    if not action.doAction(index):
        fail("the action of " + what + " failed")


def page_controls(settings):
    """The names of the controls the key settings window shows now (itself left out)."""
    names = []
    for node in descendants(settings):
        if node == settings or not showing(node):
            continue
        try:
            if node.getRole() in CONTROLS:
                names.append(node.name)
        except Exception:
            continue
    return names


def check_scroll_values(settings, page):
    """Every scroll bar shown has a value: its position, from 0 to its last position."""
    for node in descendants(settings):
        if not showing(node) or node.getRole() != pyatspi.ROLE_SCROLL_BAR:
            continue
        value = node.queryValue()
        if not value.minimumValue == 0 <= value.currentValue <= value.maximumValue:
            fail("%s on the page %s: the value %r of %r..%r" % (node.name, page, value.currentValue,
                                                                 value.minimumValue, value.maximumValue))


def check_pages(settings, language):
    """Every page: no name twice, none that only another page should show."""
    pages = PAGES[language]
    tabs = [node.name for node in descendants(settings)
            if node.getRole() == pyatspi.ROLE_PAGE_TAB and showing(node)]
    if tabs != pages:
        fail("the pages are %r" % tabs)
    shown = {}
    for page in pages:
        press(find(settings, name=page, role=pyatspi.ROLE_PAGE_TAB), "the page " + page)
        tab = lambda: find(settings, name=page, role=pyatspi.ROLE_PAGE_TAB)
        wait_for(lambda: True if tab().getState().contains(pyatspi.STATE_SELECTED) else None, page + " selected")
        time.sleep(0.3)
        names = page_controls(settings)
        twice = sorted({n for n in names if names.count(n) > 1})
        if twice:
            fail("%s: on the page %s these names are given twice: %r" % (language, page, twice))
        if "" in names:
            fail("%s: a control without a name on the page %s" % (language, page))
        shown[page] = set(names)
        check_scroll_values(settings, page)
    common = set.intersection(*shown.values())
    for page in pages:
        own = shown[page] - common
        for other in pages:
            if other == page:
                continue
            foreign = (own & shown[other] - common) - SHARED
            if foreign:
                fail("%s: the pages %s and %s both show %r" % (language, page, other, sorted(foreign)))
    return shown


def assign(app, main_window, key, language, page, function):
    """Opens the key's settings, walks its pages, chooses the function on the page and presses OK."""
    title = "按键设置面板" if language == "zh-CN" else "Key Settings"
    press(wait_for(lambda: find(main_window, name=key, role=pyatspi.ROLE_PUSH_BUTTON), "the key " + key), key)
    settings = wait_for(lambda: find(app, prefix=title, role=pyatspi.ROLE_DIALOG), "the key settings window")
    shown = check_pages(settings, language)
    if function not in shown[page]:
        fail("%s is not among the controls of the page %s: %r" % (function, page, sorted(shown[page])))
    press(find(settings, name=page, role=pyatspi.ROLE_PAGE_TAB), "the page " + page)
    time.sleep(0.5)
    press(find(settings, name=function, role=pyatspi.ROLE_PUSH_BUTTON), function)
    time.sleep(0.3)
    press(find(settings, name="确定" if language == "zh-CN" else "OK", role=pyatspi.ROLE_PUSH_BUTTON), "OK")
    wait_for(lambda: None if find(app, prefix=title, role=pyatspi.ROLE_DIALOG) else True,
             "the key settings window closing")


def check_firmware_window(app, main_window):
    """The firmware window: its bar a progress bar at 0 of 0..100, its backups a link; then closed."""
    press(find(main_window, name="Update", role=pyatspi.ROLE_PUSH_BUTTON), "Update")
    title = "Firmware Update"
    firmware = wait_for(lambda: find(app, name=title, role=pyatspi.ROLE_DIALOG), "the firmware window")
    bar = wait_for(lambda: find(firmware, name="Progress", role=pyatspi.ROLE_PROGRESS_BAR), "the progress bar")
    value = bar.queryValue()
    if (value.minimumValue, value.currentValue, value.maximumValue) != (0, 0, 100):
        fail("the progress bar's value is %r of %r..%r" % (value.currentValue, value.minimumValue,
                                                            value.maximumValue))
    wait_for(lambda: find(firmware, name="Open a backup…", role=pyatspi.ROLE_LINK), "the link to the backups")
    press(find(firmware, name="Close", role=pyatspi.ROLE_PUSH_BUTTON), "the firmware window's Close")
    wait_for(lambda: None if find(app, name=title, role=pyatspi.ROLE_DIALOG) else True, "the firmware window closing")


def main():
    app = wait_for(application, "the configurator on the accessibility bus")
    main_window = wait_for(lambda: find(app, prefix="Zelvik "), "the main window")
    if main_window.getRole() != pyatspi.ROLE_FRAME:
        fail("the main window is announced as %s" % main_window.getRoleName())
    for key in ["左 Shift", "右 Shift", "左 Ctrl", "右 Alt", "斜杠和问号"]:
        wait_for(lambda: find(main_window, name=key, role=pyatspi.ROLE_PUSH_BUTTON), "the key " + key)

    assign(app, main_window, "F1", "zh-CN", "多媒体", "播放/暂停")

    press(find(main_window, name="English", role=pyatspi.ROLE_PUSH_BUTTON), "the language button")
    wait_for(lambda: find(main_window, name="Left Shift", role=pyatspi.ROLE_PUSH_BUTTON), "the keys in English")
    assign(app, main_window, "F2", "en-US", "Mouse", "Move Left")
    check_firmware_window(app, main_window)

    # The progress bar tells each new value, as a screen reader hears it while the keys are written.
    progress = []

    def on_value(event):
        try:
            if event.source.getRole() == pyatspi.ROLE_PROGRESS_BAR:
                progress.append(event.source.queryValue().currentValue)
        except Exception:
            pass  # the window closed meanwhile

    pyatspi.Registry.registerEventListener(on_value, "object:property-change:accessible-value")
    write = wait_for(lambda: find(main_window, name="WriteKeys", role=pyatspi.ROLE_PUSH_BUTTON), "WriteKeys")
    press(write, "WriteKeys")
    ok = wait_for(lambda: find(app, prefix="OK!", role=pyatspi.ROLE_LABEL), "the message that the keys were written", 60)
    pump_events()
    pyatspi.Registry.deregisterEventListener(on_value, "object:property-change:accessible-value")
    if not progress or max(progress) != 100:
        fail("the progress bar told the values %r while the keys were written" % progress)
    box = ok.parent
    button = wait_for(lambda: find(box, role=pyatspi.ROLE_PUSH_BUTTON), "the message's button")
    press(button, "the message's button")
    time.sleep(0.5)
    press(find(main_window, name="Close", role=pyatspi.ROLE_PUSH_BUTTON), "Close")
    print("accessibility bus: every page's names true in both languages, scroll bars with values; Play/Pause "
          "and Move Left stored by name; the firmware window's progress bar and link; keys written, the "
          "progress told in %d values up to 100" % len(progress))


main()
