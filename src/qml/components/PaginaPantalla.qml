import QtQuick
import Velorix
import QtQuick.Controls

// Root of every screen's view: holds the screen's state and hands it back to the navigator once
// the page is gone (after its transition).
Page {
    required property var estado
    // A pushed screen with a back arrow: the window's back shortcuts (the mouse's back button,
    // Alt+Left) do what the arrow does.
    property bool conFlechaAtras: false
    function volver() { Navigator.goBack() }
    Component.onDestruction: Navigator.liberar(estado)
}
