import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Velorix

// The application object: dark theme with the orange accent, and the stack of screens that
// mirrors the navigator owned by C++.
ApplicationWindow {
    id: ventana
    width: 1280
    height: 800
    visible: true
    title: "Velorix"
    color: Theme.fondo

    Material.theme: Material.Dark
    Material.accent: Theme.acento
    Material.primary: Theme.acento
    Material.background: Theme.fondo

    StackView {
        id: pila
        objectName: "pilaPantallas"
        anchors.fill: parent

        function pagina(estado: ScreenState): var { return { estado: estado } }

        // Keys no page took reach the stack: Enter presses the focused button, as Space does
        // (text fields keep their own Enter).
        Keys.onPressed: (evento) => {
            if (evento.key !== Qt.Key_Return && evento.key !== Qt.Key_Enter)
                return
            const foco = ventana.activeFocusItem
            if (foco instanceof AbstractButton && foco.enabled && !evento.isAutoRepeat) {
                foco.clicked()
                evento.accepted = true
            }
        }

        Connections {
            target: Navigator
            function onPushed(estado: ScreenState): void { pila.push(estado.view, pila.pagina(estado)) }
            function onReplaced(estado: ScreenState): void { pila.replace(pila.currentItem, estado.view, pila.pagina(estado)) }
            function onWentBack(): void {
                if (pila.depth > 1) pila.pop()
                else pila.clear()
            }
        }
    }
    // Window-level back shortcuts of the screens that show a back control: the mouse's back
    // button and Alt+Left. Not while the full-screen page is open (it has its own way back).
    function volverPorAtajo(): void {
        const pagina = pila.currentItem as PaginaPantalla
        if (pagina && pagina.conFlechaAtras && !pila.busy && ventana.visibility !== Window.FullScreen)
            pagina.volver()
    }
    Shortcut {
        sequence: "Alt+Left"
        context: Qt.WindowShortcut
        onActivated: ventana.volverPorAtajo()
    }
    // Above the pages, but it takes only the back button: every other press goes through, and
    // it sets no cursor (a MouseArea here would put the arrow over every hand cursor).
    Item {
        anchors.fill: parent
        z: 1000
        TapHandler {
            objectName: "atajoBotonAtras"
            acceptedButtons: Qt.BackButton
            gesturePolicy: TapHandler.WithinBounds
            onTapped: ventana.volverPorAtajo()
        }
    }

    Component.onCompleted: Navigator.attachView()
}
