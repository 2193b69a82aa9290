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

        function pagina(estado) { return { estado: estado } }

        Connections {
            target: Navigator
            function onPushed(estado) { pila.push(estado.vista, pila.pagina(estado)) }
            function onReplaced(estado) { pila.replace(pila.currentItem, estado.vista, pila.pagina(estado)) }
            function onWentBack() {
                if (pila.depth > 1) pila.pop()
                else pila.clear()
            }
        }
    }
    Component.onCompleted: Navigator.conectarVista()
}
