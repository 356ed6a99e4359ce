import QtQuick

// A Button view as a rounded pill; its title dissolves like a label's.
Rectangle {
    id: button
    property var view
    property color textColor: "white"
    readonly property bool enabled: view && view.enabled !== undefined ? view.enabled : true
    visible: view ? !view.hidden : true
    radius: height / 2
    opacity: enabled ? (mouse.pressed ? 0.8 : 1) : 0.5
    implicitHeight: 54
    Accessible.role: Accessible.Button
    Accessible.name: title.text
    Accessible.onPressAction: if (button.enabled) button.view.tap()
    activeFocusOnTab: true
    Keys.onSpacePressed: if (button.enabled) button.view.tap()
    Keys.onReturnPressed: if (button.enabled) button.view.tap()
    Keys.onEnterPressed: if (button.enabled) button.view.tap()
    FocusRing {}

    Text {
        id: ghost
        anchors.centerIn: parent
        opacity: 0
        textFormat: Text.PlainText
        font: title.font
        color: title.color
    }
    Text {
        id: title
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: button.view && button.view.title !== undefined ? button.view.title : ""
        font.family: Theme.fontFamily
        font.pixelSize: Theme.headline
        font.bold: true
        color: button.textColor
    }
    CrossDissolve {
        view: button.view
        content: title
        ghost: ghost
        onCopyToGhost: ghost.text = title.text
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.view.tap()
    }
}
