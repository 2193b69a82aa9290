// Built by an asynchronous Loader, which cannot build a bound component.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import Velorix

// One channel tile: the logo (or the grey live-TV icon when there is none or it fails) over the
// name, on a card that highlights under the pointer and when pressed.
AbstractButton {
    id: tile
    property string nombre
    property string logo
    // Drawn once for good: its content is built and its logo has loaded or failed.
    readonly property bool asentado: contentItem instanceof Loader && contentItem.status === Loader.Ready
                                     && contentItem.item.logoAsentado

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
            color: Theme.blanco
            opacity: tile.down ? 0.14 : tile.hovered ? 0.07 : 0
        }
        AnilloFoco { control: tile; celdaDeVista: true; radio: 8; separacion: 0; border.width: 3 }
    }

    // The logo and the name are built off the frame that made the tile: a search that brings dozens
    // of tiles into view at once then never stalls a frame on them.
    // Qt 6.4's lint counts the ids inside the loaded component; the Loader itself has none.
    contentItem: Loader { // qmllint disable deferred-property-id
        asynchronous: true
        sourceComponent: Column {
            readonly property bool logoAsentado: imagen.status === Image.Ready || imagen.status === Image.Error
                                                 || imagen.status === Image.Null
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
                    // Not while the logo loads: no placeholder that the logo then replaces.
                    visible: imagen.status === Image.Error || imagen.status === Image.Null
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
                color: Theme.blanco
                font.pixelSize: 11
                font.bold: true
                Accessible.ignored: true
            }
        }
    }
}
