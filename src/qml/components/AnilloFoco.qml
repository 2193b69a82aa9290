import QtQuick
import QtQuick.Templates as T
import Velorix

// The keyboard focus ring: an accent outline just outside a control that has keyboard focus,
// reached by Tab or moved by the arrow keys inside a grid; never after a mouse press.
Rectangle {
    id: anillo
    required property T.Control control
    property real radio: 0
    // How far outside the control it runs; 0 inside a grid that clips its cells.
    property real separacion: 3
    // A cell of a grid or list: the view hands focus to the cell its arrow keys move to.
    property bool celdaDeVista: false
    readonly property bool mostrado: control.visualFocus
                                     || (celdaDeVista && control.activeFocus && control.focusReason === Qt.OtherFocusReason)

    objectName: "anilloFoco"
    anchors.fill: parent
    anchors.margins: -separacion
    radius: radio + separacion
    color: Theme.transparente
    border.width: 2
    border.color: Theme.acento
    visible: mostrado
}
