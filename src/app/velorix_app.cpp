#include "app/velorix_app.h"

#include "app/image_policy.h"
#include "app/navigator.h"
#include "app/password_accessibility.h"
#include "app/scroll_behavior.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml>

// Generated with the QML module; referencing it keeps its registration in the static library.
void qml_register_types_Velorix();

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The module's types register themselves when it is first imported; this reference keeps
    // the linker from leaving that registration out of the static library.
    static void (*volatile registro)() = &qml_register_types_Velorix;
    Q_UNUSED(registro);
}

bool loadApplicationWindow(QQmlApplicationEngine &engine, Navigator &navigator)
{
    // The icon and id of the installed menu entry, so docks and task switchers match the window to it.
    QIcon icono;
    for (const char *tamano : {"48", "128", "256"})
        icono.addFile(QStringLiteral(":/velorix/icono/%1.png").arg(QLatin1String(tamano)));
    QGuiApplication::setWindowIcon(icono);
    QGuiApplication::setDesktopFileName(QStringLiteral(VELORIX_APP_ID));
    QFont font(QStringLiteral("Roboto"));
    font.setStyleHint(QFont::SansSerif);
    QGuiApplication::setFont(font);
    imagepolicy::install(engine);
    Navigator::usarEn(engine, navigator);
    engine.load(vistaQml("VelorixApp.qml"));
    if (engine.rootObjects().isEmpty())
        return false;
    MisDispositivosScrollBehavior::install(engine);
    // After Qt Quick has installed its own accessibility factory, so that ours is asked first.
    installPasswordAccessibility();
    return true;
}
