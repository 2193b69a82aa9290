#pragma once

// What the window benchmarks share: finding an item, waiting for the next swapped frame, typing
// keys, and running an awaitable body as the whole program.
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <coroutine>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline QQuickItem *buscar(QQuickItem *root, const char *name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String(name))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = buscar(child, name))
            return found;
    return nullptr;
}

// Resumes the awaiting coroutine, from the main event loop, once the window has swapped its next
// frame. (A one-shot queued connection: QCoro 0.8's signal awaiter can be resumed after it is gone
// when the signal is queued twice.)
struct SiguienteCuadro {
    QQuickWindow *window;
    bool pedirCuadro = true;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [awaiting] { awaiting.resume(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        if (pedirCuadro)
            window->update();
    }
    void await_resume() const noexcept {}
};

struct Tecla {
    Qt::Key key;
    QString texto;
};

// One key press per character of `escrito`.
inline std::vector<Tecla> teclas(const QString &escrito)
{
    std::vector<Tecla> out;
    for (const QChar c : escrito)
        out.push_back({c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()), QString(c)});
    return out;
}

// Serves `carpeta` with Python's static file server on a loopback port of its choosing, so serving
// costs the measured process nothing; the server's origin, or empty when it did not start.
inline QString servirCarpeta(QProcess &servidor, const QString &carpeta)
{
    servidor.setProcessChannelMode(QProcess::MergedChannels);
    servidor.start(QStringLiteral("python3"),
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), carpeta});
    QString origen;
    for (int i = 0; i < 600 && origen.isEmpty(); ++i) { // Python can take a while to start on a busy machine
        servidor.waitForReadyRead(100);
        const QByteArray salida = servidor.readAll();
        const qsizetype at = salida.indexOf("(http://");
        if (at >= 0)
            origen = QString::fromUtf8(salida.mid(at + 1, salida.indexOf(")", at) - at - 2));
    }
    if (origen.isEmpty())
        std::printf("could not start python3 -m http.server\n");
    return origen;
}

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline QCoro::Task<> terminarCon(QGuiApplication *app, int *rc, std::function<QCoro::Task<int>()> cuerpo)
{
    *rc = co_await cuerpo();
    app->quit();
}

// Runs `cuerpo` from the event loop and returns its exit code once it has ended.
inline int correrHastaTerminar(QGuiApplication &app, std::function<QCoro::Task<int>()> cuerpo)
{
    int rc = 1;
    QTimer::singleShot(0, &app, [&app, &rc, cuerpo] { terminarCon(&app, &rc, cuerpo); });
    app.exec();
    std::fflush(stdout);
    return rc;
}

} // namespace bench
