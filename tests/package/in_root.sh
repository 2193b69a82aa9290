#!/usr/bin/env bash
# The installed app as an ordinary user of a clean Debian root (called by scripts/test-package.sh
# inside a mount namespace of its own: the mounts made here end with it).
#   tests/package/in_root.sh ROOT WORK DEMO_DATA
# The X display, the session and accessibility buses and the demo service run outside the root;
# the root sees the display's socket and the buses' folder through bind mounts, and the demo service
# on loopback. VELORIX_CAPTURAS=<folder> keeps screenshots of the sign-in screen and the catalog.
set -euo pipefail
r=$1 work=$2 data=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
start=$SECONDS
step() { printf '[in root %3ds] %s\n' $((SECONDS - start)) "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
children=()
stop_children() {
  # The accessibility bus launcher's own bus daemon first, then the children, last started first.
  for ((i = ${#children[@]} - 1; i >= 0; i--)); do
    pkill -P "${children[i]}" 2>/dev/null || true
    kill "${children[i]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap stop_children EXIT

mount -t proc proc "$r/proc"
mount --rbind /dev "$r/dev"
mount --rbind -o ro /sys "$r/sys"

user=ana
uid=$(chroot "$r" id -u "$user")
gid=$(chroot "$r" id -g "$user")
home=$(chroot "$r" sh -c "getent passwd $user | cut -d: -f6")

# The user's runtime folder, shared with the root at the same path: the buses' sockets live there.
run=$work/run
install -d -m 700 -o "$uid" -g "$gid" "$run"
mkdir -p "$r$run" "$r/tmp/.X11-unix"
mount --bind "$run" "$r$run"

display=200
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
children+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"
export DISPLAY=:$display

# The session bus belongs to the user, as on a desktop; root (this test) may join it to read the
# accessibility tree. The accessibility bus lets in its owner and root.
cat > "$run/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
CONF
export DBUS_SESSION_BUS_ADDRESS=unix:path=$run/bus
as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups env HOME="$run" XDG_RUNTIME_DIR="$run")
"${as_user[@]}" dbus-daemon --nofork --config-file="$run/session.conf" --address="$DBUS_SESSION_BUS_ADDRESS" &
children+=($!)
for _ in $(seq 100); do [ -S "$run/bus" ] && break; sleep 0.1; done
"${as_user[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately &
children+=($!)
for _ in $(seq 100); do ls "$run"/at-spi/bus* >/dev/null 2>&1 && break; sleep 0.1; done

python3 "$root/demo/server.py" --port 0 --recordings-port 0 --data "$data" > "$work/demo.log" &
children+=($!)
for _ in $(seq 100); do grep -q READY "$work/demo.log" && break; sleep 0.1; done
origin=$(sed -n 's/^READY \(http[^ ]*\).*/\1/p' "$work/demo.log" | head -n 1)
[ -n "$origin" ] || fail "the demo service did not start"
step "display :$display, buses and demo service ($origin) ready"

# What a session started from the menu gives the app, plus the demo service's address and the
# accessibility switch.
exec_line=$(sed -n 's/^Exec=//p' "$r/usr/share/applications/org.velorix.Velorix.desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$r/usr/share/applications/org.velorix.Velorix.desktop")
in_root_as_user=(chroot --userspec="$user:$user" "$r" env -i HOME="$home" USER="$user" LOGNAME="$user"
                 SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY"
                 XDG_RUNTIME_DIR="$run" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
marker=$work/before-run
touch "$marker"
/usr/bin/python3 "$here/installed_app.py" --wm-class "$wm_class" ${VELORIX_CAPTURAS:+--capturas "$VELORIX_CAPTURAS"} -- \
  "${in_root_as_user[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 VELORIX_SIGN_IN_SERVER_URL="$origin" \
  VELORIX_CATALOG_SERVER_URL="$origin" VELORIX_LOGO_IMAGE_URL="$origin/logo.png" $exec_line
store=$r$home/.config/Velorix/velorix.conf
grep -q '^favoritos_v1=.*pelicula_' "$store" || fail "no favourite in $store"
[ "$(stat -c %u "$store")" = "$uid" ] || fail "$store does not belong to $user"
written=$(find "$r/usr" "$r/etc" "$r/opt" -newer "$marker" 2>/dev/null || true)
[ -z "$written" ] || fail "the app wrote outside the user's folders: $written"
step "as $user: sign-in screen, catalog, a favourite in ~/.config/Velorix/velorix.conf, a movie opened"

# Without libmpv the app says so in its framed block and opens no window.
chroot "$r" dpkg --remove --force-depends libmpv2 >/dev/null 2>&1
set +e
out=$(timeout 60 "${in_root_as_user[@]}" $exec_line 2>"$work/no-mpv.err")
status=$?
set -e
rule=$(printf -- '-%.0s' $(seq 80))
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "without libmpv the app ended with status $status"
[ "$(head -n 1 <<<"$out")" = "$rule" ] && [ "$(tail -n 1 <<<"$out")" = "$rule" ] && grep -q libmpv <<<"$out" \
  || fail "without libmpv the app printed: $out"
step "without libmpv: the framed message, status $status"

# Uninstalling leaves the user's favourites alone.
chroot "$r" env DEBIAN_FRONTEND=noninteractive apt-get purge --yes velorix >/dev/null
[ ! -e "$r/usr/bin/velorix" ] || fail "velorix is still installed"
grep -q '^favoritos_v1=.*pelicula_' "$store" || fail "uninstalling took the favourites"
step "uninstalled; the favourites stay"
