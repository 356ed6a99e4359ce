import QtQuick

// A round translucent button with a line icon, for controls over the camera.
Rectangle {
    id: button
    property string icon
    // What a screen reader says for the button; the icon alone says nothing.
    property string accessibleName
    signal tapped()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: button.tapped()
    width: 52
    height: 52
    radius: 26
    color: mouse.pressed ? "#66FFFFFF" : "#40FFFFFF"
    Icon {
        anchors.centerIn: parent
        width: 26
        height: 26
        name: button.icon
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
