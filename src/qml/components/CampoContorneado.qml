import QtQuick
import QtQuick.Controls
import Velorix

// Outlined text field with a leading icon and a label that floats up into the border.
TextField {
    id: campo
    property string etiqueta
    property string icono
    readonly property bool flotando: activeFocus || text.length > 0

    implicitHeight: 56
    color: Theme.blanco
    font.pixelSize: 16
    leftPadding: 48
    rightPadding: 12
    topPadding: 16
    bottomPadding: 16
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    placeholderText: ""
    Accessible.name: etiqueta
    // Enter never submits: the form is sent only by its button.
    Keys.onReturnPressed: (event) => event.accepted = true
    Keys.onEnterPressed: (event) => event.accepted = true

    // Built at once, not deferred: the border gap follows the label by its id.
    background: Rectangle { // qmllint disable deferred-property-id
        color: Theme.transparente
        radius: 4
        border.width: campo.activeFocus ? 2 : 1
        border.color: campo.activeFocus ? Theme.acento : Theme.gris600

        Icono {
            nombre: campo.icono
            color: Theme.acento
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle { // gap in the border behind the floating label
            visible: campo.flotando
            color: Theme.tarjetaLogin
            x: etiquetaFlotante.x - 4
            y: -1
            width: etiquetaFlotante.width + 8
            height: 3
        }
        Text {
            id: etiquetaFlotante
            text: campo.etiqueta
            textFormat: Text.PlainText
            color: Theme.gris
            x: campo.flotando ? 12 : 48
            y: campo.flotando ? -height / 2 : (parent.height - height) / 2
            font.pixelSize: campo.flotando ? 12 : 16
            Accessible.ignored: true
            Behavior on y { NumberAnimation { duration: 150 } }
            Behavior on x { NumberAnimation { duration: 150 } }
            Behavior on font.pixelSize { NumberAnimation { duration: 150 } }
        }
    }
}
