import QtQuick

// The keyboard focus, drawn around the control it is in: a pink ring with a
// white edge inside, so it shows on the camera picture and on cream alike.
// Follows the parent's shape; `inset` moves it out from the parent's edge.
Rectangle {
    property real inset: 4
    // Only a rectangle has corners to follow.
    readonly property Rectangle shape: parent as Rectangle
    property real cornerRadius: shape ? shape.radius + inset : inset
    anchors.fill: parent
    anchors.margins: -inset
    visible: parent ? parent.activeFocus : false
    radius: cornerRadius
    color: "transparent"
    border.width: 3
    border.color: Theme.pink
    z: 10
    Rectangle {
        anchors.fill: parent
        anchors.margins: parent.border.width
        radius: Math.max(0, parent.radius - parent.border.width)
        color: "transparent"
        border.width: 1
        border.color: "white"
    }
}
