import QtQuick

// A short list to choose from, the current choice checked.
Rectangle {
    id: screen
    required property var controller
    color: Theme.groupedBackground

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
    }
}
