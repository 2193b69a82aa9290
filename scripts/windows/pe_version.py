#!/usr/bin/env python3
"""Prints the version strings of a Windows program or installer, one "Key=Value" a line, read from
its version resource (VS_VERSIONINFO, as `wrestool -x --raw --type=16` extracts it).

    scripts/windows/pe_version.py FILE.exe [KEY]     (KEY: print that value alone; exit 1 if absent)
"""
import re
import subprocess
import sys

# The StringFileInfo keys Windows shows in a program's Properties.
KEYS = ("CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
        "OriginalFilename", "ProductName", "ProductVersion")


def strings(path):
    raw = subprocess.run(["wrestool", "-x", "--raw", "--type=16", path], check=True, capture_output=True).stdout
    # Each entry is a small header, the key and the value as NUL-ended UTF-16 strings, padded to
    # 32-bit boundaries with NULs.
    text = raw.decode("utf-16-le", errors="replace")
    found = (re.search(re.escape(k) + "\0+([^\0]*)\0", text) for k in KEYS)
    return {k: m[1] for k, m in zip(KEYS, found) if m}


def main():
    values = strings(sys.argv[1])
    if len(sys.argv) > 2:
        if sys.argv[2] not in values:
            sys.exit(1)
        print(values[sys.argv[2]])
        return
    for key, value in values.items():
        print(f"{key}={value}")


if __name__ == "__main__":
    main()
