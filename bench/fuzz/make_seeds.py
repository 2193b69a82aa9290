#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the demo service's own documents.

Each seed is a "Content-Type" line, a newline, then the body (see tests/fuzz/recorridos.h).
Usage: make_seeds.py OUTDIR  -> OUTDIR/<target>/<n>
"""
import json
import os
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(root, "demo"))
import catalog_data  # noqa: E402

ORIGIN = "http://127.0.0.1:8787"
STREAMING = catalog_data.DEFAULT_STREAMING_ORIGIN
UTF8 = b"application/json; charset=utf-8"
LATIN1 = b"text/plain"


def body(obj):
    return json.dumps(obj, ensure_ascii=False).encode("utf-8")


def seeds():
    recordings = catalog_data.recordings(ORIGIN)
    yield "login", UTF8, body({"success": True, "user": {"username": "Demo"}, "message": "Bienvenido"})
    yield "login", UTF8, body({"success": False, "message": "Usuario o contraseña incorrectos"})
    yield "login", UTF8, body({"success": False})
    yield "configuracion", UTF8, body(catalog_data.config(ORIGIN, STREAMING))
    flat = {"dominio_iptv_actual": ORIGIN, "banner_titulo": "T", "banner_subtitulo": "S", "banner_url": "u"}
    yield "configuracion", UTF8, body(flat)
    movies = catalog_data.movies(ORIGIN, STREAMING)
    series = catalog_data.series(ORIGIN, STREAMING)
    yield "listas", UTF8, body(movies)
    yield "listas", UTF8, body(series)
    yield "listas", UTF8, body(movies[:2] + series[:2])
    yield "grabaciones", UTF8, body(recordings)
    if hasattr(catalog_data, "channels"):
        yield "canales", UTF8, body(catalog_data.channels(ORIGIN, STREAMING))
    for category in recordings.values():
        if isinstance(category, dict):
            for programme in category.values():
                if "capitulos" in programme:
                    yield "capitulos", UTF8, body(programme["capitulos"])
    # The same text without a charset: read as Latin-1.
    yield "listas", LATIN1, json.dumps(movies[:3]).encode("latin-1", "replace")


def main():
    out = sys.argv[1]
    count = {}
    for target, ctype, data in seeds():
        n = count.get(target, 0)
        count[target] = n + 1
        os.makedirs(os.path.join(out, target), exist_ok=True)
        with open(os.path.join(out, target, "seed%02d" % n), "wb") as f:
            f.write(ctype + b"\n" + data)
    print(" ".join("%s:%d" % kv for kv in sorted(count.items())))


if __name__ == "__main__":
    main()
