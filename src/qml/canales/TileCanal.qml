import QtQuick
import QtQuick.Controls
import Velorix

// One channel tile: the logo (or the grey live-TV icon when there is none or it fails) over the
// name, on a card that highlights under the pointer and when pressed.
AbstractButton {
    id: tile
    property string nombre
    property string logo
    // Drawn once for good: its content is built and its logo has loaded or failed (set by the content).
    property bool asentado: false
    readonly property Loader cargador: tile.contentItem as Loader

    hoverEnabled: true
    padding: 8
    Accessible.role: Accessible.Button
    Accessible.name: tile.nombre !== "" ? tile.nombre : "Canal sin nombre"
    Accessible.onPressAction: tile.clicked()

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
    contentItem: Loader {
        asynchronous: true
        Component.onCompleted: tile.cargador.setSource(Qt.resolvedUrl("ContenidoTileCanal.qml"), { tile: tile })
    }
}
