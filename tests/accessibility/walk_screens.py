#!/usr/bin/python3
"""The main screens as a screen reader meets them.

Starts the program on its own display and D-Bus session (run under dbus-run-session and
xvfb-run), logs in, opens each main screen in turn and, through the accessibility bus, fails
on a control that takes the keyboard but has no name, a control that Tab never reaches, and a
control that Tab cannot leave.

Usage: walk_screens.py PROGRAM WORK_DIR PASSWORD_STORE
"""

import os
import select
import shutil
import subprocess
import sys
import time

# The accessibility bus and registry are started by D-Bus on demand: they must know the display
# to synthesise keys on it, so the session learns it before pyatspi starts them.
subprocess.run(["dbus-update-activation-environment", "DISPLAY", "XAUTHORITY"], check=True)

import pyatspi  # noqa: E402

WAIT_SECONDS = 30  # the bound of every wait for the program
POLL_SECONDS = 0.05  # how often the tree is looked at while waiting
PASSWORD = "bicchierelungo"


PROBLEMS = []


def fail(message):
    print("FAIL: " + "\n  ".join([message] + PROBLEMS), file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, seconds=WAIT_SECONDS, required=True):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        # select() rather than time.sleep(): under libfaketime (the suite's runs at other dates)
        # Python's sleep on the monotonic clock fails with EINVAL.
        select.select([], [], [], POLL_SECONDS)
    if required:
        fail(what + " did not come within %d s" % seconds)
    return None


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:
        return []


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def states(node):
    try:
        return node.getState()
    except Exception:
        return None


def has(node, state):
    s = states(node)
    return s is not None and s.contains(state)


def the_program(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def window(app, caption):
    """The shown window of that caption; a caption ending in "*" is matched by its beginning."""
    for w in children(app):
        named = w.name.startswith(caption[:-1]) if caption.endswith("*") else w.name == caption
        if named and has(w, pyatspi.STATE_SHOWING):
            return w
    return None


def key_stops(win):
    """The controls of `win` a keyboard user can reach: shown, enabled and focusable."""
    return [n for n in descendants(win)
            if has(n, pyatspi.STATE_FOCUSABLE) and has(n, pyatspi.STATE_SHOWING)
            and has(n, pyatspi.STATE_SENSITIVE) and has_size(n) and not part_of_a_stop(n)]


def part_of_a_stop(node):
    """A list's items are walked by the arrows and a combo box's text is the combo box's own:
    the list and the combo box are the stops Tab reaches."""
    try:
        return (node.getRole() == pyatspi.ROLE_LIST_ITEM
                or node.parent is not None and node.parent.getRole() == pyatspi.ROLE_COMBO_BOX)
    except Exception:
        return False


def has_size(node):
    """A control of no size is not there for anyone (Tab passes it by too)."""
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.width > 0 and box.height > 0
    except Exception:
        return False


def identity(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        place = (box.x, box.y, box.width, box.height)
    except Exception:
        place = None
    return (node.getRoleName(), node.name, place)


def describe(node):
    role, name, place = identity(node)
    return "%s %r at %s" % (role, name, place)


def focused(win):
    for n in descendants(win):
        if has(n, pyatspi.STATE_FOCUSED):
            return n
    return None


def press_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


TAB, RETURN = 0xFF09, 0xFF0D  # X keysyms


def point_at(win):
    """Without a window manager the keyboard goes where the pointer is."""
    box = win.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + 2, pyatspi.MOUSE_ABS)


def check_screen(app, caption, problems):
    win = wait_for("the window %r" % caption, lambda: window(app, caption))
    point_at(win)
    stops = wait_for("a control with the keyboard on %r" % caption, lambda: key_stops(win) if focused(win) else None)
    for node in stops:
        if not node.name.strip():
            problems.append("%s: unnamed %s" % (caption, describe(node)))
    # Tab round the screen: every stop reached, and never stuck on one.
    wanted = {identity(n) for n in stops}
    reached = set()
    previous = identity(focused(win))
    reached.add(previous)
    for _ in range(2 * len(stops) + 2):
        press_key(TAB)

        def moved():
            f = focused(win)
            return identity(f) if f is not None and identity(f) != previous else None

        now = wait_for("Tab", moved, seconds=5, required=False) if len(wanted) > 1 else previous
        if now is None:
            problems.append("%s: Tab cannot leave %s" % (caption, previous))
            break
        reached.add(now)
        previous = now
        if wanted <= reached:
            break
    for missed in sorted(map(str, wanted - reached)):
        problems.append("%s: Tab never reaches %s" % (caption, missed))
    return win


def press(win, name, which=0):
    """Presses the control named `name`; `which` counts from 0 among those of the same name."""
    for n in descendants(win):
        if n.name == name and has(n, pyatspi.STATE_SHOWING):
            if which == 0:
                n.queryAction().doAction(0)
                return
            which -= 1
    fail("no control named %r" % name)


def main():
    program, work, store = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(store, work)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    problems = PROBLEMS
    proc = None
    try:
        # The display may refuse its first clients while it comes up: a program that ends at
        # once is started again, a few times at most.
        for _ in range(5):
            proc = subprocess.Popen([program, "--data-dir", work], env=env)
            app = wait_for("the program on the accessibility bus",
                           lambda: the_program(proc.pid) or (proc.poll() is not None and "ended"))
            if app != "ended":
                break
            wait_for("the display", lambda: False, seconds=1, required=False)
        else:
            fail("the program could not start on the display")

        login = check_screen(app, " Vestrano 3.0 - Accesso", problems)
        password = [n for n in descendants(login) if n.getRole() == pyatspi.ROLE_PASSWORD_TEXT]
        if not password:
            problems.append("the password field is not a password to screen readers")
        else:
            password[0].queryComponent().grabFocus()
            for c in PASSWORD:
                press_key(ord(c))
            wait_for("the password typed", lambda: password[0].queryText().characterCount == len(PASSWORD))
        press_key(RETURN)

        menu = check_screen(app, " Vestrano 3.0", problems)
        for button, caption in (("PARCO AUTOMEZZI", " Vestrano 3.0 - Parco Automezzi"),
                                ("SCADENZE IMMINENTI", " Vestrano 3.0 - Scadenze Imminenti"),
                                ("COSTI SOSTENUTI", " Vestrano 3.0 - Costi sostenuti")):
            press(menu, button)
            area = check_screen(app, caption, problems)
            if button == "SCADENZE IMMINENTI":
                press(area, "Manutenzioni in scadenza")
                due = check_screen(app, " Vestrano 3.0 - Manutenzioni in scadenza", problems)
                press(due, "Chiudi")
                wait_for("the list closed", lambda: window(app, " Vestrano 3.0 - Manutenzioni in scadenza") is None)
            press(area, "Esci")
            menu = wait_for("the main menu again", lambda: window(app, " Vestrano 3.0"))
        # The cost menu's "Apri" buttons lead to this year's cost entries, the summary selection and
        # the statistics.
        for which, caption in ((0, " Vestrano 3.0 - Costi sostenuti nell'anno *"),
                               (1, " Vestrano 3.0 - Riepilogo costi sostenuti"),
                               (2, " Vestrano 3.0 - Statistiche costi mensili")):
            press(menu, "COSTI SOSTENUTI")
            costs = wait_for("the cost menu", lambda: window(app, " Vestrano 3.0 - Costi sostenuti"))
            press(costs, "Apri", which)
            area = check_screen(app, caption, problems)
            press(area, "Esci")
            menu = wait_for("the main menu again", lambda: window(app, " Vestrano 3.0"))
    finally:
        if proc is not None:
            proc.kill()
            proc.wait()
    if problems:
        fail("the screens are not all usable by keyboard and screen reader:")
    print("every main screen: named, reached and left by Tab")


if __name__ == "__main__":
    main()
