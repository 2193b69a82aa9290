import QtQuick
import Velorix

// The home screen after sign-in: only a spinner while the catalog loads, then the sidebar beside
// the header, the banner and the selected section.
PaginaPantalla {
    id: pantalla
    required property MainCatalogScreenState estado
    estadoPantalla: pantalla.estado
    objectName: "pantallaCatalogo"
    background: Rectangle { color: Theme.fondoCatalogo }

    readonly property real anchoVentana: Window.width > 0 ? Window.width : width
    readonly property bool compacto: anchoVentana < 700

    // The section shown in the main area when it is a screen of its own (recordings, live TV): its
    // back control, when it shows one, answers the window's back shortcuts.
    property PaginaPantalla seccion: null
    conFlechaAtras: pantalla.seccion !== null && pantalla.seccion.conFlechaAtras
    function volver(): void {
        if (pantalla.seccion)
            pantalla.seccion.volver()
    }

    IndicadorCarga {
        objectName: "indicadorCarga"
        anchors.centerIn: parent
        visible: pantalla.estado.cargando
    }

    Loader {
        id: contenido
        objectName: "contenidoCatalogo"
        anchors.fill: parent
        active: !pantalla.estado.cargando
        asynchronous: true
        // Built over a few frames so the UI thread never stalls on it. Loaded by URL: an asynchronous
        // Loader cannot build a bound component written here.
        Component.onCompleted: contenido.setSource(Qt.resolvedUrl("../catalog/ContenidoCatalogo.qml"), { pantalla: pantalla })
    }
}
