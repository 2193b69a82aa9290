#include "screens/login_screen.h"

#include "app/navigator.h"
#include "catalog/decodificar.h"
#include "catalog/json_value.h"
#include "net/http_client.h"
#include "net/json_writer.h"
#include "screens/main_catalog_screen.h"
#include "settings/deployment_settings.h"

namespace {

const QString kErrorConexion = QStringLiteral("Error de conexión con el servidor");

// What a finished exchange means for the screen: the user name on success, else the error line.
struct Resultado {
    bool exito = false;
    QString nombreUsuario;
    QString mensajeError;
};

// What the decoded 200 reply says (nullopt: it was not JSON in its charset).
Resultado juzgar(const std::optional<JsonValue> &reply)
{
    if (!reply || !reply->isObject())
        return {false, {}, kErrorConexion};

    if ((*reply)["success"].isTrue()) {
        // A success without a user name string is a reply we cannot use.
        const JsonValue username = (*reply)["user"]["username"];
        if (!username.isString())
            return {false, {}, kErrorConexion};
        return {true, username.toString(), {}};
    }
    const JsonValue message = (*reply)["message"];
    if (message.isNull())
        return {false, {}, QStringLiteral("Error de credenciales")};
    if (!message.isString())
        return {false, {}, kErrorConexion};
    return {false, {}, message.toString()};
}

} // namespace

LoginScreenState::LoginScreenState(LoginScreen, QObject *parent) : ScreenState(parent) {}

QUrl LoginScreenState::vista() const
{
    return vistaQml("screens/LoginScreen.qml");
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
    setCargando(true);
    setMensajeError(QString());

    const QByteArray body = JsonObjectWriter()
                                .add("username", m_usuario.trimmed())
                                .add("password", m_clave.trimmed())
                                .bytes();
    HttpHeaders headers;
    headers.append({QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")});
    const QUrl url(settings::signInServerUrl() + QStringLiteral("/api/login_app.php"));
    // (kept out of the co_await expression: g++ 12 miscompiles temporaries of initializer lists there)
    const HttpResponse response = co_await http::post(url, headers, body, http::kShortReplyCap);

    if (!sigueMostrada(self))
        co_return;
    Resultado resultado{false, {}, kErrorConexion};
    if (response.statusArrived && response.status != 200) {
        resultado.mensajeError = QStringLiteral("Error del servidor (%1)").arg(response.status);
    } else if (response.statusArrived) {
        // Decoded off the UI thread when big, like the catalog lists: a hostile reply cannot freeze it.
        const std::optional<JsonValue> reply = co_await decodificar::documento(response);
        if (!sigueMostrada(self))
            co_return;
        resultado = juzgar(reply);
    }
    if (resultado.exito)
        navegador()->replace(std::make_unique<MainCatalogScreenState>(MainCatalogScreen{resultado.nombreUsuario}));
    else
        setMensajeError(resultado.mensajeError);
    if (self)
        self->setCargando(false);
}
