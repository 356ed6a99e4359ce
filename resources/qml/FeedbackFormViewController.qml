import QtQuick
import Woofsy

// The feedback form: a card with the question and its two answers, over the
// dimmed screen that asked.
Item {
    id: screen
    required property ControllerProxy controller

    Rectangle {
        id: card
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -20
        width: Math.min(parent.width - 48, 340)
        height: column.implicitHeight + 48
        radius: Theme.dialogRadius
        color: Theme.cream

        Column {
            id: column
            anchors.top: parent.top
            anchors.topMargin: Theme.space28
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 48
            spacing: Theme.space14

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.purple }
                    GradientStop { position: 1; color: Theme.pink }
                }
                Text {
                    anchors.centerIn: parent
                    text: "\u2665"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.heart
                    color: "white"
                }
            }
            WoofsyLabel {
                width: parent.width
                view: screen.controller.outlet("questionLabel")
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Theme.title2
                font.bold: true
                color: Theme.ink
            }
            WoofsyLabel {
                width: parent.width
                view: screen.controller.outlet("messageLabel")
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Theme.callout
                color: Theme.secondaryText
            }
            Item { width: 1; height: 4 }
            WoofsyButton {
                width: parent.width
                view: screen.controller.outlet("favourableButton")
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.purple }
                    GradientStop { position: 1; color: Theme.pink }
                }
            }
            WoofsyButton {
                width: parent.width
                view: screen.controller.outlet("unfavourableButton")
                color: "transparent"
                border.width: 2
                border.color: Theme.separator
                textColor: Theme.purple
            }
        }
    }
}
