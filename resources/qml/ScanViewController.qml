pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// The scan screen: the camera picture full-bleed, the dog indicator in the
// middle, the settings button on top with the history and breed buttons
// under it, and the photo, scan and whistle buttons at the bottom.
Item {
    id: screen
    required property ControllerProxy controller
    clip: true
    readonly property bool usesTheRoom: true

    Rectangle {
        anchors.fill: parent
        color: Theme.cameraBackground
    }

    PreviewLayer {
        id: preview
        anchors.fill: parent
        view: screen.controller.outlet("videoPreviewView")
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Camera picture")
        Accessible.description: hasPicture ? qsTr("What the camera sees") : qsTr("No camera picture yet")
    }

    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        visible: preview.pictureOverdue && !preview.hasPicture
        width: parent.width * 0.7
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("No camera picture")
        font.family: Theme.fontFamily
        font.pixelSize: Theme.callout
        color: Theme.white40
    }

    // The still picture that zooms out and fades when a scan opens.
    Item {
        id: snapshot
        readonly property var view: screen.controller.outlet("previewSnapshotView")
        property bool animating: false
        property int duration: 300
        property real inset: view.inset !== undefined ? view.inset : 0
        visible: !view.hidden
        opacity: view.alpha !== undefined ? view.alpha : 1
        x: -inset
        y: -inset
        width: screen.width + 2 * inset
        height: screen.height + 2 * inset
        Behavior on inset { enabled: snapshot.animating; NumberAnimation { duration: snapshot.duration; easing.type: Easing.OutCubic } }
        Behavior on opacity { enabled: snapshot.animating; NumberAnimation { duration: snapshot.duration } }
        Image {
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            cache: false
            source: snapshot.view.image !== undefined ? snapshot.view.image : ""
        }
        Connections {
            target: snapshot.view
            function onTransitionStarted(duration) {
                snapshot.duration = Math.max(1, duration * 1000)
                snapshot.animating = true
                settle.restart()
            }
        }
        Timer {
            id: settle
            interval: snapshot.duration + 50
            onTriggered: snapshot.animating = false
        }
    }

    // Shades at the top and bottom keep the buttons readable on any picture.
    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 140
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.black60 }
            GradientStop { position: 1; color: Theme.black0 }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 220
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.black0 }
            GradientStop { position: 1; color: Theme.black70 }
        }
    }

    // The dog indicator: a rounded frame that dissolves in while a dog is found.
    Item {
        id: indicator
        readonly property var view: screen.controller.outlet("scanAreaView")
        property int fade: 250
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        width: Math.min(parent.width * 0.74, parent.height * 0.5)
        height: width
        opacity: view.hidden ? 0 : 1
        visible: !view.hidden || opacity > 0
        Behavior on opacity { NumberAnimation { duration: indicator.fade } }
        Connections {
            target: indicator.view
            function onTransitionStarted(duration) { indicator.fade = Math.max(1, duration * 1000) }
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.finderRadius
            color: Theme.pink8
            border.width: 4
            border.color: Theme.pink
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -Theme.space6
            radius: Theme.finderRadius - anchors.margins
            color: "transparent"
            border.width: 2
            border.color: Theme.white40
        }
        Rectangle {
            // The words come and go with the status line, never after it:
            // only the frame fades.
            visible: !indicator.view.hidden
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.bottom
            anchors.topMargin: Theme.space18
            width: found.implicitWidth + 32
            height: 34
            radius: height / 2
            color: Theme.pink
            Text {
                id: found
                anchors.centerIn: parent
                text: qsTr("Dog found")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: qsTr("A dog is in the frame")
                font.family: Theme.fontFamily
                font.pixelSize: Theme.callout
                font.bold: true
                color: "white"
            }
        }
    }

    Text {
        id: status
        readonly property var view: screen.controller.outlet("statusLabel")
        anchors.top: parent.top
        anchors.topMargin: 64  // level with the settings button
        anchors.left: parent.left
        anchors.leftMargin: Theme.space24
        anchors.right: settingsButton.left
        anchors.rightMargin: Theme.space12
        elide: Text.ElideRight
        text: view.text !== undefined ? view.text : ""
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.description: qsTr("Whether a dog is in view")
        onTextChanged: App.announce(status)
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body
        font.bold: true
        color: "white"
        style: Text.Raised
        styleColor: Theme.black50
    }

    RoundButton {
        id: settingsButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.space20
        anchors.topMargin: 52  // a place over the camera picture, not a gap
        icon: "gear"
        accessibleName: qsTr("Settings")
        accessibleDescription: qsTr("Opens the settings (Ctrl+,)")
        onTapped: screen.controller.sendAction("settingsTapped")
    }
    Column {
        anchors.top: settingsButton.bottom
        anchors.topMargin: Theme.space14
        anchors.horizontalCenter: settingsButton.horizontalCenter
        spacing: Theme.space14
        RoundButton {
            icon: "history"
            accessibleName: qsTr("History")
            accessibleDescription: qsTr("Shows the dogs scanned before (Ctrl+H)")
            onTapped: screen.controller.sendAction("historyTapped")
        }
        RoundButton {
            icon: "breeds"
            accessibleName: qsTr("Breeds")
            accessibleDescription: qsTr("Browses every breed (Ctrl+B)")
            onTapped: screen.controller.sendAction("breedsTapped")
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48  // the camera controls' place, not spacing steps
        spacing: 44

        RoundButton {
            anchors.verticalCenter: parent.verticalCenter
            icon: "photos"
            accessibleName: qsTr("Choose a photo")
            accessibleDescription: qsTr("Finds the breed of a dog on a photo (Ctrl+O)")
            onTapped: screen.controller.sendAction("fromPhotosTapped")
        }
        Rectangle {
            id: scanButton
            readonly property var view: screen.controller.outlet("scanButton")
            readonly property bool ready: view.enabled === true
            width: 84
            height: 84
            radius: width / 2
            color: "transparent"
            border.width: 5
            border.color: ready ? "white" : Theme.white40
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Scan")
            Accessible.description: ready ? qsTr("Finds the breed of the dog in view (Space)")
                                          : qsTr("Ready once a dog is found")
            Accessible.onPressAction: scanButton.view.tap()
            activeFocusOnTab: true
            Keys.onSpacePressed: scanButton.view.tap()
            Keys.onReturnPressed: scanButton.view.tap()
            Keys.onEnterPressed: scanButton.view.tap()
            FocusRing { inset: 6 }
            Rectangle {
                anchors.centerIn: parent
                width: 66
                height: 66
                radius: width / 2
                // Dimmed while there is nothing to open, as the status line says.
                opacity: !scanButton.ready ? 0.4 : scanMouse.pressed ? 0.75 : 1
                Behavior on opacity { NumberAnimation { duration: 250 } }
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.purple }
                    GradientStop { position: 1; color: Theme.pink }
                }
            }
            MouseArea {
                id: scanMouse
                anchors.fill: parent
                onClicked: scanButton.view.tap()
            }
        }
        RoundButton {
            id: whistle
            readonly property bool sounding: screen.controller.outlet("whistleButton").selected === true
            anchors.verticalCenter: parent.verticalCenter
            icon: "whistle"
            active: sounding
            accessibleName: qsTr("Whistle")
            accessibleDescription: sounding ? qsTr("The whistle is sounding")
                                            : qsTr("Whistles to catch the dog's attention (W)")
            onTapped: screen.controller.outlet("whistleButton").tap()
            // Rings that spread from the button while the whistle sounds.
            Repeater {
                model: 2
                delegate: Rectangle {
                    id: ring
                    required property int index
                    anchors.centerIn: parent
                    width: parent.width
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.pink
                    visible: whistle.sounding
                    SequentialAnimation on scale {
                        running: whistle.sounding
                        loops: Animation.Infinite
                        PauseAnimation { duration: ring.index * 450 }
                        NumberAnimation { from: 1; to: 1.9; duration: 900; easing.type: Easing.OutCubic }
                    }
                    SequentialAnimation on opacity {
                        running: whistle.sounding
                        loops: Animation.Infinite
                        PauseAnimation { duration: ring.index * 450 }
                        NumberAnimation { from: 0.9; to: 0; duration: 900 }
                    }
                }
            }
        }
    }

    Notice {
        view: screen.controller.outlet("noticeView")
        anchors.bottomMargin: 150  // above the camera controls
    }
}
