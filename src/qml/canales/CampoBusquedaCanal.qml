import QtQuick
import QtQuick.Controls
import Velorix

// The search field of the channel browser: a filled field with the search icon at its start and,
// while it holds text, a clear button at its end.
TextField {
    id: campo
    signal limpiar()

    implicitHeight: 48
    color: "white"
    font.pixelSize: 16
    placeholderText: "Buscar canal de televisión..."
    placeholderTextColor: Theme.gris
    leftPadding: 48
    rightPadding: botonLimpiar.visible ? 48 : 12
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    Accessible.name: "Buscar canal de televisión"

    background: Rectangle {
        color: Theme.campoBusquedaCanal
        radius: 8
        border.width: campo.activeFocus ? 1 : 0
        border.color: Theme.acento

        Icono {
            nombre: "search"
            color: Theme.acento
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    BotonIcono {
        id: botonLimpiar
        objectName: "botonLimpiarBusqueda"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        visible: campo.text.length > 0
        icono: "clear"
        colorIcono: Theme.gris
        nombre: "Borrar búsqueda"
        onClicked: campo.limpiar()
    }
}
