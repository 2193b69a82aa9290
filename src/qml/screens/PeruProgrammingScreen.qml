import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// The recordings browser, embedded in the catalog's main area: the categories, then the programmes
// of one category with a back button and a search field.
PaginaPantalla {
    id: pantalla
    required property PeruProgrammingScreenState estado
    estadoPantalla: pantalla.estado
    objectName: "pantallaProgramacionPeru"
    background: null
    // On the programme level the window's back shortcuts do what the back button does.
    conFlechaAtras: pantalla.estado.nivel === PeruProgrammingScreenState.Programas
    function volver(): void { pantalla.estado._retroceder() }

    IndicadorCarga {
        objectName: "indicadorCarga"
        anchors.centerIn: parent
        visible: pantalla.estado.cargando
    }

    Text {
        objectName: "textoFallo"
        anchors.centerIn: parent
        width: parent.width
        visible: !pantalla.estado.cargando && pantalla.estado.nombresCategorias.length === 0
        text: "No se pudieron cargar las categorías de grabaciones."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.gris
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !pantalla.estado.cargando && pantalla.estado.nombresCategorias.length > 0

        RowLayout {
            spacing: 4
            Layout.fillWidth: true
            ToolButton {
                id: botonRetroceder
                objectName: "botonRetroceder"
                visible: pantalla.estado.nivel === PeruProgrammingScreenState.Programas
                hoverEnabled: true
                contentItem: Icono { nombre: "arrow_back"; tamano: 24; color: Theme.acento }
                Accessible.name: "Volver a las categorías"
                Accessible.onPressAction: clicked()
                // Beside: below it the search field would be covered.
                Sugerencia { control: botonRetroceder; alLado: true; text: "Volver a las categorías" }
                AnilloFoco { control: botonRetroceder; radio: width / 2; separacion: 0 }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                onClicked: pantalla.estado._retroceder()
            }
            // The flag of "🇵🇪 Categorías de Grabaciones", drawn: Windows' emoji font shows a flag
            // emoji as two letters, and looking for a font that has it goes through every font
            // installed.
            Row {
                id: banderaPeru
                objectName: "banderaPeru"
                visible: pantalla.estado.nivel !== PeruProgrammingScreenState.Programas
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: 4
                Accessible.ignored: true
                Repeater {
                    model: ["#D91023", "#FFFFFF", "#D91023"]
                    Rectangle {
                        required property string modelData
                        width: 7
                        height: 14
                        color: modelData
                    }
                }
            }
            Text {
                objectName: "encabezado"
                Layout.fillWidth: true
                text: pantalla.estado.nivel === PeruProgrammingScreenState.Programas
                      ? pantalla.estado.categoriaSeleccionada.toUpperCase() : "Categorías de Grabaciones"
                textFormat: Text.PlainText
                color: Theme.blanco
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: pantalla.estado.nivel === PeruProgrammingScreenState.Programas
                                 ? text : "🇵🇪 Categorías de Grabaciones"
            }
        }

        CampoBusqueda {
            id: campoProgramas
            objectName: "campoBusquedaProgramas"
            visible: pantalla.estado.nivel === PeruProgrammingScreenState.Programas
            Layout.fillWidth: true
            Layout.topMargin: 10
            pista: "Buscar programa..."
            relleno: Theme.campoProgramas
            text: pantalla.estado.busquedaProgramas
            onEditado: (texto) => pantalla.estado._filtrarProgramas(texto)
        }

        // The level's grid, loaded by URL: this page may itself be built by an asynchronous Loader,
        // where a bound inline component cannot be built.
        Loader {
            id: grillaNivel
            objectName: "grillaNivel"
            readonly property bool programas: pantalla.estado.nivel === PeruProgrammingScreenState.Programas
            function cargar(): void {
                grillaNivel.setSource(Qt.resolvedUrl(grillaNivel.programas ? "../recordings/BuildGridProgramas.qml"
                                                                           : "../recordings/BuildGridGeneros.qml"),
                                      { estado: pantalla.estado })
            }
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: grillaNivel.programas ? 15 : 10
            onProgramasChanged: grillaNivel.cargar()
            Component.onCompleted: grillaNivel.cargar()
        }
    }
}
