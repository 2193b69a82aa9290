import QtQuick
import QtQuick.Controls
import Velorix

// One channel tile: the logo (or the grey live-TV icon when there is none or it fails) over the
// name, on a card that highlights under the pointer and when pressed.
AbstractButton {
    id: tile
    property string nombre
    property string logo

    hoverEnabled: true
    padding: 8
    Accessible.role: Accessible.Button
    Accessible.name: nombre !== "" ? nombre : "Canal sin nombre"
    Accessible.onPressAction: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: Theme.tarjeta
        radius: 8
        Rectangle {
            objectName: "resalteTile"
            anchors.fill: parent
            radius: 8
            color: "white"
            opacity: tile.down ? 0.14 : tile.hovered ? 0.07 : 0
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            visible: tile.visualFocus
            border.width: 2
            border.color: Theme.acento
        }
    }

    // The logo and the name are built off the frame that made the tile: a search that brings dozens
    // of tiles into view at once then never stalls a frame on them.
    contentItem: Loader {
        asynchronous: true
        sourceComponent: Column {
            spacing: 8
            Item {
                width: parent.width
                height: parent.height - nombreCanal.height - parent.spacing
                Image {
                    id: imagen
                    anchors.fill: parent
                    source: tile.logo
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    sourceSize.width: Math.ceil(width)
                    visible: status === Image.Ready
                }
                Icono {
                    objectName: "iconoSinLogo"
                    anchors.centerIn: parent
                    visible: imagen.status !== Image.Ready
                    nombre: "live_tv"
                    tamano: 40
                    color: Theme.gris
                }
            }
            Text {
                id: nombreCanal
                width: parent.width
                text: tile.nombre
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 11
                font.bold: true
                Accessible.ignored: true
            }
        }
    }
}
