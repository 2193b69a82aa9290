import QtQuick
import Velorix

// Circular spinner: a rotating orange arc with a 3 px stroke.
Item {
    id: indicador
    property color color: Theme.acento
    property real grosor: 3
    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Animation
    Accessible.name: "Cargando"

    Canvas {
        id: arco
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = indicador.color
            ctx.lineWidth = indicador.grosor
            ctx.lineCap = "round"
            ctx.beginPath()
            const r = (Math.min(width, height) - indicador.grosor) / 2
            ctx.arc(width / 2, height / 2, r, 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 1000
            loops: Animation.Infinite
            running: indicador.visible
        }
    }
}
