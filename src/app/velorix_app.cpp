#include "app/velorix_app.h"

#include "app/navigator.h"
#include "app/scroll_behavior.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml>

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/qml/Theme.qml")), "Velorix", 1, 0, "Theme");
    const char *components[] = {"Icono", "CampoContorneado", "PaginaPantalla"};
    for (const char *name : components)
        qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/components/%1.qml").arg(QLatin1String(name))), "Velorix", 1, 0, name);
    qmlRegisterUncreatableType<ScreenState>("Velorix", 1, 0, "ScreenState", QStringLiteral("created by C++"));
    qmlRegisterUncreatableType<Navigator>("Velorix", 1, 0, "Navigator", QStringLiteral("created by C++"));
}

bool loadApplicationWindow(QQmlApplicationEngine &engine, Navigator &navigator)
{
    engine.rootContext()->setContextProperty(QStringLiteral("navegador"), &navigator);
    engine.load(QUrl(QStringLiteral("qrc:/qml/VelorixApp.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    MisDispositivosScrollBehavior::install(engine);
    return true;
}
