import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Velorix

// The tooltip of an icon-only control, placed below it (or beside it) so it covers nothing the
// user needs, and kept inside the window. It shows only while its screen is the one on top: a
// screen being left closes its tooltips at once, not when its transition ends.
ToolTip {
    id: sugerencia
    required property T.Control control
    property bool alLado: false

    // False while the screen on the stack that holds the control (an embedded section answers for
    // the screen hosting it) is not on top; true outside a stack, as in a lone view.
    function enPantallaActiva(): bool {
        for (let item = sugerencia.control.parent; item; item = item.parent) {
            const pagina = item as PaginaPantalla
            if (pagina && pagina.enPila)
                return pagina.activa
        }
        return true
    }

    parent: control
    x: alLado ? control.width + 6 : (control.width - width) / 2
    y: alLado ? (control.height - height) / 2 : control.height + 6
    margins: 4
    delay: 500
    visible: control.hovered && sugerencia.enPantallaActiva()
    // Gone at once, with no fade: a screen being left must not show its tooltip over the next
    // screen's first frames.
    exit: null
}
