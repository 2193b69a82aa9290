#!/usr/bin/env python3
"""Runs the Windows test executables of a cross build under Wine, one at a time.

Called by scripts/windows/test.sh, which sets up Wine, the displays and the helpers. The tests and
their settings (environment, time limit, labels) come from CTest's own list of the build, so a test
added to tests/ runs here too. Prints one line per test (ran and passed, failed, or skipped and
why) and a closing count; exits 1 when a test that ran did not pass.
"""
import argparse
import json
import os
import queue
import re
import subprocess
import sys
import threading
import time

LOCK = threading.Lock()  # the workers' shared output

# Tests that stay out of the Wine run, and why. Anything not listed runs.
NOT_UNDER_WINE = {
    "demo_media": "makes the demo media with ffmpeg on the Linux side (test.sh runs it there)",
    "demo_service": "checks the Python demo service itself, not Windows code",
    "e2e_sign_in": "drives the app through the Linux accessibility bus (AT-SPI)",
}


def ctest_list(build):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                         capture_output=True, text=True).stdout
    tests = []
    for t in json.loads(out)["tests"]:
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        tests.append({
            "name": t["name"],
            "command": t.get("command", []),
            "env": props.get("ENVIRONMENT", []),
            "timeout": float(props.get("TIMEOUT", 120)),
            "labels": props.get("LABELS", []),
            "cwd": props.get("WORKING_DIRECTORY", build),
        })
    return tests


def test_skip(t, libmpv):
    """Why a test stays out of the Wine run, or None when it runs."""
    # CTest leaves the command out while the executable is not built yet: a test target is named after its test.
    exe = t["command"][0] if t["command"] else t["name"] + ".exe"
    if t["name"] in NOT_UNDER_WINE:
        return NOT_UNDER_WINE[t["name"]]
    if not exe.endswith(".exe"):
        return "not a Windows program: " + os.path.basename(exe)
    if "libmpv" in t["labels"] and not libmpv:
        return "loads libmpv, and no libmpv-2.dll was built"
    return None


def qt_totals(path):
    """(passed, failed, skipped, skip reasons, failure lines) from a Qt Test text log, or None."""
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return None
    m = re.search(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped", text, re.M)
    if not m:
        return None
    skips = re.findall(r"^SKIP\s*:\s*(\S+)\s*(.*)$", text, re.M)
    fails = re.findall(r"^FAIL!\s*:\s*(.*)$", text, re.M)
    return int(m[1]), int(m[2]), int(m[3]), skips, fails


def failure_text(line):
    """A failure line without its "Class::function(row)" head: a row named after a window is no
    window that failed to show."""
    return re.sub(r"^\w+::\w+(\(.*?\))?\s+", "", line, count=1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--logs")
    ap.add_argument("--phase", choices=["nowindow", "window"])
    ap.add_argument("--list-targets", action="store_true",
                    help="print the build targets of the tests that would run, and stop")
    ap.add_argument("--libmpv", action="store_true", help="libmpv-2.dll is available")
    ap.add_argument("--scale", type=float, default=2.0, help="time-limit factor under Wine")
    ap.add_argument("--results", help="file the results are appended to (JSON lines)")
    ap.add_argument("-R", dest="regex", default="", help="only tests whose name matches")
    ap.add_argument("--wineprefixes", default="",
                    help="comma-separated Wine prefixes, one test at a time in each (default: $WINEPREFIX)")
    ap.add_argument("--displays", default="",
                    help="comma-separated X displays of the second and later prefixes' tests (default: $DISPLAY)")
    args = ap.parse_args()
    if args.list_targets:
        for t in ctest_list(args.build):
            if test_skip(t, args.libmpv) is None:
                print(t["name"])
        return 0
    os.makedirs(args.logs, exist_ok=True)

    jobs = []
    for t in ctest_list(args.build):
        name = t["name"]
        if args.regex and not re.search(args.regex, name):
            continue
        env_list = t["env"]
        window = not any(e == "QT_QPA_PLATFORM=offscreen" for e in env_list)
        exe = t["command"][0] if t["command"] else ""
        skip = test_skip(t, args.libmpv)
        # Each test runs in one phase; skips are reported once, with the no-window phase.
        if skip is not None:
            if args.phase == "nowindow":
                record(args.results, name, "skipped", skip, 0.0)
            continue
        moved = os.path.join(args.logs, "needs-window.txt")
        moved_here = os.path.exists(moved) and name in open(moved).read().split()
        if args.phase == "window" and moved_here:
            window = True
            env_list = [e for e in env_list if not e.startswith("QT_QPA_PLATFORM=")]
        elif window != (args.phase == "window"):
            continue
        if not exe:
            record(args.results, name, "failed", "not built", 0.0)
            continue
        jobs.append((t, exe, env_list, window))

    # One worker per Wine prefix, each with its own registry and Wine server; the longest time
    # limits start first, so the longest test does not start last.
    jobs.sort(key=lambda j: -j[0]["timeout"])
    pending = queue.Queue()
    for j in jobs:
        pending.put(j)

    def worker(prefix, display):
        while True:
            try:
                t, exe, env_list, window = pending.get_nowait()
            except queue.Empty:
                return
            run_one(args, t, exe, env_list, window, prefix, display)

    prefixes = args.wineprefixes.split(",") if args.wineprefixes else [os.environ["WINEPREFIX"]]
    # A window test takes the keyboard focus of its display: each prefix's tests get their own.
    displays = [os.environ.get("DISPLAY", "")] + [d for d in args.displays.split(",") if d]
    displays += displays[-1:] * (len(prefixes) - len(displays))
    workers = [threading.Thread(target=worker, args=pd) for pd in zip(prefixes, displays)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()


def run_one(args, t, exe, env_list, window, prefix, display):
    name = t["name"]
    env = dict(os.environ)
    env["WINEPREFIX"] = prefix
    env["DISPLAY"] = display
    for e in env_list:
        k, _, v = e.partition("=")
        if k in ("LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            continue
        env[k] = v
    # Wine cannot compile Qt's Direct3D shaders: nothing would be drawn through Direct3D, and that
    # path has ended a test in an access violation. Window tests draw with OpenGL; the offscreen
    # platform has no OpenGL on Windows, so the no-window tests build their scene graph as usual
    # and hand it to Qt's null graphics backend.
    env["QSG_RHI_BACKEND"] = "opengl" if window else "null"
    # The frame-counting tests were proven under Wine with the basic render loop; the app's own
    # exit with the threaded loop (the one it uses on Windows) is test_startup's.
    env["QSG_RENDER_LOOP"] = "basic"
    # A fresh preferences store per test, as the per-test XDG folders give on Linux.
    subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Velorix", "/f"], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = os.path.join(args.logs, name + ".txt")
    log = os.path.join(args.logs, name + ".log")
    if os.path.exists(out):
        os.remove(out)
    limit = t["timeout"] * args.scale
    start = time.monotonic()
    with open(log, "w") as lf:
        # Qt Test prints nothing when its output is redirected under Wine: it writes a file.
        p = subprocess.Popen(["wine", exe] + t["command"][1:] + ["-o", out + ",txt"], cwd=t["cwd"],
                             env=env, stdout=lf, stderr=subprocess.STDOUT, start_new_session=True)
        rc, timed_out, finished = wait_for_exit(p, out, start + limit)
    took = time.monotonic() - start
    totals = qt_totals(out)
    with open(log, errors="replace") as f:
        output = f.read()
    # Wine ends a process that met an unhandled access violation (0xC0000005) with the low byte of
    # that code; Qt Test and Wine say so on the output when they can.
    crashed = rc == 5 or any(
        s in output for s in ("A crash occurred", "Unhandled page fault", "Unhandled exception"))
    if timed_out:
        why = f"no exit within {EXIT_GRACE:.0f} s of its last function" if finished else f"no exit after {limit:.0f} s"
        if totals:
            why += f" (its functions had finished: {totals[0]} passed, {totals[1]} failed)"
        record(args.results, name, "failed", why, took)
    elif args.phase == "nowindow" and totals and totals[1] and any(
            "Exposed" in m or "open()" in m or "window" in m.lower() for m in map(failure_text, totals[4])):
        # A test that failed waiting for its window runs again with the window tests, on the
        # windows platform.
        with LOCK, open(os.path.join(args.logs, "needs-window.txt"), "a") as f:
            f.write(name + "\n")
        with LOCK:
            print(f"  {'MOVED':8} {name:32} {took:6.1f} s  its window never showed offscreen: runs again with the window tests", flush=True)
    elif totals is None:
        record(args.results, name, "failed",
               f"exit {rc}{', access violation' if crashed else ''}, no Qt Test totals (see {log})", took)
    else:
        passed, failed, skipped, skips, fails = totals
        detail = f"{passed} passed, {failed} failed, {skipped} skipped"
        if skips:
            reasons = sorted({r for _, r in skips})
            detail += "; skips: " + " | ".join(reasons)
        if fails:
            detail += "; first failure: " + fails[0]
        ok = rc == 0 and failed == 0
        if not ok and failed == 0:
            detail += f"; exit {rc}"
        record(args.results, name, "passed" if ok else "failed", detail, took)


# A test whose functions have all reported gets this long to exit: a process that hangs in its
# exit costs this, not its whole time limit.
EXIT_GRACE = 30.0


def wait_for_exit(p, out, deadline):
    """(exit code or None, timed out, its functions had finished) once the test ends or is killed."""
    finished_at = None
    while True:
        try:
            return p.wait(timeout=0.5), False, finished_at is not None
        except subprocess.TimeoutExpired:
            pass
        now = time.monotonic()
        if finished_at is None and os.path.exists(out):
            # The marker is the log's next-to-last line: its tail is enough.
            with open(out, "rb") as f:
                f.seek(max(0, os.path.getsize(out) - 512))
                if b"********* Finished testing" in f.read():
                    finished_at = now
        if now > deadline or (finished_at is not None and now - finished_at > EXIT_GRACE):
            os.killpg(p.pid, 9)
            p.wait()
            return None, True, finished_at is not None


def record(results, name, status, detail, took):
    with LOCK:
        with open(results, "a") as f:
            f.write(json.dumps({"name": name, "status": status, "detail": detail, "seconds": round(took, 1)}) + "\n")
        print(f"  {status.upper():8} {name:32} {took:6.1f} s  {detail}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
