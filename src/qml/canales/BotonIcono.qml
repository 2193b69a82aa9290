import QtQuick
import QtQuick.Controls
import Velorix

// A round icon-only button: its name goes to assistive technology and shows as a tooltip.
AbstractButton {
    id: boton
    property string icono
    property color colorIcono: "white"
    property int tamano: 24
    property string nombre

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: nombre
    Accessible.onPressAction: clicked()
    ToolTip.text: nombre
    ToolTip.visible: hovered
    ToolTip.delay: 600

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: width / 2
        color: "white"
        opacity: boton.down ? 0.16 : boton.hovered ? 0.08 : 0
        border.width: boton.visualFocus ? 2 : 0
        border.color: Theme.acento
    }
    contentItem: Icono {
        nombre: boton.icono
        tamano: boton.tamano
        color: boton.colorIcono
    }
}
