#pragma once

#include "catalog/json_value.h"

#include <QString>

#include <optional>

// What a sign-in reply with status 200 says: the user name on success, else the error line.
struct RespuestaLogin {
    bool exito = false;
    QString nombreUsuario;
    QString mensajeError;
};

extern const QString kErrorConexionLogin; // "Error de conexión con el servidor"

// Reads the decoded reply (nullopt: it was not JSON in its charset).
RespuestaLogin juzgarRespuestaLogin(const std::optional<JsonValue> &reply);
