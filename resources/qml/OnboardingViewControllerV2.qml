import QtQuick

// Onboarding: the page's picture full-bleed, its words and button over the
// dark lower part of the picture.
Item {
    id: screen
    required property var controller
    Theme { id: theme }

    Rectangle { anchors.fill: parent; color: "#1B1030" }

    WoofsyImage {
        anchors.fill: parent
        view: screen.controller.outlet("backgroundImageView")
        fillMode: Image.PreserveAspectCrop
    }

    Rectangle {
        readonly property var view: screen.controller.outlet("overlayView")
        visible: !view.hidden
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height * 0.42
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#00160C2C" }
            GradientStop { position: 0.35; color: "#99160C2C" }
            GradientStop { position: 1.0; color: "#E6160C2C" }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 28
        anchors.bottomMargin: 44
        spacing: 14

        WoofsyLabel {
            width: parent.width
            view: screen.controller.outlet("titleLabel")
            font.family: theme.fontFamily
            font.pixelSize: 30
            font.bold: true
            color: "white"
            wrapMode: Text.Wrap
        }
        WoofsyLabel {
            width: parent.width
            view: screen.controller.outlet("descriptionLabel")
            font.family: theme.fontFamily
            font.pixelSize: 17
            color: "#E6FFFFFF"
            wrapMode: Text.Wrap
            lineHeight: 1.15
        }
        Item { width: 1; height: 14 }
        WoofsyButton {
            width: parent.width
            height: 56
            view: screen.controller.outlet("continueButton")
            textColor: theme.purple
            color: "white"
        }
    }
}
