#include "settings/favoritos.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QPromise>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcFavourites, "velorix.favourites")

namespace favoritos {
namespace {

// At quit the process must end within 2 s: the toggle under way waits this long at most for another
// copy's lock, and the toggles not started by then are dropped.
constexpr qint64 kEsperaAlSalirMs = 1000;

std::atomic<bool> g_saliendo{false};
std::atomic<qint64> g_plazoSalida{0};  // when the toggle under way stops waiting (QDeadlineTimer's clock)
std::atomic<int> g_sinEmpezar{0};      // toggles dropped at quit before they started
std::atomic<int> g_sinCandado{0};      // toggles under way at quit that never got the lock
std::atomic<bool> g_conCandado{false}; // a toggle holds the lock: it is reading, changing or writing

// The store file the toggle under way works on ("" where the store is no file). Kept here because at
// quit no QSettings can be made while the worker's one is writing: they share one lock.
QMutex g_rutaMutex;
QString g_rutaStore;

// The store is replaced by writing a copy beside it (named after it, with a dot and six characters)
// and renaming that over it. A process that ends in the middle leaves the copy; no copy of the app
// writes without the lock, so whoever holds it may remove any it finds.
void quitarCopiasTemporales(const QString &rutaStore)
{
    if (rutaStore.isEmpty())
        return;
    const QFileInfo info(rutaStore);
    const QDir carpeta = info.dir();
    const QStringList copias = carpeta.entryList({info.fileName() + QStringLiteral(".??????")},
                                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &copia : copias)
        QFile::remove(carpeta.filePath(copia));
}

void empezarSalida()
{
    if (!g_saliendo.exchange(true))
        g_plazoSalida = QDeadlineTimer(kEsperaAlSalirMs).deadline();
}

// One thread with its own event queue runs the requests in the order they were posted. (A thread
// pool would not do: a caller waiting on a queued task's future runs it at once, ahead of the rest.)
// At exit the queue is worked off first, so a toggle that has started still lands on disk.
QObject *trabajador()
{
    // Never deleted: the thread ends in the post routine, and a process that skips it just stops.
    static QThread *hilo = new QThread;
    static QObject *receptor = [] {
        auto *objeto = new QObject;
        objeto->moveToThread(hilo);
        hilo->setObjectName(QStringLiteral("favoritos"));
        hilo->start();
        // Quitting starts when the event loop is about to end (the window closed, or the session asked
        // for it), or at the latest when the application object goes.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, objeto, &empezarSalida, Qt::DirectConnection);
        qAddPostRoutine([] {
            empezarSalida();
            QMetaObject::invokeMethod(
                receptor, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
            // A write under way finishes (the store is replaced by a rename, never left half-written).
            const bool terminado = hilo->wait(QDeadlineTimer(kEsperaAlSalirMs + 500));
            if (!terminado && g_conCandado) {
                // Still writing (a stalled disk): the process ends without it, the store as it was.
                // The worker holds the lock, so the copy it was writing is this process's own.
                qCWarning(lcFavourites,
                          "favourites: the change being written at quit did not finish in time and is lost");
                QMutexLocker lock(&g_rutaMutex);
                quitarCopiasTemporales(g_rutaStore);
            }
            const int perdidos = g_sinEmpezar + g_sinCandado;
            if (perdidos > 0)
                qCWarning(lcFavourites,
                          "favourites: %d changes dropped at quit (%d not started, %d waiting for "
                          "another copy's lock)",
                          perdidos, g_sinEmpezar.load(), g_sinCandado.load());
        });
        return objeto;
    }();
    return receptor;
}

template <typename T, typename Fn>
QFuture<T> encolar(Fn trabajo)
{
    auto promesa = std::make_shared<QPromise<T>>();
    QFuture<T> futuro = promesa->future();
    promesa->start();
    QMetaObject::invokeMethod(
        trabajador(),
        [promesa, trabajo = std::move(trabajo)] {
            promesa->addResult(trabajo());
            promesa->finish();
        },
        Qt::QueuedConnection);
    return futuro;
}

// Whether the store is a file in a folder that exists now (on Linux; never the Windows registry,
// whose fileName() is a registry path a folder of that name must not make into a file). A store
// whose folder cannot be made is kept through QSettings, and its lock beside the app's data.
bool guardadoEnArchivo(const QSettings &store)
{
    return platform::preferencesStoreIsFile() && QFileInfo(store.fileName()).dir().exists();
}

QString rutaDelCandado(const QSettings &store)
{
    if (guardadoEnArchivo(store))
        return store.fileName() + QStringLiteral(".favoritos.lock");
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(carpeta);
    return QDir(carpeta).filePath(QStringLiteral("favoritos.lock"));
}

// Another copy of the app holds the lock for a few milliseconds per request; QLockFile's own wait
// sleeps 100 ms and more between tries, so poll briefly instead.
bool tomar(QLockFile &candado)
{
    const QDeadlineTimer plazo(10'000);
    while (!candado.tryLock(0)) {
        if (candado.error() != QLockFile::LockFailedError || plazo.hasExpired())
            return false;
        QDeadlineTimer salida;
        salida.setDeadline(g_plazoSalida.load());
        if (g_saliendo && salida.hasExpired()) {
            ++g_sinCandado;
            return false;
        }
        QThread::msleep(2);
    }
    return true;
}

// What the app itself writes for `lista`: the file QSettings makes of that one entry.
std::optional<QByteArray> formaPropia(const std::optional<QStringList> &lista)
{
    if (!lista)
        return QByteArray();
    QTemporaryFile archivo(QDir::temp().filePath(QStringLiteral("velorix-favoritos-XXXXXX.conf")));
    if (!archivo.open())
        return std::nullopt;
    {
        QSettings escrito(archivo.fileName(), QSettings::IniFormat);
        escrito.setValue(QString::fromLatin1(kClavePreferencias), *lista);
        escrito.sync();
        if (escrito.status() != QSettings::NoError)
            return std::nullopt;
    }
    QFile leido(archivo.fileName());
    if (!leido.open(QIODevice::ReadOnly))
        return std::nullopt;
    return leido.readAll();
}

// One line per damaged content, however many requests meet it.
void avisarIlegible(const QString &ruta, const QByteArray &contenido)
{
    static std::optional<size_t> avisado;
    const size_t huella = qHash(contenido);
    if (avisado == huella)
        return;
    avisado = huella;
    qCWarning(lcFavourites,
              "favourites store %s cannot be read: it is not what this app writes; it is left "
              "as it is and favourites cannot change until it is fixed or removed",
              qPrintable(ruta));
}

// The registry's value must be what the app writes there: a list of texts (a multi-string value,
// which QSettings reads as a list of texts unless an entry reads as something else, "@Rect(...)" and
// the like) of a size it writes. Another type, a list holding anything else or a huge value cannot
// be read, and writing over it would lose it. Type and size are asked of the registry first, so such
// a value is never read (nor a type QSettings does not know, which it would take for no value).
std::optional<QStringList> leerDelRegistro(QSettings &store)
{
    const QString clave = QString::fromLatin1(kClavePreferencias);
    const QString ruta = store.fileName() + QLatin1Char('\\') + clave;
    const std::optional<platform::RegistryValueShape> forma = platform::preferenceValueShape(store, clave);
    if (!forma)
        return QStringList();
    if (!forma->textList || forma->bytes > kMaxBytesEnRegistro) {
        avisarIlegible(ruta, (forma->textList ? "list of " : "value of ") + QByteArray::number(forma->bytes));
        return std::nullopt;
    }
    store.sync();
    if (store.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant valor = store.value(clave);
    if (valor.typeId() != QMetaType::QStringList) {
        QByteArray huella;
        QDataStream flujo(&huella, QIODevice::WriteOnly);
        flujo << valor;
        avisarIlegible(ruta, huella);
        return std::nullopt;
    }
    return valor.toStringList();
}

// What the registry holds for `lista` as QSettings writes it: each text in UTF-16 with its end, and
// one more end.
qint64 bytesEnRegistro(const QStringList &lista)
{
    qint64 bytes = 2;
    for (const QString &texto : lista)
        bytes += (texto.size() + 1) * 2;
    return bytes;
}

// The list as it is on disk now. QSettings keeps a parsed copy of each file per process and trusts
// it while size and modification time look unchanged, which hides a write made by another process
// within the same clock tick and reports a damaged file as fine after its first read; so the file
// is parsed afresh from a private copy each time. Qt's reader also makes something of files the app
// never wrote (an unterminated quote, NUL bytes, random bytes, UTF-16), and writing back what it made
// of them would lose the list for good: the file must be exactly what the app writes for the list
// read from it (the group, the one key, a list of texts), or it cannot be read.
std::optional<QStringList> leer(QSettings &store)
{
    const QString clave = QString::fromLatin1(kClavePreferencias);
    if (!platform::preferencesStoreIsFile())
        return leerDelRegistro(store);
    if (!guardadoEnArchivo(store)) { // no folder for the file: nothing on disk to compare with
        store.sync();
        if (store.status() != QSettings::NoError)
            return std::nullopt;
        return store.value(clave).toStringList();
    }
    QFile archivo(store.fileName());
    if (!archivo.exists())
        return QStringList();
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray contenido = archivo.readAll();
    if (archivo.error() != QFile::NoError)
        return std::nullopt;
    QTemporaryFile copia(QDir::temp().filePath(QStringLiteral("velorix-favoritos-XXXXXX.conf")));
    if (!copia.open() || copia.write(contenido) != contenido.size() || !copia.flush())
        return std::nullopt;
    std::optional<QStringList> lista;
    bool legible = false;
    {
        const QSettings leido(copia.fileName(), QSettings::IniFormat);
        const QVariant valor = leido.value(clave);
        legible = leido.status() == QSettings::NoError
            && (!valor.isValid() || valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QStringList);
        if (legible && leido.contains(clave))
            lista = valor.toStringList();
    }
    // Byte for byte what the app writes for that list (no entry at all: an empty file). Writing that
    // list out costs a file of its own, so contents already found to be the app's pass at once (the
    // worker thread is the only reader).
    static QByteArray propioYaVisto;
    if (!legible || (contenido != propioYaVisto && formaPropia(lista) != contenido)) {
        avisarIlegible(store.fileName(), contenido);
        return std::nullopt;
    }
    propioYaVisto = contenido;
    return lista.value_or(QStringList());
}

// The list a failed write was meant to store: the store's view for the rest of the run, until a
// write succeeds. Only the worker thread touches it.
std::optional<QStringList> &vistaNoGuardada()
{
    static std::optional<QStringList> vista;
    return vista;
}

struct Sesion {
    std::unique_ptr<QSettings> store = platform::preferencesStore();
    QLockFile candado{rutaDelCandado(*store)};
    bool tomado = tomar(candado);
    Sesion()
    {
        const QString ruta = guardadoEnArchivo(*store) ? store->fileName() : QString();
        {
            QMutexLocker lock(&g_rutaMutex);
            g_rutaStore = ruta;
        }
        g_conCandado = tomado;
        // A copy a run that ended in the middle of a write left behind goes at the first change.
        static bool limpio = false;
        if (tomado && !std::exchange(limpio, true))
            quitarCopiasTemporales(ruta);
    }
    // The store's own final sync happens before the lock is given back.
    ~Sesion()
    {
        store.reset();
        g_conCandado = false;
    }
};

// Reads need no lock: QSettings replaces the file by a rename, so a reader sees a whole file.
std::optional<QStringList> leerLista()
{
    if (vistaNoGuardada())
        return vistaNoGuardada();
    const std::unique_ptr<QSettings> store = platform::preferencesStore();
    return leer(*store);
}

std::optional<bool> comprobarAhora(const QString &clave)
{
    const std::optional<QStringList> actual = leerLista();
    if (!actual)
        return std::nullopt;
    return actual->contains(clave);
}

bool conmutarAhora(const QString &clave)
{
    if (g_saliendo) {
        ++g_sinEmpezar;
        return false;
    }
    Sesion sesion;
    if (!sesion.tomado)
        return false;
    std::optional<QStringList> lista = vistaNoGuardada() ? vistaNoGuardada() : leer(*sesion.store);
    if (!lista)
        return false;
    const qsizetype posicion = lista->indexOf(clave);
    if (posicion >= 0)
        lista->removeAt(posicion);
    else
        lista->append(clave);
    // Never written past what the next read accepts.
    if (!platform::preferencesStoreIsFile() && bytesEnRegistro(*lista) > kMaxBytesEnRegistro) {
        qCWarning(lcFavourites,
                  "favourites: the list would grow past %lld bytes, more than the registry keeps; "
                  "the change is not made",
                  kMaxBytesEnRegistro);
        return false;
    }
    sesion.store->setValue(QString::fromLatin1(kClavePreferencias), *lista);
    sesion.store->sync();
    if (sesion.store->status() == QSettings::NoError)
        vistaNoGuardada().reset();
    else
        vistaNoGuardada() = *lista; // not reported to the screen: the change holds for this run
    return true;
}

} // namespace

QFuture<std::optional<bool>> comprobar(const QString &clave)
{
    return encolar<std::optional<bool>>([clave] { return comprobarAhora(clave); });
}

QFuture<bool> conmutar(const QString &clave)
{
    return encolar<bool>([clave] { return conmutarAhora(clave); });
}

QFuture<std::optional<QStringList>> lista()
{
    return encolar<std::optional<QStringList>>(leerLista);
}

QString rutaCandado()
{
    return rutaDelCandado(*platform::preferencesStore());
}

} // namespace favoritos
