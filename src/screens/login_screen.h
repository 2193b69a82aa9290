/*
 * Keeps the sign-in form's state for QML: two text fields that QML may write, and a busy flag and
 * an error text that it may only read. An attempt takes the fields as they are when it starts and
 * holds the busy flag while it waits. If the screen is still shown at the end, the result is a
 * move to the catalog or a new error text.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include "screens/screen_state.h"
#include "catalog/texto_pantalla.h"

#include <QCoroTask>
#include <QString>

// The sign-in screen takes no inputs.
struct LoginScreen {};

class LoginScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(
        QString controladorUsuario READ controladorUsuario WRITE setControladorUsuario NOTIFY controladorUsuarioChanged)
    Q_PROPERTY(QString controladorClave READ controladorClave WRITE setControladorClave NOTIFY controladorClaveChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString mensajeError READ mensajeError NOTIFY mensajeErrorChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl CONSTANT)
public:
    explicit LoginScreenState(LoginScreen screen = {}, QObject *parent = nullptr);

    QUrl view() const override;

    QString controladorUsuario() const { return m_usuario; }
    void setControladorUsuario(const QString &text);
    QString controladorClave() const { return m_clave; }
    void setControladorClave(const QString &text);
    bool cargando() const { return m_cargando; }
    // Shortened only on reading; the member keeps the full message, and setMensajeError() compares
    // full messages.
    QString mensajeError() const { return textopantalla::recortado(m_mensajeError); }
    QString logoUrl() const;

    // One sign-in attempt: posts the credentials, then shows the catalog or the error message.
    // iniciarSesion() starts it unless one is already under way.
    QCoro::Task<> _iniciarSesion();
    Q_INVOKABLE void iniciarSesion();

signals:
    void controladorUsuarioChanged();
    void controladorClaveChanged();
    void cargandoChanged();
    void mensajeErrorChanged();

private:
    void setCargando(bool value);
    void setMensajeError(const QString &text);

    QString m_usuario;
    QString m_clave;
    // Besides informing QML, this is what iniciarSesion() tests; calling _iniciarSesion() directly
    // bypasses that test.
    bool m_cargando = false;
    QString m_mensajeError;
};
