/*
 * Resolves each setting through one helper: a non-empty environment value wins over the compiled
 * one, and both are decoded as UTF-8. Text settings are returned as found, while the port is also
 * parsed and range-checked.
 */
#include "settings/deployment_settings.h"

#include <QByteArray>

namespace settings {
namespace {

QString fromEnvironment(const char *variable, const char *compiledDefault)
{
    // Unset and set-but-empty both arrive here as empty, so a variable cannot blank a setting.
    const QByteArray value = qgetenv(variable);
    return value.isEmpty() ? QString::fromUtf8(compiledDefault) : QString::fromUtf8(value);
}

} // namespace

QString catalogServerUrl()
{
    return fromEnvironment("VELORIX_CATALOG_SERVER_URL", VELORIX_CATALOG_SERVER_URL);
}
QString signInServerUrl()
{
    return fromEnvironment("VELORIX_SIGN_IN_SERVER_URL", VELORIX_SIGN_IN_SERVER_URL);
}
QString logoImageUrl()
{
    return fromEnvironment("VELORIX_LOGO_IMAGE_URL", VELORIX_LOGO_IMAGE_URL);
}
QString defaultStreamingOrigin()
{
    return fromEnvironment("VELORIX_DEFAULT_STREAMING_ORIGIN", VELORIX_DEFAULT_STREAMING_ORIGIN);
}
QString recordingsServerHost()
{
    return fromEnvironment("VELORIX_RECORDINGS_SERVER_HOST", VELORIX_RECORDINGS_SERVER_HOST);
}

quint16 recordingsServerPort()
{
    bool ok = false;
    const quint16 port =
        fromEnvironment("VELORIX_RECORDINGS_SERVER_PORT", VELORIX_RECORDINGS_SERVER_PORT).toUShort(&ok);
    // "70000" overflows and clears ok, "0" parses but is no usable port: both give the compiled
    // port.
    return ok && port != 0 ? port : quint16(QStringLiteral(VELORIX_RECORDINGS_SERVER_PORT).toUShort());
}

} // namespace settings
