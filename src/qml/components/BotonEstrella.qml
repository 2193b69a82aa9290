import QtQuick
import QtQuick.Controls
import Velorix

// The favourite star: filled when marked, outlined otherwise. Its accessible name says what a
// press will do; its checked state says whether the title is marked.
AbstractButton {
    id: estrella
    property bool marcado: false
    property int tamano: 30
    readonly property string accion: marcado ? "Quitar de favoritos" : "Añadir a favoritos"

    implicitWidth: tamano + 18
    implicitHeight: tamano + 18
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: accion
    Accessible.checkable: true
    Accessible.checked: marcado
    Accessible.onPressAction: clicked()
    Accessible.onToggleAction: clicked()
    Sugerencia { control: estrella; text: estrella.accion }

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: width / 2
        color: estrella.down ? Qt.rgba(Theme.naranjaAcento.r, Theme.naranjaAcento.g, Theme.naranjaAcento.b, 0.28)
             : estrella.hovered ? Qt.rgba(Theme.naranjaAcento.r, Theme.naranjaAcento.g, Theme.naranjaAcento.b, 0.16) : Theme.transparente
        AnilloFoco { control: estrella; radio: width / 2; separacion: 0 }
    }
    contentItem: Icono {
        nombre: estrella.marcado ? "star" : "star_border"
        tamano: estrella.tamano
        color: Theme.naranjaAcento
    }
}
