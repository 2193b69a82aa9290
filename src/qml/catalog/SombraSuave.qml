pragma ComponentBehavior: Bound

import QtQuick
import Velorix

// A soft drop shadow built from a few translucent rounded layers, so it also draws with the
// software renderer (no shader effects). Place it beneath the item it shadows, filling it.
Item {
    id: sombra
    property color color: Theme.negro
    property real radio: 0
    property real desplazamientoY: 3
    property real difuminado: 8
    readonly property int capas: 4

    Repeater {
        model: sombra.capas
        Rectangle {
            required property int index
            readonly property real extension: sombra.difuminado / 2 * (index + 1) / sombra.capas
            x: -extension
            y: sombra.desplazamientoY - extension
            width: sombra.width + 2 * extension
            height: sombra.height + 2 * extension
            radius: sombra.radio + extension
            color: Qt.rgba(sombra.color.r, sombra.color.g, sombra.color.b, sombra.color.a / sombra.capas)
        }
    }
}
