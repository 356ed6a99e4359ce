import QtQuick
import Woofsy

// A breed's page: its name and where it comes from on a coloured banner,
// "Compare with…", then the detail card and the profile offer as on the
// result screen. Where the room allows, the banner and "Compare with…" stay
// in a column of their own beside the details, which scroll.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream
    readonly property bool usesTheRoom: true

    AdaptiveLayout {
        id: adaptive
        width: screen.width
        height: screen.height
    }

    // Before the table, so Tab meets "Compare with…" first in either layout.
    Loader {
        width: adaptive.mediaWidth
        active: adaptive.twoColumns
        Component.onCompleted: setSource("BreedBanner.qml", { controller: screen.controller })
    }

    WoofsyTableView {
        x: adaptive.mediaWidth
        width: adaptive.detailWidth
        height: parent.height
        view: screen.controller.outlet("tableView")
        cardRows: true
        header: Column {
            width: parent ? parent.width : 0
            Loader {
                width: parent.width
                active: !adaptive.twoColumns
                visible: active  // a column leaves out what it does not show
                Component.onCompleted: setSource("BreedBanner.qml", { controller: screen.controller })
            }
            Item { width: 1; height: adaptive.twoColumns ? 2 : 32 }
        }
    }
}
