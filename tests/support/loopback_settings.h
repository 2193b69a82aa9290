#pragma once

#include <QString>
#include <QtGlobal>

// The deployment settings pointed at a test's own servers on loopback, through their environment
// overrides (read at every use, so a test may move them between steps).
namespace loopbacksettings {

// Where nothing listens (the discard port): a request there fails at once.
inline const QString kNowhere = QStringLiteral("http://127.0.0.1:9");
// The streaming origin the test documents carry, set rather than taken from the build's default.
inline const QString kStreamingOrigin = QStringLiteral("https://cdn.velorix.example");

void setCatalogServer(const QString &origin);
void setSignInServer(const QString &origin);
void setLogoImage(const QString &url);
void setDefaultStreamingOrigin(const QString &origin);
void setRecordingsServer(quint16 port); // on 127.0.0.1

// Every setting at one server: catalog and sign-in at `origin`, its /logo.png, stream URLs carrying
// kStreamingOrigin, and the recordings streaming server at `recordingsPort`.
void pointAllAt(const QString &origin, quint16 recordingsPort);

} // namespace loopbacksettings
