#!/usr/bin/env bash
# The Debian package on a machine that has nothing but Debian 12 (.ci/run calls it; needs root for
# the chroot and deb.debian.org for the root's packages):
#  1. builds the package (reusing the suite's build folder, $VELORIX_BUILD_DIR or build/) and checks
#     what it holds: the program and its desktop files under /usr, no test data, no demo service,
#     no path of this machine's folders in any file;
#  2. makes a minimal Debian 12 root and installs the package there with apt, which fails on a
#     missing Depends; the menu entry and the AppStream description must pass their validators;
#  3. as an ordinary user of that root, starts the command of the menu entry on a virtual display
#     against the demo service on loopback (tests/package/in_root.sh): sign-in, catalog, a favourite,
#     a movie played; with libmpv removed, the framed message; after uninstalling, the favourites stay.
# Prints the time of each step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELORIX_BUILD_DIR:-$root/build}
start=$SECONDS
step() { printf '[%3ds] %s\n' $((SECONDS - start)) "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

"$root/scripts/install-deps.sh"
deb=$(VELORIX_BUILD_DIR=$build "$root/scripts/package.sh" | tail -n 1)
step "built $(basename "$deb"): $(du -k "$deb" | cut -f 1) KB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

# 1. Contents.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
stray=$(grep -vE '^\./(usr/(bin/(velorix)?|share/((applications|metainfo|icons/hicolor|doc/velorix)/.*|icons/|doc/)?)?)?$' <<<"$contents" || true)
[ -z "$stray" ] || fail "the package holds files outside its places: $stray"
if grep -iE 'demo|test|\.py$|/tmp|/root' <<<"$contents"; then fail "the package holds test or demo files"; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/velorix-package.XXXXXX")
chmod 755 "$work" # the root's user reaches its runtime folder in here
cleanup() {
  # The root's mounts live in the private namespace of in_root.sh and end with it; never delete
  # through a mount that outlived it.
  if grep -q " $work/" /proc/mounts; then echo "left $work in place: something is still mounted there" >&2; return; fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$work/pkg"
while IFS= read -r file; do
  leaks=$(strings -a "$file" | grep -E "/tmp|/root|/home/|$root|$build" || true)
  [ -z "$leaks" ] || fail "${file#"$work/pkg"} names folders of the machine that built it: $leaks"
done < <(find "$work/pkg" -type f)
step "contents checked"

# 2. A minimal Debian 12 root with the package installed by apt. The root is thrown away, so dpkg
# skips fsync and leaves out manuals and translations.
export START=$(( $(date +%s) - (SECONDS - start) ))
mmdebstrap --variant=minbase --mode=root --dpkgopt=force-unsafe-io \
  --dpkgopt='path-exclude=/usr/share/man/*' --dpkgopt='path-exclude=/usr/share/locale/*' \
  --customize-hook='echo "[$(( $(date +%s) - START ))s] minimal Debian 12 root made"' \
  --customize-hook="copy-in $deb /tmp" \
  --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install --yes --no-install-recommends /tmp/$(basename "$deb")" \
  --customize-hook='chroot "$1" useradd --create-home --shell /bin/bash ana' \
  bookworm "$work/root" http://deb.debian.org/debian
r=$work/root
step "package installed in the root with apt: $(chroot "$r" dpkg-query -W -f '${Installed-Size}' velorix) KB installed, root $(du -sm "$r" | cut -f 1) MB"

id=org.velorix.Velorix
desktop=$r/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$r/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
for icon in 48x48/apps/$id.png 128x128/apps/$id.png 256x256/apps/$id.png scalable/apps/$id.svg; do
  [ -s "$r/usr/share/icons/hicolor/$icon" ] || fail "icon missing: $icon"
done
grep -qx "Icon=$id" "$desktop" || fail "the menu entry names another icon"
step "menu entry, AppStream description and icons valid"

# 3. The installed app as the root's user.
"$root/demo/make-media.sh" "$build/demo-data" >/dev/null
unshare --mount --propagation private -- "$root/tests/package/in_root.sh" "$r" "$work" "$build/demo-data"
step "done"
