#!/usr/bin/python3
"""Signs in through the visible controls of the real app, against the demo service.

Runs inside a D-Bus session (dbus-run-session), on an X display of its own so that windows of other
tests cannot take the keyboard. The controls are found through the accessibility tree by their
names, typed into with synthetic keys, and the button is pressed through its accessible action, as
assistive technology would.
"""
import argparse
import os
import subprocess
import sys
import time

import pyatspi


def wait_for(what, probe, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def app_node():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velorix":
            return app
    return None


def find(role, name):
    app = app_node()
    if app is None:
        return None
    for node in walk(app):
        try:
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        except Exception:
            pass
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def type_into(node, text):
    node.queryComponent().grabFocus()
    wait_for("focus", lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 5)
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()

    children = []
    try:
        display = 200
        while os.path.exists(f"/tmp/.X11-unix/X{display}") or os.path.exists(f"/tmp/.X{display}-lock"):
            display += 1
        children.append(subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x800x24",
                                          "-noreset", "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.environ["DISPLAY"] = f":{display}"
        wait_for("the X display", lambda: os.path.exists(f"/tmp/.X11-unix/X{display}"), 10)

        # The accessibility bus must exist before the app starts, or the app never joins it.
        children.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
        time.sleep(0.5)

        demo = subprocess.Popen([sys.executable, args.demo, "--port", "0", "--recordings-port", "0", "--data", args.data],
                                stdout=subprocess.PIPE, text=True)
        children.append(demo)
        line = demo.stdout.readline()
        assert line.startswith("READY "), f"demo service said {line!r}"
        origin = line.split()[1]

        env = dict(os.environ,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   VELORIX_SIGN_IN_SERVER_URL=origin,
                   VELORIX_CATALOG_SERVER_URL=origin,
                   VELORIX_LOGO_IMAGE_URL=origin + "/logo.png")
        children.append(subprocess.Popen([args.app], env=env))

        user = wait_for("the Usuario field", lambda: find("text", "Usuario"))
        password = wait_for("the Contraseña field", lambda: find("password text", "Contraseña"))
        button = wait_for("the sign-in button", lambda: find("push button", "INICIAR SESIÓN"))

        window = wait_for("the app window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Velorix$"],
            capture_output=True, text=True).stdout.split())[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

        type_into(user, "  demo ")
        type_into(password, "velorix")
        assert text_of(user) == "  demo ", text_of(user)
        exposed = text_of(password)
        assert "velorix" not in exposed and len(exposed) == len("velorix"), \
            f"the password field exposes {exposed!r}"

        press(button)
        greeting = wait_for("the greeting", lambda: any(
            "Bienvenido, Demo" in (n.name or "") for n in walk(app_node()) if n is not None))
        print("signed in and greeted:", greeting)

        # The banner's live event opens the title player; its back button returns to the catalog.
        press(wait_for("the banner button", lambda: find("push button", "VER AHORA")))
        back = wait_for("the title player", lambda: find("push button", "Volver"))
        press(back)
        wait_for("the catalog again", lambda: find("push button", "Volver") is None
                 and find("push button", "VER AHORA"))
        return 0
    finally:
        for child in reversed(children):
            child.terminate()
        for child in children:
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()


if __name__ == "__main__":
    sys.exit(main())
