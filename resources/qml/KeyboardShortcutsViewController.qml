pragma ComponentBehavior: Bound
import QtQuick
import Woofsy

// The keyboard help: the title and Done across the top, then a card for
// each group of keys, every row what happens on the left and its keys as
// key caps on the right.
Rectangle {
    id: screen
    required property ControllerProxy controller
    color: Theme.cream
    radius: Theme.sheetRadius

    readonly property var tableView: controller.outlet("tableView")
    readonly property var doneButton: controller.outlet("doneButton")
    readonly property var sections: tableView.sections !== undefined ? tableView.sections : []

    function textOf(cell, name) {
        var label = cell.outlet(name)
        return label && label.text !== undefined ? label.text : ""
    }

    Item {
        id: bar
        width: parent.width
        height: 56
        Text {
            anchors.centerIn: parent
            text: screen.controller.title
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline
            font.bold: true
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            id: done
            anchors.right: parent.right
            anchors.rightMargin: Theme.space18
            anchors.verticalCenter: parent.verticalCenter
            text: screen.doneButton.title !== undefined ? screen.doneButton.title : ""
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline
            font.bold: true
            color: Theme.purple
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: qsTr("Closes the keyboard shortcuts (Esc)")
            Accessible.onPressAction: screen.doneButton.tap()
            activeFocusOnTab: true
            Keys.onSpacePressed: screen.doneButton.tap()
            Keys.onReturnPressed: screen.doneButton.tap()
            Keys.onEnterPressed: screen.doneButton.tap()
            FocusRing {}
            MouseArea {
                anchors.fill: parent
                anchors.margins: -Theme.space10
                onClicked: screen.doneButton.tap()
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.separator }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 560)
        contentHeight: groups.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: groups
            y: 8
            x: 16
            width: parent.width - 32
            spacing: Theme.space8

            Repeater {
                model: screen.sections
                delegate: Column {
                    id: group
                    required property var modelData
                    width: groups.width
                    spacing: Theme.space6

                    Text {
                        x: 12
                        topPadding: Theme.space14
                        text: group.modelData.header.toUpperCase()
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.caption
                        font.letterSpacing: 0.6
                        color: Theme.secondaryText
                        Accessible.role: Accessible.Heading
                        Accessible.name: group.modelData.header
                    }
                    Rectangle {
                        width: parent.width
                        height: rows.height
                        radius: Theme.groupRadius
                        color: Theme.card
                        Column {
                            id: rows
                            width: parent.width
                            Repeater {
                                model: group.modelData.rows
                                delegate: Item {
                                    id: row
                                    required property var modelData
                                    required property int index
                                    readonly property string title: screen.textOf(modelData, "textLabel")
                                    readonly property string keys: screen.textOf(modelData, "detailTextLabel")
                                    width: rows.width
                                    height: Math.max(48, titleText.implicitHeight + 20)
                                    Accessible.role: Accessible.ListItem
                                    Accessible.name: title
                                    Accessible.description: keys
                                    Rectangle {
                                        visible: row.index > 0
                                        x: 16
                                        width: parent.width - x
                                        height: 1
                                        color: Theme.separator
                                    }
                                    Text {
                                        id: titleText
                                        x: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - caps.width - 40
                                        wrapMode: Text.Wrap
                                        text: row.title
                                        textFormat: Text.PlainText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Theme.callout
                                        color: Theme.ink
                                    }
                                    Row {
                                        id: caps
                                        anchors.right: parent.right
                                        anchors.rightMargin: Theme.space14
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: Theme.space6
                                        Repeater {
                                            model: row.keys.split(" or ")
                                            delegate: Row {
                                                id: key
                                                required property string modelData
                                                required property int index
                                                spacing: Theme.space6
                                                Text {
                                                    visible: key.index > 0
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: qsTr("or")
                                                    font.family: Theme.fontFamily
                                                    font.pixelSize: Theme.caption
                                                    color: Theme.secondaryText
                                                }
                                                Rectangle {
                                                    width: cap.implicitWidth + 16
                                                    height: 26
                                                    radius: Theme.keyCapRadius
                                                    color: Theme.keyCap
                                                    border.color: Theme.separator
                                                    Rectangle {  // the key's lower edge
                                                        anchors.bottom: parent.bottom
                                                        x: 1
                                                        width: parent.width - 2
                                                        height: 3
                                                        radius: 2
                                                        color: Theme.keyCapBorder
                                                    }
                                                    Text {
                                                        id: cap
                                                        anchors.centerIn: parent
                                                        anchors.verticalCenterOffset: -1
                                                        text: key.modelData
                                                        textFormat: Text.PlainText
                                                        font.family: Theme.fontFamily
                                                        font.pixelSize: Theme.footnote
                                                        font.bold: true
                                                        color: Theme.purple
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
