#include "app/velorix_app.h"

#include "app/image_policy.h"
#include "app/navigator.h"
#include "app/password_accessibility.h"
#include "app/scroll_behavior.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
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
    // Every shared QML component is a type of the Velorix module, named after its file.
    const QDir components(QStringLiteral(":/qml/components"), QStringLiteral("*.qml"));
    for (const QFileInfo &file : components.entryInfoList()) {
        const QByteArray name = file.completeBaseName().toUtf8();
        qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/components/") + file.fileName()), "Velorix", 1, 0, name.constData());
    }
    qmlRegisterUncreatableType<ScreenState>("Velorix", 1, 0, "ScreenState", QStringLiteral("created by C++"));
    qmlRegisterUncreatableType<Navigator>("Velorix", 1, 0, "Navigator", QStringLiteral("created by C++"));
    registerCatalogQmlTypes();
    registerPlaybackQmlTypes();
}

bool loadApplicationWindow(QQmlApplicationEngine &engine, Navigator &navigator)
{
    QFont font(QStringLiteral("Roboto"));
    font.setStyleHint(QFont::SansSerif);
    QGuiApplication::setFont(font);
    imagepolicy::install(engine);
    engine.rootContext()->setContextProperty(QStringLiteral("navegador"), &navigator);
    engine.load(QUrl(QStringLiteral("qrc:/qml/VelorixApp.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    MisDispositivosScrollBehavior::install(engine);
    // After Qt Quick has installed its own accessibility factory, so that ours is asked first.
    installPasswordAccessibility();
    return true;
}
