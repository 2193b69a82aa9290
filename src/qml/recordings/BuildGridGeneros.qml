pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velorix

// The category tiles: as many columns as fit with tiles at most 220 wide, 12 apart, 1.8 times as
// wide as high; names upper-cased; made only as they scroll into view.
Item {
    id: contenido
    required property PeruProgrammingScreenState estado

    GridView {
        id: grilla
        readonly property int anchoMaximo: 220
        readonly property int espacio: 12
        readonly property int columnas: Math.max(1, Math.ceil(contenido.width / (anchoMaximo + espacio)))
        readonly property real anchoTile: (contenido.width - (columnas - 1) * espacio) / columnas

        objectName: "grillaGeneros"
        // The grid runs one spacing past the right edge so every cell carries its own gap.
        width: contenido.width + espacio
        height: contenido.height
        cellWidth: anchoTile + espacio
        cellHeight: anchoTile / 1.8 + espacio
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { }
        readonly property FocusKeptInView focoEnVista: FocusKeptInView { view: grilla }
        model: contenido.estado.nombresCategorias

        delegate: AbstractButton {
            id: tile
            required property int index
            required property string modelData
            // A category that is not an object is shown but ignores taps: no hover, no hand.
            readonly property bool abrible: contenido.estado.categoriaAbrible(modelData)
            readonly property string texto: contenido.estado.textoCategoria(modelData)
            objectName: "genero_" + texto
            width: grilla.anchoTile
            height: grilla.cellHeight - grilla.espacio
            hoverEnabled: abrible
            Accessible.role: Accessible.Button
            Accessible.name: texto
            Accessible.onPressAction: clicked()
            HoverHandler { enabled: tile.abrible; cursorShape: Qt.PointingHandCursor }

            background: Rectangle {
                radius: 8
                color: Qt.tint(Theme.gris900, Theme.veloGenero)
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Theme.blanco
                    opacity: tile.abrible && tile.pressed ? 0.16 : tile.hovered ? 0.08 : 0
                }
            }
            contentItem: Text {
                leftPadding: 8
                rightPadding: 8
                text: tile.texto.toUpperCase()
                textFormat: Text.PlainText
                color: Theme.blanco
                font.pixelSize: 14
                font.bold: true
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                Accessible.ignored: true
            }
            AnilloFoco { control: tile; celdaDeVista: true; radio: 8; separacion: 0; border.width: 3 }
            // The arrow keys move on from the tile that has focus.
            onActiveFocusChanged: if (activeFocus) grilla.currentIndex = index
            onClicked: contenido.estado._seleccionarGenero(modelData)
        }
    }
}
