import QtQuick
import QtQuick.Controls
import Velorix

// The recordings browser, embedded in the catalog's main area.
PaginaPantalla {
    objectName: "pantallaProgramacionPeru"
    background: null
}
