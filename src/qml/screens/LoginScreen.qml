import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Velorix

PaginaPantalla {
    id: pantalla
    required property LoginScreenState estado
    estadoPantalla: pantalla.estado
    background: Rectangle { color: Theme.fondoLogin }
    // Whenever the screen shows (the first start, after signing out) one can type the user at once.
    StackView.onActivated: usuario.forceActiveFocus()

    Flickable {
        id: desplazable
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, tarjeta.height + 32)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: tarjeta
            objectName: "tarjetaLogin"
            width: pantalla.width > 450 ? 380 : pantalla.width * 0.9
            height: columna.implicitHeight + 2 * columna.anchors.margins
            anchors.centerIn: parent
            color: Theme.tarjetaLogin
            radius: 15

            ColumnLayout {
                id: columna
                anchors.fill: parent
                anchors.margins: 30
                spacing: 0

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredHeight: 80
                    Layout.preferredWidth: logo.status === Image.Ready && logo.implicitHeight > 0
                                           ? Math.min(columna.width, 80 * logo.implicitWidth / logo.implicitHeight) : 60
                    Image {
                        id: logo
                        anchors.fill: parent
                        source: pantalla.estado.logoUrl
                        fillMode: Image.PreserveAspectFit
                        sourceSize.height: 160
                        visible: status === Image.Ready
                    }
                    Icono {
                        anchors.centerIn: parent
                        visible: logo.status === Image.Error || logo.status === Image.Null
                        nombre: "theaters"
                        tamano: 60
                        color: Theme.acento
                    }
                }
                Label {
                    Layout.topMargin: 15
                    Layout.alignment: Qt.AlignHCenter
                    text: "Velorix"
                    textFormat: Text.PlainText
                    color: Theme.blanco
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                CampoContorneado {
                    id: usuario
                    objectName: "campoUsuario"
                    Layout.topMargin: 25
                    Layout.fillWidth: true
                    etiqueta: "Usuario"
                    icono: "person"
                    text: pantalla.estado.controladorUsuario
                    onTextChanged: pantalla.estado.controladorUsuario = text
                }
                CampoContorneado {
                    id: clave
                    objectName: "campoClave"
                    Layout.topMargin: 15
                    Layout.fillWidth: true
                    etiqueta: "Contraseña"
                    icono: "lock"
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    text: pantalla.estado.controladorClave
                    onTextChanged: pantalla.estado.controladorClave = text
                }
                Label {
                    objectName: "lineaError"
                    visible: pantalla.estado.mensajeError !== ""
                    Layout.topMargin: 15
                    Layout.fillWidth: true
                    text: pantalla.estado.mensajeError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.rojoAcento
                    font.weight: Font.Bold
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Button {
                    id: boton
                    objectName: "botonIniciarSesion"
                    Layout.topMargin: 25
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    enabled: !pantalla.estado.cargando
                    text: "INICIAR SESIÓN"
                    Material.background: Theme.acento
                    topInset: 0; bottomInset: 0
                    hoverEnabled: true
                    HoverHandler { enabled: boton.enabled; cursorShape: Qt.PointingHandCursor }
                    contentItem: Item {
                        Text {
                            anchors.centerIn: parent
                            visible: !pantalla.estado.cargando
                            text: boton.text
                            textFormat: Text.PlainText
                            color: Theme.blanco
                            font.pixelSize: 14
                            font.weight: Font.Bold
                        }
                        BusyIndicator {
                            objectName: "spinnerLogin"
                            anchors.centerIn: parent
                            visible: pantalla.estado.cargando
                            running: pantalla.estado.cargando
                            width: 28; height: 28
                            Material.accent: Theme.blanco
                        }
                    }
                    background: Rectangle {
                        radius: 4
                        color: boton.down ? Qt.darker(Theme.acento, 1.15)
                             : boton.hovered ? Qt.lighter(Theme.acento, 1.12) : Theme.acento
                        opacity: pantalla.estado.cargando ? 0.85 : 1
                        AnilloFoco { control: boton; radio: 4 }
                    }
                    Accessible.name: pantalla.estado.cargando ? "Iniciando sesión" : text
                    Accessible.onPressAction: if (enabled) clicked()
                    // Enter presses it too (the window's general Enter does not reach it here).
                    Keys.onReturnPressed: if (enabled) clicked()
                    Keys.onEnterPressed: if (enabled) clicked()
                    onClicked: pantalla.estado.iniciarSesion()
                }
            }
        }
    }
}
