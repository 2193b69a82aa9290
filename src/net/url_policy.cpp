#include "net/url_policy.h"

namespace urlpolicy {

bool isNetworkUrl(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    return esquema == u"http" || esquema == u"https";
}

bool isNetworkUrl(const QString &url)
{
    // Read as the player reads it (tolerant, then re-encoded), so the check and the open agree.
    return isNetworkUrl(QUrl(url, QUrl::TolerantMode));
}

} // namespace urlpolicy
