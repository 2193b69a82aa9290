#pragma once

#include <QString>
#include <QUrl>

// Which URLs taken from the service's documents the app may open: absolute http or https URLs with a
// host, nothing else. Local paths, file:, libmpv's own prefixes (av://, edl://, memory://, lavf://),
// data:, qrc: and every other scheme are refused, so a document can never make the app read a local
// file or run one of the engine's protocols.
namespace urlpolicy {

bool isNetworkUrl(const QUrl &url);
bool isNetworkUrl(const QString &url);

} // namespace urlpolicy
