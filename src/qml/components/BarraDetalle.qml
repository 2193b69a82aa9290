import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// Title bar of the detail screens: white back arrow and white title on the given colour.
ToolBar {
    id: barra
    property color fondo
    property string titulo
    signal volver()
    height: 56
    background: Rectangle { color: barra.fondo }
    RowLayout {
        anchors.fill: parent
        spacing: 0
        ToolButton {
            id: botonVolver
            objectName: "botonVolver"
            Layout.preferredWidth: 56
            Layout.fillHeight: true
            hoverEnabled: true
            Accessible.name: "Volver"
            Accessible.onPressAction: clicked()
            Sugerencia { control: botonVolver; text: "Volver" }
            AnilloFoco { control: botonVolver; radio: width / 2; separacion: 0 }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            contentItem: Icono { nombre: "arrow_back"; tamano: 24; color: Theme.blanco }
            onClicked: barra.volver()
        }
        Label {
            objectName: "tituloBarra"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: barra.titulo
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.blanco
            font.pixelSize: Theme.barraTituloTamano
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
}
