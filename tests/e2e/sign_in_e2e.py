#!/usr/bin/python3
"""Signs in through the visible controls of the real app, against the demo service, then goes on
from the catalog: the banner's live event, a movie marked as favourite and played, and an episode of
a series' second season played.

Runs inside a D-Bus session (dbus-run-session), on an X display of its own so that windows of other
tests cannot take the keyboard. The controls are found through the accessibility tree by their
names, typed into with synthetic keys, and the button is pressed through its accessible action, as
assistive technology would.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import Gio, GLib


def wait_for(what, probe, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}; the tree holds {named_nodes()}")


def accessibility_bus():
    """The accessibility bus's address, once its launcher answers on the session bus."""
    try:
        reply = Gio.bus_get_sync(Gio.BusType.SESSION, None).call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, GLib.VariantType.new("(s)"),
            Gio.DBusCallFlags.NO_AUTO_START, 1000, None)
        return reply.unpack()[0]
    except GLib.Error:
        return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def named_nodes():
    app = app_node()
    if app is None:
        return []
    out = []
    for node in walk(app):
        try:
            if node is not None and node.name:
                out.append((node.getRoleName(), node.name))
        except Exception:
            pass
    return out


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
    for name in ("Press", "Toggle", "SetFocus"):
        if name in names:
            action.doAction(names.index(name))
            return
    raise AssertionError(f"{node.name!r} offers no press action: {names}")


def find_named(name):
    """Any node with this name, whatever its role."""
    app = app_node()
    if app is None:
        return None
    for node in walk(app):
        try:
            if node is not None and node.name == name:
                return node
        except Exception:
            pass
    return None


def last(role, name):
    """The last match in tree order: on the page on top of the stack."""
    app = app_node()
    found = None
    for node in walk(app):
        try:
            if node is not None and node.getRoleName() == role and node.name == name:
                found = node
        except Exception:
            pass
    return found


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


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
    config = None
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
        wait_for("the accessibility bus", accessibility_bus, 10)

        demo = subprocess.Popen([sys.executable, args.demo, "--port", "0", "--recordings-port", "0", "--data", args.data],
                                stdout=subprocess.PIPE, text=True)
        children.append(demo)
        line = demo.stdout.readline()
        assert line.startswith("READY "), f"demo service said {line!r}"
        origin = line.split()[1]

        # A fresh preferences store each run, so the star starts outlined.
        config = tempfile.mkdtemp(prefix="velorix-e2e-")
        env = dict(os.environ,
                   XDG_CONFIG_HOME=config,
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

        # A movie: mark it (the star says what a press will do and exposes its state), play it, back.
        press(wait_for("a movie tile", lambda: find("push button", "El último tren a Cajamarca")))
        star = wait_for("the outlined star", lambda: find_named("Añadir a favoritos"))
        assert not checked(star)
        press(star)
        star = wait_for("the filled star", lambda: find_named("Quitar de favoritos"))
        assert checked(star)
        press(wait_for("the play button", lambda: find("push button", "REPRODUCIR AHORA")))
        # Pages below the top one stay in the tree: the player is known by its own controls.
        wait_for("the movie's player", lambda: find("push button", "Pantalla completa"))
        press(last("push button", "Volver"))
        wait_for("the movie again", lambda: find("push button", "Pantalla completa") is None)
        assert checked(find_named("Quitar de favoritos"))
        press(last("push button", "Volver"))
        wait_for("the catalog again", lambda: find("push button", "Volver") is None)

        # A series: choose season 2 and play its first episode; back keeps the season.
        press(wait_for("the series section", lambda: find("push button", "Series TV")))
        press(wait_for("a series tile", lambda: find("push button", "Los Quispe de San Borja")))
        wait_for("season 1", lambda: find_named("Episodios (6)"))
        press(wait_for("the season chooser", lambda: find("combo box", "Temporada")))
        press(wait_for("season 2 in the chooser", lambda: find_named("Temporada 2")))
        wait_for("season 2", lambda: find_named("Episodios (8)"))
        press(wait_for("the first episode", lambda: find("push button", "El invitado")))
        wait_for("the episode's player", lambda: find("push button", "Pantalla completa"))
        press(last("push button", "Volver"))
        wait_for("the series again", lambda: find("push button", "Pantalla completa") is None)
        assert find_named("Episodios (8)"), "the series came back on another season"
        print("marked, played a movie and an episode of season 2")
        return 0
    finally:
        for child in reversed(children):
            child.terminate()
        for child in children:
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
        if config:
            shutil.rmtree(config, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
