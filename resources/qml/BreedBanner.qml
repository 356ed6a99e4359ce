import QtQuick
import Woofsy

// A breed's name and where it comes from on a coloured banner, and "Compare
// with…" under it. The breed page shows it above the details, or in a
// column of its own where the room allows.
Column {
    id: block
    required property ControllerProxy controller
    readonly property var compare: controller.outlet("compareButton")

    width: parent ? parent.width : 0
    spacing: Theme.space14
    Item { width: 1; height: 2 }
    Rectangle {
        x: 16
        width: parent.width - 32
        height: banner.implicitHeight + 44
        radius: Theme.pictureRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.purple }
            GradientStop { position: 1; color: Theme.pink }
        }
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: Theme.space18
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
            spacing: Theme.space6
            WoofsyLabel {
                width: parent.width
                view: block.controller.outlet("nameLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.title1
                font.bold: true
                color: "white"
                wrapMode: Text.Wrap
            }
            WoofsyLabel {
                width: parent.width
                view: block.controller.outlet("summaryLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.callout
                color: Theme.white90
                wrapMode: Text.Wrap
            }
        }
    }
    WoofsyButton {
        x: 16
        width: parent.width - 32
        height: 50
        view: block.compare
        color: "white"
        textColor: Theme.purple
        border.width: 2
        border.color: Theme.purple20
    }
}
