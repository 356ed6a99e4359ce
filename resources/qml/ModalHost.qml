import QtQuick
import Woofsy

// A presented screen: alerts as a card over a dimmed window, full-screen
// screens over the whole window, other screens as a sheet rising from the
// bottom.
Item {
    id: modal
    property ControllerProxy controller

    Rectangle {
        anchors.fill: parent
        color: Theme.black40
        MouseArea { anchors.fill: parent }  // the screen below is out of reach
    }

    AlertCard {
        id: alert
        anchors.centerIn: parent
        visible: alert.controller !== null
        controller: modal.controller !== null && modal.controller.isAlert ? modal.controller : null
    }

    ScreenHost {
        id: sheet
        readonly property real topInset: modal.controller && modal.controller.fullScreen ? 0 : 40
        visible: modal.controller && !modal.controller.isAlert
        width: parent.width
        height: parent.height - topInset
        y: topInset
        controller: modal.controller && !modal.controller.isAlert ? modal.controller : null
        NumberAnimation on y { from: modal.height; to: sheet.topInset; duration: 300; easing.type: Easing.OutCubic }
    }
}
