import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velorix

// One section entry of the sidebar: icon and, unless compact, its label.
AbstractButton {
    id: entrada
    property string icono
    property int numero
    property bool compacto
    property string etiqueta
    property bool seleccionada

    implicitHeight: 48
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: etiqueta
    Accessible.selected: seleccionada
    Accessible.onPressAction: clicked()

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    // Compact: the icon alone, so its label shows beside it.
    Sugerencia { control: entrada; alLado: true; text: entrada.etiqueta; visible: entrada.compacto && entrada.hovered }

    background: Item {
        SombraSuave {
            anchors.fill: parent
            visible: entrada.seleccionada
            color: Qt.rgba(Theme.acento.r, Theme.acento.g, Theme.acento.b, 0.4)
            radio: 12
            desplazamientoY: 3
            difuminado: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            visible: entrada.seleccionada
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.acento }
                GradientStop { position: 1; color: Theme.naranjaProfundoAcento }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            visible: !entrada.seleccionada && (entrada.hovered || entrada.down)
            color: Theme.blanco12
            opacity: entrada.down ? 1 : 0.6
        }
        AnilloFoco { control: entrada; radio: 12 }
    }

    contentItem: RowLayout {
        spacing: 14
        Icono {
            objectName: "iconoSeccion" + entrada.numero
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: entrada.compacto ? 0 : 16
            Layout.fillWidth: entrada.compacto
            nombre: entrada.icono
            tamano: 24
            color: entrada.seleccionada ? Theme.blanco : Theme.gris400
        }
        Text {
            objectName: "etiquetaSeccion" + entrada.numero
            visible: !entrada.compacto
            Layout.fillWidth: true
            text: entrada.etiqueta
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: entrada.seleccionada ? Theme.blanco : Theme.gris400
            font.pixelSize: 14
            font.weight: entrada.seleccionada ? Font.Bold : Font.Medium
            Accessible.ignored: true
        }
    }
}
