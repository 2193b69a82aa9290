import QtQuick
import Velorix
import QtQuick.Controls

// Root of every screen's view: holds the screen's state and hands it back to the navigator once
// the page is gone (after its transition).
Page {
    required property var estado
    Component.onDestruction: Navigator.liberar(estado)
}
