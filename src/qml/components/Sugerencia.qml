import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// The tooltip of an icon-only control, placed below it (or beside it) so it covers nothing the
// user needs, and kept inside the window.
ToolTip {
    id: sugerencia
    required property T.Control control
    property bool alLado: false

    parent: control
    x: alLado ? control.width + 6 : (control.width - width) / 2
    y: alLado ? (control.height - height) / 2 : control.height + 6
    margins: 4
    delay: 500
    visible: control.hovered
}
