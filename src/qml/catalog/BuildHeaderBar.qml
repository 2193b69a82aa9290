import QtQuick
import QtQuick.Layouts
import Velorix

// Greeting on the left, the VIP mark on the right.
RowLayout {
    id: cabecera
    required property string nombreUsuario
    spacing: 12

    Rectangle {
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        radius: 20
        color: Theme.acento
        Icono { anchors.centerIn: parent; nombre: "person"; color: Theme.blanco }
    }
    Text {
        objectName: "saludo"
        Layout.fillWidth: true
        text: "Bienvenido, " + cabecera.nombreUsuario
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.blanco
        font.pixelSize: 18
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Rectangle {
        objectName: "marcaVip"
        Layout.preferredHeight: 34
        Layout.preferredWidth: filaVip.implicitWidth + 28
        radius: 20
        color: Qt.rgba(Theme.verdeAcento.r, Theme.verdeAcento.g, Theme.verdeAcento.b, 0.15)
        border.width: 1
        border.color: Qt.rgba(Theme.verdeAcento.r, Theme.verdeAcento.g, Theme.verdeAcento.b, 0.4)
        Row {
            id: filaVip
            anchors.centerIn: parent
            spacing: 6
            Icono { anchors.verticalCenter: parent.verticalCenter; nombre: "check_circle"; tamano: 16; color: Theme.verdeAcento }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Cuenta VIP Activa"
                textFormat: Text.PlainText
                color: Theme.verdeAcento
                font.pixelSize: 12
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
