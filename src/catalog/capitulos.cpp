/*
 * Reads dates and stream names out of chapter identifiers, builds stream URLs, and works out the
 * calendar month and search results. Dates travel as eight-digit text keys, year first, so the
 * largest number is the latest date.
 */
#include "catalog/capitulos.h"

#include <QUrl>

namespace capitulos {

// Separators are skipped, so "2026-07-15" gives "20260715"; digits ahead of the date also count
// towards the eight.
QString claveFecha(const QString &identificador)
{
    QString digitos;
    for (const QChar c : identificador) {
        if (c >= u'0' && c <= u'9') {
            digitos += c;
            if (digitos.size() == 8)
                return digitos;
        }
    }
    return QStringLiteral("0");
}

QString claveDia(int anio, int mes, int dia)
{
    return QString::number(anio)
        + QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(dia, 2, 10, QLatin1Char('0'));
}

QString textoFecha(const QString &clave)
{
    if (clave.size() != 8)
        return QString();
    // Slices the key by position: "20260705" becomes "Fecha: 05/07/2026".
    return QStringLiteral("Fecha: ") + clave.mid(6, 2) + u'/' + clave.mid(4, 2) + u'/' + clave.left(4);
}

QString nombreStream(const QString &identificador)
{
    const qsizetype punto = identificador.indexOf(u'.');
    return punto < 0 ? identificador : identificador.left(punto);
}

namespace {

// Sub-delimiters, ":" and "@" are legal inside a path segment and left readable.
QString segmento(const QString &texto)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texto, QByteArrayLiteral("!$&'()*+,;=:@")));
}

} // namespace

QString urlStream(const QString &host, quint16 port, const QString &categoria, const QString &identificador)
{
    // Only the category needs this test, since nombreStream() leaves no dot in the other segment.
    if (categoria == u"." || categoria == u"..")
        return QString();
    return QStringLiteral("http://") + host + u':' + QString::number(port) + u'/' + segmento(categoria) + u'/'
        + segmento(nombreStream(identificador)) + QStringLiteral("/playlist.m3u8");
}

int Mes::celdasVacias() const
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday 0. 1 July 2026 is a
    // Wednesday: 3 empty cells.
    return primerDia().dayOfWeek() % 7;
}

int Mes::dias() const
{
    return primerDia().daysInMonth();
}

int Mes::filas() const
{
    // Adding 6 rounds up to whole weeks: July 2026 has 3 + 31 cells, and 40 / 7 gives 5 rows.
    return (celdasVacias() + dias() + 6) / 7;
}

QString Mes::titulo() const
{
    return QStringLiteral("%1 / %2").arg(mes, 2, 10, QLatin1Char('0')).arg(anio);
}

Mes Mes::anterior() const
{
    // Going through a real date carries the year: January 2026 leads to December 2025.
    return de(primerDia().addMonths(-1));
}

Mes Mes::siguiente() const
{
    return de(primerDia().addMonths(1));
}

ModeloCapitulos::ModeloCapitulos(QStringList lista) : m_lista(std::move(lista))
{
    // Both lists must keep the same order and length, because filtrar() pairs them by index.
    m_enMinusculas.reserve(m_lista.size());
    for (const QString &identificador : std::as_const(m_lista))
        m_enMinusculas << identificador.toLower();
}

QStringList ModeloCapitulos::normalizar(const JsonValue &capitulos)
{
    QStringList lista;
    for (const JsonValue &elemento : capitulos.elements())
        lista << elemento.textForm();
    return lista;
}

QDateTime ModeloCapitulos::fechaInicial(const QDateTime &ahora) const
{
    qint64 mayor = 0;
    for (const QString &identificador : m_lista)
        mayor = std::max(mayor, claveFecha(identificador).toLongLong());
    const QString texto = QString::number(mayor);
    // Leading zeros are lost in the number, so "00012345" becomes 12345, too short to hold a year
    // and month.
    if (mayor == 0 || texto.size() < 6)
        return ahora;
    const int anio = texto.left(4).toInt();
    const int mes = texto.mid(4, 2).toInt();
    // Out-of-range months carry the way calendar arithmetic does: 0 is December of the year before.
    const QDate primero = QDate(anio, 1, 1).addMonths(mes - 1);
    // A value of 20261305 has month 13 and opens on January 2027.
    return QDateTime(primero, QTime(0, 0), Qt::LocalTime);
}

QString ModeloCapitulos::capituloDelDia(const QString &clave) const
{
    // The key must appear as one unbroken run; with several matches, the first in list order wins.
    for (const QString &identificador : m_lista)
        if (identificador.contains(clave))
            return identificador;
    return QString();
}

QStringList ModeloCapitulos::filtrar(const QString &consulta) const
{
    // An empty query is contained in every identifier, so it returns the whole list.
    const QString buscada = consulta.toLower();
    QStringList resultados;
    for (qsizetype i = 0; i < m_lista.size(); ++i)
        if (m_enMinusculas[i].contains(buscada))
            resultados << m_lista[i];
    return resultados;
}

} // namespace capitulos
