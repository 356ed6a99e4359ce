import QtQuick
import Woofsy

// A breed's page: its name and where it comes from on a coloured banner,
// "Compare with…", then the detail card and the profile offer as on the
// result screen.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream

    readonly property var compare: controller.outlet("compareButton")

    WoofsyTableView {
        anchors.fill: parent
        view: screen.controller.outlet("tableView")
        cardRows: true
        header: Column {
            width: parent ? parent.width : 0
            spacing: 14
            Item { width: 1; height: 2 }
            Rectangle {
                x: 16
                width: parent.width - 32
                height: banner.implicitHeight + 44
                radius: 22
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.purple }
                    GradientStop { position: 1; color: Theme.pink }
                }
                Icon {
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: 64
                    height: 64
                    name: "breeds"
                    color: Theme.white20
                }
                Column {
                    id: banner
                    x: 20
                    y: 22
                    width: parent.width - 110
                    spacing: 6
                    WoofsyLabel {
                        width: parent.width
                        view: screen.controller.outlet("nameLabel")
                        font.family: Theme.fontFamily
                        font.pixelSize: 28
                        font.bold: true
                        color: "white"
                        wrapMode: Text.Wrap
                    }
                    WoofsyLabel {
                        width: parent.width
                        view: screen.controller.outlet("summaryLabel")
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        color: Theme.white90
                        wrapMode: Text.Wrap
                    }
                }
            }
            WoofsyButton {
                x: 16
                width: parent.width - 32
                height: 50
                view: screen.compare
                color: "white"
                textColor: Theme.purple
                border.width: 2
                border.color: Theme.purple20
            }
            Item { width: 1; height: 18 }
        }
    }
}
