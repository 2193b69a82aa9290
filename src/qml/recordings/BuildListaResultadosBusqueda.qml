pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// The chapters that pass the search, in array order, one card per chapter made as it scrolls into
// view; a tap plays the chapter with its date key.
Item {
    id: lista
    required property PlayerScreenState estado

    Text {
        objectName: "sinCapitulos"
        anchors.centerIn: parent
        visible: lista.estado.listaResultados.count === 0
        text: "No se encontraron capítulos"
        textFormat: Text.PlainText
        color: Theme.gris
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ListView {
        id: filas
        objectName: "listaResultados"
        anchors.fill: parent
        visible: lista.estado.listaResultados.count > 0
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { }
        model: lista.estado.listaResultados

        delegate: AbstractButton {
            id: fila
            required property string identificador
            readonly property string texto: lista.estado.textoCapitulo(identificador)
            readonly property string clave: lista.estado.claveFecha(identificador)
            readonly property string fecha: lista.estado.textoFecha(identificador)
            // Qt 6.4's lint does not know a string list's indexOf.
            readonly property bool reproducido: lista.estado.diasReproducidos.indexOf(clave) >= 0 // qmllint disable type
            objectName: "resultado_" + texto
            width: filas.width
            height: contenidoFila.implicitHeight + 8 + 24
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: texto + (fecha !== "" ? ", " + fecha : "")
            Accessible.onPressAction: clicked()
            HoverHandler { cursorShape: Qt.PointingHandCursor }

            background: Rectangle {
                x: 12; y: 4
                width: fila.width - 24
                height: fila.height - 8
                radius: 4
                color: Theme.tarjeta
                AnilloFoco { control: fila; celdaDeVista: true; radio: 4; separacion: 0 }
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: Theme.blanco
                    opacity: fila.pressed ? 0.12 : fila.hovered ? 0.06 : 0
                }
            }
            // Built at once, not deferred: the row's height follows its content by id.
            contentItem: Item { // qmllint disable deferred-property-id
                RowLayout {
                    id: contenidoFila
                    x: 12 + 16
                    width: fila.width - 24 - 32
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    Icono {
                        objectName: "iconoReproducir"
                        nombre: "play_circle_filled"
                        tamano: 32
                        color: fila.reproducido ? Theme.acento : Theme.indigoAcento
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: fila.texto
                            textFormat: Text.PlainText
                            color: Theme.blanco
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "fechaResultado"
                            Layout.fillWidth: true
                            visible: fila.fecha !== ""
                            text: fila.fecha
                            textFormat: Text.PlainText
                            color: Theme.gris
                            font.pixelSize: 11
                            Accessible.ignored: true
                        }
                    }
                    Icono { nombre: "arrow_forward_ios"; tamano: 12; color: Theme.gris }
                }
            }
            onClicked: lista.estado._reproducirVideo(identificador, clave)
        }
    }
}
