import QtQuick
import Velorix

// A poster with rounded corners, cropped to cover its box. While it loads the box stays empty; a
// poster that fails (or has no URL) shows a grey box with an orange icon.
Item {
    id: poster
    property string url
    property real radio: 12
    // What lies around the poster, to round its corners without a shader.
    property color colorFondo
    property string icono: "movie"
    property int tamanoIcono: 50
    readonly property bool fallido: imagen.status === Image.Error || imagen.status === Image.Null

    Rectangle {
        objectName: "posterFallido"
        anchors.fill: parent
        visible: poster.fallido
        radius: poster.radio
        color: Theme.gris900
        Icono { anchors.centerIn: parent; nombre: poster.icono; tamano: poster.tamanoIcono; color: Theme.acento }
    }
    Item {
        anchors.fill: parent
        clip: true
        visible: imagen.status === Image.Ready
        Image {
            id: imagen
            anchors.fill: parent
            source: poster.url
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: Math.ceil(width)
        }
        // A frame whose inner edge has the poster's radius hides its square corners.
        Rectangle {
            x: -poster.radio; y: -poster.radio
            width: parent.width + 2 * poster.radio
            height: parent.height + 2 * poster.radio
            radius: 2 * poster.radio
            color: Theme.transparente
            border.width: poster.radio
            border.color: poster.colorFondo
        }
    }
}
