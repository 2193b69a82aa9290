/*
 * Prepares a libmpv handle and converts request headers and URLs to the form libmpv takes.
 * configure runs once per player, before any load; mpvUri and setRequestHeaders serve each open,
 * the first making the string under which the player files the headers that the second sends from
 * the load hook.
 */
#include "playback/media_player_p.h"

#include "playback/media_player.h"
#include "playback/mpv_client.h"
#include "playback/mpv_library.h"

#include <QByteArrayList>
#include <QFileInfo>
#include <QList>
#include <QUrl>

namespace mediaplayer {

QString configure(mpv_handle *handle, const QList<mpvconfig::Setting> &extras)
{
    const MpvApi &mpv = mpvlib::api();
    for (const auto &setting : mpvconfig::beforeInitialize())
        mpv.mpv_set_option_string(handle, setting.name, setting.value.constData());
    // A failure here returns before anything is observed or hooked, and its text becomes the
    // player's initialisation error.
    if (int rc = mpv.mpv_initialize(handle); rc < 0)
        return QString::fromUtf8(mpv.mpv_error_string(rc));
    // The extras come last, so they win over a property of the same name. A refused property is
    // only logged and does not fail the configuration.
    for (const auto &setting : mpvconfig::properties() + extras) {
        if (int rc = mpv.mpv_set_property_string(handle, setting.name, setting.value.constData()); rc < 0)
            qCDebug(lcPlayback) << "property" << setting.name << "refused:" << mpv.mpv_error_string(rc);
    }
    MpvClient::observeAll(handle);
    mpv.mpv_hook_add(handle, kLoadHook, "on_load", 0);
    mpv.mpv_request_log_messages(handle, "warn");
    return {};
}

void setRequestHeaders(mpv_handle *handle, const QMap<QString, QString> &headers)
{
    QByteArrayList lines;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        lines << (it.key() + QStringLiteral(": ") + it.value()).toUtf8();
    // The nodes point into the byte arrays in lines, which must stay unchanged and alive until
    // mpv_set_property returns.
    QList<mpv_node> values(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        values[i].format = MPV_FORMAT_STRING;
        values[i].u.string = lines[i].data();
    }
    mpv_node_list list{int(values.size()), values.data(), nullptr};
    mpv_node node;
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    if (int rc = mpvlib::api().mpv_set_property(handle, mpvName(MpvProperty::HttpHeaderFields), MPV_FORMAT_NODE, &node);
        rc < 0)
        qCDebug(lcPlayback) << "http-header-fields ->" << mpvlib::api().mpv_error_string(rc);
}

QString mpvUri(const QString &text)
{
    static const QStringList schemes{QStringLiteral("ftp"),  QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("nfs"),  QStringLiteral("rtmp"), QStringLiteral("rtsp"),
                                     QStringLiteral("sftp"), QStringLiteral("smb")};
    const QUrl url(text, QUrl::TolerantMode);
    // A drive path such as C:/clip.mp4 parses with the scheme "c", which is not listed, and so
    // goes on to the file check. For a listed scheme, a space in the path leaves as %20.
    if (url.isValid() && schemes.contains(url.scheme().toLower()))
        return url.toString(QUrl::FullyEncoded);
    if (!text.isEmpty() && QFileInfo::exists(text))
        return QFileInfo(text).absoluteFilePath();
    return text;
}

} // namespace mediaplayer
