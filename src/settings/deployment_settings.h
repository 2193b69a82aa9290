#pragma once

#include <QString>
#include <QtGlobal>

// The six deployment settings. Each has a compiled default (CMake cache variables) and can be
// overridden at run time by an environment variable of the same name in upper case, e.g.
// VELORIX_CATALOG_SERVER_URL. Values are read on every call so tests can change them.
namespace settings {

QString catalogServerUrl();       // plain http origin of the catalog server
QString signInServerUrl();        // origin of the sign-in server
QString logoImageUrl();           // brand logo image
QString defaultStreamingOrigin(); // origin that stream URLs in server documents carry
QString recordingsServerHost();   // host of the recordings streaming server
quint16 recordingsServerPort();   // its port; a value that is not a port (1-65535) reads as the compiled default

} // namespace settings
