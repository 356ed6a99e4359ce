import QtQuick

// A short list to choose from, the current choice checked.
Rectangle {
    id: screen
    required property var controller
    color: "#F4F2F8"

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
    }
}
