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

inline QQuickItem *findItem(QQuickItem *root, const char *name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == QLatin1String(name))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Resumes the awaiting coroutine, from the main event loop, once the window has swapped its next
// frame. (A one-shot queued connection: QCoro 0.8's signal awaiter can be resumed after it is gone
// when the signal is queued twice.)
struct NextFrame {
    QQuickWindow *window;
    bool requestFrame = true;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [awaiting] { awaiting.resume(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        if (requestFrame)
            window->update();
    }
    void await_resume() const noexcept {}
};

struct Key {
    Qt::Key key;
    QString text;
};

// One key press per character of `typed`.
inline std::vector<Key> keysFor(const QString &typed)
{
    std::vector<Key> out;
    for (const QChar c : typed)
        out.push_back({c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()), QString(c)});
    return out;
}

// Serves `folder` with Python's static file server on a loopback port of its choosing, so serving
// costs the measured process nothing; the server's origin, or empty when it did not start.
inline QString serveFolder(QProcess &server, const QString &folder)
{
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("python3"),
                 {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                  QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder});
    QString origin;
    for (int i = 0; i < 600 && origin.isEmpty(); ++i) { // Python can take a while to start on a busy machine
        server.waitForReadyRead(100);
        const QByteArray output = server.readAll();
        const qsizetype at = output.indexOf("(http://");
        if (at >= 0)
            origin = QString::fromUtf8(output.mid(at + 1, output.indexOf(")", at) - at - 2));
    }
    if (origin.isEmpty())
        std::printf("could not start python3 -m http.server\n");
    return origin;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline QCoro::Task<> finishWith(QGuiApplication *app, int *rc, std::function<QCoro::Task<int>()> body)
{
    *rc = co_await body();
    app->quit();
}

// Runs `body` from the event loop and returns its exit code once it has ended.
inline int runToEnd(QGuiApplication &app, std::function<QCoro::Task<int>()> body)
{
    int rc = 1;
    QTimer::singleShot(0, &app, [&app, &rc, body] { finishWith(&app, &rc, body); });
    app.exec();
    std::fflush(stdout);
    return rc;
}

} // namespace bench
