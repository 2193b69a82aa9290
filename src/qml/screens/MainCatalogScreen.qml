import QtQuick
import QtQuick.Layouts
import Velorix

// Its content is built by an asynchronous Loader, which cannot build a bound component, so the
// components inside it reach the page's ids unbound. (Moving that content to its own file would let
// the lint check these lookups too.)
// qmllint disable unqualified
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

    IndicadorCarga {
        objectName: "indicadorCarga"
        anchors.centerIn: parent
        visible: pantalla.estado.cargando
    }

    Loader {
        objectName: "contenidoCatalogo"
        anchors.fill: parent
        active: !pantalla.estado.cargando
        // Built over a few frames so the UI thread never stalls on it.
        asynchronous: true
        sourceComponent: Item {
            id: marco
            BuildSidebar {
                id: buildSidebar
                objectName: "buildSidebar"
                estado: pantalla.estado
                compacto: pantalla.compacto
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
                        nombreUsuario: pantalla.estado.nombreUsuario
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
                        estado: pantalla.estado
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
                        sourceComponent: pantalla.estado.vistaSeleccionada === MainCatalogScreenState.Series ? gridSeries
                                       : pantalla.estado.vistaEmbebida ? navegadorEmbebido : gridPeliculas
                    }
                }
            }

            // Tiles round their corners against the column's colour around the grid.
            readonly property color fondoGrilla: Qt.tint(Theme.fondoCatalogo, Qt.rgba(Theme.degradadoCatalogoArriba.r, Theme.degradadoCatalogoArriba.g, Theme.degradadoCatalogoArriba.b, 0.35))

            Component {
                id: gridPeliculas
                BuildGridContenido { estado: pantalla.estado; esSerie: false; lista: pantalla.estado.peliculas; colorFondo: marco.fondoGrilla }
            }
            Component {
                id: gridSeries
                BuildGridContenido { estado: pantalla.estado; esSerie: true; lista: pantalla.estado.series; colorFondo: marco.fondoGrilla }
            }
            // Sections 3 and 4: the browser's own view over the state the catalog created for it.
            Component {
                id: navegadorEmbebido
                Loader {
                    id: vistaNavegador
                    objectName: "navegadorEmbebido"
                    readonly property ScreenState estadoEmbebido: pantalla.estado.vistaEmbebida
                    function cargar(): void {
                        if (vistaNavegador.estadoEmbebido)
                            vistaNavegador.setSource(vistaNavegador.estadoEmbebido.vista, { estado: vistaNavegador.estadoEmbebido })
                        else
                            vistaNavegador.source = ""
                    }
                    onEstadoEmbebidoChanged: vistaNavegador.cargar()
                    Component.onCompleted: vistaNavegador.cargar()
                }
            }
        }
    }
}
