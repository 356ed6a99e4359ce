import QtQuick
import Woofsy

// Onboarding: the page's picture full-bleed, its words and button over the
// dark lower part of the picture.
Item {
    id: screen
    required property ControllerProxy controller

    Rectangle { anchors.fill: parent; color: Theme.night }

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
            GradientStop { position: 0.0; color: Theme.nightShade0 }
            GradientStop { position: 0.35; color: Theme.nightShade60 }
            GradientStop { position: 1.0; color: Theme.nightShade90 }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.space28
        anchors.bottomMargin: 44  // placed over the night shade, not a gap
        spacing: Theme.space14

        WoofsyLabel {
            width: parent.width
            view: screen.controller.outlet("titleLabel")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.largeTitle
            font.bold: true
            color: "white"
            wrapMode: Text.Wrap
        }
        WoofsyLabel {
            width: parent.width
            view: screen.controller.outlet("descriptionLabel")
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline
            color: Theme.white90
            wrapMode: Text.Wrap
            lineHeight: 1.15
        }
        Item { width: 1; height: 14 }
        WoofsyButton {
            width: parent.width
            height: 56
            view: screen.controller.outlet("continueButton")
            textColor: Theme.purple
            color: "white"
        }
    }
}
