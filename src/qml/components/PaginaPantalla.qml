import QtQuick
import QtQuick.Controls
import Velorix

// Root of every screen's view: hands the screen's state back to the navigator once the page is
// gone (after its transition). Each screen declares its own `estado`, typed as its state class,
// and binds it here.
Page {
    id: pagina
    required property ScreenState estadoPantalla
    // A screen (or level of one) that shows a back control: the window's back shortcuts (the
    // mouse's back button, Alt+Left) do what that control does, through `volver`.
    property bool conFlechaAtras: false
    function volver(): void { Navigator.goBack() }
    // On the stack, and the screen on top with no transition under way.
    readonly property bool enPila: StackView.view !== null
    readonly property bool activa: StackView.status === StackView.Active
    Component.onDestruction: Navigator.release(pagina.estadoPantalla)
}
