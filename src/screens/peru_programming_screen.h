#pragma once

#include <QtQml/qqmlregistration.h>
#include "screens/screen_state.h"
#include "catalog/json_value.h"
#include "catalog/lista_claves.h"
#include "catalog/texto_pantalla.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The recordings browser, embedded in the catalog's main area (section 3). No inputs. Two levels:
// the categories of the recordings document, then the programmes of one category.
struct PeruProgrammingScreen {};

class PeruProgrammingScreenState : public ScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QStringList nombresCategorias READ nombresCategorias NOTIFY cargandoChanged)
    Q_PROPERTY(int nivel READ nivel NOTIFY nivelChanged)
    Q_PROPERTY(QString categoriaSeleccionada READ categoriaSeleccionada NOTIFY nivelChanged)
    Q_PROPERTY(QStringList clavesProgramas READ clavesProgramas NOTIFY nivelChanged)
    Q_PROPERTY(QStringList clavesFiltradas READ clavesFiltradas NOTIFY clavesFiltradasChanged)
    // The programme grid's model: the keys the search leaves shown (role "clave").
    Q_PROPERTY(ListaClaves *programasFiltrados READ programasFiltrados CONSTANT)
    Q_PROPERTY(QString busquedaProgramas READ busquedaProgramas NOTIFY busquedaProgramasChanged)
public:
    // The browser's level: the genre grid, or the programs of one genre.
    enum Nivel { Generos = 0, Programas = 1 };
    Q_ENUM(Nivel)

    // The failure text for every way the document can fail to arrive.
    static const QString kTextoFallo;

    explicit PeruProgrammingScreenState(PeruProgrammingScreen screen = {}, QObject *parent = nullptr);

    QUrl view() const override;

    bool cargando() const { return m_cargando; }
    // Category names in document order.
    QStringList nombresCategorias() const;
    int nivel() const { return m_nivel; }
    QString categoriaSeleccionada() const { return textopantalla::recortado(m_categoriaSeleccionada); }
    QStringList clavesProgramas() const { return m_clavesProgramas; }
    QStringList clavesFiltradas() const { return m_programasFiltrados->filtradas(); }
    ListaClaves *programasFiltrados() const { return m_programasFiltrados; }
    QString busquedaProgramas() const { return m_busquedaProgramas; }

    // Fetches "/api.php" and applies it while the browser is shown. Started once, when the browser
    // is first shown (it is made anew for every visit).
    QCoro::Task<> _cargarNovelasData();

    // A category tile: opens its programmes; a category that is not an object ignores the tap.
    Q_INVOKABLE void _seleccionarGenero(const QString &nombre);
    Q_INVOKABLE bool categoriaAbrible(const QString &nombre) const { return categoria(nombre).isObject(); }
    // A category name as its tile shows it.
    Q_INVOKABLE QString textoCategoria(const QString &nombre) const { return textopantalla::recortado(nombre); }
    // Every edit of the programme search field, with its whole text.
    Q_INVOKABLE void _filtrarProgramas(const QString &consulta);
    // The back button of the programme level.
    Q_INVOKABLE void _retroceder();

    // A programme of the selected category, read at display time ("" when missing).
    Q_INVOKABLE QString tituloPrograma(const QString &clave) const;
    Q_INVOKABLE QString posterPrograma(const QString &clave) const;
    // A programme tile: pushes the chapter player with the title, the raw "capitulos" value and
    // the category name as written.
    Q_INVOKABLE void abrirPrograma(const QString &clave);

signals:
    void cargandoChanged();
    void nivelChanged();
    void clavesFiltradasChanged();
    void busquedaProgramasChanged();

protected:
    void onShown() override;

private:
    JsonValue categoria(const QString &nombre) const;
    JsonValue programa(const QString &clave) const;

    bool m_cargando = true;
    bool m_cargaIniciada = false;
    std::vector<std::pair<QString, JsonValue>> m_categorias;
    int m_nivel = 0;
    QString m_categoriaSeleccionada;
    // The selected category's programmes in document order, found by key without a member scan;
    // a repeated key finds its first programme, as a lookup in the document does.
    std::vector<JsonValue> m_programas;
    QHash<QString, qsizetype> m_indicePorClave;
    QStringList m_clavesProgramas;
    ListaClaves *m_programasFiltrados;
    QString m_busquedaProgramas;
};
