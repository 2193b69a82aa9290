import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velorix

// The picture with its subtitles, gestures and on-screen controls; the same in every player. The
// full-screen page shows this same content over the whole window. Takes keyboard focus when shown
// but reacts to no key. The picture is drawn under the scene, so nothing opaque may sit beneath
// this view in a screen.
Item {
    id: vista
    property VideoController controller: null
    readonly property bool pantallaCompleta: paginaCompleta.activa

    readonly property MediaPlayer player: vista.controller ? vista.controller.player : null
    readonly property real duracion: player ? player.duration : 0
    // At the end of a stream libmpv's last position falls short of the duration: the end shows
    // as the duration itself.
    readonly property real posicion: player ? (player.atEnd ? player.duration : player.position) : 0
    readonly property bool reproduciendo: player ? player.playing : false
    readonly property bool cargando: player ? player.buffering : false
    readonly property alias controlesMostrados: controles.mostrados

    focus: true
    Component.onCompleted: forceActiveFocus()

    VideoViewBinding { player: vista.player }

    Item {
        id: contenido
        // One surface and one set of controls: in full screen they move into the page. (The cast
        // changes nothing: Qt 6.4's lint knows this file's root only as an Item.)
        parent: paginaCompleta.activa ? paginaCompleta.contentItem as Item : vista as Item
        anchors.fill: parent
        clip: true

        VideoSurface {
            objectName: "superficieVideo"
            anchors.fill: parent
            controller: vista.controller
        }

        SubtitulosVideo {
            anchors.fill: parent
            player: vista.player
        }

        GestosVideo {
            id: gestos
            anchors.fill: parent
            vista: vista
            onAlternarControles: controles.alternar()
        }

        ControlesVideo {
            id: controles
            anchors.fill: parent
            vista: vista
            fraccionPrevia: gestos.fraccionPrevia
            onPantallaCompletaPedida: (activa) => activa ? paginaCompleta.open() : paginaCompleta.close()
        }

        BusyIndicator {
            objectName: "indicadorCarga"
            anchors.centerIn: parent
            running: opacity > 0
            opacity: vista.cargando ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300 } }
            palette.dark: Theme.blanco
            Material.accent: Theme.blanco
        }
    }

    PaginaPantallaCompleta {
        id: paginaCompleta
        vista: vista
        onClosed: vista.forceActiveFocus()
    }
}
