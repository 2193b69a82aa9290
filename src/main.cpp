#include "app/graphics_check.h"
#include "app/velorix_app.h"
#include "platform/platform.h"
#include "playback/mpv_library.h"
#include "screens/navigator.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>

#include <clocale>

namespace {

// A start-up failure that ends the program: one framed block on the console, and where nobody reads
// the console (a Windows desktop) a message box too.
void reportStartupFailure(const QString &message)
{
    const QString rule(80, QLatin1Char('-'));
    QTextStream out(stdout);
    out << rule << '\n' << message << '\n' << rule << '\n';
    out.flush();
    platform::showStartupFailure(message);
}

void reportMissingMediaEngine(const QString &detail)
{
    reportStartupFailure(
        QStringLiteral("No se encontraron las bibliotecas nativas requeridas por el motor de video (libmpv).\n"
                       "Velorix needs the libmpv native library (client API 2), which could not be found or loaded.\n"
                       "Install it as the media engine's installation instructions say: on Debian/Ubuntu\n"
                       "`apt-get install libmpv2`; on Windows place libmpv-2.dll next to velorix.exe\n"
                       "(see https://mpv.io/installation/). VELORIX_LIBMPV may name the library file.\n"
                       "Detail: ")
        + detail);
}

// Everything the program starts lives and ends in here, before the process ends.
int run(int argc, char *argv[])
{
    // 1. Platform services; a failure is one console line and start-up goes on.
    for (const QString &failure : platform::registerServices())
        QTextStream(stdout) << failure << Qt::endl;

    // 2. The window toolkit, ready before anything touches it. Video is drawn with OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // One supported locale; every screen text is a Spanish literal of the app's own.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // libmpv refuses to start under a locale whose decimal separator is not '.'.
    std::setlocale(LC_NUMERIC, "C");
    // The session ending (SIGTERM and friends) quits as closing the window does.
    platform::quitOnTerminationRequest();

    // 3. The media engine, once per process.
    QString error;
    if (!mpvlib::initialize(&error)) {
        reportMissingMediaEngine(error);
        return 1;
    }

    // 4. OpenGL that can draw the window, asked before there is a window to leave blank.
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL) {
        const graphicscheck::OpenGlReport gl = graphicscheck::probe();
        if (!graphicscheck::usable(gl)) {
            reportStartupFailure(graphicscheck::failureMessage(graphicscheck::describe(gl)));
            return 1;
        }
    }

    // 5. The application window, with the sign-in screen as its only screen.
    registerQmlTypes();
    Navigator navigator;
    QQmlApplicationEngine engine;
    if (!loadApplicationWindow(engine, navigator))
        return 1;
    // OpenGL that passed the check above and still cannot draw (a missing extension): the same
    // report, not Qt's own fatal error.
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root)) {
            QObject::connect(window, &QQuickWindow::sceneGraphError, &app,
                             [](QQuickWindow::SceneGraphError, const QString &detail) {
                                 reportStartupFailure(graphicscheck::failureMessage(detail));
                                 QCoreApplication::exit(1);
                             });
        }
    }
    navigator.pushStartScreen();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    return platform::finishProcess(run(argc, argv));
}
