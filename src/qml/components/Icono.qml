import QtQuick
import Velorix

// One Material icon drawn from its ligature name ("movie", "live_tv", ...).
Text {
    property string nombre
    property int tamano: 24
    text: nombre
    textFormat: Text.PlainText
    font.family: Theme.iconos
    font.pixelSize: tamano
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
