import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velorix

// The picture with its subtitles and on-screen controls; the same in every player. Takes keyboard
// focus when shown but reacts to no key.
Item {
    id: vista
    property var controller: null
    property bool pantallaCompleta: false
    signal salirDePantallaCompleta()

    readonly property var player: controller ? controller.player : null
    readonly property real duracion: player ? player.duracion : 0
    readonly property real posicion: player ? player.posicion : 0
    readonly property bool reproduciendo: player ? player.reproduciendo : false
    readonly property bool cargando: player ? player.cargandoBuffer : false
    readonly property alias controlesMostrados: controles.mostrados

    focus: true
    clip: true
    Component.onCompleted: forceActiveFocus()

    VideoViewBinding {
        player: vista.player
        principal: !vista.pantallaCompleta
    }

    Rectangle { anchors.fill: parent; color: "black" }

    VideoSurface {
        id: superficie
        objectName: "superficieVideo"
        controller: vista.controller
        readonly property real anchoVideo: vista.player ? vista.player.anchoVideo : 0
        readonly property real altoVideo: vista.player ? vista.player.altoVideo : 0
        readonly property real escala: anchoVideo > 0 && altoVideo > 0
                                       ? Math.min(vista.width / anchoVideo, vista.height / altoVideo) : 0
        // Until the size is known it fills the view (drawing black) so its renderer exists.
        width: escala > 0 ? anchoVideo * escala : vista.width
        height: escala > 0 ? altoVideo * escala : vista.height
        anchors.centerIn: parent
        // Under the full-screen page only that page's view draws.
        visible: !paginaCompleta.visible
    }

    // Subtitles, drawn here: libmpv draws none.
    Item {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        Text {
            id: subtitulos
            objectName: "subtitulos"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: vista.player ? Reproduccion.textoSubtitulos(vista.player.subtituloPrimario,
                                                               vista.player.subtituloSecundario) : ""
            visible: text.length > 0
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Math.max(1, 32 * Reproduccion.escalaSubtitulos(vista.width, vista.height))
            lineHeight: 1.4
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            horizontalAlignment: Text.AlignHCenter
            Rectangle { anchors.fill: parent; color: "#AA000000"; z: -1 }
        }
    }

    // Presses on the picture (inside the margins) toggle the controls; in full screen a double
    // press jumps and a horizontal drag previews a jump.
    MouseArea {
        id: zonaToque
        objectName: "zonaToque"
        x: 16
        y: 16
        width: Math.max(0, vista.width - 32)
        height: Math.max(0, vista.height - 16 - (vista.pantallaCompleta ? 114 : 72))
        acceptedButtons: Qt.AllButtons
        property real xInicio: 0
        property bool arrastrando: false
        property real salto: 0 // seconds
        onPressed: (raton) => {
            xInicio = raton.x
            arrastrando = false
            controles.alternar()
        }
        onPositionChanged: (raton) => {
            if (!vista.pantallaCompleta || !pressed)
                return
            const dx = raton.x - xInicio
            if (!arrastrando && Math.abs(dx) < 10)
                return
            arrastrando = true
            const propuesto = Reproduccion.saltoArrastre(dx, vista.duracion)
            const destino = vista.posicion + propuesto * 1000000
            if (destino < 0 || destino > vista.duracion)
                return
            salto = propuesto
        }
        onReleased: {
            if (!arrastrando)
                return
            arrastrando = false
            const destino = Math.max(0, Math.min(vista.duracion, vista.posicion + salto * 1000000))
            salto = 0
            if (vista.player) vista.player.buscar(destino)
        }
        onDoubleClicked: (raton) => {
            if (!vista.pantallaCompleta || arrastrando)
                return
            const tercio = (raton.x + x) / vista.width
            if (tercio < 1 / 3) panelSalto.empezar(-1)
            else if (tercio > 2 / 3) panelSalto.empezar(1)
        }
    }

    Rectangle {
        id: cajaArrastre
        objectName: "cajaArrastre"
        visible: zonaToque.arrastrando
        anchors.centerIn: parent
        color: "#88000000"
        radius: 4
        width: textoArrastre.implicitWidth + 24
        height: textoArrastre.implicitHeight + 16
        Text {
            id: textoArrastre
            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 20
            text: (zonaToque.salto >= 0 ? "+ " : "- ")
                  + Reproduccion.textoTiempo(Math.abs(zonaToque.salto) * 1000000, vista.duracion)
        }
    }

    Item {
        id: controles
        objectName: "controlesVideo"
        anchors.fill: parent
        visible: false
        opacity: 0
        property bool mostrados: false

        function alternar() { if (mostrados) ocultar(); else mostrar() }
        function mostrar() {
            mostrados = true
            visible = true
            opacity = 1
            temporizador.restart()
        }
        function ocultar() {
            mostrados = false
            temporizador.stop()
            opacity = 0
        }
        Behavior on opacity {
            enabled: !controles.mostrados
            NumberAnimation { duration: 300 }
        }
        onOpacityChanged: if (opacity === 0 && !mostrados) visible = false

        Timer { id: temporizador; interval: 3000; onTriggered: controles.ocultar() }

        Rectangle { anchors.fill: parent; color: "#66000000" }
        Item { id: barraSuperior; anchors.left: parent.left; anchors.right: parent.right; height: 56 }

        Row {
            anchors.centerIn: parent
            spacing: 24
            readonly property bool variosElementos: vista.player ? vista.player.numeroElementos >= 2 : false
            readonly property int tamano: vista.pantallaCompleta ? 56 : 48
            Icono {
                visible: parent.variosElementos
                nombre: "skip_previous"; tamano: parent.tamano; color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            BotonPlayPausa {
                objectName: "botonPlayPausa"
                visible: !vista.cargando
                tamano: parent.tamano
                reproduciendo: vista.reproduciendo
                onPulsado: {
                    if (vista.player) vista.player.alternar()
                    temporizador.restart()
                }
            }
            Icono {
                visible: parent.variosElementos
                nombre: "skip_next"; tamano: parent.tamano; color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        BarraBusqueda {
            id: barraBusqueda
            objectName: "barraBusqueda"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: vista.pantallaCompleta ? 16 : 0
            anchors.rightMargin: vista.pantallaCompleta ? 16 : 0
            anchors.bottomMargin: vista.pantallaCompleta ? 42 : 0
            duracion: vista.duracion
            posicion: vista.posicion
            enBuffer: vista.player ? vista.player.enBuffer : 0
            fraccionPrevia: zonaToque.arrastrando && vista.duracion > 0
                            ? (vista.posicion + zonaToque.salto * 1000000) / vista.duracion : -1
            onBuscar: (posicionUs) => { if (vista.player) vista.player.buscar(posicionUs) }
            onPresionada: temporizador.stop()
            onSoltada: temporizador.restart()
        }

        // Drawn over the seek bar.
        Item {
            id: barraInferior
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            anchors.bottomMargin: vista.pantallaCompleta ? 42 : 0
            height: 56
            Text {
                objectName: "textoTiempo"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 12
                text: Reproduccion.textoTiempo(vista.posicion, vista.duracion) + " / "
                      + Reproduccion.textoTiempo(vista.duracion, vista.duracion)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Icono {
                objectName: "botonPantallaCompleta"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                nombre: vista.pantallaCompleta ? "fullscreen_exit" : "fullscreen"
                tamano: 24
                color: "white"
                function alternar() {
                    if (vista.pantallaCompleta) vista.salirDePantallaCompleta()
                    else paginaCompleta.open()
                }
                Accessible.ignored: false
                Accessible.role: Accessible.Button
                Accessible.name: vista.pantallaCompleta ? "Salir de pantalla completa" : "Pantalla completa"
                Accessible.onPressAction: alternar()
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: parent.alternar()
                }
            }
        }
    }

    // Full screen: double-press jump panel over the left or right third.
    Rectangle {
        id: panelSalto
        objectName: "panelSalto"
        property int direccion: 1
        property int segundos: 0
        function empezar(dir) {
            direccion = dir
            segundos = 10
            opacity = 1
            temporizadorSalto.restart()
        }
        x: direccion < 0 ? 0 : vista.width * 2 / 3
        width: vista.width / 3
        height: vista.height
        visible: opacity > 0
        opacity: 0
        Behavior on opacity { enabled: panelSalto.opacity > 0; NumberAnimation { duration: 200 } }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: panelSalto.direccion < 0 ? "#88767676" : "#00767676" }
            GradientStop { position: 1; color: panelSalto.direccion < 0 ? "#00767676" : "#88767676" }
        }
        Column {
            anchors.centerIn: parent
            spacing: 8
            Icono {
                anchors.horizontalCenter: parent.horizontalCenter
                nombre: panelSalto.direccion < 0 ? "fast_rewind" : "fast_forward"
                tamano: 48
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
                text: panelSalto.segundos + " seconds"
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: panelSalto.visible && panelSalto.opacity === 1
            onPressed: {
                panelSalto.segundos += 10
                temporizadorSalto.restart()
            }
        }
        Timer {
            id: temporizadorSalto
            interval: 400
            onTriggered: {
                const destino = Math.max(0, Math.min(vista.duracion,
                                    vista.posicion + panelSalto.direccion * panelSalto.segundos * 1000000))
                if (vista.player) vista.player.buscar(destino)
                panelSalto.opacity = 0
            }
        }
    }

    BusyIndicator {
        objectName: "indicadorCarga"
        anchors.centerIn: parent
        running: opacity > 0
        opacity: vista.cargando ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        palette.dark: "white"
        Material.accent: "white"
    }

    // The full-screen page: over the whole window, above the application's pages.
    Popup {
        id: paginaCompleta
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        closePolicy: Popup.NoAutoClose
        enter: null
        exit: null
        background: Rectangle { color: "black" }
        contentItem: Loader { id: cargadorCompleta }
        onAboutToShow: {
            cargadorCompleta.setSource(Qt.resolvedUrl("VideoView.qml"),
                                       { controller: vista.controller, pantallaCompleta: true })
            Reproduccion.pantallaCompleta(vista, true)
        }
        onClosed: {
            cargadorCompleta.source = ""
            Reproduccion.pantallaCompleta(vista, false)
            vista.forceActiveFocus()
        }
        Connections {
            target: cargadorCompleta.item
            function onSalirDePantallaCompleta() { paginaCompleta.close() }
        }
    }
}
