import QtQuick
import QtQuick.Controls
import Velorix

// Root of every screen's view: hands the screen's state back to the navigator once the page is
// gone (after its transition). Each screen declares its own `estado`, typed as its state class,
// and binds it here.
Page {
    id: pagina
    required property ScreenState estadoPantalla
    // A pushed screen with a back arrow: the window's back shortcuts (the mouse's back button,
    // Alt+Left) do what the arrow does.
    property bool conFlechaAtras: false
    function volver(): void { Navigator.goBack() }
    Component.onDestruction: Navigator.release(pagina.estadoPantalla)
}
