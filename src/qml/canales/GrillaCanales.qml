pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velorix

// The grid of channel tiles: tiles at most 130 wide, 12 apart both ways, each 0.85 times as wide as
// it is high; W ÷ 142 columns rounded up share the width. Tiles are made as they scroll into view.
GridView {
    id: grilla
    required property LiveTvScreenState estado

    readonly property int anchoMaximo: 130
    readonly property int espacio: 12
    // The grid runs one spacing past the right edge so every cell carries its own gap.
    readonly property real anchoDisponible: width - espacio
    readonly property int columnas: Math.max(1, Math.ceil(anchoDisponible / (anchoMaximo + espacio)))
    readonly property real anchoTile: (anchoDisponible - (columnas - 1) * espacio) / columnas

    // The first tiles in view have been drawn once with their logo or placeholder: until then the
    // screen keeps its loading state, so the grid never flickers through empty cards and icons.
    property bool primeraVista: false
    function comprobarPrimeraVista(): void {
        if (grilla.primeraVista || grilla.count === 0)
            return
        let hechos = 0
        // By index: the compiled function cannot iterate the children list with for...of.
        const hijos = grilla.contentItem.children
        for (let i = 0; i < hijos.length; ++i) {
            const tile = hijos[i] as TileCanal
            if (!tile)
                continue
            if (!tile.asentado)
                return
            ++hechos
        }
        grilla.primeraVista = hechos > 0
    }
    // Qt 6.4's lint takes Qt.callLater for a property that may not be a method.
    onCountChanged: Qt.callLater(grilla.comprobarPrimeraVista) // qmllint disable type

    clip: true
    cellWidth: anchoTile + espacio
    cellHeight: anchoTile / 0.85 + espacio
    model: grilla.estado.canalesFiltrados
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar { }
    readonly property FocusKeptInView focoEnVista: FocusKeptInView { view: grilla }

    delegate: TileCanal {
        required property int index
        required property string urlCanal
        required nombre
        required logo
        width: grilla.anchoTile
        height: grilla.cellHeight - grilla.espacio
        // The arrow keys move on from the tile that has focus.
        onActiveFocusChanged: if (activeFocus) grilla.currentIndex = index
        onAsentadoChanged: if (asentado) Qt.callLater(grilla.comprobarPrimeraVista) // qmllint disable type
        onClicked: grilla.estado.abrirCanal(urlCanal, nombre)
    }
}
