pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// The share sheet: a card at the bottom with the file and the ways to pass
// it on, then Cancel. "Save As…" asks where in a file chooser the sheet
// presents over itself.
Item {
    id: screen
    required property ControllerProxy controller
    Keys.onEscapePressed: screen.controller.outlet("cancelButton").tap()
    Component.onCompleted: forceActiveFocus()

    MouseArea {  // a tap beside the sheet cancels it
        anchors.fill: parent
        onClicked: screen.controller.sendAction("cancel")
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.space12
        anchors.bottomMargin: Theme.space20
        spacing: Theme.space10

        Rectangle {
            width: parent.width
            height: sheet.implicitHeight
            radius: Theme.listCardRadius
            color: Theme.sheet
            MouseArea { anchors.fill: parent }  // taps on the card stay on it

            Column {
                id: sheet
                width: parent.width

                Item {
                    width: parent.width
                    height: 76
                    Rectangle {
                        id: thumbnail
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48
                        height: 48
                        radius: Theme.thumbnailRadius
                        color: Theme.separator
                        clip: true
                        WoofsyImage {
                            accessibleName: qsTr("Photo to share")
                            accessibleDescription: qsTr("The picture the sheet passes on")
                            anchors.fill: parent
                            view: screen.controller.outlet("previewImageView")
                        }
                    }
                    Column {
                        anchors.left: thumbnail.right
                        anchors.leftMargin: Theme.space12
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.space16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Theme.space2
                        WoofsyLabel {
                            width: parent.width
                            view: screen.controller.outlet("fileNameLabel")
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.body
                            font.bold: true
                            color: Theme.ink
                        }
                        Text {
                            text: qsTr("JPEG image")
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.footnote
                            color: Theme.secondaryText
                        }
                    }
                }

                Repeater {
                    model: [
                        { outlet: "saveButton", icon: "save" },
                        { outlet: "copyButton", icon: "copy" },
                        { outlet: "openButton", icon: "open" }
                    ]
                    delegate: Item {
                        id: choice
                        required property var modelData
                        readonly property var view: screen.controller.outlet(modelData.outlet)
                        width: sheet.width
                        height: visible ? 54 : 0
                        visible: !view.hidden
                        Accessible.role: Accessible.Button
                        Accessible.name: choice.view.title !== undefined ? choice.view.title : ""
                        Accessible.onPressAction: choice.view.tap()
                        activeFocusOnTab: true
                        Keys.onSpacePressed: choice.view.tap()
                        Keys.onReturnPressed: choice.view.tap()
                        Keys.onEnterPressed: choice.view.tap()
                        FocusRing {}
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.separator
                        }
                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: 1  // below the rule
                            color: choiceMouse.pressed ? Theme.purple8 : "transparent"
                        }
                        Text {
                            x: 20
                            anchors.verticalCenter: parent.verticalCenter
                            text: choice.view.title !== undefined ? choice.view.title : ""
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.headline
                            color: Theme.ink
                        }
                        Canvas {
                            anchors.right: parent.right
                            anchors.rightMargin: Theme.space20
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            onPaint: {
                                var c = getContext("2d"), w = width, h = height
                                c.reset()
                                c.strokeStyle = Theme.purple
                                c.lineWidth = 1.8
                                c.lineCap = "round"
                                c.lineJoin = "round"
                                c.beginPath()
                                if (choice.modelData.icon === "save") {
                                    c.moveTo(w * 0.5, h * 0.1); c.lineTo(w * 0.5, h * 0.65)
                                    c.moveTo(w * 0.3, h * 0.45); c.lineTo(w * 0.5, h * 0.65); c.lineTo(w * 0.7, h * 0.45)
                                    c.moveTo(w * 0.15, h * 0.75); c.lineTo(w * 0.15, h * 0.9); c.lineTo(w * 0.85, h * 0.9)
                                    c.lineTo(w * 0.85, h * 0.75)
                                } else if (choice.modelData.icon === "copy") {
                                    c.rect(w * 0.32, w * 0.32, w * 0.55, h * 0.55)
                                    c.moveTo(w * 0.2, h * 0.68); c.lineTo(w * 0.12, h * 0.68); c.lineTo(w * 0.12, h * 0.12)
                                    c.lineTo(w * 0.68, h * 0.12); c.lineTo(w * 0.68, h * 0.2)
                                } else {
                                    c.rect(w * 0.12, h * 0.22, w * 0.66, h * 0.66)
                                    c.moveTo(w * 0.5, h * 0.5); c.lineTo(w * 0.9, h * 0.1)
                                    c.moveTo(w * 0.62, h * 0.1); c.lineTo(w * 0.9, h * 0.1); c.lineTo(w * 0.9, h * 0.38)
                                }
                                c.stroke()
                            }
                        }
                        MouseArea {
                            id: choiceMouse
                            anchors.fill: parent
                            onClicked: choice.view.tap()
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 56
            radius: Theme.listCardRadius
            color: cancelMouse.pressed ? Theme.pressedFill : "white"
            Accessible.role: Accessible.Button
            Accessible.name: screen.controller.outlet("cancelButton").title
            Accessible.onPressAction: screen.controller.outlet("cancelButton").tap()
            activeFocusOnTab: true
            Keys.onSpacePressed: screen.controller.outlet("cancelButton").tap()
            Keys.onReturnPressed: screen.controller.outlet("cancelButton").tap()
            Keys.onEnterPressed: screen.controller.outlet("cancelButton").tap()
            FocusRing {}
            Text {
                anchors.centerIn: parent
                text: screen.controller.outlet("cancelButton").title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline
                font.bold: true
                color: Theme.purple
            }
            MouseArea {
                id: cancelMouse
                anchors.fill: parent
                onClicked: screen.controller.outlet("cancelButton").tap()
            }
        }
    }
}
