import QtQuick
import QtQuick.Controls
import Velorix

PaginaPantalla {
    background: Rectangle { color: "black" }
}
