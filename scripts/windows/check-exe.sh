#!/usr/bin/env bash
# Checks what velorix.exe carries, by reading the file (no Windows needed): a GUI program, its icon
# in every size Windows asks for, a version resource with the project's version, and a manifest
# (Windows 10 and 11, common controls 6, long paths).
#   scripts/windows/check-exe.sh velorix.exe VERSION
set -euo pipefail
exe=$1
version=$2
fail() { echo "velorix.exe check FAILED: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/velorix-exe.XXXXXX")
trap 'rm -rf "$work"' EXIT

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a Windows GUI program"

# The icon group, as the .ico it was made from (16 to 256 pixels, 256 stored as PNG).
wrestool -x --type=14 "$exe" > "$work/velorix.ico" || fail "no icon resource"
sizes=$(icotool -l "$work/velorix.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | uniq | xargs)
[ "$sizes" = "16 24 32 48 64 256" ] || fail "icon sizes are \"$sizes\", not 16 24 32 48 64 256"

# The version resource's strings.
info=$("$(dirname "$0")/pe_version.py" "$exe") || fail "no version resource"
for want in CompanyName=Velorix FileDescription=Velorix ProductName=Velorix FileVersion="$version" \
            ProductVersion="$version"; do
    grep -qx "$want" <<<"$info" || { echo "$info"; fail "version resource: no $want"; }
done

# The manifest Windows reads before the program starts.
wrestool -x --raw --type=24 "$exe" > "$work/manifest.xml" || fail "no manifest"
grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$work/manifest.xml" || fail "manifest: Windows 10/11 not declared"
grep -A1 'name="Microsoft.Windows.Common-Controls"' "$work/manifest.xml" | grep -q 'version="6.0.0.0"' \
    || fail "manifest: no common controls 6"
grep -q '<longPathAware[^>]*>true</longPathAware>' "$work/manifest.xml" || fail "manifest: not long-path aware"
echo "velorix.exe check: Windows GUI program; icon $sizes px; version $version (CompanyName, FileDescription," \
     "ProductName, FileVersion, ProductVersion); manifest: Windows 10/11, common controls 6, long paths"
