#pragma once

#include "screens/screen_state.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// What the movie and series detail screens share: the title's favourites key and the star.
// The list itself is owned by favoritos (settings/favoritos.h).
class DetalleConFavoritoState : public ScreenState {
    Q_OBJECT
    Q_PROPERTY(QString favKey READ favKey CONSTANT)
    Q_PROPERTY(bool esFavorito READ esFavorito NOTIFY esFavoritoChanged)
public:
    DetalleConFavoritoState(QString favKey, QObject *parent);

    QString favKey() const { return m_favKey; }
    bool esFavorito() const { return m_esFavorito; }

    // Reads the list and fills the star when it holds favKey. Started once, as the screen opens.
    QCoro::Task<> _comprobarFavorito();
    // Adds or removes favKey; the star flips once the write has completed.
    QCoro::Task<> _conmutarFavorito();
    // The star button.
    Q_INVOKABLE void conmutarFavorito();

signals:
    void esFavoritoChanged();
    // A check or a toggle has completed and its result (if any) is shown.
    void favoritoResuelto();

protected:
    void onShown() override;

private:
    void setEsFavorito(bool value);

    const QString m_favKey;
    bool m_esFavorito = false;
};
