#pragma once

#include "catalog/json_value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The chapters of one recorded programme: identifiers as the recordings document names them, the
// dates read out of them, the calendar month they open on, and the search over them. Chapters are
// never sorted: every list follows the programme's "capitulos" array.
namespace capitulos {

// The first eight ASCII digits of the identifier, or "0" when it has fewer.
QString claveFecha(const QString &identificador);
// A calendar day's key: the year without leading zeros, then month and day with two digits.
QString claveDia(int anio, int mes, int dia);
// "Fecha: dd/mm/yyyy" read from a date key as it stands (no date check); "" for "0".
QString textoFecha(const QString &claveFecha);

// The identifier up to its first "." (whole when it has none).
QString nombreStream(const QString &identificador);
// "http://host:port/<categoria>/<stream>/playlist.m3u8" with each segment percent-encoded, so a name
// holding "/", "?", "#" or "%" stays inside its own segment; plain names come out unchanged. Empty
// when the category is "." or "..": no encoding keeps those from walking up the path.
QString urlStream(const QString &host, quint16 port, const QString &categoria, const QString &identificador);

// One calendar month: a Sunday-first grid of leading empty cells and days.
struct Mes {
    int anio = 0;
    int mes = 0;

    static Mes de(const QDate &fecha) { return {fecha.year(), fecha.month()}; }
    QDate primerDia() const { return QDate(anio, mes, 1); }
    int celdasVacias() const; // weekday of the 1st counted from Sunday
    int dias() const;
    int filas() const;
    QString titulo() const; // "07 / 2026"
    Mes anterior() const;
    Mes siguiente() const;
};

class ModeloCapitulos {
public:
    // The identifiers of a "capitulos" array in order, duplicates kept; empty when it is not an
    // array. Strings stay as they are, other values take their JSON text form.
    static QStringList normalizar(const JsonValue &capitulos);

    explicit ModeloCapitulos(QStringList lista = {});

    const QStringList &lista() const { return m_lista; }
    // The identifiers lower-cased, in the same order.
    const QStringList &enMinusculas() const { return m_enMinusculas; }

    // The month of the largest date value, at midnight on its 1st (months 0 and 13 carry into the
    // year); `ahora` when no identifier is dated, or the largest value has fewer than six digits.
    QDateTime fechaInicial(const QDateTime &ahora) const;
    // The first identifier holding the day key; "" when none does.
    QString capituloDelDia(const QString &claveDia) const;
    // The identifiers whose lower-case form holds the lower-case query (untrimmed).
    QStringList filtrar(const QString &consulta) const;
    // A query that is not blank shows the result list instead of the calendar.
    static bool esBusqueda(const QString &consulta) { return !consulta.trimmed().isEmpty(); }

private:
    QStringList m_lista;
    // Lower-cased once, so a search is one pass of substring tests.
    QStringList m_enMinusculas;
};

} // namespace capitulos
