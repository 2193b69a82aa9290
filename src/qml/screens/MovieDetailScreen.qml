pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// One movie: the poster with its orange glow beside (or above, below 650 px) the title with the
// star, the genre chip, "REPRODUCIR AHORA" and the synopsis. The whole body scrolls.
PaginaPantalla {
    id: pantalla
    required property MovieDetailScreenState estado
    estadoPantalla: pantalla.estado
    objectName: "pantallaDetallePelicula"
    readonly property color colorFondo: Theme.fondoDetallePelicula
    readonly property real anchoVentana: Window.width > 0 ? Window.width : width
    readonly property bool lateral: anchoVentana >= 650

    conFlechaAtras: true
    function volver(): void { pantalla.estado.volver() }
    background: Rectangle { color: pantalla.colorFondo }
    header: BarraDetalle {
        fondo: Theme.barraDetallePelicula
        titulo: pantalla.estado.titulo
        onVolver: pantalla.estado.volver()
    }

    Flickable {
        id: cuerpo
        objectName: "cuerpo"
        anchors.fill: parent
        contentWidth: width
        contentHeight: contenido.implicitHeight + 50
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        GridLayout {
            id: contenido
            objectName: "contenido"
            x: 25; y: 25
            width: cuerpo.width - 50
            columns: pantalla.lateral ? 2 : 1
            columnSpacing: 30
            rowSpacing: 25

            Item {
                id: bloquePoster
                objectName: "bloquePoster"
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                Layout.preferredWidth: 200
                Layout.preferredHeight: 290
                PosterDetalle {
                    objectName: "poster"
                    anchors.fill: parent
                    url: pantalla.estado.poster
                    radio: 16
                    colorFondo: pantalla.colorFondo
                    icono: "movie"
                    tamanoIcono: 60
                }
                // The orange glow (blur 15, spread 2) as rings drawn over the poster from its
                // rounded outline outwards: they also tint the poster's cut-off corners, so the
                // glow follows the rounded shape instead of showing dark square corners.
                Repeater {
                    model: 4
                    Rectangle {
                        objectName: "brilloPoster"
                        required property int index
                        readonly property real extension: 2 + 15 / 2 * (index + 1) / 4
                        x: -extension
                        y: -extension
                        width: bloquePoster.width + 2 * extension
                        height: bloquePoster.height + 2 * extension
                        radius: 16 + extension
                        color: Theme.transparente
                        border.width: extension
                        border.color: Qt.rgba(Theme.acento.r, Theme.acento.g, Theme.acento.b, 0.3 / 4)
                    }
                }
            }

            ColumnLayout {
                id: bloqueDetalles
                objectName: "bloqueDetalles"
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                Layout.fillWidth: true
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "encabezado"
                        Layout.fillWidth: true
                        text: pantalla.estado.encabezado
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.blanco
                        font.pixelSize: 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    BotonEstrella {
                        objectName: "botonFavorito"
                        Layout.alignment: Qt.AlignTop
                        tamano: 30
                        marcado: pantalla.estado.esFavorito
                        onClicked: pantalla.estado.conmutarFavorito()
                    }
                }

                Rectangle {
                    objectName: "chipGenero"
                    visible: pantalla.estado.lineaGenero !== ""
                    Layout.topMargin: 8
                    implicitWidth: lineaGenero.implicitWidth + 20
                    implicitHeight: lineaGenero.implicitHeight + 8
                    radius: 6
                    color: Qt.rgba(Theme.acento.r, Theme.acento.g, Theme.acento.b, 0.2)
                    Text {
                        id: lineaGenero
                        objectName: "lineaGenero"
                        x: 10; y: 4
                        text: pantalla.estado.lineaGenero
                        textFormat: Text.PlainText
                        color: Theme.naranjaAcento
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                BotonReproducir {
                    objectName: "botonReproducir"
                    Layout.topMargin: 20
                    onClicked: pantalla.estado.reproducir()
                }

                Text {
                    Layout.topMargin: 25
                    text: "Sinopsis"
                    textFormat: Text.PlainText
                    color: Theme.gris
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "sinopsis"
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    text: pantalla.estado.sinopsis
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.gris300
                    font.pixelSize: 14
                    lineHeight: 1.5
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
