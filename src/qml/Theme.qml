pragma Singleton
import QtQuick

// The palette and text styles of the whole app, in one place.
QtObject {
    readonly property color fondo: "#FF0F0F0F"
    readonly property color acento: "#FFFF9800"        // orange
    readonly property color tarjeta: "#FF1C1C1C"
    readonly property color naranjaProfundoAcento: "#FFFF6E40"
    readonly property color rojoAcento: "#FFFF5252"
    readonly property color verdeAcento: "#FF69F0AE"
    readonly property color blanco70: "#B3FFFFFF"
    readonly property color naranjaAcento: "#FFFFAB40"
    readonly property color indigo: "#FF3F51B5"
    readonly property color indigoAcento: "#FF536DFE"
    readonly property color blanco12: "#1FFFFFFF"
    readonly property color negro87: "#DD000000"
    readonly property color gris: "#FF9E9E9E"
    readonly property color gris300: "#FFE0E0E0"
    readonly property color gris400: "#FFBDBDBD"
    readonly property color gris600: "#FF757575"
    readonly property color gris900: "#FF212121"

    // Default title bar: light background, elevation 1, black 87 % icons and 20 px bold title.
    readonly property color barraTituloFondo: "#FFF5F5F5"
    readonly property color barraTituloTexto: negro87
    readonly property int barraTituloTamano: 20
    readonly property int duracionCambioTema: 200

    // Sign-in screen
    readonly property color fondoLogin: "#FF0F0F0F"
    readonly property color tarjetaLogin: "#FF1E1E1E"

    // Channel browser
    readonly property color campoBusquedaCanal: "#FF1F1F1F"

    // Catalog screen
    readonly property color fondoCatalogo: "#FF0A0C14"
    readonly property color degradadoCatalogoArriba: "#FF101422"
    readonly property color barraLateral: "#FF121624"
    readonly property color bordeBarraLateral: "#FF1E2438"
    readonly property color fondoTile: "#FF141824"
    readonly property color degradadoBannerIzquierda: "#FFE65100"
    readonly property color degradadoBannerDerecha: "#FF1E1E24"

    // Recordings browser and chapter player
    readonly property color campoProgramas: "#FF1F1F1F"
    readonly property color panelCapitulos: "#FF141414"
    readonly property color campoCapitulos: "#FF1E1E1E"

    // Icons are ligatures of the Material Icons font shipped in the resources.
    readonly property string iconos: iconFont.name
    property FontLoader iconFont: FontLoader { source: "qrc:/qml/fonts/MaterialIcons-Regular.ttf" }
}
