/*
 * Writes each setting into the environment of this process, where it stays until overwritten and
 * is inherited by programs started afterwards.
 */
#include "loopback_settings.h"

namespace loopbacksettings {

void setCatalogServer(const QString &origin)
{
    qputenv("VELORIX_CATALOG_SERVER_URL", origin.toUtf8());
}

void setSignInServer(const QString &origin)
{
    qputenv("VELORIX_SIGN_IN_SERVER_URL", origin.toUtf8());
}

void setLogoImage(const QString &url)
{
    qputenv("VELORIX_LOGO_IMAGE_URL", url.toUtf8());
}

void setDefaultStreamingOrigin(const QString &origin)
{
    qputenv("VELORIX_DEFAULT_STREAMING_ORIGIN", origin.toUtf8());
}

void setRecordingsServer(quint16 port)
{
    qputenv("VELORIX_RECORDINGS_SERVER_HOST", "127.0.0.1");
    qputenv("VELORIX_RECORDINGS_SERVER_PORT", QByteArray::number(port));
}

void pointAllAt(const QString &origin, quint16 recordingsPort)
{
    setCatalogServer(origin);
    setSignInServer(origin);
    setLogoImage(origin + QStringLiteral("/logo.png"));
    // Stays fixed whatever `origin` is, to match the URLs in the test documents.
    setDefaultStreamingOrigin(kStreamingOrigin);
    setRecordingsServer(recordingsPort);
}

} // namespace loopbacksettings
