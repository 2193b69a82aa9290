import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// The channel browser, embedded in the catalog's main area: header with the refresh button, the
// search field, and then the spinner, the error, the empty text or the grid, in that order.
PaginaPantalla {
    id: pantalla
    required property LiveTvScreenState estado
    estadoPantalla: pantalla.estado
    objectName: "pantallaCanalesEnVivo"
    background: null

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Icono { nombre: "live_tv"; tamano: 22; color: Theme.acento }
            Label {
                objectName: "tituloCanales"
                Layout.fillWidth: true
                text: "Televisión En Vivo"
                textFormat: Text.PlainText
                color: Theme.blanco
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            BotonIcono {
                objectName: "botonRefrescar"
                icono: "refresh"
                colorIcono: Theme.acento
                nombre: "Actualizar canales"
                onClicked: pantalla.estado.refrescar()
            }
        }

        CampoBusquedaCanal {
            objectName: "campoBusquedaCanal"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 15
            text: pantalla.estado.busquedaCanales
            onTextChanged: pantalla.estado.busquedaCanales = text
            onLimpiar: {
                clear()
                pantalla.estado.limpiarBusqueda()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            readonly property int contenido: pantalla.estado.cargando ? 0
                                           : pantalla.estado.mensajeError !== "" ? 1
                                           : pantalla.estado.canalesFiltrados.count === 0 ? 2 : 3

            IndicadorCarga {
                objectName: "indicadorCanales"
                anchors.centerIn: parent
                visible: parent.contenido === 0 || (parent.contenido === 3 && !grillaCanales.primeraVista)
            }
            Label {
                objectName: "mensajeErrorCanales"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                visible: parent.contenido === 1
                text: pantalla.estado.mensajeError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.rojoAcento
                font.pixelSize: 16
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            Label {
                objectName: "sinCanales"
                anchors.centerIn: parent
                visible: parent.contenido === 2
                text: "No se encontraron canales"
                textFormat: Text.PlainText
                color: Theme.gris
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            GrillaCanales {
                id: grillaCanales
                objectName: "grillaCanales"
                width: parent.width + espacio
                height: parent.height
                visible: parent.contenido === 3
                // Laid out and loading beneath the spinner until its first tiles are ready.
                opacity: primeraVista ? 1 : 0
                estado: pantalla.estado
            }
        }
    }
}
