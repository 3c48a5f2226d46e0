#!/usr/bin/python3
"""What a screen reader finds in the real window: every text a sighted user reads has a
role and a name, and the current row of the list is the focused object.

Run inside `dbus-run-session`; starts its own accessibility bus, X server and program.
Arguments: the tuvelle program, the tuvelle-cli program.
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi


def wait_for(what, check, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def start_display():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=[write_end])
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for index in range(node.childCount):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def tree(app):
    """(role name, accessible name, focused) of every object under the application."""
    entries = []
    for node in walk(app):
        try:
            entries.append((node.getRoleName(), node.name or "",
                            node.getState().contains(pyatspi.STATE_FOCUSED), node))
        except Exception:
            continue
    return entries


def named(entries, name):
    return [entry for entry in entries if entry[1] == name]


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click", "Toggle"):
            action.doAction(index)
            return
    action.doAction(0)


def main():
    program, cli = sys.argv[1], sys.argv[2]
    failures = []

    def expect(condition, message):
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        env.update({
            "PLUMLET_DATA_DIR": os.path.join(home, "data"),
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "LANGUAGE": "en", "LC_ALL": "en_US.UTF-8",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        env.pop("WAYLAND_DISPLAY", None)
        subprocess.run([cli, "add", "Water the plants", "--priority", "high", "--due", "2030-01-01T09:00"],
                       env=env, check=True, capture_output=True)
        subprocess.run([cli, "add", "Buy oat milk", "--no-due"], env=env, check=True, capture_output=True)

        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
        server, display = start_display()
        env["DISPLAY"] = display
        app_process = subprocess.Popen([program], env=env)
        try:
            app = wait_for("the application on the accessibility bus", lambda: next(
                (child for child in pyatspi.Registry.getDesktop(0) if child and child.name == "tuvelle"), None))
            entries = wait_for("the task texts", lambda: (lambda found: found if named(found, "Buy oat milk") else None)(tree(app)))

            for text, role_hint in (("To-dos", "title"), ("2", "count"), ("Buy oat milk", "task text"),
                                    ("Water the plants", "task text"), ("High", "priority"),
                                    ("Normal", "priority")):
                expect(named(entries, text), f"no object named {text!r} ({role_hint})")
            expect(any(name.endswith("days left") for _, name, _, _ in entries), "no countdown")
            expect(any(name.startswith("Created") or "/20" in name for _, name, _, _ in entries), "no creation date")
            expect(any(name.startswith("Mark complete: ") for _, name, _, _ in entries), "no completion button")
            for role, name, _, node in entries:
                # Hidden controls (the hint without a deadline) are not read.
                showing = node.getState().contains(pyatspi.STATE_SHOWING)
                if showing and role in ("push button", "check box", "radio button", "list item", "text", "slider"):
                    expect(name != "", f"a {role} without a name, under {node.parent.name!r}")

            # The list is one Tab stop whose current row is the focused object.
            wait_for("the quick field focused",
                     lambda: any(focused and role == "text" for role, _, focused, _ in tree(app)))
            for _ in range(12):
                subprocess.run(["xdotool", "key", "Tab"], env=env, check=True)
                time.sleep(0.3)
                focused = [(role, name) for role, name, is_focused, _ in tree(app) if is_focused]
                if focused and focused[-1][0] == "list item":
                    break
            expect(focused and focused[-1] == ("list item", "Buy oat milk"),
                   f"after Tab the focus is on {focused}, not on the first row")

            # Typing a date shows the hint, read as text.
            subprocess.run(["xdotool", "key", "shift+Tab"], env=env, check=True)
            subprocess.run(["xdotool", "key", "shift+Tab"], env=env, check=True)
            subprocess.run(["xdotool", "key", "shift+Tab"], env=env, check=True)
            subprocess.run(["xdotool", "type", "--delay", "30", "call mom tomorrow"], env=env, check=True)
            expect(wait_for("the hint", lambda: any(name.startswith("Detected due date: ")
                                                    for _, name, _, _ in tree(app)), 10),
                   "no deadline hint")

            # Completing a task shows the undo banner's text.
            press(named(tree(app), "Mark complete: Buy oat milk")[0][3])

            expect(wait_for("the undo banner", lambda: named(tree(app), "Task completed"), 10), "no undo banner text")

            # With every task done, the board's empty state says so.
            press(named(tree(app), "Mark complete: Water the plants")[0][3])
            expect(wait_for("an empty state", lambda: named(tree(app), "All done") or None, 10),
                   "no empty state text")

            # The history's filters and search, made when the history first shows, are read too.
            subprocess.run(["xdotool", "key", "ctrl+2"], env=env, check=True)
            history = wait_for("the history's search", lambda: (lambda found: found if named(found, "Search tasks")
                                                                else None)(tree(app)), 10)
            for text in ("All", "Done"):
                expect(named(history, text), f"no history filter named {text!r}")
        finally:
            for process in (app_process, server, bus):
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
