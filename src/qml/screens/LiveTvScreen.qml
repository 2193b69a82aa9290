import QtQuick
import QtQuick.Controls
import Velorix

// The channel browser, embedded in the catalog's main area.
PaginaPantalla {
    objectName: "pantallaCanalesEnVivo"
    background: null
}
