pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// One series: the poster over the season chooser beside (or above, below 650 px) the name with
// the star, the synopsis and the episodes of the chosen season. The whole body scrolls.
PaginaPantalla {
    id: pantalla
    required property SeriesDetailScreenState estado
    estadoPantalla: pantalla.estado
    objectName: "pantallaDetalleSerie"
    readonly property real anchoVentana: Window.width > 0 ? Window.width : width
    readonly property bool lateral: anchoVentana >= 650

    conFlechaAtras: true
    function volver(): void { pantalla.estado.volver() }
    background: Rectangle { color: Theme.fondo }
    header: BarraDetalle {
        fondo: Theme.fondo
        titulo: pantalla.estado.titulo
        onVolver: pantalla.estado.volver()
    }

    Flickable {
        id: cuerpo
        objectName: "cuerpo"
        anchors.fill: parent
        contentWidth: width
        contentHeight: contenido.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        GridLayout {
            id: contenido
            objectName: "contenido"
            x: 20; y: 20
            width: cuerpo.width - 40
            columns: pantalla.lateral ? 2 : 1
            columnSpacing: 25
            rowSpacing: 25

            ColumnLayout {
                objectName: "bloquePoster"
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                spacing: 15

                PosterDetalle {
                    objectName: "poster"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 180
                    Layout.preferredHeight: 260
                    url: pantalla.estado.poster
                    radio: 12
                    colorFondo: Theme.fondo
                    icono: "tv"
                    tamanoIcono: 50
                }

                Rectangle {
                    id: cajaTemporadas
                    objectName: "cajaTemporadas"
                    // Beside the poster the chooser may grow to this width (a "Temporada 12" needs
                    // about 160 px); above the details it may take the whole width. A longer season
                    // name is elided, so the details beside it always keep their place.
                    readonly property real anchoMaximo: pantalla.lateral ? 280 : contenido.width
                    visible: pantalla.estado.listaTemporadas.length > 0
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: anchoMaximo
                    implicitWidth: Math.min(selectorTemporada.implicitWidth + 24, anchoMaximo)
                    implicitHeight: selectorTemporada.implicitHeight
                    radius: 8
                    color: Theme.fondoTemporadas
                    ComboBox {
                        id: selectorTemporada
                        objectName: "selectorTemporada"
                        x: 12
                        width: cajaTemporadas.width - 24
                        flat: true
                        hoverEnabled: true
                        // As wide as the widest season name (the text's own 12 px padding included),
                        // so the chooser keeps one width whichever is chosen.
                        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                12 + Math.ceil(medidaTemporadas.advanceWidth) + leftPadding + rightPadding)
                        TextMetrics {
                            id: medidaTemporadas
                            font: selectorTemporada.font
                            text: selectorTemporada.etiquetas.reduce((a, b) => b.length > a.length ? b : a, "")
                        }
                        contentItem: Text {
                            leftPadding: 12
                            text: selectorTemporada.displayText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            font: selectorTemporada.font
                            color: Theme.blanco
                        }
                        readonly property var etiquetas: Array.from(pantalla.estado.listaTemporadas,
                                                                    clave => "Temporada " + pantalla.estado.textoTemporada(clave))
                        model: etiquetas
                        currentIndex: Array.from(pantalla.estado.listaTemporadas).indexOf(pantalla.estado.temporadaSeleccionada)
                        onActivated: indice => pantalla.estado._obtenerEpisodiosDeTemporada(pantalla.estado.listaTemporadas[indice])
                        Accessible.name: "Temporada"
                        Accessible.onPressAction: popup.open()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        delegate: ItemDelegate {
                            required property int index
                            required property string modelData
                            width: selectorTemporada.width
                            text: modelData
                            highlighted: selectorTemporada.highlightedIndex === index
                            Accessible.name: modelData
                            Accessible.onPressAction: clicked()
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                        }
                    }
                    AnilloFoco { control: selectorTemporada; radio: 8 }
                }
            }

            ColumnLayout {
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
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    BotonEstrella {
                        objectName: "botonFavorito"
                        Layout.alignment: Qt.AlignTop
                        tamano: 28
                        marcado: pantalla.estado.esFavorito
                        onClicked: pantalla.estado.conmutarFavorito()
                    }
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
                    lineHeight: 1.4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "encabezadoEpisodios"
                    Layout.topMargin: 20
                    text: "Episodios (" + pantalla.estado.episodiosActuales.length + ")"
                    textFormat: Text.PlainText
                    color: Theme.acento
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "sinEpisodios"
                    visible: pantalla.estado.episodiosActuales.length === 0
                    Layout.topMargin: 10 + 20
                    Layout.bottomMargin: 20
                    Layout.fillWidth: true
                    text: "No hay episodios disponibles para esta temporada."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.gris
                    font.pixelSize: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                ColumnLayout {
                    objectName: "listaEpisodios"
                    visible: pantalla.estado.episodiosActuales.length > 0
                    Layout.topMargin: 10
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: pantalla.estado.episodiosActuales
                        TarjetaEpisodio {
                            required property int index
                            required property var modelData
                            objectName: "episodio" + index
                            Layout.fillWidth: true
                            titulo: modelData.titulo
                            subtitulo: modelData.subtitulo
                            onClicked: pantalla.estado.reproducirEpisodio(index)
                        }
                    }
                }
            }
        }
    }
}
