/*
 * Sorts a decoded sign-in reply into success with a user name, or failure with the line to show. A
 * reply of an unexpected shape gives the connection error, while a text message from the server is
 * passed on unchanged.
 */
#include "catalog/respuesta_login.h"

const QString kErrorConexionLogin = QStringLiteral("Error de conexión con el servidor");

RespuestaLogin juzgarRespuestaLogin(const std::optional<JsonValue> &reply)
{
    if (!reply || !reply->isObject())
        return {false, {}, kErrorConexionLogin};

    if ((*reply)["success"].isTrue()) {
        // A success without a user name string is a reply we cannot use.
        const JsonValue username = (*reply)["user"]["username"];
        if (!username.isString())
            return {false, {}, kErrorConexionLogin};
        return {true, username.toString(), {}};
    }
    const JsonValue message = (*reply)["message"];
    // A null message means a plain refusal, so credentials are blamed; a message of another
    // non-string kind counts as a malformed reply.
    if (message.isNull())
        return {false, {}, QStringLiteral("Error de credenciales")};
    if (!message.isString())
        return {false, {}, kErrorConexionLogin};
    return {false, {}, message.toString()};
}
