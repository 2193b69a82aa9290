#!/usr/bin/env python3
"""Local demo service for Velorix: login, catalogue documents, posters and media.

    python3 demo/server.py --port 8787 --data DIR [--streaming-origin URL] [--verbose]
                           [--recordings-port 1935]

Binds 127.0.0.1 only and prints "READY http://127.0.0.1:<port>" once listening, then
"RECORDINGS http://127.0.0.1:<port>" for the recordings streaming server (a second listener;
0 picks a free port, a negative port leaves it out).
DIR comes from demo/make-media.sh; without it the JSON endpoints still work.
"""

import argparse
import errno
import json
import os
import signal
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

# Keep the source tree free of __pycache__ litter.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalog_data  # noqa: E402

JSON_UTF8 = "application/json; charset=utf-8"
MAX_BODY = 64 * 1024
CHUNK = 64 * 1024
UA_GATE_PREFIX = "/media/ua/"
UA_GATE_TOKEN = "Mozilla/5.0"

MIME_TYPES = {
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".m3u8": "application/vnd.apple.mpegurl",
    ".ts": "video/mp2t",
    ".mp4": "video/mp4",
    ".m4s": "video/iso.segment",
    ".vtt": "text/vtt; charset=utf-8",
}


def dump(obj):
    return json.dumps(obj, ensure_ascii=False).encode("utf-8")


class DemoServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, data_dir, streaming_origin, verbose):
        super().__init__(("127.0.0.1", port), DemoHandler)
        self.data_dir = os.path.realpath(data_dir) if data_dir else None
        self.verbose = verbose
        self.origin = "http://127.0.0.1:%d" % self.server_address[1]
        so = streaming_origin.rstrip("/")
        # The documents never change while running, so encode them once.
        self.documents = {
            "/config.php": ("application/json", dump(catalog_data.config(self.origin, so))),
            "/pelisapp.json": (JSON_UTF8, dump(catalog_data.movies(self.origin, so))),
            "/series.json": (JSON_UTF8, dump(catalog_data.series(self.origin, so))),
            "/canalesenvivo.json": (JSON_UTF8, dump(catalog_data.channels(self.origin, so))),
            "/api.php": (JSON_UTF8, dump(catalog_data.recordings(self.origin))),
        }


class DemoHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "VelorixDemo/1.0"

    def version_string(self):
        return self.server_version

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s %s\n" % (self.log_date_time_string(), fmt % args))

    # --- plumbing -------------------------------------------------------

    def _send(self, status, ctype, body, extra=None, head_only=False):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def _json(self, status, obj, head_only=False):
        self._send(status, JSON_UTF8, dump(obj), head_only=head_only)

    def _not_found(self, head_only=False):
        self._json(404, {"error": "No encontrado"}, head_only)

    def _path(self):
        return urlsplit(self.path).path

    # --- methods --------------------------------------------------------

    def do_GET(self):
        self._get(head_only=False)

    def do_HEAD(self):
        self._get(head_only=True)

    def do_POST(self):
        path = self._path()
        if path != "/api/login_app.php":
            if path in self.server.documents or path == "/logo.png":
                return self._method_not_allowed("GET, HEAD")
            return self._discard_body_and(self._not_found)
        self._login()

    def _method_not_allowed(self, allow):
        self._drain_body()
        self._send(405, JSON_UTF8, dump({"error": "Método no permitido"}), {"Allow": allow})

    def _discard_body_and(self, reply):
        self._drain_body()
        reply()

    def _drain_body(self):
        # Keep the connection usable for the next request on it.
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = 0
        if 0 < length <= MAX_BODY:
            self.rfile.read(length)
        elif length > MAX_BODY:
            self.close_connection = True

    def _get(self, head_only):
        path = self._path()
        doc = self.server.documents.get(path)
        if doc is not None:
            return self._send(200, doc[0], doc[1], {"Cache-Control": "no-cache"}, head_only)
        if path == "/api/login_app.php":
            return self._method_not_allowed("POST")
        if path == "/logo.png":
            return self._static("logo.png", head_only)
        if path.startswith(catalog_data.LIVE_PREFIX):
            return self._live(head_only)
        for prefix in ("/posters/", "/media/"):
            if path.startswith(prefix):
                if path.startswith(UA_GATE_PREFIX) and UA_GATE_TOKEN not in self.headers.get("User-Agent", ""):
                    return self._send(403, JSON_UTF8, dump({"error": "Acceso denegado"}), head_only=head_only)
                return self._static(path.lstrip("/"), head_only)
        self._not_found(head_only)

    # --- login ----------------------------------------------------------

    def _login(self):
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            self.close_connection = True
            return self._json(413 if length > MAX_BODY else 400,
                              {"success": False, "message": "Solicitud no válida"})
        raw = self.rfile.read(length) if length else b""
        try:
            body = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            body = None
        if not isinstance(body, dict):
            return self._json(400, {"success": False, "message": "Solicitud no válida"})
        name = catalog_data.find_account(body.get("username"), body.get("password"))
        if name is None:
            return self._json(200, {"success": False, "message": "Usuario o contraseña incorrectos"})
        self._json(200, {"success": True, "user": {"username": name}, "message": "Bienvenido"})

    # --- static files ---------------------------------------------------

    def _resolve(self, rel):
        root = self.server.data_dir
        if root is None:
            return None
        parts = unquote(rel).split("/")
        for p in parts:
            # No parent hops, no empty/absolute pieces, no Windows-style tricks.
            if p in ("", ".", "..") or "\\" in p or "\0" in p or ":" in p:
                return None
        full = os.path.realpath(os.path.join(root, *parts))
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def _static(self, rel, head_only):
        full = self._resolve(rel)
        if full is None:
            return self._not_found(head_only)
        ctype = MIME_TYPES.get(os.path.splitext(full)[1].lower(), "application/octet-stream")
        try:
            f = open(full, "rb")
        except OSError:
            return self._not_found(head_only)
        with f:
            size = os.fstat(f.fileno()).st_size
            start, end = 0, size - 1
            status = 200
            rng = self.headers.get("Range")
            if rng:
                parsed = parse_range(rng, size)
                if parsed == "unsatisfiable":
                    return self._send(416, JSON_UTF8, dump({"error": "Rango no válido"}),
                                      {"Content-Range": "bytes */%d" % size}, head_only)
                if parsed is not None:
                    start, end = parsed
                    status = 206
            length = end - start + 1 if size else 0
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(length))
            self.send_header("Accept-Ranges", "bytes")
            if status == 206:
                self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
            self.end_headers()
            if head_only or length == 0:
                return
            f.seek(start)
            remaining = length
            while remaining > 0:
                chunk = f.read(min(CHUNK, remaining))
                if not chunk:
                    break
                self.wfile.write(chunk)
                remaining -= len(chunk)

    # --- live channels ---------------------------------------------------

    def _live(self, head_only):
        # Every channel plays the same looping window over the HLS demo clip.
        vod = self._resolve("media/hls/index.m3u8")
        playlist = None
        if vod is not None:
            with open(vod, encoding="utf-8") as f:
                playlist = live_playlist(f.read(), time.time())
        if playlist is None:
            return self._not_found(head_only)
        self._send(200, MIME_TYPES[".m3u8"], playlist.encode("utf-8"), {"Cache-Control": "no-cache"}, head_only)

    def handle_one_request(self):
        # Players drop connections mid-transfer when they seek; that is normal.
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class RecordingsServer(ThreadingHTTPServer):
    """The recordings streaming server: every chapter of /api.php as an HLS stream at
    /<category>/<stream name>/playlist.m3u8, each path segment percent-decoded on its own.
    All chapters share the one demo HLS stream."""
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, data_dir, verbose):
        super().__init__(("127.0.0.1", port), RecordingsHandler)
        self.data_dir = os.path.realpath(data_dir) if data_dir else None
        self.verbose = verbose
        self.origin = "http://127.0.0.1:%d" % self.server_address[1]
        self.streams = catalog_data.recording_streams()


class RecordingsHandler(DemoHandler):
    def do_POST(self):
        self._discard_body_and(self._not_found)

    def _get(self, head_only):
        parts = self._path().split("/")
        try:
            # Split first, then decode: an encoded "/" stays inside its segment.
            parts = [unquote(p, errors="strict") for p in parts]
        except UnicodeDecodeError:
            return self._not_found(head_only)
        if len(parts) != 4 or parts[0] != "" or (parts[1], parts[2]) not in self.server.streams:
            return self._not_found(head_only)
        name = parts[3]
        if name == "playlist.m3u8":
            return self._static("media/hls/index.m3u8", head_only)
        if name.startswith("seg") and name.endswith(".ts") and name[3:-3].isdigit():
            return self._static("media/hls/" + name, head_only)
        self._not_found(head_only)


def parse_range(header, size):
    """(start, end) for a single byte range, "unsatisfiable", or None to ignore it."""
    unit, _, spec = header.partition("=")
    if unit.strip().lower() != "bytes" or "," in spec:
        return None  # multi-range is legal to ignore: answer with the whole file
    first, sep, last = spec.strip().partition("-")
    if not sep:
        return None
    try:
        if first == "":
            n = int(last)
            if n <= 0:
                return "unsatisfiable"
            return (max(0, size - n), size - 1) if size else "unsatisfiable"
        start = int(first)
        end = int(last) if last else size - 1
    except ValueError:
        return None
    if start < 0:
        return None
    if start >= size:
        return "unsatisfiable"
    if end < start:
        return None
    return start, min(end, size - 1)


LIVE_WINDOW = 5


def live_playlist(vod_text, now):
    """A live HLS playlist (no end tag) sliding over the segments of a VOD playlist in a loop.

    The window advances one segment per target duration of wall-clock time; each wrap back to the
    first segment is marked as a discontinuity, since its timestamps start over. None when the VOD
    playlist names no segment."""
    segments = []
    duration = None
    for line in vod_text.splitlines():
        line = line.strip()
        if line.startswith("#EXTINF:"):
            duration = float(line[len("#EXTINF:"):].split(",")[0])
        elif line and not line.startswith("#") and duration is not None:
            segments.append((duration, line))
            duration = None
    if not segments:
        return None
    count = len(segments)
    target = max(1, int(-(-max(d for d, _ in segments) // 1)))
    current = int(now // target)
    first = max(0, current - LIVE_WINDOW + 1)
    out = ["#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:%d" % target,
           "#EXT-X-MEDIA-SEQUENCE:%d" % first, "#EXT-X-DISCONTINUITY-SEQUENCE:%d" % (first // count)]
    for seq in range(first, current + 1):
        if seq % count == 0 and seq != first:
            out.append("#EXT-X-DISCONTINUITY")
        d, uri = segments[seq % count]
        out += ["#EXTINF:%.3f," % d, "/media/hls/" + uri]
    return "\n".join(out) + "\n"


def port_holder(port):
    """Which process listens on a TCP port, as "name (pid N)", read from /proc; None when it
    cannot be told (another user's process, or no /proc)."""
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                next(f)
                for line in f:
                    fields = line.split()
                    # local_address is HEX_IP:HEX_PORT; state 0A is LISTEN
                    if int(fields[1].rsplit(":", 1)[1], 16) == port and fields[3] == "0A":
                        inodes.add(fields[9])
        except (OSError, ValueError, IndexError, StopIteration):
            continue
    if not inodes:
        return None
    wanted = {"socket:[%s]" % i for i in inodes}
    for pid in filter(str.isdigit, os.listdir("/proc") if os.path.isdir("/proc") else []):
        try:
            for fd in os.listdir("/proc/%s/fd" % pid):
                if os.readlink("/proc/%s/fd/%s" % (pid, fd)) in wanted:
                    with open("/proc/%s/comm" % pid) as f:
                        return "%s (pid %s)" % (f.read().strip(), pid)
        except OSError:
            continue
    return None


def bind_or_exit(what, port, make):
    """Creates a listener, or ends the process with one plain line when its port is taken."""
    try:
        return make()
    except OSError as e:
        if e.errno != errno.EADDRINUSE:
            sys.stderr.write("demo service: cannot listen on 127.0.0.1:%d for the %s: %s\n"
                             % (port, what, e.strerror))
            sys.exit(1)
        holder = port_holder(port)
        sys.stderr.write("demo service: port %d (%s) is already taken by %s; stop it, or choose "
                         "another port\n" % (port, what, holder or "another program"))
        sys.exit(1)


def main():
    ap = argparse.ArgumentParser(description="Velorix demo service")
    ap.add_argument("--port", type=int, default=8787, help="0 picks a free port")
    ap.add_argument("--data", default=None, help="folder made by make-media.sh")
    ap.add_argument("--streaming-origin", default=catalog_data.DEFAULT_STREAMING_ORIGIN,
                    help="origin written into stream URLs (the client rewrites it)")
    ap.add_argument("--verbose", action="store_true", help="log requests to stderr")
    ap.add_argument("--recordings-port", type=int, default=1935,
                    help="port of the recordings streaming server (0 picks a free one, negative: none)")
    ap.add_argument("--exit-with-stdin", action="store_true",
                    help="stop when standard input closes (a test that dies takes the server with it)")
    args = ap.parse_args()

    if args.data and not os.path.isdir(args.data):
        sys.stderr.write("warning: %s does not exist; media and posters will 404\n" % args.data)

    server = bind_or_exit("catalog and sign-in", args.port,
                          lambda: DemoServer(args.port, args.data, args.streaming_origin, args.verbose))
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())

    recordings = None
    if args.recordings_port >= 0:
        recordings = bind_or_exit("recordings streaming server", args.recordings_port,
                                  lambda: RecordingsServer(args.recordings_port, args.data, args.verbose))

    worker = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True)
    worker.start()
    if recordings:
        threading.Thread(target=recordings.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
    sys.stdout.write("READY %s\n" % server.origin)
    if recordings:
        sys.stdout.write("RECORDINGS %s\n" % recordings.origin)
    sys.stdout.flush()

    if args.exit_with_stdin:
        # The parent holds the other end of the pipe; it closes however the parent ends.
        def watch_stdin():
            while sys.stdin.buffer.read(4096):
                pass
            stop.set()
        threading.Thread(target=watch_stdin, daemon=True).start()

    # Signals land on the main thread; shutting down from here avoids deadlocking serve_forever.
    while not stop.wait(1.0):
        pass
    server.shutdown()
    server.server_close()
    if recordings:
        recordings.shutdown()
        recordings.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
