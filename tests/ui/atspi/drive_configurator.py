"""Drives the configurator through the desktop's accessibility bus alone, as a screen reader's user
would: find the key F1 by name and press it, find the key settings window with its seven pages,
choose Play/Pause on the multimedia page and press OK, then write the keys with the WriteKeys
button and confirm the message. Needs the system's pyatspi (python3-pyatspi).

Usage: drive_configurator.py   (exits 0 on success, 1 with a message on failure)
"""
import sys
import time

import pyatspi

PAGES = ["单/组合键", "宏定义", "模拟击键", "多媒体", "鼠标", "操控键", "电源键"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(find, what, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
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
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                continue  # on another page of the key settings
        except Exception:
            continue
        return node
    return None


def press(node, what):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not names:
        fail(what + " has no action")
    index = names.index("press") if "press" in names else 0
    if not action.doAction(index):
        fail("the action of " + what + " failed")


def main():
    app = wait_for(application, "the configurator on the accessibility bus")
    main_window = wait_for(lambda: find(app, prefix="Zelvik "), "the main window")
    f1 = wait_for(lambda: find(main_window, name="F1", role=pyatspi.ROLE_PUSH_BUTTON), "the key F1")
    press(f1, "F1")

    settings = wait_for(lambda: find(app, prefix="按键设置面板", role=pyatspi.ROLE_DIALOG), "the key settings window")
    tabs = [node.name for node in descendants(settings)
            if node.getRole() == pyatspi.ROLE_PAGE_TAB and node.getState().contains(pyatspi.STATE_SHOWING)]
    if tabs != PAGES:
        seen = [(n.name, n.getRoleName()) for n in descendants(settings)][:40]
        fail("the pages are %r; the window holds %r" % (tabs, seen))
    press(find(settings, name="多媒体", role=pyatspi.ROLE_PAGE_TAB), "the multimedia page")
    time.sleep(0.5)
    play = find(settings, name="播放/暂停", role=pyatspi.ROLE_PUSH_BUTTON)
    if play is None:
        shown = [n.name for n in descendants(settings) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        fail("no Play/Pause among the buttons %r" % shown)
    press(play, "Play/Pause")
    time.sleep(0.3)
    press(find(settings, name="确定", role=pyatspi.ROLE_PUSH_BUTTON), "OK")
    wait_for(lambda: None if find(app, prefix="按键设置面板", role=pyatspi.ROLE_DIALOG) else True, "the key settings window closing")

    write = wait_for(lambda: find(main_window, name="写入按键", role=pyatspi.ROLE_PUSH_BUTTON), "WriteKeys")
    press(write, "WriteKeys")
    ok = wait_for(lambda: find(app, prefix="完成！", role=pyatspi.ROLE_LABEL), "the message that the keys were written", 60)
    box = ok.parent
    button = wait_for(lambda: find(box, role=pyatspi.ROLE_PUSH_BUTTON), "the message's button")
    press(button, "the message's button")
    time.sleep(0.5)
    press(find(main_window, name="退出", role=pyatspi.ROLE_PUSH_BUTTON), "Exit")
    print("accessibility bus: F1 pressed, page chosen, Play/Pause stored, keys written")


main()
