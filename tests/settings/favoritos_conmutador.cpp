// Another running copy of the app, as far as the favourites list is concerned:
//   favoritos_conmutador marcar PREFIJO N   toggles PREFIJO0 .. PREFIJO{N-1}, one after another
//   favoritos_conmutador conmutar CLAVE     toggles one key
//   favoritos_conmutador comprobar CLAVE    exit 0 when the list holds CLAVE, 1 when not
// Exit 2 when the store could not be read.
#include "platform/platform.h"
#include "settings/favoritos.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    platform::registerServices();
    const QStringList args = app.arguments();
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
