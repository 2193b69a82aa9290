import QtQuick
import Velorix

// The red seek bar: a 2.4-high track along its bottom edge and a 36-high touch area above it.
Item {
    id: barra
    property real duracion: 0   // microseconds
    property real posicion: 0
    property real enBuffer: 0
    property real fraccionPrevia: -1  // a target shown from elsewhere (full-screen drag)
    property real fraccionArrastre: -1
    readonly property bool arrastrando: zona.pressed
    readonly property real altoPulgar: 12.8
    Accessible.role: Accessible.Slider
    Accessible.name: "Progreso"
    signal buscar(real posicionUs)
    signal presionada()
    signal soltada()

    readonly property real fraccion: fraccionPrevia >= 0 ? fraccionPrevia
                                    : fraccionArrastre >= 0 ? fraccionArrastre
                                    : duracion > 0 ? Math.max(0, Math.min(1, posicion / duracion)) : 0
    readonly property real fraccionBuffer: duracion > 0 ? Math.max(0, Math.min(1, enBuffer / duracion)) : 0

    height: 36

    // After a release the thumb stays where it was let go until playback gets there.
    onPosicionChanged: {
        if (!zona.pressed && fraccionArrastre >= 0 && Math.abs(posicion - fraccionArrastre * duracion) < 1000000)
            fraccionArrastre = -1
    }

    Rectangle {
        id: pista
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2.4
        color: Theme.blanco24
        Rectangle {
            height: parent.height
            width: parent.width * barra.fraccionBuffer
            color: Theme.blanco24
        }
        Rectangle {
            objectName: "parteReproducida"
            height: parent.height
            width: parent.width * barra.fraccion
            color: Theme.rojoProgreso
        }
    }
    Rectangle {
        objectName: "pulgar"
        width: barra.altoPulgar
        height: barra.altoPulgar
        radius: width / 2
        color: Theme.rojoProgreso
        // Kept whole inside the bar at both ends.
        x: Math.max(0, Math.min(pista.width - width, pista.width * barra.fraccion - width / 2))
        anchors.verticalCenter: pista.verticalCenter
    }
    MouseArea {
        id: zona
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        function fraccionEn(x: real): real { return Math.max(0, Math.min(1, x / zona.width)) }
        function llevarA(x: real): void {
            barra.fraccionArrastre = zona.fraccionEn(x)
            barra.buscar(barra.duracion * barra.fraccionArrastre)
        }
        onPressed: (raton) => { barra.presionada(); zona.llevarA(raton.x) }
        onPositionChanged: (raton) => { if (zona.pressed) zona.llevarA(raton.x) }
        onReleased: (raton) => { zona.llevarA(raton.x); barra.soltada() }
    }
}
