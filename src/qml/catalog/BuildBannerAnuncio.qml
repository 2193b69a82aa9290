import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// The live-event banner. Only its button reacts to presses.
Item {
    id: banner
    required property MainCatalogScreenState estado
    implicitHeight: 110

    SombraSuave {
        anchors.fill: parent
        color: Qt.rgba(Theme.acento.r, Theme.acento.g, Theme.acento.b, 0.2)
        radio: 16
        desplazamientoY: 4
        difuminado: 10
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.degradadoBannerIzquierda }
            GradientStop { position: 1; color: Theme.degradadoBannerDerecha }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            radius: 28
            color: Theme.blanco12
            Icono { anchors.centerIn: parent; nombre: "live_tv"; tamano: 30; color: Theme.blanco }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Text {
                objectName: "tituloBanner"
                Layout.fillWidth: true
                text: banner.estado.tituloBanner
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.blanco
                font.pixelSize: 17
                font.weight: Font.Bold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "subtituloBanner"
                Layout.fillWidth: true
                text: banner.estado.subtituloBanner
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.blanco70
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        AbstractButton {
            id: verAhora
            objectName: "botonVerAhora"
            implicitHeight: 40
            implicitWidth: filaBoton.implicitWidth + 32
            Accessible.role: Accessible.Button
            Accessible.name: "VER AHORA"
            Accessible.onPressAction: clicked()
            hoverEnabled: true
            onClicked: banner.estado.verAhora()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                radius: 10
                color: verAhora.down ? Theme.gris300 : verAhora.hovered ? Theme.verAhoraHover : Theme.blanco
                AnilloFoco { control: verAhora; radio: 10 }
            }
            // Built at once, not deferred: the button sizes itself to the row by its id.
            contentItem: Item { // qmllint disable deferred-property-id
                Row {
                    id: filaBoton
                    anchors.centerIn: parent
                    spacing: 6
                    Icono { anchors.verticalCenter: parent.verticalCenter; nombre: "play_arrow"; tamano: 20; color: Theme.acento }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "VER AHORA"
                        textFormat: Text.PlainText
                        color: Theme.negro
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
