// Shows one player screen in the application window, for looking at it and for screenshots.
//   player_preview --titulo URL TITLE | --directo URL NAME  [--controls] [--grab OUT.png --after MS]
#include "screens/navigator.h"
#include "app/velorix_app.h"
#include "playback/mpv_config.h"
#include "playback/mpv_library.h"
#include "screens/live_player_screen.h"
#include "screens/movie_player_screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#include <clocale>

namespace {

// Depth-first search below raiz, which is not tested itself. The first match wins, and null means
// no match.
QQuickItem *findItem(QQuickItem *raiz, const QString &nombre)
{
    for (QQuickItem *hijo : raiz->childItems()) {
        // A hidden match is passed over together with its subtree, so a visible item of the same
        // name can still be found. The controls are exempt because they may be hidden when they
        // are looked up to be shown.
        if (hijo->objectName() == nombre && hijo->isVisible() == false && nombre != QLatin1String("controlesVideo"))
            continue;
        if (hijo->objectName() == nombre)
            return hijo;
        if (QQuickItem *encontrado = findItem(hijo, nombre))
            return encontrado;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the window's scene graph starts, since mpv's OpenGL rendering needs Qt
    // Quick on the same API.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Set after QGuiApplication, whose constructor may load the user's locale; libmpv refuses to
    // start unless LC_NUMERIC is "C".
    std::setlocale(LC_NUMERIC, "C");
    const QStringList args = app.arguments();
    if (!mpvlib::initialize())
        return 1;
    if (args.contains(QStringLiteral("--no-audio")))
        mpvconfig::setExtraProperties({{"ao", "null"}});
    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());

    const qsizetype title = args.indexOf(QStringLiteral("--titulo"));
    const qsizetype live = args.indexOf(QStringLiteral("--directo"));
    // Both operands must be present: "--titulo URL TITLE" alone gives 4 arguments and title = 1,
    // and 1 + 2 < 4 holds. A missing flag gives -1.
    if (title > 0 && title + 2 < args.size())
        navigator.push(std::make_unique<MoviePlayerScreenState>(MoviePlayerScreen{args[title + 1], args[title + 2]}));
    else if (live > 0 && live + 2 < args.size())
        navigator.push(std::make_unique<LivePlayerScreenState>(LivePlayerScreen{args[live + 1], args[live + 2]}));
    else
        return 2;

    const qsizetype grab = args.indexOf(QStringLiteral("--grab"));
    const qsizetype after = args.indexOf(QStringLiteral("--after"));
    // Milliseconds. Text that is not a number becomes 0, so the grab then fires as soon as the
    // event loop runs.
    const int delay = after > 0 && after + 1 < args.size() ? args[after + 1].toInt() : 3000;
    if (args.contains(QStringLiteral("--controls"))) {
        // Shown shortly before the grab, so the 3-second auto-hide has not run yet.
        QTimer::singleShot(std::max(0, delay - 1000), window, [window] {
            if (QQuickItem *controles = findItem(window->contentItem(), QStringLiteral("controlesVideo")))
                QMetaObject::invokeMethod(controles, "mostrar");
        });
    }
    // Without a grab, the preview stays open until its window is closed.
    if (grab > 0 && grab + 1 < args.size()) {
        const QString out = args[grab + 1];
        QTimer::singleShot(delay, window, [window, out] {
            window->grabWindow().save(out);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
