import QtQuick
import Woofsy

// A presented screen: alerts as a card over a dimmed window, full-screen
// screens over the whole window, other screens as a sheet rising from the
// bottom, a centred column of it in a wide window.
Item {
    id: modal
    property ControllerProxy controller

    AdaptiveLayout { id: adaptive; width: modal.width; height: modal.height }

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
        readonly property bool fullScreen: !!(modal.controller && modal.controller.fullScreen)
        readonly property real topInset: fullScreen ? 0 : 40
        visible: modal.controller && !modal.controller.isAlert
        width: fullScreen || !adaptive.twoColumns ? parent.width : adaptive.columnWidth
        x: Math.round((parent.width - width) / 2)
        height: parent.height - topInset
        y: topInset
        controller: modal.controller && !modal.controller.isAlert ? modal.controller : null
        NumberAnimation on y { from: modal.height; to: sheet.topInset; duration: 300; easing.type: Easing.OutCubic }
    }
}
