import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velorix

// The live channel player: flat title bar with its own back chevron, the video view, and the
// "TRANSMISIÓN EN DIRECTO" footer band.
PaginaPantalla {
    id: pantalla
    required property LivePlayerScreenState estado
    estadoPantalla: pantalla.estado
    // Nothing under the video view: the picture is drawn beneath the scene.
    background: null
    conFlechaAtras: true

    header: ToolBar {
        height: 56
        Material.elevation: 0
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
                contentItem: Icono { nombre: "arrow_back_ios"; tamano: 20; color: Theme.blanco }
                Accessible.name: "Volver"
                Accessible.onPressAction: clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                Sugerencia { control: botonAtras; text: "Volver" }
                AnilloFoco { control: botonAtras; separacion: 0 }
                onClicked: Navigator.goBack()
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8
                Icono { nombre: "live_tv"; tamano: 22; color: Theme.acento }
                Label {
                    objectName: "nombreCanal"
                    Layout.fillWidth: true
                    text: pantalla.estado.nombreCanal
                    textFormat: Text.PlainText
                    color: Theme.blanco
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        VideoView {
            objectName: "vistaVideo"
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: pantalla.estado.controller
        }

        Rectangle {
            objectName: "pieDirecto"
            Layout.fillWidth: true
            implicitHeight: filaPie.implicitHeight + 32
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.negro }
                GradientStop { position: 1; color: Theme.pieDirectoAbajo }
            }
            RowLayout {
                id: filaPie
                anchors.fill: parent
                anchors.leftMargin: 15
                anchors.rightMargin: 15
                anchors.topMargin: 16
                anchors.bottomMargin: 16
                spacing: 10
                Icono { nombre: "sensors"; tamano: 20; color: Theme.rojoAcento }
                Label {
                    objectName: "textoPie"
                    Layout.fillWidth: true
                    text: pantalla.estado.textoPie
                    textFormat: Text.PlainText
                    color: Theme.blanco
                    font.pixelSize: 14
                    font.bold: true
                    font.letterSpacing: 1.1
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }
        }
    }
}
