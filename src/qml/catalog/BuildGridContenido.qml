pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velorix

// Poster grid of one record list: as many columns as fit with tiles at most 170 wide, 16 apart,
// each tile 0.65 times as wide as it is high. Tiles are made only as they scroll into view.
Item {
    id: contenido
    required property MainCatalogScreenState estado
    required property bool esSerie
    required property ListaRegistros lista
    property color colorFondo: Theme.fondoCatalogo

    readonly property int anchoMaximo: 170
    readonly property int espacio: 16

    Text {
        objectName: "listaVacia"
        anchors.centerIn: parent
        visible: contenido.lista.count === 0
        text: "No hay " + (contenido.esSerie ? "series" : "películas") + " disponibles"
        textFormat: Text.PlainText
        color: Theme.gris
        font.pixelSize: 16
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    GridView {
        id: grilla
        objectName: "grillaPosters"
        visible: contenido.lista.count > 0
        // The grid runs one spacing past the right edge so every cell carries its own gap.
        x: 0
        width: contenido.width + contenido.espacio
        height: contenido.height
        clip: true
        readonly property int columnas: Math.max(1, Math.ceil(contenido.width / (contenido.anchoMaximo + contenido.espacio)))
        readonly property real anchoTile: (contenido.width - (columnas - 1) * contenido.espacio) / columnas
        cellWidth: anchoTile + contenido.espacio
        cellHeight: anchoTile / 0.65 + contenido.espacio
        model: contenido.lista
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { }
        readonly property FocusKeptInView focoEnVista: FocusKeptInView { view: grilla }

        delegate: PosterTile {
            required property int index
            required nombre
            required poster
            width: grilla.anchoTile
            height: grilla.cellHeight - contenido.espacio
            colorFondo: contenido.colorFondo
            // The arrow keys move on from the tile that has focus.
            onActiveFocusChanged: if (activeFocus) grilla.currentIndex = index
            onClicked: contenido.esSerie ? contenido.estado.abrirSerie(index) : contenido.estado.abrirPelicula(index)
        }
    }
}
