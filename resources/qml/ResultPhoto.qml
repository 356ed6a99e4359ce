import QtQuick
import Woofsy

// The result's photo (a tap opens it full screen) and its "why this breed"
// switch, which lays the heat map over it. The result shows it above its
// name, or in a column of its own where the room allows.
Column {
    id: block
    required property ControllerProxy controller
    readonly property var photo: controller.outlet("imageView")
    readonly property var heatMap: controller.outlet("heatMapView")
    readonly property var heatMapSwitch: controller.outlet("heatMapSwitch")

    width: parent ? parent.width : 0
    spacing: 0

    Item { width: 1; height: 14 }
    Item {
        id: photoFrame
        x: 16
        width: parent.width - 32
        height: Math.round(width * 0.82)

        Rectangle {  // soft shadow
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: Theme.pictureRadius
            color: Theme.ink10
        }
        WoofsyImage {
            anchors.fill: parent
            view: block.photo
            fillMode: Image.PreserveAspectCrop
        }
        WoofsyImage {  // "why this breed": photo-sized, so it lies where the photo does
            anchors.fill: parent
            view: block.heatMap
            fillMode: Image.PreserveAspectCrop
        }
        // Rounds the photo's corners: a frame in the background colour.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -border.width
            radius: Theme.pictureRadius + border.width
            color: "transparent"
            border.width: 12
            border.color: Theme.cream
        }
        // The legend, on the photo while the heat map shows.
        Rectangle {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: Theme.space12
            width: legend.implicitWidth + 20
            height: 34
            radius: height / 2
            color: Theme.ink70
            visible: !block.heatMap.hidden
            Row {
                id: legend
                anchors.centerIn: parent
                spacing: Theme.space8
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("%1 to %2, blue to red").arg(lessText.view.text).arg(moreText.view.text)
                WoofsyLabel {
                    id: lessText
                    anchors.verticalCenter: parent.verticalCenter
                    view: block.controller.outlet("heatMapLessLabel")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.footnote
                    color: "white"
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 96
                    height: 10
                    radius: height / 2
                    gradient: Gradient {  // the overlay's ramp
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: Theme.heatBlue }
                        GradientStop { position: 0.25; color: Theme.heatCyan }
                        GradientStop { position: 0.5; color: Theme.heatGreen }
                        GradientStop { position: 0.75; color: Theme.heatYellow }
                        GradientStop { position: 1.0; color: Theme.heatRed }
                    }
                }
                WoofsyLabel {
                    id: moreText
                    anchors.verticalCenter: parent.verticalCenter
                    view: block.controller.outlet("heatMapMoreLabel")
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.footnote
                    color: "white"
                }
            }
        }
        Rectangle {  // a hint that the photo opens
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Theme.space12
            width: 34
            height: 34
            radius: width / 2
            color: Theme.ink55
            Icon {
                anchors.fill: parent
                anchors.margins: Theme.space10
                name: "expand"
                lineWidth: 2
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: block.photo.tap()
        }
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Photo")
        Accessible.description: qsTr("Opens the photo full screen")
        Accessible.onPressAction: block.photo.tap()
        activeFocusOnTab: true
        Keys.onSpacePressed: block.photo.tap()
        Keys.onReturnPressed: block.photo.tap()
        Keys.onEnterPressed: block.photo.tap()
        FocusRing { cornerRadius: 26 }
    }

    // "Why this breed": the switch laying the heat map over the photo.
    Item {
        x: 20
        width: parent.width - 40
        visible: !block.heatMapSwitch.hidden
        height: visible ? 48 : 0
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space10
            WoofsySwitch {
                anchors.verticalCenter: parent.verticalCenter
                view: block.heatMapSwitch
                accessibleName: heatMapTitle.view.text !== undefined ? heatMapTitle.view.text : ""
            }
            WoofsyLabel {
                id: heatMapTitle
                anchors.verticalCenter: parent.verticalCenter
                view: block.controller.outlet("heatMapTitleLabel")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.callout
                font.bold: true
                color: Theme.ink
            }
        }
    }
}
