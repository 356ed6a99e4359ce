import QtQuick

// A TextField view as a rounded search box with a magnifier; every keystroke
// reaches the field at once, so lists filter as the user types. Escape or
// the clear mark empties it.
Rectangle {
    id: field
    property var view
    readonly property string placeholder: view && view.placeholder !== undefined ? view.placeholder : ""
    visible: view ? !view.hidden : true
    implicitHeight: 44
    radius: Theme.groupRadius
    color: Theme.card
    border.width: 1
    border.color: input.activeFocus ? Theme.purple : Theme.separator

    Icon {
        id: magnifier
        anchors.left: parent.left
        anchors.leftMargin: Theme.space14
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        name: "search"
        color: Theme.secondaryText
        lineWidth: 2
    }
    TextInput {
        id: input
        anchors.left: magnifier.right
        anchors.leftMargin: Theme.space10
        anchors.right: clear.left
        anchors.rightMargin: Theme.space6
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        text: field.view && field.view.text !== undefined ? field.view.text : ""
        font.family: Theme.fontFamily
        font.pixelSize: Theme.body
        color: Theme.ink
        selectByMouse: true
        selectionColor: Theme.purple40
        onTextChanged: if (text !== field.view.text) field.view.enterText(text)
        Keys.onEscapePressed: text = ""
        Accessible.role: Accessible.EditableText
        Accessible.name: field.placeholder
        Text {
            visible: input.text === ""
            text: field.placeholder
            textFormat: Text.PlainText
            font: input.font
            color: Theme.faintText
        }
    }
    Text {
        id: clear
        anchors.right: parent.right
        anchors.rightMargin: Theme.space12
        anchors.verticalCenter: parent.verticalCenter
        visible: input.text !== ""
        text: "\u2715"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.callout
        color: Theme.secondaryText
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Clear search")
        Accessible.onPressAction: input.text = ""
        activeFocusOnTab: true
        Keys.onSpacePressed: input.text = ""
        Keys.onReturnPressed: input.text = ""
        Keys.onEnterPressed: input.text = ""
        FocusRing {}
        MouseArea {
            anchors.fill: parent
            anchors.margins: -Theme.space10
            onClicked: input.text = ""
        }
    }
    MouseArea {  // a tap anywhere in the box starts typing
        anchors.fill: parent
        anchors.rightMargin: clear.visible ? 40 : 0
        onClicked: input.forceActiveFocus()
        cursorShape: Qt.IBeamCursor
    }
}
