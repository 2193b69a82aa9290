pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// The month of `mesMostrado`: chevrons that cross years, the Sunday-first weekday row and the day
// grid (cells made as they scroll into view). Chapter days are indigo, orange once played, and
// play their chapter when tapped; other days are grey and inert.
ColumnLayout {
    id: calendario
    required property PlayerScreenState estado
    spacing: 0

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        ToolButton {
            id: mesAnterior
            objectName: "mesAnterior"
            hoverEnabled: true
            contentItem: Icono { nombre: "chevron_left"; tamano: 28; color: Theme.blanco }
            Accessible.name: "Mes anterior"
            Accessible.onPressAction: clicked()
            Sugerencia { control: mesAnterior; text: "Mes anterior" }
            AnilloFoco { control: mesAnterior; radio: width / 2; separacion: 0 }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: calendario.estado.mesAnterior()
        }
        Text {
            objectName: "tituloMes"
            text: calendario.estado.tituloMes
            textFormat: Text.PlainText
            color: Theme.blanco
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ToolButton {
            id: mesSiguiente
            objectName: "mesSiguiente"
            hoverEnabled: true
            contentItem: Icono { nombre: "chevron_right"; tamano: 28; color: Theme.blanco }
            Accessible.name: "Mes siguiente"
            Accessible.onPressAction: clicked()
            Sugerencia { control: mesSiguiente; text: "Mes siguiente" }
            AnilloFoco { control: mesSiguiente; radio: width / 2; separacion: 0 }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: calendario.estado.mesSiguiente()
        }
    }

    Row {
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        Repeater {
            model: ["Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sa"]
            Text {
                required property string modelData
                width: (calendario.width - 16) / 7
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Theme.acento
                font.bold: true
                font.pixelSize: 14
                Accessible.ignored: true
            }
        }
    }

    GridView {
        id: dias
        objectName: "grillaDias"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        cellWidth: width / 7
        cellHeight: cellWidth
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: calendario.estado.celdasVacias + calendario.estado.diasDelMes

        delegate: Item {
            id: celda
            required property int index
            readonly property bool vacia: index < calendario.estado.celdasVacias
            readonly property int dia: index - calendario.estado.celdasVacias + 1
            // Read through tituloMes so the key follows the month even when the cell is reused.
            readonly property string clave: vacia ? "" : (calendario.estado.tituloMes, calendario.estado.claveDelDia(dia))
            readonly property string capitulo: vacia ? "" : calendario.estado.capituloDelDia(clave)
            // Qt 6.4's lint does not know a string list's indexOf.
            readonly property bool reproducido: calendario.estado.diasReproducidos.indexOf(clave) >= 0 // qmllint disable type
            width: dias.cellWidth
            height: dias.cellHeight

            AbstractButton {
                id: boton
                objectName: "dia" + celda.dia
                anchors.fill: parent
                anchors.margins: 3
                visible: !celda.vacia
                enabled: celda.capitulo !== ""
                hoverEnabled: enabled
                Accessible.role: Accessible.Button
                Accessible.name: celda.dia + (celda.capitulo !== "" ? ", con capítulo" : ", sin capítulo")
                                 + (celda.reproducido ? ", reproducido" : "")
                Accessible.onPressAction: clicked()
                background: Rectangle {
                    objectName: "fondoDia"
                    radius: 6
                    color: celda.capitulo === "" ? Theme.gris900 : celda.reproducido ? Theme.acento : Theme.indigo
                    border.width: celda.capitulo === "" ? 0 : 0.5
                    border.color: Theme.blanco12
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: Theme.blanco
                        opacity: boton.pressed ? 0.2 : boton.hovered ? 0.12 : 0
                    }
                    AnilloFoco { control: boton; celdaDeVista: true; radio: 6 }
                }
                contentItem: Text {
                    text: celda.dia
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: celda.capitulo === "" ? Theme.gris600 : Theme.blanco
                    font.bold: true
                    font.pixelSize: 14
                    Accessible.ignored: true
                }
                HoverHandler { enabled: boton.enabled; cursorShape: Qt.PointingHandCursor }
                onClicked: calendario.estado._reproducirVideo(celda.capitulo, celda.clave)
            }
        }
    }
}
