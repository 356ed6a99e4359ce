import QtQuick

// The scan screen: the camera picture full-bleed, the dog indicator in the
// middle, the settings button on top and the scan, photo and whistle buttons
// at the bottom.
Item {
    id: screen
    required property var controller
    Theme { id: theme }

    Rectangle {
        id: preview
        readonly property var view: screen.controller.outlet("videoPreviewView")
        anchors.fill: parent
        color: "#0E0B16"
        Text {
            anchors.centerIn: parent
            width: parent.width * 0.7
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Point the camera at a dog"
            font.family: theme.fontFamily
            font.pixelSize: 15
            color: "#66FFFFFF"
        }
    }

    Rectangle {
        id: indicator
        readonly property var view: screen.controller.outlet("scanAreaView")
        visible: !view.hidden
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        width: parent.width * 0.72
        height: width
        radius: 28
        color: "transparent"
        border.width: 4
        border.color: theme.pink
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.bottom
            anchors.topMargin: 14
            width: found.implicitWidth + 28
            height: 32
            radius: 16
            color: theme.pink
            Text {
                id: found
                anchors.centerIn: parent
                text: "Dog found"
                font.family: theme.fontFamily
                font.pixelSize: 15
                font.bold: true
                color: "white"
            }
        }
    }

    RoundButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 20
        anchors.topMargin: 52
        icon: "gear"
        onTapped: screen.controller.sendAction("settingsTapped")
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        spacing: 44

        RoundButton {
            anchors.verticalCenter: parent.verticalCenter
            icon: "photos"
            onTapped: screen.controller.sendAction("fromPhotosTapped")
        }
        Rectangle {
            width: 84
            height: 84
            radius: 42
            color: "transparent"
            border.width: 5
            border.color: "white"
            Rectangle {
                anchors.centerIn: parent
                width: 66
                height: 66
                radius: 33
                opacity: scanMouse.pressed ? 0.75 : 1
                gradient: Gradient {
                    GradientStop { position: 0; color: theme.purple }
                    GradientStop { position: 1; color: theme.pink }
                }
            }
            MouseArea {
                id: scanMouse
                anchors.fill: parent
                onClicked: screen.controller.sendAction("scanTapped")
            }
        }
        RoundButton {
            anchors.verticalCenter: parent.verticalCenter
            icon: "whistle"
            onTapped: screen.controller.sendAction("whistleTapped")
        }
    }
}
