// Another running copy of the app, as far as the favourites list is concerned:
//   favoritos_conmutador marcar PREFIJO N   toggles PREFIJO0 .. PREFIJO{N-1}, one after another
//   favoritos_conmutador conmutar CLAVE     toggles one key
//   favoritos_conmutador comprobar CLAVE    exit 0 when the list holds CLAVE, 1 when not
//   favoritos_conmutador salir N ventana|senal
//       shows a window, asks for N toggles (pelicula_0 ..) without waiting, prints "en cola", then
//       closes its window at once (ventana) or waits for the session to end it (senal)
// Exit 2 when the store could not be read.
#include "platform/platform.h"
#include "settings/favoritos.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

int salir(int n, bool ventanaSeCierra)
{
    platform::quitOnTerminationRequest();
    QWindow ventana;
    ventana.resize(200, 100);
    ventana.show();
    for (int i = 0; i < n; ++i)
        favoritos::conmutar(QStringLiteral("pelicula_%1").arg(i));
    std::printf("en cola\n");
    std::fflush(stdout);
    if (ventanaSeCierra)
        QTimer::singleShot(0, &ventana, &QWindow::close);
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    const bool conVentana = argc == 4 && QByteArray(argv[1]) == "salir";
    std::unique_ptr<QCoreApplication> app(conVentana ? new QGuiApplication(argc, argv)
                                                     : new QCoreApplication(argc, argv));
    platform::registerServices();
    const QStringList args = app->arguments();
    if (conVentana)
        return salir(args[2].toInt(), args[3] == QLatin1String("ventana"));
    if (args.size() == 4 && args[1] == QLatin1String("marcar")) {
        for (int i = 0, n = args[3].toInt(); i < n; ++i)
            if (!favoritos::conmutar(args[2] + QString::number(i)).result())
                return 2;
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("conmutar"))
        return favoritos::conmutar(args[2]).result() ? 0 : 2;
    if (args.size() == 3 && args[1] == QLatin1String("comprobar")) {
        const std::optional<bool> marcado = favoritos::comprobar(args[2]).result();
        return !marcado ? 2 : *marcado ? 0 : 1;
    }
    return 3;
}
