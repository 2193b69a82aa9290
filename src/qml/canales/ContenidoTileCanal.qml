import QtQuick
import Velorix

// A channel tile's content: the logo (or the grey live-TV icon when there is none or it fails) over
// the name. Its own file, loaded by URL and not bound (an asynchronous Loader cannot build a bound
// component), so that its lookups are still typed and checked.
Column {
    id: contenido
    required property TileCanal tile
    Binding {
        contenido.tile.asentado: imagen.status === Image.Ready || imagen.status === Image.Error
                                     || imagen.status === Image.Null
    }
    spacing: 8
    Item {
        width: parent.width
        height: parent.height - nombreCanal.height - parent.spacing
        Image {
            id: imagen
            anchors.fill: parent
            source: contenido.tile.logo
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: Math.ceil(width)
            visible: status === Image.Ready
        }
        Icono {
            objectName: "iconoSinLogo"
            anchors.centerIn: parent
            // Not while the logo loads: no placeholder that the logo then replaces.
            visible: imagen.status === Image.Error || imagen.status === Image.Null
            nombre: "live_tv"
            tamano: 40
            color: Theme.gris
        }
    }
    Text {
        id: nombreCanal
        width: parent.width
        text: contenido.tile.nombre
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: Theme.blanco
        font.pixelSize: 11
        font.bold: true
        Accessible.ignored: true
    }
}
