#!/usr/bin/python3
"""Drives the app installed from the Debian package, as the user of a clean Debian root would:
the sign-in screen appears, a sign-in reaches the catalog, a movie is marked as favourite and
opened in the player. scripts/test-package.sh starts the X display, the session and accessibility buses and the
demo service; this script starts the app with the command given after "--" and reads it through
the accessibility tree.
"""
import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from sign_in_e2e import checked, find, find_named, last, press, type_into, wait_for, walk, app_node  # noqa: E402


def window_property(window, name):
    return subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True, check=True).stdout


def capture(folder, name):
    if folder:
        subprocess.run(["import", "-window", "root", os.path.join(folder, name)], check=True)


def opened_media():
    """The player's time text once libmpv has opened the stream and knows its length ("00:00 / 00:30")."""
    for node in walk(app_node()):
        try:
            match = re.match(r"^[\d:]+ / ([\d:]+)$", node.name or "")
        except Exception:
            continue
        if match and match.group(1).strip("0:"):
            return node.name
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wm-class", required=True, help="StartupWMClass of the desktop entry")
    parser.add_argument("--capturas", help="folder for screenshots of the sign-in screen and the catalog")
    parser.add_argument("app", nargs=argparse.REMAINDER, help="-- command that starts the installed app")
    args = parser.parse_args()
    command = args.app[1:] if args.app[:1] == ["--"] else args.app

    app = subprocess.Popen(command)
    try:
        user = wait_for("the Usuario field", lambda: find("text", "Usuario"), 60)
        password = wait_for("the Contraseña field", lambda: find("password text", "Contraseña"))
        button = wait_for("the sign-in button", lambda: find("push button", "INICIAR SESIÓN"))
        window = wait_for("the app window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Velorix$"],
            capture_output=True, text=True).stdout.split())[0]
        print("sign-in screen shown")

        # Docks group the window with its menu entry by WM_CLASS, and show the icon it carries.
        wm_class = window_property(window, "WM_CLASS")
        assert f'"{args.wm_class}"' in wm_class, f"the window's {wm_class.strip()} differs from StartupWMClass"
        assert "=" in window_property(window, "_NET_WM_ICON"), "the window carries no icon"
        capture(args.capturas, "installed-login.png")

        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        type_into(user, "demo")
        type_into(password, "velorix")
        press(button)
        wait_for("the greeting", lambda: any("Bienvenido, Demo" in (n.name or "")
                                             for n in walk(app_node()) if n is not None))
        movie = wait_for("the catalog's movies", lambda: find("push button", "El último tren a Cajamarca"))
        print("signed in; the catalog shows its movies")
        capture(args.capturas, "installed-catalog.png")

        press(movie)
        star = wait_for("the outlined star", lambda: find_named("Añadir a favoritos"))
        press(star)
        assert checked(wait_for("the filled star", lambda: find_named("Quitar de favoritos")))
        press(wait_for("the play button", lambda: find("push button", "REPRODUCIR AHORA")))
        print("player opened the movie:", wait_for("the movie's length", opened_media, 60))
        press(last("push button", "Volver"))
        wait_for("the movie again", lambda: find("push button", "Pantalla completa") is None)
        print("marked a favourite and opened a movie in the player")
        return 0
    finally:
        app.terminate()
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            app.kill()


if __name__ == "__main__":
    sys.exit(main())
