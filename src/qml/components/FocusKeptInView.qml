import QtQuick

// A grid's cells move when its size changes (a window resize): the cell that has keyboard focus
// is scrolled back into full view, not left half under the grid's edge.
QtObject {
    id: keeper
    required property GridView view

    function reposition(): void {
        if (keeper.view.activeFocus && keeper.view.currentIndex >= 0)
            keeper.view.positionViewAtIndex(keeper.view.currentIndex, GridView.Contain)
    }
    // Once the layout has settled: one move for a burst of size changes.
    function schedule(): void { Qt.callLater(keeper.reposition) } // qmllint disable type

    readonly property Connections sizes: Connections {
        target: keeper.view
        function onWidthChanged(): void { keeper.schedule() }
        function onHeightChanged(): void { keeper.schedule() }
        function onCellWidthChanged(): void { keeper.schedule() }
        function onCellHeightChanged(): void { keeper.schedule() }
    }
}
