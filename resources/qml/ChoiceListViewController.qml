import QtQuick
import Woofsy

// A short list to choose from, the current choice checked.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.groupedBackground

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
    }
}
