import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// "REPRODUCIR AHORA": white play icon and label on orange, raised.
AbstractButton {
    id: boton
    property string texto: "REPRODUCIR AHORA"
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 25
    rightPadding: 25
    topPadding: 14
    bottomPadding: 14
    Accessible.role: Accessible.Button
    Accessible.name: texto
    Accessible.onPressAction: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Item {
        SombraSuave {
            anchors.fill: parent
            radio: 10
            desplazamientoY: boton.down ? 2 : 5
            difuminado: 10
            color: Theme.negro50
        }
        AnilloFoco { control: boton; radio: 10 }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: boton.down ? Qt.darker(Theme.acento, 1.15) : boton.hovered ? Qt.lighter(Theme.acento, 1.15) : Theme.acento
        }
    }
    contentItem: RowLayout {
        spacing: 8
        Icono { nombre: "play_arrow"; tamano: 26; color: Theme.blanco }
        Text {
            text: boton.texto
            textFormat: Text.PlainText
            color: Theme.blanco
            font.pixelSize: 15
            font.weight: Font.Bold
            Accessible.ignored: true
        }
    }
}
