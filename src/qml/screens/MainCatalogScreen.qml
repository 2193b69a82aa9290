import QtQuick
import QtQuick.Controls
import Velorix

PaginaPantalla {
    background: Rectangle { color: Theme.fondoCatalogo }
    Label {
        anchors.centerIn: parent
        text: "Bienvenido, " + estado.nombreUsuario
        textFormat: Text.PlainText
        color: "white"; font.pixelSize: 18; font.weight: Font.Bold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
