#include "catalog/texto_pantalla.h"

namespace textopantalla {

namespace {

QString conElipsis(const QString &texto, qsizetype maximo)
{
    qsizetype corte = std::min(maximo, texto.size());
    if (corte > 0 && texto.at(corte - 1).isHighSurrogate())
        --corte;
    return texto.left(corte) + QChar(0x2026);
}

} // namespace

QString recortado(const QString &texto, qsizetype maximo)
{
    return texto.size() <= maximo ? texto : conElipsis(texto, maximo);
}

QString recortado(std::string_view utf8, qsizetype maximo)
{
    // A UTF-16 unit takes at most three UTF-8 bytes (a four-byte character makes two units).
    const std::size_t limite = std::size_t(maximo) * 3;
    if (utf8.size() <= limite)
        return recortado(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), maximo);
    std::size_t corte = limite;
    while (corte > 0 && (static_cast<unsigned char>(utf8[corte]) & 0xC0) == 0x80)
        --corte; // not inside a character
    return conElipsis(QString::fromUtf8(utf8.data(), qsizetype(corte)), maximo);
}

} // namespace textopantalla
