import QtQuick
import QtQuick.Controls
import Velorix

// The filled search field of the recordings screens: orange magnifier before the text, radius 8,
// no outline; optionally a grey clear button while it holds text. `editado` carries the whole new
// text after every edit (the clear button included).
TextField {
    id: campo
    property string pista
    property color relleno: Theme.campoProgramas
    property bool conBotonLimpiar: false
    signal editado(string texto)

    placeholderText: pista
    placeholderTextColor: Theme.gris
    color: Theme.blanco
    font.pixelSize: 14
    selectByMouse: true
    leftPadding: 48
    rightPadding: conBotonLimpiar && text.length > 0 ? 48 : 16
    topPadding: 14
    bottomPadding: 14
    verticalAlignment: TextInput.AlignVCenter
    Accessible.role: Accessible.EditableText
    Accessible.name: pista
    Accessible.searchEdit: true

    background: Rectangle {
        radius: 8
        color: campo.relleno
        // Keyboard focus shows as a thin orange ring; there is no outline otherwise.
        border.width: campo.activeFocus ? 1 : 0
        border.color: Theme.acento
    }

    onTextEdited: editado(text)

    Icono {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        nombre: "search"
        tamano: 24
        color: Theme.acento
    }

    ToolButton {
        id: botonLimpiar
        objectName: "botonLimpiar"
        visible: campo.conBotonLimpiar && campo.text.length > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        hoverEnabled: true
        contentItem: Icono { nombre: "clear"; tamano: 22; color: Theme.gris }
        Accessible.name: "Borrar búsqueda"
        Accessible.onPressAction: clicked()
        Sugerencia { control: botonLimpiar; text: "Borrar búsqueda" }
        AnilloFoco { control: botonLimpiar; radio: width / 2; separacion: 0 }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        onClicked: {
            campo.clear()
            campo.editado("")
        }
    }
}
