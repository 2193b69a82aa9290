import QtQuick
import Velorix

// Subtitles, drawn by the view: libmpv draws none.
Item {
    id: subtitulos
    property MediaPlayer player: null

    Item {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        Text {
            objectName: "subtitulos"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: subtitulos.player ? Playback.subtitleText(subtitulos.player.primarySubtitle, subtitulos.player.secondarySubtitle) : ""
            visible: text.length > 0
            textFormat: Text.PlainText
            color: Theme.blanco
            font.pixelSize: Math.max(1, 32 * Playback.subtitleScale(parent.width + 32, parent.height + 24))
            lineHeight: 1.4
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            Rectangle { anchors.fill: parent; color: Theme.fondoSubtitulos; z: -1 }
        }
    }
}
