import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velorix

// The title player: black title bar with the white title and back arrow, the video view below.
PaginaPantalla {
    id: pantalla
    required property MoviePlayerScreenState estado
    estadoPantalla: pantalla.estado
    // Nothing under the video view: the picture is drawn beneath the scene.
    background: null
    conFlechaAtras: true

    header: ToolBar {
        height: 56
        Material.elevation: 1
        background: Rectangle { color: Theme.negro }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                id: botonAtras
                objectName: "botonAtras"
                hoverEnabled: true
                Layout.preferredWidth: 56
                Layout.fillHeight: true
                contentItem: Icono { nombre: "arrow_back"; tamano: 24; color: Theme.blanco }
                Accessible.name: "Volver"
                Accessible.onPressAction: clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Sugerencia { control: botonAtras; text: "Volver" }
                AnilloFoco { control: botonAtras; separacion: 0 }
                onClicked: Navigator.goBack()
            }
            Label {
                objectName: "tituloVideo"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: pantalla.estado.tituloVideo
                textFormat: Text.PlainText
                color: Theme.blanco
                font.pixelSize: Theme.barraTituloTamano
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    VideoView {
        objectName: "vistaVideo"
        anchors.fill: parent
        controller: pantalla.estado.controller
    }
}
