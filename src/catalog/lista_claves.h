#pragma once

#include <QtQml/qqmlregistration.h>
#include "catalog/filas_filtradas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Keys of a list (programmes of a category, chapters of a programme), and the ones a search leaves
// shown, as a list model with one role. The searched texts are lower-cased once, at the first
// search, so a search is one pass of substring tests.
class ListaClaves : public FilasFiltradas {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by C++")
public:
    enum Rol { ClaveRol = Qt::UserRole + 1 };

    // `nombreRol` is the role's name in the view's delegates.
    explicit ListaClaves(QByteArray nombreRol, QObject *parent = nullptr);

    // New keys, all shown. `textosEnMinusculas` gives the lower-case searched text of each key, in
    // the same order; it is asked for at the first search.
    void cargar(QStringList claves, std::function<QStringList()> textosEnMinusculas);
    // Shows the keys whose text holds the lower-cased `consulta` as typed (untrimmed), in order.
    void filtrar(const QString &consulta);

    const QStringList &claves() const { return m_claves; }
    // The keys shown, in order.
    QStringList filtradas() const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const QByteArray m_nombreRol;
    QStringList m_claves;
    std::function<QStringList()> m_preparar;
    QStringList m_textosEnMinusculas;
};
