#!/usr/bin/env python3
"""Self-test for the demo service: python3 demo/test_server.py

Starts server.py on a free loopback port against a small hand-made data dir
(no ffmpeg needed), then talks real HTTP to it.
"""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from urllib.parse import urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "server.py")
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import server  # noqa: E402


class DemoServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = tempfile.mkdtemp(prefix="velorix-demo-test-")
        os.makedirs(os.path.join(cls.data, "media", "ua"))
        os.makedirs(os.path.join(cls.data, "media", "hls"))
        with open(os.path.join(cls.data, "media", "hls", "index.m3u8"), "w") as f:
            f.write("#EXTM3U\n")
        with open(os.path.join(cls.data, "media", "hls", "seg000.ts"), "wb") as f:
            f.write(b"G" * 188)
        os.makedirs(os.path.join(cls.data, "posters"))
        cls.blob = bytes(range(256)) * 40  # 10240 bytes, every offset recognisable
        with open(os.path.join(cls.data, "media", "corto.mp4"), "wb") as f:
            f.write(cls.blob)
        with open(os.path.join(cls.data, "media", "ua", "index.m3u8"), "w") as f:
            f.write("#EXTM3U\n")
        with open(os.path.join(cls.data, "media", "ua", "seg000.ts"), "wb") as f:
            f.write(b"G" * 188)
        with open(os.path.join(cls.data, "logo.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
        cls.proc = subprocess.Popen(
            [sys.executable, SERVER, "--port", "0", "--recordings-port", "0", "--data", cls.data],
            stdout=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline().strip()
        if not line.startswith("READY http://127.0.0.1:"):
            cls.proc.kill()
            raise RuntimeError("unexpected first line: %r" % line)
        cls.origin = line.split(" ", 1)[1]
        cls.port = int(cls.origin.rsplit(":", 1)[1])
        cls.recordings_port = int(cls.proc.stdout.readline().strip().rsplit(":", 1)[1])

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(timeout=10)
        cls.proc.stdout.close()
        shutil.rmtree(cls.data, ignore_errors=True)

    def request(self, method, path, body=None, headers=None, port=None):
        conn = http.client.HTTPConnection("127.0.0.1", port or self.port, timeout=10)
        try:
            conn.request(method, path, body=body, headers=headers or {})
            resp = conn.getresponse()
            return resp.status, dict(resp.getheaders()), resp.read()
        finally:
            conn.close()

    def login(self, user, password):
        body = json.dumps({"username": user, "password": password})
        status, headers, data = self.request("POST", "/api/login_app.php", body,
                                             {"Content-Type": "application/json"})
        self.assertEqual(status, 200)
        self.assertEqual(headers["Content-Type"], "application/json; charset=utf-8")
        return data.decode("utf-8")

    def test_ready_line_origin(self):
        self.assertEqual(self.origin, "http://127.0.0.1:%d" % self.port)

    def test_login_success_keeps_member_order(self):
        self.assertEqual(self.login("demo", "velorix"),
                         '{"success": true, "user": {"username": "Demo"}, "message": "Bienvenido"}')

    def test_login_name_case_insensitive_password_exact(self):
        reply = json.loads(self.login("MARIA.Lopez", "clave123"))
        self.assertEqual(reply["user"]["username"], "María López")
        reply = json.loads(self.login("JPEREZ", "PERU2026"))
        self.assertEqual(reply, {"success": False, "message": "Usuario o contraseña incorrectos"})

    def test_login_bad_body(self):
        for body in ("not json", "[1, 2]"):
            status, _, data = self.request("POST", "/api/login_app.php", body)
            self.assertEqual(status, 400)
            self.assertIn("message", json.loads(data))

    def test_config_member_order(self):
        status, headers, data = self.request("GET", "/config.php")
        self.assertEqual(status, 200)
        self.assertEqual(headers["Content-Type"], "application/json")
        doc = json.loads(data)
        self.assertEqual(list(doc), ["dominio_iptv_actual", "banner"])
        self.assertEqual(list(doc["banner"]), ["titulo", "subtitulo", "url"])
        self.assertEqual(doc["dominio_iptv_actual"], self.origin)
        self.assertEqual(doc["banner"]["url"], "https://cdn.velorix.example/media/hls/index.m3u8")

    def test_catalogue_documents(self):
        status, _, data = self.request("GET", "/pelisapp.json")
        self.assertEqual(status, 200)
        movies = json.loads(data)
        self.assertGreaterEqual(len(movies), 30)
        self.assertTrue(any("titulo" not in m for m in movies))
        self.assertTrue(all(m["poster"].startswith(self.origin + "/posters/") for m in movies))
        status, _, data = self.request("GET", "/series.json")
        orders = [list(s["temporadas"]) for s in json.loads(data)]
        self.assertIn(["10", "2", "1"], orders)
        status, _, data = self.request("GET", "/canalesenvivo.json")
        self.assertEqual(status, 200)
        self.assertTrue(json.loads(data))

    def test_channels_and_live_playlists(self):
        channels = json.loads(self.request("GET", "/canalesenvivo.json")[2])
        self.assertGreaterEqual(len(channels), 24)
        names = [c.get("nombre") for c in channels]
        self.assertTrue({"TV Uno", "Canal tv", "Perú Mágico", "Peru Deportes", None, 7} <= set(names))
        self.assertTrue(any("logo" not in c for c in channels))
        path = urlsplit(channels[0]["url"]).path
        self.assertTrue(path.startswith("/media/live/"), path)
        # Without the demo clip there is nothing to loop over.
        self.assertEqual(self.request("GET", path)[0], 404)
        hls = os.path.join(self.data, "media", "hls")
        os.makedirs(hls, exist_ok=True)
        with open(os.path.join(hls, "index.m3u8"), "w") as f:
            f.write("#EXTM3U\n#EXT-X-TARGETDURATION:2\n"
                    + "".join("#EXTINF:2.000000,\nseg%03d.ts\n" % i for i in range(3)) + "#EXT-X-ENDLIST\n")
        status, headers, data = self.request("GET", path)
        self.assertEqual((status, headers["Content-Type"]), (200, "application/vnd.apple.mpegurl"))
        text = data.decode("utf-8")
        self.assertNotIn("#EXT-X-ENDLIST", text)
        segments = [line for line in text.splitlines() if line and not line.startswith("#")]
        self.assertEqual(len(segments), 5)
        self.assertTrue(all(s.startswith("/media/hls/seg") for s in segments))

    def test_live_window_loops_with_discontinuities(self):
        vod = "".join("#EXTINF:2.000000,\nseg%03d.ts\n" % i for i in range(3))
        lines = server.live_playlist(vod, 20.5).splitlines()  # segments 6..10 of a 3-segment loop
        self.assertIn("#EXT-X-MEDIA-SEQUENCE:6", lines)
        self.assertIn("#EXT-X-DISCONTINUITY-SEQUENCE:2", lines)
        self.assertEqual([l for l in lines if not l.startswith("#")],
                         ["/media/hls/seg%03d.ts" % (n % 3) for n in range(6, 11)])
        self.assertEqual(lines.count("#EXT-X-DISCONTINUITY"), 1)  # before 9, not before 6 (the first)

    def test_range_request(self):
        status, headers, data = self.request("GET", "/media/corto.mp4", headers={"Range": "bytes=100-199"})
        self.assertEqual(status, 206)
        self.assertEqual(headers["Content-Range"], "bytes 100-199/%d" % len(self.blob))
        self.assertEqual(headers["Content-Type"], "video/mp4")
        self.assertEqual(data, self.blob[100:200])
        status, headers, data = self.request("GET", "/media/corto.mp4")
        self.assertEqual((status, headers["Accept-Ranges"], data), (200, "bytes", self.blob))
        status, headers, _ = self.request("GET", "/media/corto.mp4", headers={"Range": "bytes=999999-"})
        self.assertEqual(status, 416)

    def test_user_agent_gate(self):
        for path in ("/media/ua/index.m3u8", "/media/ua/seg000.ts"):
            self.assertEqual(self.request("GET", path, headers={"User-Agent": "libmpv"})[0], 403)
            status, headers, _ = self.request("GET", path, headers={"User-Agent": "Mozilla/5.0 (X11)"})
            self.assertEqual(status, 200)
        self.assertEqual(headers["Content-Type"], "video/mp2t")

    def test_traversal_and_unknown(self):
        for path in ("/media/../logo.png", "/media/%2e%2e/%2e%2e/etc/passwd", "/posters//etc/passwd",
                     "/media/..%2f..%2fetc/passwd", "/posters/missing.png", "/nothing"):
            self.assertEqual(self.request("GET", path)[0], 404, path)
        self.assertEqual(self.request("GET", "/logo.png")[0], 200)

    def test_recordings_document(self):
        status, headers, body = self.request("GET", "/api.php")
        self.assertEqual(status, 200)
        doc = json.loads(body)
        self.assertEqual(list(doc)[:2], ["Novelas", "Programación Cultural"])
        self.assertEqual(doc["Especiales"], {})
        self.assertNotIsInstance(doc["Archivo"], dict)
        self.assertNotIn("capitulos", doc["Novelas"]["sin-capitulos"])

    def test_recordings_streams_decode_each_segment(self):
        get = lambda path: self.request("GET", path, port=self.recordings_port)[0]
        self.assertEqual(get("/Novelas/20260705/playlist.m3u8"), 200)
        self.assertEqual(get("/Novelas/20260705/seg000.ts"), 200)
        self.assertEqual(get("/Programaci%C3%B3n%20Cultural/20260701/playlist.m3u8"), 200)
        for path in ("/Novelas/20260705.mp4/playlist.m3u8", "/Novelas/19990101/playlist.m3u8",
                     "/Novelas%2F20260705/playlist.m3u8", "/Novelas/20260705/../../logo.png",
                     "/Novelas/20260705/index.m3u8", "/Programaci%F3n%20Cultural/20260701/playlist.m3u8"):
            self.assertEqual(get(path), 404, path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
