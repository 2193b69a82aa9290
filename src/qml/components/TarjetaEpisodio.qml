import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// One episode row on its card: play icon, title over "Episodio N", forward arrow. The whole row
// reacts to a press.
AbstractButton {
    id: tarjeta
    property string titulo
    property string subtitulo
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 16
    topPadding: 10
    bottomPadding: 10
    Accessible.role: Accessible.Button
    Accessible.name: titulo
    Accessible.description: subtitulo
    Accessible.onPressAction: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: 4
        color: tarjeta.down ? Theme.tarjetaEpisodioPulsada : tarjeta.hovered ? Theme.tarjetaEpisodioHover : Theme.tarjeta
        AnilloFoco { control: tarjeta; radio: 4; separacion: 0 }
    }
    contentItem: RowLayout {
        spacing: 16
        Icono { nombre: "play_circle_filled"; tamano: 24; color: Theme.acento }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: tarjeta.titulo
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.blanco
                font.pixelSize: 14
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: tarjeta.subtitulo
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.gris
                font.pixelSize: 12
                Accessible.ignored: true
            }
        }
        Icono { nombre: "arrow_forward_ios"; tamano: 14; color: Theme.gris }
    }
}
