#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/capitulos.h"
#include "catalog/json_value.h"
#include "catalog/lista_claves.h"
#include "catalog/texto_pantalla.h"
#include "screens/player_screen_base.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The chapter player of one recorded programme: the video beside a month calendar (or the search
// results) whose chapter days play that chapter from the recordings streaming server.
struct PlayerScreen {
    QString tituloPrograma;
    JsonValue capitulosPrograma; // the programme's "capitulos" value as found
    QString categoria;           // exactly as in the recordings document
};

class PlayerScreenState : public PlayerScreenBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(QString tituloPrograma READ tituloPrograma CONSTANT)
    Q_PROPERTY(QString categoria READ categoria CONSTANT)
    Q_PROPERTY(QStringList listaCapitulos READ listaCapitulos CONSTANT)
    Q_PROPERTY(QStringList resultados READ resultados NOTIFY busquedaChanged)
    // The result list's model: the identifiers the search leaves shown (role "identificador").
    Q_PROPERTY(ListaClaves *listaResultados READ listaResultados CONSTANT)
    Q_PROPERTY(bool buscando READ buscando NOTIFY busquedaChanged)
    Q_PROPERTY(QString busquedaCapitulos READ busquedaCapitulos NOTIFY busquedaChanged)
    Q_PROPERTY(QDateTime mesMostrado READ mesMostrado NOTIFY mesMostradoChanged)
    Q_PROPERTY(QString tituloMes READ tituloMes NOTIFY mesMostradoChanged)
    Q_PROPERTY(int celdasVacias READ celdasVacias NOTIFY mesMostradoChanged)
    Q_PROPERTY(int diasDelMes READ diasDelMes NOTIFY mesMostradoChanged)
    Q_PROPERTY(QStringList diasReproducidos READ diasReproducidos NOTIFY diasReproducidosChanged)
public:
    // Before the first display: _normalizarCapitulos, then _determinarFechaInicial. `ahora` is
    // the current local time unless a test fixes it.
    explicit PlayerScreenState(PlayerScreen screen, QObject *parent = nullptr,
                               QDateTime ahora = QDateTime::currentDateTime());
    ~PlayerScreenState() override;

    QUrl view() const override;

    QString tituloPrograma() const { return textopantalla::recortado(m_screen.tituloPrograma); }
    QString categoria() const { return textopantalla::recortado(m_screen.categoria); }
    QStringList listaCapitulos() const { return m_modelo.lista(); }
    QStringList resultados() const { return m_resultados->filtradas(); }
    ListaClaves *listaResultados() const { return m_resultados; }
    bool buscando() const { return m_buscando; }
    QString busquedaCapitulos() const { return m_busquedaCapitulos; }
    QDateTime mesMostrado() const { return m_mesMostrado; }
    capitulos::Mes mes() const { return capitulos::Mes::de(m_mesMostrado.date()); }
    QString tituloMes() const { return mes().titulo(); }
    int celdasVacias() const { return mes().celdasVacias(); }
    int diasDelMes() const { return mes().dias(); }
    QStringList diasReproducidos() const { return m_diasReproducidos; }

    void _normalizarCapitulos();
    void _determinarFechaInicial(const QDateTime &ahora);

    // The chapter of a calendar day, over the whole list; "" when the day has none.
    Q_INVOKABLE QString capituloDelDia(const QString &claveDia) const { return m_modelo.capituloDelDia(claveDia); }
    // The day key of day `dia` of the month shown.
    Q_INVOKABLE QString claveDelDia(int dia) const;
    Q_INVOKABLE QString claveFecha(const QString &identificador) const { return capitulos::claveFecha(identificador); }
    Q_INVOKABLE QString textoFecha(const QString &identificador) const;
    // A chapter identifier as its row shows it.
    Q_INVOKABLE QString textoCapitulo(const QString &identificador) const
    {
        return textopantalla::recortado(identificador);
    }
    Q_INVOKABLE bool reproducido(const QString &clave) const { return m_diasReproducidos.contains(clave); }

    // Every edit of the search field, with its whole text.
    Q_INVOKABLE void _filtrarCapitulos(const QString &consulta);
    // The chevrons: one month back or forward, across years.
    Q_INVOKABLE void mesAnterior();
    Q_INVOKABLE void mesSiguiente();
    // A tap on a chapter day (with its day key) or a result row (with the chapter's date key):
    // marks the key played and plays the chapter from the start, replacing what was playing.
    Q_INVOKABLE void _reproducirVideo(const QString &identificador, const QString &clave);

    // The chapter's stream on the recordings server.
    QString urlCapitulo(const QString &identificador) const;

signals:
    void busquedaChanged();
    void mesMostradoChanged();
    void diasReproducidosChanged();

protected:
    void onDiscarded() override;

private:
    void setMes(const capitulos::Mes &mes);

    const PlayerScreen m_screen;
    capitulos::ModeloCapitulos m_modelo;
    ListaClaves *m_resultados;
    bool m_buscando = false;
    QString m_busquedaCapitulos;
    QDateTime m_mesMostrado;
    QStringList m_diasReproducidos; // a set: each key once
};
