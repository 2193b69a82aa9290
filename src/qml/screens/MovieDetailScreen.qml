import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

PaginaPantalla {
    objectName: "pantallaDetallePelicula"
    background: Rectangle { color: Theme.fondo }
    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "botonVolver"
                Accessible.name: "Volver"
                Accessible.onPressAction: clicked()
                contentItem: Icono { nombre: "arrow_back"; color: "white" }
                onClicked: estado.volver()
            }
            Label {
                Layout.fillWidth: true
                text: estado.titulo
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }
}
