import QtQuick
import Velorix

// Presses on the picture (inside the margins) toggle the controls; in full screen a double press
// over the left or right third jumps and a horizontal drag previews a jump.
Item {
    id: gestos
    // An Item, not a VideoView: that type contains this one (a cycle the engine refuses).
    // qmllint disable type
    required property Item vista
    // The drag's target as a fraction of the duration while dragging, else -1.
    readonly property real fraccionPrevia: zonaToque.arrastrando && vista.duracion > 0
                                           ? Playback.jumpTarget(vista.posicion, zonaToque.salto, vista.duracion)
                                             / vista.duracion
                                           : -1
    signal alternarControles()

    function buscar(destinoUs: real): void { if (gestos.vista.player) gestos.vista.player.seek(destinoUs) }

    MouseArea {
        id: zonaToque
        objectName: "zonaToque"
        x: 16
        y: 16
        width: Math.max(0, gestos.width - 32)
        height: Math.max(0, gestos.height - 16 - (gestos.vista.pantallaCompleta ? 114 : 72))
        acceptedButtons: Qt.AllButtons
        property real xInicio: 0
        property bool arrastrando: false
        property real salto: 0 // seconds
        onPressed: (raton) => {
            xInicio = raton.x
            arrastrando = false
            gestos.alternarControles()
        }
        onPositionChanged: (raton) => {
            if (!gestos.vista.pantallaCompleta || !pressed)
                return
            const dx = raton.x - xInicio
            if (!arrastrando && Math.abs(dx) < 10)
                return
            arrastrando = true
            const propuesto = Playback.dragJumpSeconds(dx, gestos.vista.duracion)
            if (Playback.jumpFits(gestos.vista.posicion, propuesto, gestos.vista.duracion))
                salto = propuesto
        }
        onReleased: {
            if (!arrastrando)
                return
            arrastrando = false
            gestos.buscar(Playback.jumpTarget(gestos.vista.posicion, salto, gestos.vista.duracion))
            salto = 0
        }
        onDoubleClicked: (raton) => {
            if (!gestos.vista.pantallaCompleta || arrastrando)
                return
            const tercio = (raton.x + x) / gestos.width
            if (tercio < 1 / 3) panelSalto.empezar(-1)
            else if (tercio > 2 / 3) panelSalto.empezar(1)
        }
    }

    Rectangle {
        objectName: "cajaArrastre"
        visible: zonaToque.arrastrando
        anchors.centerIn: parent
        color: Theme.fondoArrastre
        radius: 4
        width: textoArrastre.implicitWidth + 24
        height: textoArrastre.implicitHeight + 16
        Text {
            id: textoArrastre
            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: Theme.blanco
            font.pixelSize: 20
            text: Playback.jumpText(zonaToque.salto, gestos.vista.duracion)
        }
    }

    // Full screen: double-press jump panel over the left or right third.
    Rectangle {
        id: panelSalto
        objectName: "panelSalto"
        property int direccion: 1
        property int segundos: 0
        function empezar(dir: int): void {
            panelSalto.direccion = dir
            panelSalto.segundos = 10
            panelSalto.opacity = 1
            temporizadorSalto.restart()
        }
        x: direccion < 0 ? 0 : gestos.width * 2 / 3
        width: gestos.width / 3
        height: gestos.height
        visible: opacity > 0
        opacity: 0
        Behavior on opacity { enabled: panelSalto.opacity > 0; NumberAnimation { duration: 200 } }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: panelSalto.direccion < 0 ? Theme.panelSalto : Theme.panelSaltoTransparente }
            GradientStop { position: 1; color: panelSalto.direccion < 0 ? Theme.panelSaltoTransparente : Theme.panelSalto }
        }
        Column {
            anchors.centerIn: parent
            spacing: 8
            Icono {
                anchors.horizontalCenter: parent.horizontalCenter
                nombre: panelSalto.direccion < 0 ? "fast_rewind" : "fast_forward"
                tamano: 48
                color: Theme.blanco
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: Theme.blanco
                font.pixelSize: 16
                text: panelSalto.segundos + " seconds"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: panelSalto.visible && panelSalto.opacity === 1
            onPressed: {
                panelSalto.segundos += 10
                temporizadorSalto.restart()
            }
        }
        Timer {
            id: temporizadorSalto
            interval: 400
            onTriggered: {
                gestos.buscar(Playback.jumpTarget(gestos.vista.posicion,
                                                        panelSalto.direccion * panelSalto.segundos,
                                                        gestos.vista.duracion))
                panelSalto.opacity = 0
            }
        }
    }
}
