#!/usr/bin/env python3
"""Runs qmlcachegen and puts its output in one order.

Qt 6.4's qmlcachegen declares each compiled function's temporaries (the block of declarations
that follows "Q_UNUSED(argumentsPtr)") in an order that follows pointer values, so the same QML
compiles to differently ordered C++ on every run and no compiler cache ever serves it. Each of those
declarations is either bare or copies one of the function's arguments, none refers to another, so
sorting them changes nothing but the text.
    stable_qmlcachegen.py QMLCACHEGEN ARGS...
"""
import re
import subprocess
import sys

DECLARATION = re.compile(r"^[A-Za-z_][\w:<>, ]*[ *&]+r\d+_\d+(?P<init> = [^;]*)?;$")
TEMPORARY = re.compile(r"\br\d+_\d+\b")


def independent_declaration(line):
    m = DECLARATION.match(line)
    return bool(m) and not line.startswith("return ") and not TEMPORARY.search(m.group("init") or "")


def stable(text):
    lines = text.split("\n")
    out, i = [], 0
    while i < len(lines):
        out.append(lines[i])
        if lines[i] == "Q_UNUSED(argumentsPtr)":
            j = i + 1
            while j < len(lines) and independent_declaration(lines[j]):
                j += 1
            out.extend(sorted(lines[i + 1:j]))
            i = j
        else:
            i += 1
    return "\n".join(out)


def main():
    tool, args = sys.argv[1], sys.argv[2:]
    rc = subprocess.call([tool] + args)
    if rc != 0 or "-o" not in args:
        return rc
    path = args[args.index("-o") + 1]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    ordered = stable(text)
    if ordered != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(ordered)
    return 0


if __name__ == "__main__":
    sys.exit(main())
