import QtQuick
import QtQuick.Layouts
import Velorix

// The catalog once loaded: the sidebar beside the header, the banner and the selected section.
// Its own file, loaded by URL and not bound (an asynchronous Loader cannot build a bound component),
// so that its lookups are still typed and checked.
Item {
    id: marco
    required property MainCatalogScreen pantalla
    BuildSidebar {
        id: buildSidebar
        objectName: "buildSidebar"
        estado: marco.pantalla.estado
        compacto: marco.pantalla.compacto
        height: parent.height
    }

    Rectangle {
        id: columna
        x: buildSidebar.width
        width: parent.width - x
        height: parent.height
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.degradadoCatalogoArriba }
            GradientStop { position: 1; color: Theme.fondoCatalogo }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 20
            spacing: 0

            BuildHeaderBar {
                id: buildHeaderBar
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                nombreUsuario: marco.pantalla.estado.nombreUsuario
            }
            BuildBannerAnuncio {
                id: buildBannerAnuncio
                objectName: "buildBannerAnuncio"
                Layout.fillWidth: true
                Layout.preferredHeight: 110
                Layout.topMargin: 20
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 10
                estado: marco.pantalla.estado
            }
            Loader {
                id: buildVistaActual
                objectName: "buildVistaActual"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 10
                Layout.bottomMargin: 10
                onItemChanged: marco.pantalla.seccion = buildVistaActual.item as PaginaPantalla
            }
        }
    }

    // Tiles round their corners against the column's colour around the grid.
    readonly property color fondoGrilla: Qt.tint(Theme.fondoCatalogo, Qt.rgba(Theme.degradadoCatalogoArriba.r, Theme.degradadoCatalogoArriba.g, Theme.degradadoCatalogoArriba.b, 0.35))

    // What the section area shows: the movie grid, the series grid, or (sections 3 and 4) the
    // browser's own view over the state the catalog created for it. Reloaded only when that changes.
    property var vistaCargada: null
    function cargarVista(): void {
        const estado = marco.pantalla.estado
        const series = estado.vistaSeleccionada === MainCatalogScreenState.Series
        const embebida = series ? null : estado.vistaEmbebida
        const vista = series ? "series" : embebida ? embebida : "peliculas"
        if (vista === marco.vistaCargada)
            return
        marco.vistaCargada = vista
        if (embebida)
            buildVistaActual.setSource(embebida.view, { estado: embebida })
        else
            buildVistaActual.setSource(Qt.resolvedUrl("BuildGridContenido.qml"),
                                       { estado: estado, esSerie: series, lista: series ? estado.series : estado.peliculas,
                                         colorFondo: marco.fondoGrilla })
    }
    Connections {
        target: marco.pantalla.estado
        function onVistaSeleccionadaChanged(): void { marco.cargarVista() }
        function onVistaEmbebidaChanged(): void { marco.cargarVista() }
    }
    Component.onCompleted: marco.cargarVista()
}
