#include "app/velorix_app.h"

#include "app/image_policy.h"
#include "screens/login_screen.h"
#include "screens/navigator.h"
#include "app/password_accessibility.h"
#include "app/scroll_behavior.h"
#include "platform/platform.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QWindow>
#include <QtQml>

// Generated with each QML module; referencing them keeps their registrations in the static libraries.
void qml_register_types_Velorix();
void qml_register_types_Velorix_Catalog();
void qml_register_types_Velorix_Playback();
void qml_register_types_Velorix_Screens();

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // A module's types register themselves when it is first imported; these references keep
    // the linker from leaving the registrations out of the static libraries.
    static void (*volatile const registrations[])() = {&qml_register_types_Velorix, &qml_register_types_Velorix_Catalog,
                                                       &qml_register_types_Velorix_Playback,
                                                       &qml_register_types_Velorix_Screens};
    Q_UNUSED(registrations);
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
    navigator.setStartScreen([] { return std::make_unique<LoginScreenState>(); });
    Navigator::exposeTo(engine, navigator);
    engine.load(viewUrl("VelorixApp.qml"));
    if (engine.rootObjects().isEmpty())
        return false;
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QWindow *>(root))
            platform::useDarkTitleBar(window);
    }
    MisDispositivosScrollBehavior::install(engine);
    // After Qt Quick has installed its own accessibility factory, so that ours is asked first.
    installPasswordAccessibility();
    return true;
}
