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
    // True while the page is in the window. A popup leaves the window before its `visible` turns
    // false: content still inside it then would leave the window too, and a video surface that
    // leaves the window frees libmpv's render context, which kills the playing picture for good.
    // So the content moves in after the page is in the window and back out before it goes.
    property bool activa: false
    onAboutToShow: {
        pagina.activa = true
        Playback.setFullScreen(pagina.vista, true)
    }
    onAboutToHide: pagina.activa = false
    onClosed: Playback.setFullScreen(pagina.vista, false)

    Binding {
        target: pagina.ApplicationWindow.contentItem
        property: "visible"
        value: false
        when: pagina.visible
    }
}
