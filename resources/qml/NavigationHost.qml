import QtQuick
import Woofsy

// A navigation controller: the top screen of its stack under a translucent
// bar with the screen's title, a back button and its bar button.
Item {
    id: navigation
    property ControllerProxy controller
    // A list of ControllerProxy as the bridge hands it over, which QML types as a plain JS list.
    readonly property var stack: controller ? controller.stack : []
    readonly property ControllerProxy topScreen: stack.length > 0 ? stack[stack.length - 1] : null
    readonly property bool barVisible: controller && !controller.barHidden

    // Before the screen, so Tab meets Back first; drawn over it.
    Rectangle {
        id: bar
        z: 1
        visible: navigation.barVisible
        width: parent.width
        height: 56
        color: navigation.controller && navigation.controller.barBlurred ? Theme.white95 : "white"

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: navigation.controller && navigation.controller.barShadowColor !== undefined
                   ? navigation.controller.barShadowColor : "transparent"
        }

        Text {
            anchors.centerIn: parent
            text: navigation.topScreen ? navigation.topScreen.title : ""
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline
            font.bold: true
            color: Theme.ink
        }

        Text {
            id: back
            visible: navigation.controller !== null && navigation.controller.canGoBack
            anchors.left: parent.left
            anchors.leftMargin: Theme.space12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("‹ Back")
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Back")
            Accessible.description: qsTr("Goes back to the screen before (Esc)")
            Accessible.onPressAction: navigation.controller.popViewController()
            activeFocusOnTab: true
            Keys.onSpacePressed: navigation.controller.popViewController()
            Keys.onReturnPressed: navigation.controller.popViewController()
            Keys.onEnterPressed: navigation.controller.popViewController()
            FocusRing {}
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline
            color: Theme.purple
            MouseArea {
                anchors.fill: parent
                anchors.margins: -Theme.space10
                onClicked: navigation.controller.popViewController()
            }
        }

        Icon {
            visible: navigation.topScreen !== null && navigation.topScreen.rightBarButton === "action"
            name: "share"
            color: Theme.purple
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Share")
            Accessible.description: qsTr("Saves, copies or opens the photo")
            Accessible.onPressAction: navigation.topScreen.rightBarButtonTapped()
            activeFocusOnTab: true
            Keys.onSpacePressed: navigation.topScreen.rightBarButtonTapped()
            Keys.onReturnPressed: navigation.topScreen.rightBarButtonTapped()
            Keys.onEnterPressed: navigation.topScreen.rightBarButtonTapped()
            FocusRing {}
            width: 26
            height: 26
            anchors.right: parent.right
            anchors.rightMargin: Theme.space14
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                anchors.margins: -Theme.space10
                onClicked: navigation.topScreen.rightBarButtonTapped()
            }
        }
    }

    ScreenHost {
        id: content
        anchors.fill: parent
        anchors.topMargin: navigation.barVisible ? bar.height : 0
        controller: navigation.topScreen
        onControllerChanged: pushAnimation.restart()
        NumberAnimation on x { id: pushAnimation; from: 40; to: 0; duration: 350; easing.type: Easing.OutCubic }
    }
}
