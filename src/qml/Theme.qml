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

    // Hover and press shades
    readonly property color verAhoraHover: "#FFFFF3E0"
    readonly property color tarjetaEpisodioPulsada: "#FF333333"
    readonly property color tarjetaEpisodioHover: "#FF2A2A2A"
    readonly property color veloGenero: "#66000000"

    // Detail screens
    readonly property color fondoDetallePelicula: "#FF0F0F14"
    readonly property color barraDetallePelicula: "#FF141722"
    readonly property color fondoTemporadas: "#FF1F1F1F"

    // Recordings browser and chapter player
    readonly property color campoProgramas: "#FF1F1F1F"
    readonly property color panelCapitulos: "#FF141414"
    readonly property color campoCapitulos: "#FF1E1E1E"

    // Video view: the picture's bars are libmpv's own black; these are drawn over it.
    readonly property color negro: "#FF000000"
    readonly property color blanco: "#FFFFFFFF"
    readonly property color transparente: "#00000000"
    readonly property color blanco06: "#0FFFFFFF"
    readonly property color blanco24: "#3DFFFFFF"
    readonly property color negro50: "#80000000"
    readonly property color rojoProgreso: "#FFFF0000"        // seek bar
    readonly property color pieDirectoAbajo: "#FF121212"     // live footer gradient end
    readonly property color veloControles: "#66000000"
    readonly property color fondoSubtitulos: "#AA000000"
    readonly property color fondoArrastre: "#88000000"
    readonly property color panelSalto: "#88767676"
    readonly property color panelSaltoTransparente: "#00767676"

    // Icons are ligatures of the Material Icons font shipped in the resources.
    readonly property string iconos: iconFont.name
    property FontLoader iconFont: FontLoader { source: "fonts/MaterialIcons-Regular.ttf" }
}
