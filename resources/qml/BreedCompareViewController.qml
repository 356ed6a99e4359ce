import QtQuick
import Woofsy

// Two breeds side by side: their names on top, then one card per trait;
// where the two differ the card is tinted, the larger side is bold with a
// mark, and a note says how they differ.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
        cardRows: true
        header: Item {
            width: parent ? parent.width : 0
            height: names.implicitHeight + 36
            Row {
                id: names
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 0
                Rectangle {
                    width: (parent.width - 36) / 2
                    height: Math.max(leftName.implicitHeight, rightName.implicitHeight) + 24
                    radius: Theme.panelRadius
                    color: Theme.purple
                    WoofsyLabel {
                        id: leftName
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        view: screen.controller.outlet("leftNameLabel")
                        horizontalAlignment: Text.AlignHCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.headline
                        font.bold: true
                        color: "white"
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    width: 36
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("vs")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.subheadline
                    font.bold: true
                    color: Theme.secondaryText
                }
                Rectangle {
                    width: (parent.width - 36) / 2
                    height: Math.max(leftName.implicitHeight, rightName.implicitHeight) + 24
                    radius: Theme.panelRadius
                    color: Theme.pink
                    WoofsyLabel {
                        id: rightName
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        view: screen.controller.outlet("rightNameLabel")
                        horizontalAlignment: Text.AlignHCenter
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.headline
                        font.bold: true
                        color: "white"
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
