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

    readonly property var compare: controller.outlet("compareButton")

    // The banner and "Compare with…".
    Component {
        id: bannerBlock
        Column {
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
        }
    }

    // Before the table, so Tab meets "Compare with…" first in either layout.
    Loader {
        width: adaptive.mediaWidth
        active: adaptive.twoColumns
        sourceComponent: bannerBlock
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
                sourceComponent: bannerBlock
            }
            Item { width: 1; height: adaptive.twoColumns ? 2 : 32 }
        }
    }
}
