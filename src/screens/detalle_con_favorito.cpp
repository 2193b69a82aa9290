#include "screens/detalle_con_favorito.h"

#include "settings/favoritos.h"

#include <QCoroFuture>
#include <QPointer>

DetalleConFavoritoState::DetalleConFavoritoState(QString favKey, QObject *parent)
    : ScreenState(parent), m_favKey(std::move(favKey))
{
}

void DetalleConFavoritoState::alMostrar()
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
    const std::optional<bool> resultado = co_await pendiente;
    if (sigueMostrada(self))
        self->aplicar(resultado);
}

QCoro::Task<> DetalleConFavoritoState::_conmutarFavorito()
{
    QPointer<DetalleConFavoritoState> self(this);
    // Queued behind the check and any earlier toggle, so it reads the list as they left it.
    auto pendiente = favoritos::conmutar(m_favKey);
    const std::optional<bool> resultado = co_await pendiente;
    if (sigueMostrada(self))
        self->aplicar(resultado);
}

// The star shows what the list holds after the request, so it agrees with the list even when the
// key was there twice or another running copy of the app changed it meanwhile. An unreadable store
// leaves the star as it was.
void DetalleConFavoritoState::aplicar(std::optional<bool> resultado)
{
    if (resultado && *resultado != m_esFavorito) {
        m_esFavorito = *resultado;
        emit esFavoritoChanged();
    }
    emit favoritoResuelto();
}
