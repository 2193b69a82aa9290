"""Invented sample catalogue for the Velorix demo service.

Everything here is made up. The documents are deliberately a little messy
(mixed id/year types, "url" instead of "stream", missing keys, odd season
ordering) because the client has to cope with exactly that kind of data.

Also used by make-media.sh to know which posters and channel logos to draw:
    python3 catalog_data.py --im-args OUTDIR   (NUL-separated convert args)
"""

import sys

DEFAULT_STREAMING_ORIGIN = "https://cdn.velorix.example"

# user name as typed (compared case-insensitively), password (exact),
# canonical name returned by the login endpoint
ACCOUNTS = [
    ("demo", "velorix", "Demo"),
    ("maria.lopez", "clave123", "María López"),
    ("jperez", "peru2026", "JPerez"),
]

STREAM_PATHS = {
    "hls": "/media/hls/index.m3u8",
    "sub": "/media/subtitulada.mp4",
    "corto": "/media/corto.mp4",
    "ua": "/media/ua/index.m3u8",
}

BANNER = {
    "titulo": "Final Liga 1: Alianza vs Melgar",
    "subtitulo": "En vivo • Transmisión Directa HD",
    "media": "hls",
}

# slug, title (None = key absent), genre, year, description (None = absent),
# media, link key. Ids and years alternate between numbers and strings on purpose.
_MOVIES = [
    ("ultimo-tren-cajamarca", "El último tren a Cajamarca", "Drama", 2019,
     "Un maquinista jubilado acepta un último viaje que le obliga a enfrentar su pasado.", "hls", "stream"),
    ("niebla-rimac", "Niebla sobre el Rímac", "Suspenso", 2021,
     "Una periodista investiga desapariciones que solo ocurren en noches de neblina.", "hls", "url"),
    ("casa-relojes-quietos", "La casa de los relojes quietos", "Misterio", 2020,
     "En una mansión donde ningún reloj avanza, tres hermanos buscan el testamento perdido.", "sub", "stream"),
    ("corazon-de-quinua", "Corazón de quinua", "Romance", 2022,
     "Una agrónoma y un chef de la capital se enamoran entre cosechas y recetas.", "hls", "stream"),
    ("operacion-guacamayo", "Operación Guacamayo", "Acción", 2018,
     "Un equipo de élite debe rescatar a un científico secuestrado en plena selva.", "hls", "url"),
    ("guardianes-faro-azul", "Los guardianes del faro azul", "Aventura", 2017,
     "Dos niños descubren que el viejo faro del pueblo esconde un mapa del tesoro.", "hls", "stream"),
    ("cumbia-detective", "Cumbia para un detective", "Comedia", 2023,
     "Un detective torpe se infiltra en una orquesta de cumbia para resolver un robo.", "corto", "stream"),
    ("marea-de-cobre", "Marea de cobre", "Drama", 2016,
     "Una familia de pescadores lucha contra la mina que amenaza su bahía.", "hls", "stream"),
    ("jardin-de-aurelia", "El jardín de Aurelia", "Drama", 2015,
     "Una anciana transforma un terreno baldío en el corazón de su barrio.", "hls", "url"),
    ("veinte-lunas-ayacucho", "Veinte lunas en Ayacucho", "Romance", 2020,
     "Cartas perdidas durante veinte meses reúnen a dos amantes separados por la distancia.", "hls", "stream"),
    ("codigo-titicaca", "Código Titicaca", "Acción", 2024,
     "Un criptógrafo descubre un mensaje cifrado en las islas flotantes del lago.", "ua", "stream"),
    ("abuela-astronauta", "La abuela astronauta", "Comedia", 2021,
     "A sus setenta y cinco años, Doña Clotilde gana un concurso para viajar al espacio.", "hls", "stream"),
    ("susurros-hacienda", "Susurros en la hacienda", "Terror", 2019,
     "Una restauradora escucha voces en las paredes de una antigua hacienda cañera.", "hls", "url"),
    ("paralelo-12-sur", "Paralelo 12 sur", "Ciencia ficción", 2022,
     "Una señal desconocida interrumpe todas las radios en una misma línea del mapa.", "hls", "stream"),
    ("tres-hermanas-volcan", "Tres hermanas y un volcán", "Comedia", 2018,
     "Tres hermanas que no se hablan heredan un hostal al pie de un volcán activo.", "hls", "stream"),
    ("cartografo-ciego", "El cartógrafo ciego", "Drama", 2014,
     "Un cartógrafo que pierde la vista dibuja de memoria el país que recorrió.", "hls", "stream"),
    ("danza-de-espejos", "Danza de espejos", "Suspenso", 2023,
     "Una bailarina sospecha que su doble está viviendo su vida.", "hls", "url"),
    ("pequenos-gigantes", "Pequeños gigantes del barrio", "Familiar", 2017,
     "Un equipo infantil de fútbol sin cancha se organiza para construir la suya.", "hls", "stream"),
    ("noche-del-colibri", "La noche del colibrí", "Terror", 2020,
     "Cada año, la noche del colibrí, alguien del pueblo olvida su propio nombre.", "hls", "stream"),
    ("rumbo-puerto-esperanza", "Rumbo a Puerto Esperanza", "Aventura", 2016,
     None, "hls", "stream"),
    ("silencio-tejados", "El silencio de los tejados", "Misterio", 2019,
     "Un gato, un cartero y una vecina curiosa resuelven un robo en los techos de la ciudad.", "hls", "url"),
    ("amor-tiempo-garua", "Amor en tiempo de garúa", "Romance", 2021,
     "Un invierno gris en la costa une a un músico callejero y una arquitecta.", "hls", "stream"),
    ("frontera-de-sal", "Frontera de sal", "Acción", 2022,
     "Un guardia del salar persigue a una banda de contrabandistas en el desierto.", "hls", "stream"),
    ("inventos-don-teofilo", "Los inventos de Don Teófilo", "Familiar", 2015,
     "Un inventor de pueblo construye máquinas imposibles con ayuda de su nieta.", "hls", "stream"),
    ("orbita-perdida", "Órbita perdida", "Ciencia ficción", 2024,
     "La tripulación de una estación orbital despierta sin recordar cómo llegó allí.", "hls", "url"),
    ("receta-mama-rosa", "La receta secreta de Mamá Rosa", "Comedia", 2023,
     "Cinco nietos compiten por heredar el cuaderno de recetas de la abuela.", "hls", "stream"),
    ("huellas-arena-roja", "Huellas en la arena roja", "Documental", 2018,
     "Un recorrido por las huellas de dinosaurios halladas en el desierto del sur.", "hls", "stream"),
    ("violinista-barranco", "El violinista de Barranco", "Drama", 2017,
     "Un violinista callejero recibe la invitación de tocar en el teatro más grande del país.", "hls", "stream"),
    ("sombras-medianoche", "Sombras de medianoche en Lima", "Suspenso", 2020,
     "Un taxista nocturno se convierte en el único testigo de un crimen.", "hls", "url"),
    ("kilometro-cero", "Kilómetro cero", "Acción", 2021,
     "Una piloto de rally debe cruzar la cordillera antes que sus perseguidores.", "hls", "stream"),
    ("ciudad-gatos-dormidos", "La ciudad de los gatos dormidos", "Animación", 2022,
     "Una niña despierta en una ciudad donde solo los gatos pueden hablar.", "hls", "stream"),
    ("puente-de-lianas", "Puente de lianas", "Aventura", 2019,
     "Dos comunidades rivales deben construir juntas un puente sobre el río.", "hls", "stream"),
    ("eco-de-la-montana", "El eco de la montaña", "Documental", 2016,
     "Pastores de altura cuentan cómo ha cambiado el glaciar en cuarenta años.", "hls", "url"),
    ("dos-boletos-amanecer", "Dos boletos al amanecer", "Romance", 2023,
     "Dos desconocidos comparten un bus nocturno y una sola conversación.", "hls", "stream"),
    ("sin-titulo-135", None, "Drama", 2020,
     "Una película cuyo título se perdió en el catálogo.", "hls", "stream"),
    ("cronicas-mercado-central", "Crónicas del mercado central", "Comedia", 2024,
     "Los puesteros de un mercado se unen para salvarlo de la demolición.", "hls", "stream"),
]

# This movie's poster is never drawn, so its URL answers 404.
MISSING_POSTER_SLUG = "orbita-perdida"

_SERIES = [
    ("quispe-san-borja", "Los Quispe de San Borja",
     "Una familia numerosa se muda a un barrio donde nadie la esperaba.", [("1", 6), ("2", 8)]),
    ("guardianes-altiplano", "Guardianes del Altiplano",
     "Guardaparques que protegen la fauna de la puna frente a cazadores furtivos.", [("1", 5), ("2", 4), ("3", 6)]),
    ("fiscal-montoya", "La fiscal Montoya",
     "Una fiscal incorruptible enfrenta casos que llegan hasta el congreso.", [("1", 8), ("2", 8)]),
    ("hotel-miraflores-404", "Hotel Miraflores 404",
     "El personal de un hotel frente al mar atiende a huéspedes imposibles.", [("1", 4)]),
    ("cocina-de-barrio", "Cocina de barrio",
     "Cocineros aficionados compiten con las recetas de sus abuelas.", [("1", 6), ("2", 6), ("3", 5)]),
    ("expedicion-amazonia", "Expedición Amazonía",
     "Un equipo de biólogos documenta especies nunca vistas en la selva.", [("1", 3), ("2", None), ("3", 4)]),
    ("club-de-los-martes", "El club de los martes",
     "Cuatro jubilados resuelven misterios del barrio cada martes por la tarde.", [("1", 7)]),
    ("secretos-calle-junin", "Secretos de la calle Junín",
     "Todos los vecinos de una calle esconden algo, y alguien lo está publicando.", [("1", 5), ("2", 5)]),
    ("codigo-nazca", "Código Nazca",
     "Una arqueóloga y un hacker descifran mensajes ocultos en las líneas del desierto.", [("1", 6)]),
    ("vecinos-en-apuros", "Vecinos en apuros",
     "La comedia de un edificio de seis pisos y una sola escalera.", [("10", 4), ("2", 3), ("1", 5)]),
    ("cronicas-pachacamac", "Las crónicas de Pachacámac",
     "Aventuras de dos jóvenes que viajan entre el presente y el antiguo santuario.", [("1", 8), ("2", 3)]),
    ("doctora-valle", "Doctora Valle",
     "Una médica rural atiende a tres pueblos con una sola ambulancia.", [("1", 5), ("2", 7)]),
]

_EPISODE_TITLES = [
    "Piloto", "La llegada", "Secretos de familia", "El invitado", "Tormenta",
    "La decisión", "Sin retorno", "Reencuentro", "La carta", "Último aviso",
]

# name, logo slug, stream ("live" = the looping live playlist of that channel, else a STREAM_PATHS
# key). Names mix accents and "tv" in every case so the browser's search has something to chew on.
_CHANNELS = [
    ("Canal Andino", "canal-andino", "live"),
    ("Pacífico TV", "canal-pacifico-tv", "live"),
    ("Sol Noticias", "canal-sol-noticias", "live"),
    ("Deportes Inca", "canal-deportes-inca", "ua"),  # needs a browser User-Agent: the live player gets 403
    ("Cine Clásico 24", "canal-cine-clasico-24", "live"),
    ("Llamita Kids", "canal-llamita-kids", "live"),
    ("Música Criolla", "canal-musica-criolla", "live"),
    ("Viajes y Sabores", "canal-viajes-sabores", "live"),
    ("Tec Hoy", "canal-tec-hoy", "live"),
    ("Documental Sur", "canal-documental-sur", "live"),
    ("Novela Plus", "canal-novela-plus", "live"),
    ("Canal Amazonía", "canal-amazonia", "live"),
    ("TV Uno", "canal-tv-uno", "live"),
    ("Canal tv", "canal-canal-tv", "live"),
    ("Perú Mágico", "canal-peru-magico", "live"),
    ("Peru Deportes", "canal-peru-deportes", "live"),
    ("Cusco Tv", "canal-cusco-tv", "live"),
    ("Arequipa TV Noticias", "canal-arequipa-tv", "live"),
    ("Señal Ñandú", "canal-senal-nandu", "live"),
    ("Cocina Fácil", "canal-cocina-facil", "live"),
    ("Teleandina", "canal-teleandina", "live"),
    ("Selva tv", "canal-selva-tv", "live"),
    ("Noticias 24 Horas", "canal-noticias-24", "live"),
    ("Cine de Acción", "canal-cine-accion", "live"),
    ("Comedia Total", "canal-comedia-total", "live"),
    ("Fútbol Total", "canal-futbol-total", "live"),
    ("Sin nombre", "canal-sin-nombre", "live"),
    ("7", "canal-7", "live"),
    ("Historia Viva", "canal-historia-viva", "live"),
    ("Radio Visión Lima", "canal-radio-vision", "live"),
    ("Canal Educativo", "canal-educativo", "live"),
    ("Música Andina TV", "canal-musica-andina-tv", "live"),
]

# This channel's logo is never drawn, so its URL answers 404.
MISSING_LOGO_SLUG = "canal-novela-plus"

# Channels that break the usual shape on purpose, by logo slug: a key dropped (None) or given a
# value of another kind.
_CHANNEL_QUIRKS = {
    "canal-sin-nombre": {"nombre": None},
    "canal-7": {"nombre": 7},
    "canal-comedia-total": {"logo": None},
}

# Live channel playlists are made up by the server on each request (see server.py).
LIVE_PREFIX = "/media/live/"

_PALETTE = [
    ("#c0392b", "#2c0b0e"), ("#2980b9", "#0b1a2c"), ("#27ae60", "#0b2c16"),
    ("#8e44ad", "#1e0b2c"), ("#d35400", "#2c140b"), ("#16a085", "#0b2c27"),
    ("#f39c12", "#2c200b"), ("#2c3e50", "#090d12"), ("#e84393", "#2c0b1c"),
    ("#6c5ce7", "#130f2c"),
]


def find_account(username, password):
    """Canonical user name for a matching demo account, else None."""
    if not isinstance(username, str) or not isinstance(password, str):
        return None
    for user, pw, canonical in ACCOUNTS:
        if user.casefold() == username.strip().casefold() and pw == password:
            return canonical
    return None


def _stream(streaming_origin, media):
    return streaming_origin + STREAM_PATHS[media]


def _poster_url(origin, slug):
    return "%s/posters/%s.png" % (origin, slug)


def movies(origin, streaming_origin):
    out = []
    for i, (slug, title, genre, year, desc, media, key) in enumerate(_MOVIES):
        movie_id = 101 + i
        item = {"id": str(movie_id) if i % 3 == 2 else movie_id}
        if title is not None:
            item["titulo"] = title
        item["poster"] = _poster_url(origin, slug)
        item["genero_principal"] = genre
        item["anio"] = str(year) if i % 4 == 3 else year
        if desc is not None:
            item["descripcion"] = desc
        item[key] = _stream(streaming_origin, media)
        out.append(item)
    return out


def series(origin, streaming_origin):
    out = []
    for i, (slug, name, desc, seasons) in enumerate(_SERIES):
        series_id = 501 + i
        temporadas = {}
        for season, count in seasons:
            if count is None:
                temporadas[season] = None
                continue
            episodes = []
            for ep in range(1, count + 1):
                rec = {"episodio": ep}
                # every fourth episode of odd-numbered series has no title
                if not (i % 2 == 1 and ep % 4 == 0):
                    rec["titulo"] = "Piloto" if (season, ep) == ("1", 1) else \
                        _EPISODE_TITLES[(ep + int(season)) % len(_EPISODE_TITLES)]
                rec["url" if (i + ep) % 3 == 0 else "stream"] = _stream(streaming_origin, "hls")
                episodes.append(rec)
            temporadas[season] = episodes
        out.append({
            "id": "s%d" % series_id if i % 2 else series_id,
            "nombre": name,
            "poster": _poster_url(origin, slug),
            "descripcion": desc,
            "temporadas": temporadas,
        })
    return out


def channels(origin, streaming_origin):
    out = []
    for i, (name, slug, media) in enumerate(_CHANNELS):
        item = {"nombre": name, "logo": _poster_url(origin, slug)}
        if media == "live":
            item["url"] = "%s%s%d/index.m3u8" % (streaming_origin, LIVE_PREFIX, i + 1)
        else:
            item["url"] = _stream(streaming_origin, media)
        for key, value in _CHANNEL_QUIRKS.get(slug, {}).items():
            if value is None:
                del item[key]
            else:
                item[key] = value
        out.append(item)
    return out


def config(origin, streaming_origin):
    return {
        "dominio_iptv_actual": origin,
        "banner": {
            "titulo": BANNER["titulo"],
            "subtitulo": BANNER["subtitulo"],
            "url": _stream(streaming_origin, BANNER["media"]),
        },
    }


# Recordings ("/api.php"): category name -> programme key -> programme. Chapters span July to
# September 2026 with the usual mess: extensions or none, two chapters on one day, one identifier
# with too few digits, a number instead of a string. One category has an accented name with a
# space, one is not an object, one is empty; one programme has no "capitulos", one no poster.
_RECORDINGS = [
    ("Novelas", [
        ("amor-en-lima", "Amor en Lima", "rec-amor-en-lima",
         ["20260705.mp4", "20260712.mp4", "20260719.mp4", "20260726.mp4", "20260802.mp4",
          "20260809.mp4", "20260816.mp4", "20260823.mp4", "20260830.mp4", "20260906.mp4"]),
        ("el-gato-con-botas", "El gato con botas", "rec-el-gato-con-botas",
         ["20260801.mp4", "20260803_parte1.mp4", "20260803_parte2.mp4", "20260805", 20260807,
          "cap12.mp4", "20260810.mp4"]),
        ("los-gatos-del-barrio", "Los gatos del barrio", "rec-los-gatos-del-barrio",
         ["20260715.mp4", "20260722.mp4", "20260729.mp4"]),
        ("sin-capitulos", "Próximamente", "rec-proximamente", None),
        ("sin-poster", "Corazón andino", None, ["20260704.mp4", "20260711.mp4"]),
    ]),
    ("Programación Cultural", [
        ("costumbres", "Costumbres del Perú", "rec-costumbres",
         ["20260701.mp4", "20260708.mp4", "20260815.mp4"]),
        ("sabores", "Sabores de mi tierra", "rec-sabores", ["20260902.mp4", "20260909.mp4"]),
    ]),
    ("Archivo", "pronto"),
    ("Especiales", []),
]


def recordings(origin):
    doc = {}
    for category, programmes in _RECORDINGS:
        if not isinstance(programmes, list):
            doc[category] = programmes
            continue
        cat = {}
        for key, title, slug, chapters in programmes:
            prog = {"titulo": title}
            if slug is not None:
                prog["poster"] = _poster_url(origin, slug)
            if chapters is not None:
                prog["capitulos"] = chapters
            cat[key] = prog
        doc[category] = cat
    return doc


def recording_streams():
    """(category, stream name) of every chapter: what the recordings server has."""
    out = set()
    for category, programmes in _RECORDINGS:
        if isinstance(programmes, list):
            for _key, _title, _slug, chapters in programmes:
                for chapter in chapters or []:
                    out.add((category, str(chapter).split(".", 1)[0]))
    return out


def recording_artwork():
    return [(slug, title, 260, 400, i + 7)
            for category, programmes in _RECORDINGS if isinstance(programmes, list)
            for i, (_key, title, slug, _chapters) in enumerate(programmes) if slug is not None]


def artwork():
    """(slug, caption, width, height, colour index) for every image make-media draws."""
    items = []
    for i, m in enumerate(_MOVIES):
        if m[0] != MISSING_POSTER_SLUG:
            items.append((m[0], m[1] or "Sin título", 260, 400, i))
    for i, s in enumerate(_SERIES):
        items.append((s[0], s[1], 260, 400, i + 3))
    for i, c in enumerate(_CHANNELS):
        if c[1] != MISSING_LOGO_SLUG:
            items.append((c[1], c[0], 200, 200, i + 5))
    items += recording_artwork()
    return items


def convert_args(outdir, font):
    """One ImageMagick command line that draws every poster (a process per image is slow)."""
    args = []
    for slug, caption, w, h, idx in artwork():
        top, bottom = _PALETTE[idx % len(_PALETTE)]
        args += ["(", "-size", "%dx%d" % (w, h), "gradient:%s-%s" % (top, bottom),
                 "(", "-size", "%dx" % (w - 24), "-background", "none", "-fill", "white",
                 "-font", font, "-pointsize", "26" if h > w else "24", "-gravity", "center",
                 "caption:" + caption, ")",
                 "-gravity", "center", "-composite", "-depth", "8",
                 "-write", "%s/%s.png" % (outdir, slug), "+delete", ")"]
    # convert insists on an output image; give it a throwaway one
    args += ["-size", "1x1", "xc:none", "null:"]
    return args


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--im-args":
        sys.stdout.write("\0".join(convert_args(sys.argv[2], sys.argv[3])) + "\0")
    else:
        sys.exit("usage: catalog_data.py --im-args OUTDIR FONT")
