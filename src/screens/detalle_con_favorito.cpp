#include "screens/detalle_con_favorito.h"

#include "settings/favoritos.h"

#include <QCoroFuture>
#include <QPointer>

DetalleConFavoritoState::DetalleConFavoritoState(QString favKey, QObject *parent)
    : ScreenState(parent), m_favKey(std::move(favKey))
{
}

void DetalleConFavoritoState::onShown()
{
    _comprobarFavorito();
}

void DetalleConFavoritoState::conmutarFavorito()
{
    _conmutarFavorito();
}

QCoro::Task<> DetalleConFavoritoState::_comprobarFavorito()
{
    QPointer<DetalleConFavoritoState> self(this);
    auto pendiente = favoritos::comprobar(m_favKey);
    const std::optional<bool> enLista = co_await pendiente;
    if (!stillShown(self))
        co_return;
    if (enLista) // an unreadable store leaves the star outlined
        self->setEsFavorito(*enLista);
    emit self->favoritoResuelto();
}

QCoro::Task<> DetalleConFavoritoState::_conmutarFavorito()
{
    QPointer<DetalleConFavoritoState> self(this);
    // Queued behind the check and any earlier toggle, so it reads the list as they left it.
    auto pendiente = favoritos::conmutar(m_favKey);
    const bool hecho = co_await pendiente;
    if (!stillShown(self))
        co_return;
    // Flipped, not read back: each completed toggle changes the star once, so quick taps end with
    // the star and the list in agreement. A toggle that changed nothing leaves it as it was.
    if (hecho)
        self->setEsFavorito(!self->m_esFavorito);
    emit self->favoritoResuelto();
}

void DetalleConFavoritoState::setEsFavorito(bool value)
{
    if (value == m_esFavorito)
        return;
    m_esFavorito = value;
    emit esFavoritoChanged();
}
