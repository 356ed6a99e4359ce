import QtQuick
import Woofsy

// Onboarding: the page's picture whole, as large as the window lets it be,
// centred, with its words and button over the dark lower part of the
// picture. Beside it (a wide window) or above and below it (a tall one) the
// same picture, dimmed, fills the room, so no bars frame it.
Item {
    id: screen
    required property ControllerProxy controller
    readonly property bool usesTheRoom: true

    Rectangle { anchors.fill: parent; color: Theme.night }

    WoofsyImage {
        anchors.fill: parent
        view: screen.controller.outlet("backgroundImageView")
        fillMode: Image.PreserveAspectCrop
        opacity: 0.25
    }

    Item {
        id: page
        // The pictures are made for a phone's screen (1170 x 2532).
        readonly property real aspect: picture.pictureAspect > 0 ? picture.pictureAspect : 2532 / 1170
        anchors.centerIn: parent
        width: Math.min(screen.width, Math.floor(screen.height / aspect))
        height: Math.min(screen.height, Math.ceil(width * aspect))
        clip: true

        WoofsyImage {
            id: picture
            objectName: "onboardingPicture"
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
}
