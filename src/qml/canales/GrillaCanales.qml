import QtQuick
import QtQuick.Controls
import Velorix

// The grid of channel tiles: tiles at most 130 wide, 12 apart both ways, each 0.85 times as wide as
// it is high; W ÷ 142 columns rounded up share the width. Tiles are made as they scroll into view.
GridView {
    id: grilla
    required property var estado

    readonly property int anchoMaximo: 130
    readonly property int espacio: 12
    // The grid runs one spacing past the right edge so every cell carries its own gap.
    readonly property real anchoDisponible: width - espacio
    readonly property int columnas: Math.max(1, Math.ceil(anchoDisponible / (anchoMaximo + espacio)))
    readonly property real anchoTile: (anchoDisponible - (columnas - 1) * espacio) / columnas

    clip: true
    cellWidth: anchoTile + espacio
    cellHeight: anchoTile / 0.85 + espacio
    model: estado.canalesFiltrados
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar { }

    delegate: TileCanal {
        required property string urlCanal
        required nombre
        required logo
        width: grilla.anchoTile
        height: grilla.cellHeight - grilla.espacio
        onClicked: grilla.estado.abrirCanal(urlCanal, nombre)
    }
}
