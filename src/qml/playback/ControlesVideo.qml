import QtQuick
import QtQuick.Controls
import Velorix

// The on-screen controls: shown by a press on the picture, hidden after 3 s or by another press.
// While hidden they follow nothing, so a hidden time text or seek bar never costs a window frame.
Item {
    id: controles
    objectName: "controlesVideo"
    // An Item, not a VideoView: that type contains this one (a cycle the engine refuses).
    // qmllint disable type
    required property Item vista
    property real fraccionPrevia: -1
    property bool mostrados: false
    signal pantallaCompletaPedida(bool activa)

    visible: false
    opacity: 0

    // The position and buffer reach the controls only while they are on screen.
    property real posicion
    property real enBuffer
    Binding on posicion { value: controles.vista.posicion; when: controles.visible; restoreMode: Binding.RestoreNone }
    Binding on enBuffer {
        value: controles.vista.player ? controles.vista.player.buffered : 0
        when: controles.visible
        restoreMode: Binding.RestoreNone
    }

    function alternar(): void { if (controles.mostrados) controles.ocultar(); else controles.mostrar() }
    function mostrar(): void {
        controles.mostrados = true
        controles.visible = true
        controles.opacity = 1
        temporizador.restart()
    }
    function ocultar(): void {
        controles.mostrados = false
        temporizador.stop()
        controles.opacity = 0
    }
    Behavior on opacity {
        enabled: !controles.mostrados
        NumberAnimation { duration: 300 }
    }
    onOpacityChanged: if (opacity === 0 && !mostrados) visible = false

    Timer { id: temporizador; interval: 3000; onTriggered: controles.ocultar() }

    Rectangle { anchors.fill: parent; color: Theme.veloControles }

    Row {
        anchors.centerIn: parent
        spacing: 24
        readonly property bool variosElementos: controles.vista.player ? controles.vista.player.itemCount >= 2 : false
        readonly property int tamano: controles.vista.pantallaCompleta ? 56 : 48
        Icono {
            visible: parent.variosElementos
            nombre: "skip_previous"; tamano: parent.tamano; color: Theme.blanco
            anchors.verticalCenter: parent.verticalCenter
        }
        BotonPlayPausa {
            objectName: "botonPlayPausa"
            visible: !controles.vista.cargando
            tamano: parent.tamano
            reproduciendo: controles.vista.reproduciendo
            onPulsado: {
                if (controles.vista.player) controles.vista.player.playOrPause()
                temporizador.restart()
            }
        }
        Icono {
            visible: parent.variosElementos
            nombre: "skip_next"; tamano: parent.tamano; color: Theme.blanco
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    BarraBusqueda {
        objectName: "barraBusqueda"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: controles.vista.pantallaCompleta ? 16 : 0
        anchors.rightMargin: controles.vista.pantallaCompleta ? 16 : 0
        // Windowed, the track is raised by half the thumb, so the thumb is not cut by the view's
        // bottom edge.
        anchors.bottomMargin: controles.vista.pantallaCompleta ? 42 : Math.ceil(altoPulgar / 2 - 1.2)
        duracion: controles.vista.duracion
        posicion: controles.posicion
        enBuffer: controles.enBuffer
        fraccionPrevia: controles.fraccionPrevia
        onBuscar: (posicionUs) => { if (controles.vista.player) controles.vista.player.seek(posicionUs) }
        onPresionada: temporizador.stop()
        onSoltada: temporizador.restart()
    }

    // Drawn over the seek bar.
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        anchors.bottomMargin: controles.vista.pantallaCompleta ? 42 : 0
        height: 56
        Text {
            objectName: "textoTiempo"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            color: Theme.blanco
            font.pixelSize: 12
            text: Playback.timeText(controles.posicion, controles.vista.duracion) + " / "
                  + Playback.timeText(controles.vista.duracion, controles.vista.duracion)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Icono {
            objectName: "botonPantallaCompleta"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            nombre: controles.vista.pantallaCompleta ? "fullscreen_exit" : "fullscreen"
            tamano: 24
            color: Theme.blanco
            function alternar(): void { controles.pantallaCompletaPedida(!controles.vista.pantallaCompleta) }
            Accessible.ignored: false
            Accessible.role: Accessible.Button
            Accessible.name: controles.vista.pantallaCompleta ? "Salir de pantalla completa" : "Pantalla completa"
            Accessible.onPressAction: alternar()
            ToolTip.visible: ratonPantalla.containsMouse
            ToolTip.text: Accessible.name
            MouseArea {
                id: ratonPantalla
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: parent.alternar()
            }
        }
    }
}
