import QtQuick
import QtQuick.Templates as T
import Velorix

// The keyboard focus ring: an accent outline just outside a control that has keyboard focus,
// reached by Tab or moved by the arrow keys inside a grid; never after a mouse press. A white
// line runs inside the accent one, so the ring shows against any colour under it (the orange
// sign-in button, a white poster).
Rectangle {
    id: anillo
    required property T.Control control
    property real radio: 0
    // How far outside the control it runs; 0 inside a grid that clips its cells.
    property real separacion: 3
    // A cell of a grid or list: the view hands focus to the cell its arrow keys move to.
    property bool celdaDeVista: false
    // Focus that came by keyboard stays keyboard focus when it comes back without a reason of its
    // own: a control disabled while it works (the sign-in button) gets its focus back that way.
    property bool porTeclado: false
    readonly property bool mostrado: control.activeFocus
                                     && (control.visualFocus || anillo.porTeclado
                                         || (celdaDeVista && control.focusReason === Qt.OtherFocusReason))

    Connections {
        target: anillo.control
        function onActiveFocusChanged(): void {
            if (anillo.control.activeFocus)
                anillo.porTeclado = anillo.control.visualFocus
                        || (anillo.porTeclado && anillo.control.focusReason === Qt.OtherFocusReason)
        }
    }

    objectName: "anilloFoco"
    anchors.fill: parent
    anchors.margins: -separacion
    radius: radio + separacion
    color: Theme.transparente
    border.width: 2
    border.color: Theme.acento
    visible: mostrado

    Rectangle {
        objectName: "lineaInteriorFoco"
        anchors.fill: parent
        anchors.margins: anillo.border.width
        radius: Math.max(0, anillo.radius - anillo.border.width)
        color: Theme.transparente
        border.width: 1
        border.color: Theme.blanco
    }
}
