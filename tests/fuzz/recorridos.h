#pragma once

#include <QByteArray>

#include <optional>

class JsonValue;

// Walks over one server document the way the screens read it. Shared by the fuzz targets
// (bench/fuzz) and the regression test that replays the inputs they once crashed on.
//
// An input is the raw "Content-Type" header, a newline, then the body: the fuzzer varies the
// charset as well as the bytes.
namespace recorrido {

std::optional<JsonValue> documento(const QByteArray &entrada);

void login(const QByteArray &entrada);         // sign-in reply
void configuracion(const QByteArray &entrada); // "/config.php"
void listas(const QByteArray &entrada);        // movie and series lists
void grabaciones(const QByteArray &entrada);   // recordings document
void capitulos(const QByteArray &entrada);     // one programme's "capitulos" array
void canales(const QByteArray &entrada);       // channel document, searched as the browser does

} // namespace recorrido
