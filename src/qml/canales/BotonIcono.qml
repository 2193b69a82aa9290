import QtQuick
import QtQuick.Controls
import Velorix

// A round icon-only button: its name goes to assistive technology and shows as a tooltip.
AbstractButton {
    id: boton
    property string icono
    property color colorIcono: Theme.blanco
    property int tamano: 24
    property string nombre

    implicitWidth: 40
    implicitHeight: 40
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: nombre
    Accessible.onPressAction: clicked()
    Sugerencia { control: boton; text: boton.nombre }

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.blanco
            opacity: boton.down ? 0.16 : boton.hovered ? 0.08 : 0
        }
        AnilloFoco { control: boton; radio: width / 2; separacion: 0 }
    }
    contentItem: Icono {
        nombre: boton.icono
        tamano: boton.tamano
        color: boton.colorIcono
    }
}
