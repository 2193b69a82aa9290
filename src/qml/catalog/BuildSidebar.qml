pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// The sidebar: logo, the four sections and, at the bottom, sign-out. Icons only when compact.
Rectangle {
    id: barra
    required property MainCatalogScreenState estado
    property bool compacto

    width: compacto ? 70 : 230
    color: Theme.barraLateral

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.bordeBarraLateral
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        Item { Layout.preferredHeight: 30 }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: barra.compacto ? 35 : 55
            Image {
                id: logo
                objectName: "logoCatalogo"
                anchors.centerIn: parent
                height: parent.height
                width: Math.min(parent.width - 16, implicitWidth * height / Math.max(1, implicitHeight))
                source: barra.estado.logoUrl
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 110
                visible: status === Image.Ready
                Accessible.role: Accessible.Graphic
                Accessible.name: "Logotipo"
            }
            Icono {
                anchors.centerIn: parent
                visible: logo.status === Image.Error || logo.status === Image.Null
                nombre: "tv"
                tamano: 40
                color: Theme.acento
            }
        }
        Item { Layout.preferredHeight: 35 }

        Repeater {
            model: [
                { numero: MainCatalogScreenState.Peliculas, icono: "movie", etiqueta: "Películas" },
                { numero: MainCatalogScreenState.Series, icono: "tv", etiqueta: "Series TV" },
                { numero: MainCatalogScreenState.ProgramacionPeru, icono: "ondemand_video", etiqueta: "Programación Perú" },
                { numero: MainCatalogScreenState.CanalesEnVivo, icono: "live_tv", etiqueta: "Canales en Vivo" }
            ]
            BuildSidebarItem {
                required property var modelData
                objectName: "seccion" + modelData.numero
                Layout.fillWidth: true
                Layout.leftMargin: barra.compacto ? 8 : 15
                Layout.rightMargin: barra.compacto ? 8 : 15
                Layout.bottomMargin: 8
                icono: modelData.icono
                numero: modelData.numero
                etiqueta: modelData.etiqueta
                compacto: barra.compacto
                seleccionada: barra.estado.vistaSeleccionada === modelData.numero
                onClicked: barra.estado.seleccionarVista(modelData.numero)
            }
        }

        Item { Layout.fillHeight: true }

        AbstractButton {
            id: salir
            objectName: "cerrarSesion"
            Layout.fillWidth: true
            Layout.leftMargin: barra.compacto ? 8 : 15
            Layout.rightMargin: barra.compacto ? 8 : 15
            Layout.bottomMargin: 20
            implicitHeight: 48
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Cerrar Sesión"
            Accessible.onPressAction: clicked()
            onClicked: barra.estado.cerrarSesion()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Sugerencia { control: salir; alLado: true; text: "Cerrar Sesión"; visible: barra.compacto && salir.hovered }
            background: Rectangle {
                radius: 12
                color: salir.down ? Qt.rgba(Theme.rojoAcento.r, Theme.rojoAcento.g, Theme.rojoAcento.b, 0.22)
                     : salir.hovered ? Qt.rgba(Theme.rojoAcento.r, Theme.rojoAcento.g, Theme.rojoAcento.b, 0.12)
                     : Theme.transparente
                AnilloFoco { control: salir; radio: 12 }
            }
            contentItem: RowLayout {
                spacing: 14
                Icono {
                    Layout.leftMargin: barra.compacto ? 0 : 16
                    Layout.fillWidth: barra.compacto
                    nombre: "power_settings_new"
                    color: Theme.rojoAcento
                }
                Text {
                    visible: !barra.compacto
                    Layout.fillWidth: true
                    text: "Cerrar Sesión"
                    textFormat: Text.PlainText
                    color: Theme.rojoAcento
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    Accessible.ignored: true
                }
            }
        }
    }
}
