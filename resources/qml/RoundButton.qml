import QtQuick

// A round translucent button with a line icon, for controls over the camera.
Rectangle {
    id: button
    property string icon
    // What a screen reader says for the button; the icon alone says nothing.
    property string accessibleName
    property string accessibleDescription
    // Lit while what it starts is going on (a whistle that sounds).
    property bool active: false
    signal tapped()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.onPressAction: button.tapped()
    activeFocusOnTab: true
    Keys.onSpacePressed: button.tapped()
    Keys.onReturnPressed: button.tapped()
    Keys.onEnterPressed: button.tapped()
    FocusRing {}
    width: 52
    height: 52
    radius: width / 2
    color: active ? Theme.pink : mouse.pressed ? Theme.white40 : Theme.white25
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
