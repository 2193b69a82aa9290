import QtQuick
import QtQuick.Controls
import Velorix

// One poster tile: the poster over the name. A poster that fails (or has no URL) shows the
// broken-image box; the URL is used as the server gave it.
AbstractButton {
    id: tile
    property string nombre
    property string poster
    // What lies under the tile, to round the poster's top corners without a shader.
    property color colorFondo: Theme.fondoCatalogo
    readonly property real altoNombre: 12 + 2 * 10 + 4

    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: nombre
    Accessible.onPressAction: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: Theme.fondoTile
        radius: 12
    }
    // Built at once, not deferred: its parts refer to each other by id.
    contentItem: Item { // qmllint disable deferred-property-id
        Item {
            id: zonaPoster
            x: 1; y: 1
            width: tile.width - 2
            height: tile.height - tile.altoNombre - 1
            clip: true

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
                source: tile.poster
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                sourceSize.width: Math.ceil(width)
                visible: status === Image.Ready
            }
            // A frame whose inner edge has radius 12 hides the poster's square top corners.
            Rectangle {
                x: -1 - 12; y: -1 - 12
                width: tile.width + 24
                height: parent.height + 48
                radius: 24
                color: Theme.transparente
                border.width: 12
                border.color: tile.colorFondo
            }
        }
        Text {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            text: tile.nombre
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Theme.blanco
            font.pixelSize: 12
            font.weight: Font.Bold
            Accessible.ignored: true
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: tile.down ? Theme.blanco12 : tile.hovered ? Theme.blanco06 : Theme.transparente
        border.width: tile.hovered ? 2 : 1
        border.color: tile.hovered ? Theme.acento : Theme.bordeBarraLateral
    }
    AnilloFoco { control: tile; celdaDeVista: true; radio: 12; separacion: 0; border.width: 3 }
}
