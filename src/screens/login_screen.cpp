/*
 * Runs a sign-in attempt from the typed credentials to either the catalog or an error message.
 * iniciarSesion() admits one attempt at a time, and the coroutine posts the fields as JSON, judges
 * the reply and then replaces this screen or shows why it failed. Since the screen can go away
 * during a wait, each wait is followed by a check before its state is touched.
 */
#include "screens/login_screen.h"

#include "screens/navigator.h"
#include "catalog/decode.h"
#include "catalog/json_value.h"
#include "net/http_client.h"
#include "net/json_writer.h"
#include "screens/main_catalog_screen.h"
#include "catalog/respuesta_login.h"
#include "settings/deployment_settings.h"

LoginScreenState::LoginScreenState(LoginScreen, QObject *parent) : ScreenState(parent)
{
}

QUrl LoginScreenState::view() const
{
    return viewUrl("screens/LoginScreen.qml");
}

QString LoginScreenState::logoUrl() const
{
    return settings::logoImageUrl();
}

void LoginScreenState::setControladorUsuario(const QString &text)
{
    if (text == m_usuario)
        return;
    m_usuario = text;
    emit controladorUsuarioChanged();
}

void LoginScreenState::setControladorClave(const QString &text)
{
    if (text == m_clave)
        return;
    m_clave = text;
    emit controladorClaveChanged();
}

void LoginScreenState::setCargando(bool value)
{
    if (value == m_cargando)
        return;
    m_cargando = value;
    emit cargandoChanged();
}

void LoginScreenState::setMensajeError(const QString &text)
{
    if (text == m_mensajeError)
        return;
    m_mensajeError = text;
    emit mensajeErrorChanged();
}

void LoginScreenState::iniciarSesion()
{
    if (!m_cargando)
        _iniciarSesion();
}

QCoro::Task<> LoginScreenState::_iniciarSesion()
{
    QPointer<LoginScreenState> self(this);
    // Set before the first wait, so a second call to iniciarSesion() already finds the attempt
    // under way.
    setCargando(true);
    setMensajeError(QString());

    // Both values are trimmed in the request only: " ana " is sent as "ana" while the field keeps
    // its spaces.
    const QByteArray body =
        JsonObjectWriter().add("username", m_usuario.trimmed()).add("password", m_clave.trimmed()).bytes();
    HttpHeaders headers;
    headers.append({QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")});
    const QUrl url(settings::signInServerUrl() + QStringLiteral("/api/login_app.php"));
    // (named: GCC 12, see README)
    const HttpResponse response = co_await http::post(url, headers, body, http::kShortReplyCap);

    if (!stillShown(self))
        co_return;
    // Starts as a connection failure, which stands if no status arrives. A 503 becomes "Error del
    // servidor (503)", and only a 200 has its body decoded and judged.
    RespuestaLogin resultado{false, {}, kErrorConexionLogin};
    if (response.statusArrived && response.status != 200) {
        resultado.mensajeError = QStringLiteral("Error del servidor (%1)").arg(response.status);
    } else if (response.statusArrived) {
        // Decoded off the UI thread when big, like the catalog lists: a hostile reply cannot freeze it.
        const std::optional<JsonValue> reply = co_await decode::document(response);
        if (!stillShown(self))
            co_return;
        resultado = juzgarRespuestaLogin(reply);
    }
    if (resultado.exito)
        navigator()->replace(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{resultado.nombreUsuario}));
    else
        setMensajeError(resultado.mensajeError);
    // The replacement above may have destroyed this screen, so the guarded pointer is tested
    // again.
    if (self)
        self->setCargando(false);
}
