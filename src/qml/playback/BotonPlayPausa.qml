import QtQuick
import Velorix

// Play/pause icon that morphs between the triangle and the two bars in 200 ms.
Item {
    id: boton
    property bool reproduciendo: false
    property int tamano: 48
    signal pulsado()

    width: tamano
    height: tamano
    Accessible.role: Accessible.Button
    Accessible.name: reproduciendo ? "Pausar" : "Reproducir"
    Accessible.onPressAction: pulsado()
    property real progreso: reproduciendo ? 1 : 0 // 0: play triangle, 1: pause bars
    Behavior on progreso { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    onProgresoChanged: lienzo.requestPaint()

    Canvas {
        id: lienzo
        anchors.fill: parent
        // Each half of the triangle becomes one bar (24-unit icon grid).
        readonly property var triangulo: [[[8, 5], [13.5, 8.5], [13.5, 15.5], [8, 19]],
                                          [[13.5, 8.5], [19, 12], [19, 12], [13.5, 15.5]]]
        readonly property var barras: [[[6, 5], [10, 5], [10, 19], [6, 19]],
                                       [[14, 5], [18, 5], [18, 19], [14, 19]]]
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = Theme.blanco
            const k = width / 24
            const t = boton.progreso
            for (let f = 0; f < 2; ++f) {
                ctx.beginPath()
                for (let p = 0; p < 4; ++p) {
                    const x = (triangulo[f][p][0] * (1 - t) + barras[f][p][0] * t) * k
                    const y = (triangulo[f][p][1] * (1 - t) + barras[f][p][1] * t) * k
                    if (p === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
                }
                ctx.closePath()
                ctx.fill()
            }
        }
    }
    // A press anywhere in this square plays or pauses, well beyond the icon: a press just beside it
    // would land on the picture instead and hide the controls.
    readonly property int areaPulsable: Math.max(tamano + 16, 80)
    MouseArea {
        objectName: "areaPlayPausa"
        anchors.centerIn: parent
        width: boton.areaPulsable
        height: boton.areaPulsable
        cursorShape: Qt.PointingHandCursor
        onClicked: boton.pulsado()
    }
}
