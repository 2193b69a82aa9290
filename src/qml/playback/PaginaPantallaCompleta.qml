import QtQuick
import QtQuick.Controls
import Velorix

// The full-screen page: an empty page over the whole window, above the application's pages, that
// the video view moves its content into. The picture is drawn under the whole scene, so the
// application's pages are hidden while the page is open and the page itself draws nothing.
Popup {
    id: pagina
    required property Item vista
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    Overlay.modal: Item {}
    closePolicy: Popup.NoAutoClose
    enter: null
    exit: null
    background: null
    contentItem: Item {}
    onAboutToShow: Reproduccion.pantallaCompleta(vista, true)
    onClosed: Reproduccion.pantallaCompleta(vista, false)

    Binding {
        target: pagina.ApplicationWindow.contentItem
        property: "visible"
        value: false
        when: pagina.visible
    }
}
