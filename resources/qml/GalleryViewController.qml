import QtQuick
import Woofsy

// The photo full screen on black: pinch, wheel or double-tap to zoom, drag
// to pan; the close button dismisses it.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: "black"
    readonly property bool usesTheRoom: true

    readonly property var photo: controller.outlet("imageView")
    readonly property real maximumZoom: photo.maximumZoomScale !== undefined ? photo.maximumZoomScale : 4

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: Math.max(width, width * zoom)
        contentHeight: Math.max(height, height * zoom)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        property real zoom: 1

        function zoomTo(scale, centerX, centerY) {
            var target = Math.max(1, Math.min(screen.maximumZoom, scale))
            var factor = target / zoom
            var newX = (contentX + centerX) * factor - centerX
            var newY = (contentY + centerY) * factor - centerY
            zoom = target
            contentX = Math.max(0, Math.min(newX, contentWidth - width))
            contentY = Math.max(0, Math.min(newY, contentHeight - height))
        }

        PinchArea {
            width: flick.contentWidth
            height: flick.contentHeight
            property real startZoom: 1
            onPinchStarted: startZoom = flick.zoom
            onPinchUpdated: function(pinch) {
                flick.zoomTo(startZoom * pinch.scale, pinch.center.x - flick.contentX, pinch.center.y - flick.contentY)
            }

            WoofsyImage {
                accessibleName: qsTr("Photo")
                accessibleDescription: qsTr("The scanned photo, full screen")
                anchors.fill: parent
                view: screen.photo
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onDoubleClicked: function(mouse) {
                    var x = mouse.x - flick.contentX, y = mouse.y - flick.contentY
                    flick.zoomTo(flick.zoom > 1.01 ? 1 : 2.5, x, y)
                }
                onWheel: function(wheel) {
                    var x = wheel.x - flick.contentX, y = wheel.y - flick.contentY
                    flick.zoomTo(flick.zoom * (wheel.angleDelta.y > 0 ? 1.2 : 1 / 1.2), x, y)
                }
            }
        }
    }

    WoofsyLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.space28
        view: screen.controller.outlet("counterLabel")
        font.family: Theme.fontFamily
        font.pixelSize: Theme.subheadline
        color: Theme.white80
    }

    Rectangle {
        readonly property var view: screen.controller.outlet("closeButton")
        visible: !view.hidden
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.space18
        width: 40
        height: 40
        radius: width / 2
        color: closeMouse.pressed ? Theme.white40 : Theme.white25
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Close")
        Accessible.onPressAction: view.tap()
        activeFocusOnTab: true
        Keys.onSpacePressed: view.tap()
        Keys.onReturnPressed: view.tap()
        Keys.onEnterPressed: view.tap()
        FocusRing {}
        Icon {
            anchors.fill: parent
            anchors.margins: 13  // the cross's size in the disc
            name: "close"
            lineWidth: 2.2
        }
        MouseArea {
            id: closeMouse
            anchors.fill: parent
            anchors.margins: -Theme.space8
            onClicked: parent.view.tap()
        }
    }
}
