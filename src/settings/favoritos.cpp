#include "settings/favoritos.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPromise>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <memory>

namespace favoritos {
namespace {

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
        qAddPostRoutine([] {
            QMetaObject::invokeMethod(receptor, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
            hilo->wait();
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

// On Linux the store is a file; elsewhere (the Windows registry) it has no file of its own.
bool guardadoEnArchivo(const QSettings &store)
{
    const QFileInfo info(store.fileName());
    return info.isAbsolute() && info.dir().exists();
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
        QThread::msleep(2);
    }
    return true;
}

// The list as it is on disk now. QSettings keeps a parsed copy of each file per process and trusts
// it while size and modification time look unchanged, which hides a write made by another process
// within the same clock tick and reports a damaged file as fine after its first read; so the file
// is parsed afresh from a private copy each time.
std::optional<QStringList> leer(QSettings &store)
{
    const QString clave = QString::fromLatin1(kClavePreferencias);
    if (!guardadoEnArchivo(store)) {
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
    const QSettings leido(copia.fileName(), QSettings::IniFormat);
    if (leido.status() != QSettings::NoError)
        return std::nullopt;
    return leido.value(clave).toStringList();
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
    // The store's own final sync happens before the lock is given back.
    ~Sesion() { store.reset(); }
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

} // namespace favoritos
