import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velorix

// The chapter player: the video and, beside it (650 wide and more) or below it, the side panel with
// the chapter search and either the month calendar or the search results.
PaginaPantalla {
    id: pantalla
    required property PlayerScreenState estado
    estadoPantalla: pantalla.estado
    objectName: "pantallaCapitulos"
    // Nothing under the video view: the picture is drawn beneath the scene.
    background: null
    conFlechaAtras: true
    readonly property bool ancho: width >= 650
    // Wide, the panel takes a third of the width but never less than this, so the search hint and
    // the day cells keep a usable size between 650 and 960 px.
    readonly property int anchoMinimoPanel: 320

    header: ToolBar {
        height: 56
        Material.elevation: 0
        background: Rectangle { color: Theme.negro87 }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                id: botonAtras
                objectName: "botonAtras"
                Layout.preferredWidth: 56
                Layout.fillHeight: true
                hoverEnabled: true
                contentItem: Icono { nombre: "arrow_back"; tamano: 24; color: Theme.blanco }
                Accessible.name: "Volver"
                Accessible.onPressAction: clicked()
                Sugerencia { control: botonAtras; text: "Volver" }
                AnilloFoco { control: botonAtras; separacion: 0 }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: Navigator.goBack()
            }
            Label {
                objectName: "tituloPrograma"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: pantalla.estado.tituloPrograma
                textFormat: Text.PlainText
                color: Theme.blanco
                font.pixelSize: Theme.barraTituloTamano
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    Item {
        id: zonaVideo
        objectName: "zonaVideo"
        x: 0
        y: 0
        width: pantalla.ancho ? Math.round(parent.width - Math.max(parent.width / 3, pantalla.anchoMinimoPanel))
                              : parent.width
        height: pantalla.ancho ? parent.height : Math.round(parent.width * 9 / 16)
        VideoView {
            objectName: "vistaVideo"
            anchors.fill: parent
            controller: pantalla.estado.controller
        }
    }

    Rectangle {
        id: panel
        objectName: "panelLateral"
        x: pantalla.ancho ? zonaVideo.width : 0
        y: pantalla.ancho ? 0 : zonaVideo.height
        width: parent.width - x
        height: parent.height - y
        color: Theme.panelCapitulos

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            CampoBusqueda {
                objectName: "campoBusquedaCapitulos"
                Layout.fillWidth: true
                Layout.margins: 12
                pista: "Buscar capítulo (Ej: 20260705)..."
                relleno: Theme.campoCapitulos
                conBotonLimpiar: true
                text: pantalla.estado.busquedaCapitulos
                onEditado: (texto) => pantalla.estado._filtrarCapitulos(texto)
            }
            // The result list while searching, the calendar otherwise; loaded by URL, as the
            // recordings page does (a bound inline component cannot be built under an asynchronous Loader).
            Loader {
                id: panelCapitulos
                readonly property bool buscando: pantalla.estado.buscando
                function cargar(): void {
                    panelCapitulos.setSource(Qt.resolvedUrl(panelCapitulos.buscando ? "../recordings/BuildListaResultadosBusqueda.qml"
                                                                                   : "../recordings/BuildCalendarioCompleto.qml"),
                                             { estado: pantalla.estado })
                }
                Layout.fillWidth: true
                Layout.fillHeight: true
                onBuscandoChanged: panelCapitulos.cargar()
                Component.onCompleted: panelCapitulos.cargar()
            }
        }
    }
}
