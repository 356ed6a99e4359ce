import QtQuick

// A FilterChip (or any Button) view as a pill: filled purple while it is the
// chosen one. `suffix` follows the title ("▾" for a chip that opens a list).
Rectangle {
    id: chip
    property var view
    property string suffix: ""
    // A row of several chips uses the narrow form.
    property bool compact: false
    readonly property bool chosen: view && view.selected === true
    readonly property string title: view && view.title !== undefined ? view.title : ""
    visible: view ? !view.hidden : true
    height: 34
    width: label.implicitWidth + (compact ? 20 : 28)
    radius: height / 2
    color: chosen ? Theme.purple : (mouse.pressed ? Theme.pressedFill : Theme.card)
    border.width: chosen ? 0 : 1
    border.color: Theme.separator
    Text {
        id: label
        anchors.centerIn: parent
        text: chip.title + chip.suffix
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: chip.compact ? Theme.footnote : Theme.subheadline
        font.bold: chip.chosen
        color: chip.chosen ? "white" : Theme.purple
    }
    Accessible.role: Accessible.Button
    Accessible.name: chip.title
    Accessible.checkable: chip.view && chip.view.selected !== undefined
    Accessible.checked: chip.chosen
    Accessible.onPressAction: chip.view.tap()
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.view.tap()
    Keys.onReturnPressed: chip.view.tap()
    Keys.onEnterPressed: chip.view.tap()
    FocusRing {}
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: chip.view.tap()
    }
}
