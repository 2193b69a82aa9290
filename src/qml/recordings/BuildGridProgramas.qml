pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velorix

// The programme tiles of the selected category: at most 140 wide, 12 apart, 0.64 times as wide as
// high; the poster (or the broken-image box) over a one-line title. Made only as they scroll into
// view.
Item {
    id: contenido
    required property PeruProgrammingScreenState estado

    Text {
        objectName: "sinProgramas"
        anchors.centerIn: parent
        visible: contenido.estado.programasFiltrados.count === 0
        text: "No se encontraron programas."
        textFormat: Text.PlainText
        color: Theme.gris
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    GridView {
        id: grilla
        readonly property int anchoMaximo: 140
        readonly property int espacio: 12
        readonly property int columnas: Math.max(1, Math.ceil(contenido.width / (anchoMaximo + espacio)))
        readonly property real anchoTile: (contenido.width - (columnas - 1) * espacio) / columnas

        objectName: "grillaProgramas"
        // The grid runs one spacing past the right edge so every cell carries its own gap.
        width: contenido.width + espacio
        height: contenido.height
        visible: contenido.estado.programasFiltrados.count > 0
        cellWidth: anchoTile + espacio
        cellHeight: anchoTile / 0.64 + espacio
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { }
        readonly property FocusKeptInView focoEnVista: FocusKeptInView { view: grilla }
        model: contenido.estado.programasFiltrados

        delegate: AbstractButton {
            id: tile
            required property int index
            required property string clave
            readonly property string titulo: contenido.estado.tituloPrograma(clave)
            objectName: "programa_" + clave
            width: grilla.anchoTile
            height: grilla.cellHeight - grilla.espacio
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: titulo
            Accessible.onPressAction: clicked()
            HoverHandler { cursorShape: Qt.PointingHandCursor }

            background: Rectangle { color: Theme.tarjeta }
            // Built at once, not deferred: its parts refer to each other by id.
            contentItem: Item { // qmllint disable deferred-property-id
                clip: true
                Item {
                    id: zonaPoster
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: textoTitulo.top
                    Rectangle {
                        objectName: "posterRoto"
                        anchors.fill: parent
                        visible: imagen.status === Image.Error || imagen.status === Image.Null
                        color: Theme.gris900
                        Icono { anchors.centerIn: parent; nombre: "broken_image"; tamano: 32; color: Theme.gris }
                    }
                    Image {
                        id: imagen
                        anchors.fill: parent
                        source: contenido.estado.posterPrograma(tile.clave)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        sourceSize.width: Math.ceil(width)
                        visible: status === Image.Ready
                    }
                }
                Text {
                    id: textoTitulo
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    padding: 6
                    text: tile.titulo
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: Theme.blanco
                    font.pixelSize: 11
                    Accessible.ignored: true
                }
            }
            Rectangle {
                anchors.fill: parent
                color: Theme.blanco
                opacity: tile.pressed ? 0.16 : tile.hovered ? 0.08 : 0
            }
            AnilloFoco { control: tile; celdaDeVista: true; separacion: 0; border.width: 3 }
            // The arrow keys move on from the tile that has focus.
            onActiveFocusChanged: if (activeFocus) grilla.currentIndex = index
            onClicked: contenido.estado.abrirPrograma(clave)
        }
    }
}
